// One compilation of a buffer: the console host run as a child process in a
// private scratch folder, and what it left there.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace zel::lsp {

struct CompileRequest {
    std::filesystem::path compiler;          // the zel host
    std::vector<std::string> options;        // checked compiler options, before the file
    std::filesystem::path recordDefinitions; // copied in as RECDEF.qzr
    std::string sourceText;
    std::chrono::milliseconds timeLimit{30000};
    // When it becomes readable the compilation is stopped (-1: never).
    int callOff = -1;
};

struct CompileOutcome {
    // The host could not be started at all: why, in a sentence.
    std::string startFailure;
    bool timedOut = false;
    bool calledOff = false; // stopped by the request's callOff: nothing to show
    std::chrono::milliseconds timeLimit{0}; // the request's, for the message
    int exitCode = -1;  // when it ended by itself
    int signal = 0;     // when a signal ended it
    std::string standardOutput;
    std::string standardError;
    bool listingWritten = false;
    std::string listing;
};

// The folder below which every compilation gets a folder of its own; it is
// made private (0700) at construction and removed, with all it holds, at
// destruction. Nothing is ever written beside the user's files.
class ScratchArea {
public:
    ScratchArea();
    ~ScratchArea();
    ScratchArea(const ScratchArea &) = delete;
    ScratchArea &operator=(const ScratchArea &) = delete;

    // Empty when no private folder could be made.
    const std::filesystem::path &root() const { return root_; }
    // A new empty folder below the root.
    std::filesystem::path NewFolder();

private:
    std::filesystem::path root_;
    unsigned long next_ = 0;
};

CompileOutcome Compile(ScratchArea &scratch, const CompileRequest &request);

// The name under which the buffer is compiled; its base names the log and
// the listing.
inline constexpr const char kSourceFileName[] = "source.zel";
inline constexpr const char kListingFileName[] = "source.lis";
// Asks the host for a located record of every message, one JSON object per
// line on its standard error. A host that does not know it says so on
// standard output and compiles all the same.
inline constexpr const char kRecordsOption[] = "--diagnostics-format=json";

} // namespace zel::lsp
