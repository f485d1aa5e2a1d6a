/*
 * Runs the compiler once on an editor buffer, in a private folder, and gathers what it printed and
 * listed. Compile makes the folder, puts the record definitions and the source there, and calls
 * RunHost, which forks. The child sets itself up in StartHost and reports a failed start over a
 * pipe; the parent then waits in AwaitHost under the time limit. Failures are recorded in the
 * CompileOutcome passed along, and the folder is removed at the end.
 */
#include "compile_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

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
// How often the parent looks whether the child has ended.
constexpr std::chrono::milliseconds kFirstPollInterval{1};
constexpr std::chrono::milliseconds kLongestPollInterval{20};

// A file that cannot be opened gives an empty text and sets exists to false.
std::string ReadFileHead(const fs::path &file, bool &exists) {
    std::ifstream in(file, std::ios::binary);
    exists = static_cast<bool>(in);
    std::string text;
    if (!in) {
        return text;
    }
    text.resize(kMaxOutputReadBytes);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The buffer was made at full size for the read, so it is cut to the bytes that arrived; a
    // shorter file is the normal case.
    text.resize(static_cast<std::size_t>(in.gcount()));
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

// Waits for the child within the time limit; kills its process group when
// the limit passes.
void AwaitHost(pid_t child, std::chrono::milliseconds timeLimit, CompileOutcome &outcome) {
    // The steady clock keeps the limit right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    auto interval = kFirstPollInterval;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            break;
        }
        if (ended < 0 && errno != EINTR) {
            outcome.startFailure = std::string("waiting for the compiler failed: ") + std::strerror(errno);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(-child, SIGKILL);
            // Reaches the child even if it has no group of its own. The wait that follows reaps
            // it, so no zombie is left.
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            outcome.timedOut = true;
            return;
        }
        std::this_thread::sleep_for(interval);
        // The pauses run 1, 2, 4, 8, 16 and then 20 ms, so short runs are noticed quickly and long
        // ones cost little.
        interval = std::min(interval * 2, kLongestPollInterval);
    }
    if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
}

void RunHost(const fs::path &folder, const CompileRequest &request, CompileOutcome &outcome) {
    std::vector<std::string> words;
    words.push_back(request.compiler.string());
    words.insert(words.end(), request.options.begin(), request.options.end());
    words.emplace_back(kSourceFileName);
    std::vector<char *> arguments;
    // By reference, because the pointers must lead into words itself; words may not change from
    // here until the fork.
    for (std::string &word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);

    int errorPipe[2];
    // Close-on-exec makes a successful exec close the child's end, which the parent reads as end
    // of file.
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        outcome.startFailure = std::string("no pipe to the compiler: ") + std::strerror(errno);
        return;
    }
    // Made before the fork because allocating memory in the child is not async-signal-safe.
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
    // While the parent held its own write end open, the read below would never see end of file.
    close(errorPipe[1]);
    int failure = 0;
    ssize_t got;
    // Blocks until the child has either started the compiler, giving 0 bytes, or sent its errno.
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
    AwaitHost(child, request.timeLimit, outcome);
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
        // The outputs are read whatever happened, so a run that timed out still yields the text
        // written so far.
        RunHost(folder, request, outcome);
        bool exists = false;
        outcome.standardOutput = ReadFileHead(folder / "stdout.txt", exists);
        outcome.standardError = ReadFileHead(folder / "stderr.txt", exists);
        outcome.listing = ReadFileHead(folder / kListingFileName, outcome.listingWritten);
    }
    // Reached after a failed preparation as well as after a run; an error in the removal does not
    // alter the outcome.
    fs::remove_all(folder, error);
    return outcome;
}

} // namespace zel::lsp
