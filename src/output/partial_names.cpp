#include "output/partial_names.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <unistd.h>
#include <vector>

namespace zel {
namespace {

const char kPartialMark[] = ".partial-";
const char kCompiledExtension[] = ".tbl";

// The longest name a directory entry may have on the file systems the
// compiler writes to.
constexpr std::size_t kLongestEntryName = NAME_MAX;
// ".partial-", a process id of up to 10 digits, '-' and an attempt of up to
// 2 digits.
constexpr std::size_t kLongestPartialSuffix = 22;
constexpr std::size_t kLongestStem = kLongestEntryName - kLongestPartialSuffix;

std::string StemOf(const std::string &finalName) { return finalName.substr(0, kLongestStem); }

// Digits only, at least one, and a value that fits `limit`.
bool ReadNumber(const char *begin, const char *end, long long limit, long long &value) {
    if (begin == end) {
        return false;
    }
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end && value >= 0 && value <= limit;
}

// A stem that PartialNameOf makes: a compiled file's name, or one cut to the
// longest stem.
bool IsPartialStem(const std::string &stem) {
    return stem.size() == kLongestStem ||
           (stem.size() > sizeof kCompiledExtension - 1 && stem.ends_with(kCompiledExtension));
}

bool ProcessIsGone(pid_t process) { return kill(process, 0) != 0 && errno == ESRCH; }

std::vector<std::string> PartialNamesHere() {
    std::vector<std::string> names;
    DIR *directory = opendir(".");
    if (directory == nullptr) {
        return names;
    }
    while (const dirent *entry = readdir(directory)) {
        if (OwnerOfPartialName(entry->d_name) != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(directory);
    return names;
}

} // namespace

std::string PartialNameOf(const std::string &finalName, int attempt) {
    return StemOf(finalName) + kPartialMark + std::to_string(getpid()) + "-" +
           std::to_string(attempt);
}

pid_t OwnerOfPartialName(const std::string &name) {
    const std::size_t mark = name.rfind(kPartialMark);
    if (mark == std::string::npos || !IsPartialStem(name.substr(0, mark))) {
        return 0;
    }
    const char *suffix = name.c_str() + mark + sizeof kPartialMark - 1;
    const char *end = name.c_str() + name.size();
    const char *dash = std::find(suffix, end, '-');
    long long process = 0;
    long long attempt = 0;
    if (dash == end || !ReadNumber(suffix, dash, INT_MAX, process) ||
        !ReadNumber(dash + 1, end, kPartialNameAttempts - 1, attempt) || process == 0) {
        return 0;
    }
    return static_cast<pid_t>(process);
}

void RemoveStalePartials() {
    for (const std::string &name : PartialNamesHere()) {
        const pid_t owner = OwnerOfPartialName(name);
        if (owner == getpid() || ProcessIsGone(owner)) {
            unlink(name.c_str()); // another save may have removed it first
        }
    }
}

} // namespace zel
