// The reporters: what each writes to standard output, the log and the
// listing, and how it counts.
#include "driver/compile_driver.h"
#include "file_contents.h"
#include "scratch_directory.h"
#include "session/current_files.h"
#include "session/diagnostic_records.h"
#include "session/diagnostics.h"
#include "session/scanner_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>
#include <zelcomp.h>

namespace zel {
namespace {

// Each test runs with its own scratch directory, holding a log and a listing opened there. The
// reporters write through session globals, so the fixture points those at its own files.
class DiagnosticsTest : public ::testing::Test {
protected:
    DiagnosticsTest() {
        currentLog = std::fopen((directory / "t.log").c_str(), "w");
        currentListing = std::fopen((directory / "t.lis").c_str(), "w");
        // These globals outlive a test within one process, so the exact counts and line texts
        // expected below hold only after this reset.
        errorCount = 0;
        fatalSeen = 0;
        lineNumber = 1;
        column = 0;
        currentLine.clear();
        tokenText = "";
        tokenLength = 0;
    }
    // The destructor body runs before the members are destroyed, so both streams are closed while
    // their directory still exists.
    ~DiagnosticsTest() override { CloseCurrentFiles(); }

    // Runs `report` and gives back what it wrote to standard output, the log
    // and the listing.
    template <typename Report> std::array<std::string, 3> Written(Report report) {
        ::testing::internal::CaptureStdout();
        report();
        // A null argument flushes every open output stream. Without it the log and listing text
        // could still sit in stdio buffers when NewText reads the files by name.
        std::fflush(nullptr);
        std::string out = ::testing::internal::GetCapturedStdout();
        return {out, NewText("t.log", logSeen), NewText("t.lis", listingSeen)};
    }

    // Returns what the file gained since the last call and moves `seen` to its new end. After a
    // first report of 37 bytes, the next call starts at offset 37. Each file needs its own
    // counter, and the file may only grow, since substr throws once `seen` lies past the end.
    std::string NewText(const char *name, std::size_t &seen) {
        std::string all = test::ReadFile(directory / name);
        std::string added = all.substr(seen);
        seen = all.size();
        return added;
    }

    static std::array<std::string, 3> Everywhere(const std::string &text) { return {text, text, text}; }

