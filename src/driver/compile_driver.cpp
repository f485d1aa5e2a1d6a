#include "driver/compile_driver.h"

#include "actions/action_dispatch.h"
#include "codegen/scrambling_keys.h"
#include "driver/compiler_initialisation.h"
#include "driver/source_search.h"
#include "driver/usage.h"
#include "host/scratch_workspace.h"
#include "output/pending_file.h"
#include "parser/parse.h"
#include "scanner/scanner.h"
#include "scanner/token_codes.h"
#include "scanner/token_texts.h"
#include "session/call_outcome.h"
#include "session/current_files.h"
#include "session/diagnostic_records.h"
#include "session/file_names.h"
#include "session/options.h"
#include "session/output_and_log.h"
#include "session/source_span.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace zel {
namespace {

// What one call of the entry point knows about its command line and its -a
// run; set up afresh by every call.
struct CallState {
    bool fileNameSeen = false;
    bool allFilesSeen = false;
    bool allFilesRunActive = false;
    SourceSearch search;
    int lastSearchStatus = 0;
    int sourcesOpened = 0;
};

CallState call;

// Applies every option before anything is compiled, wherever it stands.
void ApplyOptions(int argc, char **argv) {
    for (int index = 1; index < argc; ++index) {
        const char *argument = argv[index];
        if (argument == nullptr) {
            continue;
        }
        switch (ApplyOption(argument)) {
        case OptionKind::AllFiles:
            call.allFilesSeen = true;
            break;
        case OptionKind::FileName:
            call.fileNameSeen = true;
            break;
        case OptionKind::Unknown:
            std::printf("\nUnknown option: %s\n", argument);
            break;
        case OptionKind::Flag:
            break;
        }
    }
}

// Compiles every source of the current directory in one parse: the scanner
// moves from one file to the next through NextSourceFile.
void CompileAllFiles() {
    if (!call.search.Start()) {
        std::printf("There are no ZEL source files in your current directory.\n");
        return;
    }
    InstallSourceEndHandler(&NextSourceFile);
    call.allFilesRunActive = true;
    call.lastSearchStatus = 0;
    call.sourcesOpened = 0;
    if (NextSourceFile() != 0) {
        call.allFilesRunActive = false;
        return;
    }
    ReportParseResult(Parse(), ParseScope::AllFilesRun);
    CloseCurrentFiles();
    call.allFilesRunActive = false;
}

// Makes an open source current, its positions counted from its first line
// and its records named after it.
void EnterSource(std::FILE *source, const std::string &name) {
    MakeCurrentSource(source);
    NoteSourceName(name, StartSourcePositions());
}

// The texts of a call's tokens are freed when it ends, with the two places
// that may still point to one.
void ReleaseTexts() {
    ReleaseTokenTexts();
    tokenValue = TokenValue{};
    text_argument = nullptr;
}

void CompileNamedFiles(int argc, char **argv) {
    for (int index = 1; index < argc; ++index) {
        const char *argument = argv[index];
        if (argument != nullptr && argument[0] != '-') {
            CompileFile(SourceNameFor(argument));
        }
    }
}

} // namespace

int RunCompilerCall(int argc, char **argv) {
    call = CallState();
    ResetCallOutcome();
    ResetStalePartialRemoval();
    StartRecordsOfCall();
    if (argv != nullptr) {
        ApplyOptions(argc, argv);
    }
    if (!call.fileNameSeen && !call.allFilesSeen) {
        ExitWithUsage();
    }
    // A key file that cannot serve would give files the run time cannot
    // read, so nothing is compiled with it.
    const std::string keyProblem = LoadScramblingKeys();
    if (!keyProblem.empty()) {
        std::fprintf(stderr, "%s\n", keyProblem.c_str());
        return 1;
    }
    InitialiseCompiler();
    if (call.allFilesSeen) {
        CompileAllFiles();
    }
    CompileNamedFiles(argc, argv);
    ReleaseTexts();
    const int workspaceResult = CloseScratchWorkspace();
    CheckStandardOutput();
    return workspaceResult;
}

void CompileFile(const std::string &path) {
    std::string reason;
    std::FILE *source = OpenSourceFile(path, reason);
    if (source == nullptr) {
        ExitWithUnopenedSource(path, reason);
    }
    OpenLogAndListing(path);
    EnterSource(source, path);
    ReportParseResult(Parse(), ParseScope::NamedFile);
    CloseCurrentFiles();
}

void ReportParseResult(int parseResult, ParseScope scope) {
    if (parseResult == 0) {
        return;
    }
    // A named file's message has no line end; an -a run's has one.
    const char *text = scope == ParseScope::NamedFile ? "ZEL compilation failed."
                                                      : "ZEL compilation failed.\n";
    NoteFailedParse();
    PrintToOutputAndLog("%s", text);
}

int NextSourceFile() {
    if (!call.allFilesRunActive || call.lastSearchStatus == SourceSearch::kNoFurtherFile) {
        return 1;
    }
    const std::string name = call.search.Found();
    std::string reason;
    std::FILE *source = OpenSourceFile(name, reason);
    if (source == nullptr) {
        // The found files after it are not compiled: the call has failed.
        ReportUnopenedSource(name);
        NoteUnopenedSource();
        call.lastSearchStatus = call.search.Next();
        return 1;
    }
    if (call.sourcesOpened > 0) {
        CloseCurrentFiles();
    }
    EnterSource(source, name);
    OpenLogAndListing(name);
    ++call.sourcesOpened;
    call.lastSearchStatus = call.search.Next();
    return 0;
}

} // namespace zel
