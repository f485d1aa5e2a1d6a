#include "session/current_files.h"

#include "session/call_outcome.h"
#include "session/file_names.h"
#include "session/input_files.h"
#include "session/scanner_state.h"

#include <fresh_file.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

std::FILE *currentSource = nullptr;
std::FILE *currentLog = nullptr;
std::FILE *currentListing = nullptr;

namespace {

constexpr int kUnopenedFileExitCode = 1;

// The log and the listing take a line for every token and every source line:
// buffers of this size keep their writes to the system few. What is buffered
// still reaches the files at every way the process ends normally: at the
// close of the files, at a Fatal error (the data manager's exit flushes every
// stream) and at the exit.
constexpr std::size_t kTraceBufferBytes = 64 * 1024;
char logBuffer[kTraceBufferBytes];
char listingBuffer[kTraceBufferBytes];

// The names the current log and listing were created under, for the report
// of one that could not be written to its end.
std::string currentLogName;
std::string currentListingName;

// The message on standard output, then the system's error text in the form
// of perror (the name, a colon and the message) on standard error.
[[noreturn]] void ExitWithUnopenedFile(const char *messageFormat, const std::string &name,
                                       int error) {
    std::printf(messageFormat, name.c_str());
    std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(error));
    std::exit(kUnopenedFileExitCode);
}

// A link at the name is replaced, never written through.
std::FILE *CreateOrExit(const char *messageFormat, const std::string &name, char *buffer) {
    const int descriptor = fresh_file::CreateFreshFile(name.c_str());
    if (descriptor < 0) {
        ExitWithUnopenedFile(messageFormat, name, errno);
    }
    std::FILE *file = fdopen(descriptor, "w");
    if (file == nullptr) {
        const int error = errno;
        close(descriptor);
        ExitWithUnopenedFile(messageFormat, name, error);
    }
    std::setvbuf(file, buffer, _IOFBF, kTraceBufferBytes);
    return file;
}

void CloseIfOpen(std::FILE *&file) {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

// A write that failed (a full disk) marks the stream and, when the data is
// still buffered, fails again at the flush or the close, which then leaves
// the reason in errno. A stream whose failed data is gone finishes cleanly,
// and the reason is no longer known.
template <typename Finish> int FinishWrittenFile(std::FILE *file, Finish finish) {
    const bool failedBefore = std::ferror(file) != 0;
    errno = 0;
    if (finish(file) != 0) {
        return errno != 0 ? errno : EIO;
    }
    return failedBefore ? EIO : 0;
}

int CloseWrittenFile(std::FILE *file) {
    return FinishWrittenFile(file, [](std::FILE *stream) { return std::fclose(stream); });
}

// For a file that stays open: the process ends next.
int FlushWrittenFile(std::FILE *file) {
    return FinishWrittenFile(file, [](std::FILE *stream) { return std::fflush(stream); });
}

void ReportIfCutShort(std::FILE *file, const char *messageFormat, const std::string &name) {
    if (file == nullptr) {
        return;
    }
    const int error = FlushWrittenFile(file);
    if (error != 0) {
        std::fprintf(stderr, messageFormat, name.c_str());
        std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(error));
    }
}

// The reporters ignore write errors, so that a compilation is never cut
// short by its diagnostics; the error shows when the file is closed, and then
// the call fails, as it would have with a file that could not be created,
// but the files that follow are still compiled.
void CloseWrittenOrReport(std::FILE *&file, const char *messageFormat, const std::string &name) {
    if (file == nullptr) {
        return;
    }
    const int error = CloseWrittenFile(file);
    file = nullptr;
    if (error != 0) {
        std::printf(messageFormat, name.c_str());
        std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(error));
        NoteUnwrittenOutput();
    }
}

} // namespace

std::FILE *OpenSourceFile(const std::string &path, std::string &reason) {
    return OpenRegularInput(path.c_str(), reason);
}

void OpenLogAndListing(const std::string &sourceName) {
    currentLogName = LogNameFor(sourceName);
    currentLog = CreateOrExit("Log file %s could not be opened.\n", currentLogName, logBuffer);
    currentListingName = ListingNameFor(sourceName);
    currentListing =
        CreateOrExit("Listing file %s could not be opened.\n", currentListingName, listingBuffer);
}

void ExitWithUnopenedSource(const std::string &path, const std::string &reason) {
    std::printf("Source file %s could not be opened.\n", path.c_str());
    std::fprintf(stderr, "%s: %s\n", path.c_str(), reason.c_str());
    std::exit(kUnopenedFileExitCode);
}

void ReportUnopenedSource(const std::string &path) {
    std::printf("Source file %s could not be opened.\n", path.c_str());
}

// The previous source's last line is forgotten too, so that a parse error in
// the first line of a source never shows a line of another file.
void MakeCurrentSource(std::FILE *source) {
    currentSource = source;
    lineNumber = 1;
    currentLine.clear();
    column = 0;
}

void CloseCurrentFiles() {
    CloseIfOpen(currentSource);
    CloseWrittenOrReport(currentLog, "Log file %s could not be written.\n", currentLogName);
    CloseWrittenOrReport(currentListing, "Listing file %s could not be written.\n",
                         currentListingName);
}

void ReportFilesCutShort() {
    ReportIfCutShort(currentLog, "Log file %s is incomplete.\n", currentLogName);
    ReportIfCutShort(currentListing, "Listing file %s is incomplete.\n", currentListingName);
}

void CheckStandardOutput() {
    const bool failedBefore = std::ferror(stdout) != 0;
    errno = 0;
    if (std::fflush(stdout) == 0 && !failedBefore) {
        return;
    }
    const int error = errno != 0 ? errno : EIO;
    // The next call of the library is judged by its own output.
    std::clearerr(stdout);
    std::fprintf(stderr, "Standard output could not be written.\nstandard output: %s\n",
                 std::strerror(error));
    NoteUnwrittenOutput();
}

} // namespace zel
