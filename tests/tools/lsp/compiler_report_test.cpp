// Reading the compiler's messages back from its located records, and from
// the listing and standard output of a host that gives none.
#include "compiler_report.h"

#include <gtest/gtest.h>

namespace zel::lsp {
namespace {

// Stands for a host that ran to its end and left a listing. The tests for a crash set the signal
// on the result afterwards, while a stopped or unstarted host is built without this helper.
CompileOutcome Ended(std::string listing, std::string standardOutput = "", std::string standardError = "",
                     int exitCode = 0) {
    CompileOutcome outcome;
    outcome.exitCode = exitCode;
    outcome.listingWritten = true;
    outcome.listing = std::move(listing);
    outcome.standardOutput = std::move(standardOutput);
    outcome.standardError = std::move(standardError);
    return outcome;
}

// What a host that does not know the records option prints first.
CompileOutcome FromOlderHost(CompileOutcome outcome) {
    // This line is what makes DiagnosticsOf read the listing. The same listing and standard error
    // give one diagnostic without it and two with it, as two neighbouring cases below show. It
    // goes in front, so the parse errors with their carets still follow in their own order.
    outcome.standardOutput = "\nUnknown option: --diagnostics-format=json\n" + outcome.standardOutput;
    return outcome;
}

// A diagnostic cut down to what most tests compare; notes, replacements and the span's end are
// left out. The line counts from 0, and an empty byteColumn, with a byteLength of 0, means that
// just the line is known. The defaulted comparison lets EXPECT_EQ take whole vectors.
struct Placed {
    std::size_t line;
    std::optional<std::size_t> byteColumn;
    std::size_t byteLength;
    DiagnosticSeverity severity;
    std::string message;
    bool operator==(const Placed &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Placed &placed) {
    out << placed.line << ":";
    if (placed.byteColumn) {
        out << *placed.byteColumn << "+" << placed.byteLength;
    }
    return out << " " << static_cast<int>(placed.severity) << " " << placed.message;
}

// Keeps the order in which DiagnosticsOf gives the messages, so the expected lists below check
// that order as well.
std::vector<Placed> PlacedOf(const CompileOutcome &outcome) {
    std::vector<Placed> placed;
    for (const CompilerDiagnostic &diagnostic : DiagnosticsOf(outcome)) {
        placed.push_back(Placed{diagnostic.line, diagnostic.byteColumn, diagnostic.byteLength, diagnostic.severity,
                                diagnostic.message});
    }
    return placed;
}

constexpr auto kError = DiagnosticSeverity::Error;
constexpr auto kWarning = DiagnosticSeverity::Warning;

TEST(CompilerReportTest, AnOlderHostsMessagesStandBelowTheLineTheScannerWasIn) {
    // A fatal error before the first numbered line belongs to line 1; the
    // unterminated string's message holds the line end it took in.
    const CompileOutcome outcome = FromOlderHost(Ended("Warning: before any line\n"
                                         "2: INTEGER I\n"
                                         "3: S = \"abc\n"
                                         "Error: Unterminated character string abc\n"
                                         "\n"
                                         "4: I = 2\n"
                                         "Error: Illegal assignment to variable S - datatypes don't match\n"
                                         "Fatal error: Compiler stack overflow\n"));
    const std::vector<Placed> expected{
        {0, std::nullopt, 0, kWarning, "before any line"},
        {2, std::nullopt, 0, kError, "Unterminated character string abc"},
        {3, std::nullopt, 0, kError, "Illegal assignment to variable S - datatypes don't match"},
        {3, std::nullopt, 0, kError, "Compiler stack overflow"},
    };
    EXPECT_EQ(PlacedOf(outcome), expected);
}

TEST(CompilerReportTest, AnOlderHostsParseErrorsTakeTheirColumnFromTheCaret) {
    // In order: a token in column 5, a line end as the token (its caret in
    // column 1, after the empty line that the token's text makes), and the
    // form without a source line.
    const CompileOutcome outcome = FromOlderHost(Ended("2: I = )\n"
                                         "Error: parse error at line 2 on input token: )\n"
                                         "3: S = \"abc\n"
                                         "Error: parse error at line 3 on input token: \n"
                                         "\n"
                                         "4: x ?? y\n"
                                         "Error: invalid character at line 4 on input token: ?\n"
                                         "Error: invalid character at line 4 on input token: ?\n"
                                         "6: \n"
                                         "Error: parse error at line 6\n",
                                         "\nProcedure name = MIXER\n"
                                         "\nparse error at line 2 on input token: )\nI = )\n    ^\n"
                                         "\nparse error at line 3 on input token: \n\nS = \"abc\n^\n"
                                         "\ninvalid character at line 4 on input token: ?\nx ?? y\n  ^\n"
                                         "\ninvalid character at line 4 on input token: ?\nx ?? y\n   ^\n"
                                         "\nparse error at line 6\nZEL compilation failed."));
    // The spaces before the caret are the byte column: four of them under "I = )" give 4, with the
    // token's one byte as the length. The line end as a token has no length and is cut from the
    // message's end. The two invalid characters have equal messages on one line, so just their
    // order pairs them with the carets in columns 2 and 3.
    const std::vector<Placed> expected{
        {1, 4, 1, kError, "parse error at line 2 on input token: )"},
        {2, 0, 0, kError, "parse error at line 3 on input token:"},
        {3, 2, 1, kError, "invalid character at line 4 on input token: ?"},
        {3, 3, 1, kError, "invalid character at line 4 on input token: ?"},
        {5, std::nullopt, 0, kError, "parse error at line 6"},
    };
    EXPECT_EQ(PlacedOf(outcome), expected);
}

TEST(CompilerReportTest, StandardErrorAndTheHostsEndingAreReportedToo) {
    struct Case {
        const char *what;
        CompileOutcome outcome;
        std::vector<Placed> expected;
    };
    CompileOutcome signalled = Ended("2: A = 1\n");
    signalled.signal = 11;
    CompileOutcome stopped;
    stopped.timedOut = true;
    stopped.timeLimit = std::chrono::seconds(3);
    CompileOutcome unstarted;
    // DiagnosticsOf sets this text into a sentence of its own, with "The compilation could not
    // run: " before it and a full stop after it, so the text has neither.
    unstarted.startFailure = "the compiler /x/zel could not be run: No such file or directory";
    // The first case and the crash have the same listing but different lines. The overlong line
    // was still being taken in when the scanner stopped, so its message belongs to the line after
    // the last one listed: 2 counted from 0, against 1 for the crash.
    const Case cases[] = {
        {"a line too long stops the scanner as it takes the line in",
         Ended("2: A = 1\n", "", "token too large, exceeds YYLMAX\n", 2),
         {{2, std::nullopt, 0, kError, "token too large, exceeds YYLMAX"}}},
        {"the first line has no number before it",
         Ended("", "", "input buffer overflow, can't enlarge buffer because scanner uses REJECT\n", 2),
         {{0, std::nullopt, 0, kError, "input buffer overflow, can't enlarge buffer because scanner uses REJECT"}}},
        {"the data manager's complaint about the record definitions",
         Ended("Fatal error: Block type MIXER not recognized\n", "", "RECDEF.qzr:2: unknown type FOO\n", 1),
         {{0, std::nullopt, 0, kError, "RECDEF.qzr:2: unknown type FOO"}}},
        {"an older host's listing and standard error",
         FromOlderHost(Ended("Fatal error: Block type MIXER not recognized\n", "", "RECDEF.qzr:2: unknown type FOO\n", 1)),
         {{0, std::nullopt, 0, kError, "Block type MIXER not recognized"},
          {0, std::nullopt, 0, kError, "RECDEF.qzr:2: unknown type FOO"}}},
        {"a crash", signalled, {{1, std::nullopt, 0, kError, "The compiler ended by signal 11 (Segmentation fault)."}}},
        {"a compilation that never ends", stopped,
         {{0, std::nullopt, 0, kError, "The compiler did not finish within 3 seconds and was stopped."}}},
        {"a host that does not start", unstarted,
         {{0, std::nullopt, 0, kError,
           "The compilation could not run: the compiler /x/zel could not be run: No such file or directory."}}},
    };
    for (const Case &each : cases) {
        EXPECT_EQ(PlacedOf(each.outcome), each.expected) << each.what;
    }
}

TEST(CompilerReportTest, BeyondTheLimitTheRestAreCounted) {
    std::string listing = "2: x\n";
    // Every message is on the one listed line and names no token, so no caret in the standard
    // output is needed to place it.
    for (std::size_t index = 0; index < kMaxDiagnostics + 500; ++index) {
        listing += "Error: invalid character at line 2\n";
    }
    const std::vector<CompilerDiagnostic> diagnostics = DiagnosticsOf(FromOlderHost(Ended(listing)));
    ASSERT_EQ(diagnostics.size(), kMaxDiagnostics);
    // The count takes the last of the kMaxDiagnostics places. That leaves room for kMaxDiagnostics
    // - 1 messages out of kMaxDiagnostics + 500, and 501 remain to be counted.
    EXPECT_EQ(diagnostics.back().message, "501 more messages are in the compiler's listing.");
    EXPECT_EQ(diagnostics.back().line, 1u);
}

TEST(CompilerReportTest, RecordsGiveTheSpanNotesAndReplacementsOfTheirSource) {
    // Lines and columns from 1 become 0-based bytes; records and notes of
    // another file, and lines that are no record, are told apart.
    const std::string span = R"("span":{"start":{"line":4,"byteColumn":3,"characterColumn":2},)"
                             R"("end":{"line":4,"byteColumn":8,"characterColumn":7}})";
    // Has no characterColumn, and the third record uses it for source.zel itself, so a span must
    // be readable from its byte columns alone.
    const std::string otherSpan = R"("span":{"start":{"line":1,"byteColumn":1},"end":{"line":1,"byteColumn":2}})";
    // Five lines go in and four diagnostics are expected: the record of other.zel is dropped,
    // while the broken record and the plain line are kept as messages.
    const std::string standardError =
        R"({"severity":"warning","text":"Undeclared/unknown variable HEED. Assumed scalar real.",)"
        R"("file":"source.zel","procedure":"PUMP",)" + span +
        R"(,"notes":[{"kind":"suggestion","text":"did you mean @HEAD?","file":"source.zel",)" + span +
        R"(,"replacement":"@HEAD"},{"kind":"open-construct","text":"elsewhere","file":"other.zel",)" + otherSpan +
        "}]}\n"
        R"({"severity":"error","text":"in another file","file":"other.zel","procedure":"",)" + otherSpan +
        ",\"notes\":[]}\n"
        R"({"severity":"fatal error","text":"Compiler stack overflow","file":"source.zel","procedure":"PUMP",)" +
        otherSpan + ",\"notes\":[]}\n"
        "{not a record\n"
        "RECDEF.qzr:2: unknown type FOO\n";
    const std::vector<CompilerDiagnostic> diagnostics =
        DiagnosticsOf(Ended("2: INTEGER N\n3: N = 1\n", "", standardError));
    ASSERT_EQ(diagnostics.size(), 4u);
    const RecordSpan heed{{3, 2}, {3, 7}};
    EXPECT_EQ(diagnostics[0].span, heed);
    EXPECT_EQ(diagnostics[0].severity, kWarning);
    EXPECT_EQ(diagnostics[0].message, "Undeclared/unknown variable HEED. Assumed scalar real.");
    // The note of other.zel is gone, and the suggestion's replacement is gathered in a list beside
    // the notes.
    EXPECT_EQ(diagnostics[0].notes, (std::vector<DiagnosticNote>{{"did you mean @HEAD?", heed}}));
    EXPECT_EQ(diagnostics[0].replacements, std::vector<std::string>{"@HEAD"});
    EXPECT_EQ(diagnostics[1].span, (RecordSpan{{0, 0}, {0, 1}}));
    // "fatal error" has no severity of its own and is reported as an error.
    EXPECT_EQ(diagnostics[1].severity, kError);
    EXPECT_EQ(diagnostics[1].message, "Compiler stack overflow");
    // The lines without a record stand on the last line the listing shows.
    EXPECT_EQ((Placed{diagnostics[2].line, std::nullopt, 0, diagnostics[2].severity, diagnostics[2].message}),
              (Placed{2, std::nullopt, 0, kError, "{not a record"}));
    EXPECT_FALSE(diagnostics[3].span.has_value());
    EXPECT_EQ(diagnostics[3].message, "RECDEF.qzr:2: unknown type FOO");
}

} // namespace
} // namespace zel::lsp
