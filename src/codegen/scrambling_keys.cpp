/*
 * Holds the current scrambling keys in one shared array, which starts from built-in defaults and
 * can be replaced from a text file. A load puts the defaults in place, reads the file under a size
 * limit, splits it into lines and checks them all before it copies any of them. Each step that can
 * fail hands back a message, and an empty message means success. Lookups read the same array and
 * fill in the defaults themselves if no load has run yet.
 */
#include "codegen/scrambling_keys.h"

#include "session/input_files.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zel {

namespace {

constexpr std::array<std::string_view, kScramblingKeyCount> kDefaultKeys = {
    "Kq7#vR2m!x", "pZ4&Lw9@cT1$hN", "3Jd*Qe8+Ys5^Gu", "w6!Hb0%Xk2",
    "Fm9=Tz3<Rc7>Vl1", "aP5;Nx2:Dg8,Sj", "E4/yK1(Ot6)Wh0-",
};

// Evaluated by the static_assert below, so a default key whose length differs from its entry in
// kScramblingKeyLengths stops the build.
constexpr bool DefaultKeysHaveTheirLengths() {
    for (std::size_t number = 0; number < kScramblingKeyCount; ++number) {
        if (kDefaultKeys[number].size() != kScramblingKeyLengths[number]) {
            return false;
        }
    }
    return true;
}
static_assert(DefaultKeysHaveTheirLengths(), "a default key has the wrong length");

// Seven keys of at most 15 characters and their line ends; anything longer
// cannot be a key file, so it is not read further.
constexpr std::size_t kKeyFileByteLimit = 1024;

// Empty strings until the defaults are first put in; ScramblingKey takes an empty first key as the
// sign of that.
std::array<std::string, kScramblingKeyCount> keys;

void UseDefaultKeys() {
    for (std::size_t number = 0; number < kScramblingKeyCount; ++number) {
        keys[number] = std::string(kDefaultKeys[number]);
    }
}

std::string Prefixed(const std::string &message) {
    return std::string(kScramblingKeysVariable) + ": " + message;
}

// Reads at most one byte past the limit, so that a file that is too long is
// recognised without being read whole.
bool ReadKeyFile(const char *path, std::string &contents, std::string &problem) {
    std::string reason;
    std::FILE *file = OpenRegularInput(path, reason);
    if (file == nullptr) {
        problem = Prefixed(std::string("cannot read ") + path + ": " + reason);
        return false;
    }
    std::vector<char> buffer(kKeyFileByteLimit + 1);
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may itself change errno.
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        problem = Prefixed(std::string("cannot read ") + path + ": " + std::strerror(readError));
        return false;
    }
    if (got > kKeyFileByteLimit) {
        problem = Prefixed(std::string(path) + " is too long to be a file of 7 keys");
        return false;
    }
    contents.assign(buffer.data(), got);
    return true;
}

// The lines of the file; a final line end ends the last line and does not
// begin another.
std::vector<std::string> LinesOf(const std::string &contents) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "ab\n\ncd\n" gives "ab", "" and "cd": an empty line in the middle counts, and empty contents
    // give no lines. A carriage return stays in its line and counts towards its length.
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos) {
            end = contents.size();
        }
        lines.push_back(contents.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool IsPrintable(const std::string &line) {
    for (const char character : line) {
        const unsigned char code = static_cast<unsigned char>(character);
        if (code < 0x20 || code > 0x7e) {
            return false;
        }
    }
    return true;
}

std::string ProblemWithLines(const char *path, const std::vector<std::string> &lines) {
    // The count is checked first, since the loop below indexes lines up to the last key.
    if (lines.size() != kScramblingKeyCount) {
        return Prefixed(std::string(path) + " must hold exactly 7 lines, one key each, not " +
                        std::to_string(lines.size()));
    }
    for (std::size_t number = 0; number < kScramblingKeyCount; ++number) {
        const std::string where = "line " + std::to_string(number + 1) + " of " + path;
        if (lines[number].size() != kScramblingKeyLengths[number]) {
            return Prefixed(where + " must hold " + std::to_string(kScramblingKeyLengths[number]) +
                            " characters, not " + std::to_string(lines[number].size()));
        }
        if (!IsPrintable(lines[number])) {
            return Prefixed(where + " holds a character that is not printable ASCII");
        }
    }
    return "";
}

} // namespace

std::string_view ScramblingKey(std::size_t number) {
    if (keys[0].empty()) {
        UseDefaultKeys();
    }
    // The number wraps round, so 7 gives key 0 again. The view points into the shared array, so a
    // later LoadScramblingKeys can invalidate it.
    return keys[number % kScramblingKeyCount];
}

std::string LoadScramblingKeys() {
    // Done before anything can fail, so that each early return leaves the defaults and not the
    // keys of a previous call.
    UseDefaultKeys();
    const char *path = std::getenv(kScramblingKeysVariable);
    if (path == nullptr || path[0] == '\0') {
        return "";
    }
    std::string contents;
    std::string problem;
    if (!ReadKeyFile(path, contents, problem)) {
        return problem;
    }
    const std::vector<std::string> lines = LinesOf(contents);
    problem = ProblemWithLines(path, lines);
    if (!problem.empty()) {
        return problem;
    }
    // Reached only when all lines have passed, so file keys and defaults are never mixed.
    for (std::size_t number = 0; number < kScramblingKeyCount; ++number) {
        keys[number] = lines[number];
    }
    return "";
}

} // namespace zel
