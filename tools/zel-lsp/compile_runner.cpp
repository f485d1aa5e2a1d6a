#include "compile_runner.h"

#include "child_wait.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace zel::lsp {

namespace {

namespace fs = std::filesystem;

// Outputs read back from a compilation are cut here: the compiler's standard
// output and listing hold a line per message, and a source that gives more
// than this is beyond what an editor can show anyway.
constexpr std::size_t kMaxOutputReadBytes = 64u << 20;
// The largest file the child may write. Its log traces every token, about
// 20 bytes each, and the biggest procedure its tables hold is far below
// this; a runaway compilation is stopped rather than fill the disk.
constexpr rlim_t kMaxChildFileBytes = rlim_t{1} << 30;
// What one read of a compiler's output takes.
constexpr std::size_t kReadChunkBytes = 64 * 1024;

// What the compiler wrote, up to kMaxOutputReadBytes, read in chunks so
// that a short output costs only its own size.
std::string ReadFileHead(const fs::path &file, bool &exists) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    exists = descriptor >= 0;
    std::string text;
    if (!exists) {
        return text;
    }
    char chunk[kReadChunkBytes];
    while (text.size() < kMaxOutputReadBytes) {
        const ssize_t count = read(descriptor, chunk, std::min(sizeof chunk, kMaxOutputReadBytes - text.size()));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(count));
    }
    close(descriptor);
    return text;
}

bool WriteWholeFile(const fs::path &file, const std::string &text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the last buffered bytes, so a full disk may show up only here. The stream is
    // therefore tested after the close.
    out.close();
    return static_cast<bool>(out);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartHost(const std::string &folder, char *const *arguments, int errorPipe) {
    // The child leads a process group of its own, so that AwaitHost can kill the compiler together
    // with what it starts.
    setpgid(0, 0);
    const int input = open("/dev/null", O_RDONLY);
    if (chdir(folder.c_str()) != 0 || input < 0) {
        // errno is saved first because write may change it. The parent takes these bytes as the
        // sign of a failed start.
        const int failure = errno;
        (void)!write(errorPipe, &failure, sizeof failure);
        // Unlike exit, _exit neither flushes the stdio buffers copied from the parent nor runs its
        // exit handlers.
        _exit(127);
    }
    // The names are relative, so the change of folder above must come first.
    const int output = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errors = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (output < 0 || errors < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(errors, 2) < 0) {
        const int failure = errno;
        (void)!write(errorPipe, &failure, sizeof failure);
        _exit(127);
    }
    rlimit fileSize{kMaxChildFileBytes, kMaxChildFileBytes};
    setrlimit(RLIMIT_FSIZE, &fileSize);
    // An ignored signal stays ignored across exec, so the default is restored for the compiler.
    signal(SIGPIPE, SIG_DFL);
    // Returns only on failure. The path is not searched for in PATH, and a relative one would be
    // resolved from the scratch folder.
    execv(arguments[0], arguments);
    const int failure = errno;
    (void)!write(errorPipe, &failure, sizeof failure);
    _exit(127);
}

// Waits for the child within the time limit or until the request calls it
// off; AwaitChild kills its process group in either case.
void AwaitHost(pid_t child, const CompileRequest &request, CompileOutcome &outcome) {
    const ChildWait wait =
        AwaitChild(child, std::chrono::steady_clock::now() + request.timeLimit, request.callOff);
    switch (wait.end) {
    case ChildEnd::Ended:
        if (WIFEXITED(wait.status)) {
            outcome.exitCode = WEXITSTATUS(wait.status);
        } else if (WIFSIGNALED(wait.status)) {
            outcome.signal = WTERMSIG(wait.status);
        }
        return;
    case ChildEnd::TimedOut:
        outcome.timedOut = true;
        return;
    case ChildEnd::CalledOff:
        outcome.calledOff = true;
        return;
    case ChildEnd::Failed:
        outcome.startFailure = wait.failure;
        return;
    }
}

void RunHost(const fs::path &folder, const CompileRequest &request, CompileOutcome &outcome) {
    std::vector<std::string> words;
    words.push_back(request.compiler.string());
    words.emplace_back(kRecordsOption);
    words.insert(words.end(), request.options.begin(), request.options.end());
    words.emplace_back(kSourceFileName);
    std::vector<char *> arguments;
    for (std::string &word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        outcome.startFailure = std::string("no pipe to the compiler: ") + std::strerror(errno);
        return;
    }
    const std::string folderText = folder.string();
    const pid_t child = fork();
    if (child < 0) {
        outcome.startFailure = std::string("the compiler could not be started: ") + std::strerror(errno);
        close(errorPipe[0]);
        close(errorPipe[1]);
        return;
    }
    if (child == 0) {
        close(errorPipe[0]);
        StartHost(folderText, arguments.data(), errorPipe[1]);
    }
    // Here as in the child, so that the group exists whichever runs first.
    setpgid(child, child);
    close(errorPipe[1]);
    int failure = 0;
    ssize_t got;
    while ((got = read(errorPipe[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(errorPipe[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        outcome.startFailure = "the compiler " + request.compiler.string() + " could not be run: " +
                               std::strerror(failure);
        return;
    }
    AwaitHost(child, request, outcome);
}

} // namespace

// An unset or empty TMPDIR means /tmp. mkdtemp replaces the X's in place and makes a folder for
// this user alone; if it fails, root_ stays empty and NewFolder returns an empty path.
ScratchArea::ScratchArea() {
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zel-lsp-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
        root_ = pattern;
    }
}

ScratchArea::~ScratchArea() {
    if (!root_.empty()) {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
}

fs::path ScratchArea::NewFolder() {
    if (root_.empty()) {
        return {};
    }
    const fs::path folder = root_ / ("compile-" + std::to_string(++next_));
    std::error_code error;
    fs::remove_all(folder, error);
    // create_directory returns false without an error when the folder already exists, so both
    // results are tested.
    if (!fs::create_directory(folder, error) || error) {
        return {};
    }
    return folder;
}

CompileOutcome Compile(ScratchArea &scratch, const CompileRequest &request) {
    CompileOutcome outcome;
    outcome.timeLimit = request.timeLimit;
    const fs::path folder = scratch.NewFolder();
    if (folder.empty()) {
        outcome.startFailure = "no private scratch folder could be made for the compilation";
        return outcome;
    }
    std::error_code error;
    fs::copy_file(request.recordDefinitions, folder / "RECDEF.qzr", error);
    if (error) {
        outcome.startFailure = "the record definitions " + request.recordDefinitions.string() +
                               " could not be read: " + error.message();
    } else if (!WriteWholeFile(folder / kSourceFileName, request.sourceText)) {
        outcome.startFailure = "the buffer could not be written to the scratch folder";
    } else {
        RunHost(folder, request, outcome);
        if (!outcome.calledOff) {
            bool exists = false;
            outcome.standardOutput = ReadFileHead(folder / "stdout.txt", exists);
            outcome.standardError = ReadFileHead(folder / "stderr.txt", exists);
            outcome.listing = ReadFileHead(folder / kListingFileName, outcome.listingWritten);
        }
    }
    fs::remove_all(folder, error);
    return outcome;
}

} // namespace zel::lsp