    test::ScratchDirectory directory;
    std::size_t logSeen = 0;
    std::size_t listingSeen = 0;
};

TEST_F(DiagnosticsTest, ErrorsAndWarningsGoEverywhereAndOnlyErrorsCount) {
    EXPECT_EQ(Written([] { ReportError("Variable name %s is too long", "ABC"); }),
              Everywhere("Error: Variable name ABC is too long\n"));
    EXPECT_EQ(errorCount, 1);
    EXPECT_EQ(Written([] { ReportWarning("%s is already declared", "X"); }),
              Everywhere("Warning: X is already declared\n"));
    EXPECT_EQ(errorCount, 1);
    EXPECT_EQ(fatalSeen, 0);
}

TEST_F(DiagnosticsTest, TheTextIsInsertedAsItStands) {
    // The argument itself contains conversion characters. Were the finished message used as a
    // format again, %d and %s would read arguments that do not exist.
    EXPECT_EQ(Written([] { ReportError("Unterminated character string %s", "100%d %s"); }),
              Everywhere("Error: Unterminated character string 100%d %s\n"));
    EXPECT_EQ(Written([] { ReportWarning("Nested ENCRYPT statement"); }),
              Everywhere("Warning: Nested ENCRYPT statement\n"));
}

TEST_F(DiagnosticsTest, AFatalErrorIsWrittenEverywhereAndEndsTheProcessWithOne) {
    // The statement runs in a child process, so this one survives to read the files. The empty
    // pattern matches any error output, leaving the exit code as the only thing checked here.
    EXPECT_EXIT(ReportFatal("Symbol table overflow"), ::testing::ExitedWithCode(1),
                "");
    // The data manager's exit flushed the log and the listing of the dead
    // process; this process never wrote to them.
    EXPECT_EQ(test::ReadFile(directory / "t.log"), "Fatal error: Symbol table overflow\n");
    EXPECT_EQ(test::ReadFile(directory / "t.lis"), "Fatal error: Symbol table overflow\n");
}

TEST_F(DiagnosticsTest, AParseErrorBeforeTheFirstLineEntryHasNoLineText) {
    lineNumber = 1;
    auto written = Written([] { ReportParseError("parse error"); });
    EXPECT_EQ(written[0], "\nparse error at line 1\n");
    EXPECT_EQ(written[1], "\nparse error at line 1\n");
    // The listing gets a form of its own: the Error prefix in place of the leading blank line.
    EXPECT_EQ(written[2], "Error: parse error at line 1\n");
    EXPECT_EQ(errorCount, 1);
}

TEST_F(DiagnosticsTest, AParseErrorShowsTheLineWithACaretUnderTheToken) {
    struct Case {
        const char *line;
        // Counts the characters consumed up to the token's end, so the caret is preceded by column
        // minus token length spaces: THEN ends at 9 and has 4 characters, giving 5. For the line
        // end 0 - 1 is negative, and the caret stays in the first position.
        int column;
        const char *token;
        const char *caretLine;
    };
    const Case cases[] = {
        {"x ? y", 3, "?", "  ^"},
        {")", 1, ")", "^"},
        {"123456789Y", 10, "Y", "         ^"},
        {"IF X THEN", 9, "THEN", "     ^"},
        // A NEWLINE token: the line end itself, with nothing consumed yet.
        {"ENDIF", 0, "\n", "^"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.line);
        lineNumber = 5;
        currentLine = each.line;
        column = each.column;
        tokenText = each.token;
        tokenLength = static_cast<int>(std::strlen(each.token));
        std::string shown = std::string("\nparse error at line 5 on input token: ") + each.token +
                            "\n" + each.line + "\n" + each.caretLine + "\n";
        auto written = Written([] { ReportParseError("parse error"); });
        EXPECT_EQ(written[0], shown);
        EXPECT_EQ(written[1], shown);
        // The source line and the caret are left out of the listing.
        EXPECT_EQ(written[2], std::string("Error: parse error at line 5 on input token: ") +
                                  each.token + "\n");
    }
    EXPECT_EQ(errorCount, 5);
}

TEST_F(DiagnosticsTest, AFailedParseIsReportedInTheFormOfItsScope) {
    // A result of zero writes nothing at all, so all three strings are empty.
    EXPECT_EQ(Written([] { ReportParseResult(0, ParseScope::NamedFile); }), (std::array<std::string, 3>{}));
    auto named = Written([] { ReportParseResult(1, ParseScope::NamedFile); });
    // For a named file the message has no line end and the listing gets nothing; the all-files
    // form ends its line.
    EXPECT_EQ(named[0], "ZEL compilation failed.");
    EXPECT_EQ(named[1], "ZEL compilation failed.");
    EXPECT_EQ(named[2], "");
    auto allFiles = Written([] { ReportParseResult(2, ParseScope::AllFilesRun); });
    EXPECT_EQ(allFiles[0], "ZEL compilation failed.\n");
    EXPECT_EQ(allFiles[1], "ZEL compilation failed.\n");
}

// What a handler keeps of each record it receives.
struct Received {
    std::size_t structSize;
    int severity;
    std::string text;
    std::vector<std::string> notes;
    std::vector<std::string> replacements;
};

// `user` is the pointer given at registration and must be a vector of Received. The texts are
// copied, so the checks do not depend on the record's pointers after the handler returns.
void KeepRecord(const ZelDiagnostic *record, void *user) {
    Received received{record->struct_size, record->severity, record->text, {}, {}};
    for (std::size_t index = 0; index < record->note_count; ++index) {
        received.notes.push_back(record->notes[index]->text);
        const char *replacement = record->notes[index]->replacement;
        // A null replacement is stored as a marker, which also keeps this vector parallel to
        // `notes`.
        received.replacements.push_back(replacement != nullptr ? replacement : "(none)");
    }
    static_cast<std::vector<Received> *>(user)->push_back(received);
}

// Each report hands one record, with the notes attached since the last, to
// the registered handler, which sees the text as printed; without a handler
// nothing is kept, and what is printed is the same either way.
TEST_F(DiagnosticsTest, AHandlerReceivesEveryReportWithItsNotesUntilItIsCleared) {
    std::vector<Received> records;
    ZelCompSetDiagnosticHandler(KeepRecord, &records);
    const SourceSpan nowhere{};
    // A note is attached before the report it belongs to. The warning takes it, and the error that
    // follows has none.
    AttachNote(NoteRecord{ZEL_NOTE_SUGGESTION, "did you mean HEAD?", nowhere, "HEAD"});
    EXPECT_EQ(Written([] { ReportWarning("Undeclared/unknown variable %s. Assumed scalar real.",
                                         "HEED"); }),
              Everywhere("Warning: Undeclared/unknown variable HEED. Assumed scalar real.\n"));
    Written([] { ReportError("Logical expression expected"); });
    Written([] { ReportParseError("parse error"); });
    // The registration holds the address of a local vector, so it has to end before this test
    // does. Clearing it ahead of the ASSERT below covers an early return too.
    ZelCompSetDiagnosticHandler(nullptr, nullptr);
    AttachNote(NoteRecord{ZEL_NOTE_SUGGESTION, "kept by nobody", nowhere, "X"});
    Written([] { ReportError("Runtime stack underflow"); });

    // An assertion that stops the test, because the lines below index three elements. The report
    // made after clearing adds no fourth.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].structSize, sizeof(ZelDiagnostic));
    EXPECT_EQ(records[0].severity, ZEL_SEVERITY_WARNING);
    EXPECT_EQ(records[0].text, "Undeclared/unknown variable HEED. Assumed scalar real.");
    EXPECT_EQ(records[0].notes, std::vector<std::string>{"did you mean HEAD?"});
    EXPECT_EQ(records[0].replacements, std::vector<std::string>{"HEAD"});
    EXPECT_EQ(records[1].severity, ZEL_SEVERITY_ERROR);
    EXPECT_TRUE(records[1].notes.empty());
    EXPECT_EQ(records[2].severity, ZEL_SEVERITY_ERROR);
    // The handler gets the bare message, without the line number and token that the printed forms
    // add.
    EXPECT_EQ(records[2].text, "parse error");
    EXPECT_FALSE(RecordsWanted());
}

} // namespace
} // namespace zel
