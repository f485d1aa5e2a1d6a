// The listing's numbered echo of the source lines, where messages land in
// it, and the parse-error report with its caret under the offending token.
// The procedure's start and completion lines go to standard output and the
// log, never to the listing.
#include "procedure_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <string>

namespace zel::test {
namespace {

const char kHeader[] = "TRANSLATE MIXER\n";
const std::string kHeaderTrace = "KEYWORD = TRANSLATE(352)\nIDENTIFIER = MIXER\n" + kMixerStart;
// A procedure that counted errors ends with them, and the host exits 1.
const int kErrorsExitCode = 1;

TEST(ListingTest, EveryLineButTheFirstIsEchoedWithItsNumber) {
    struct Case {
        const char *what;
        const char *source;
        const char *listing;
    };
    const Case cases[] = {
        // The line end after the last line enters one more, empty line.
        {"a final line end", "TRANSLATE MIXER\nX = 1\nY = 2\n", "2: X = 1\n3: Y = 2\n4: \n"},
        {"no final line end", "TRANSLATE MIXER\nX = 1\nY = 2", "2: X = 1\n3: Y = 2\n"},
        {"empty lines and a comment line", "TRANSLATE MIXER\n\n# note\n\nX = 1\n",
         "2: \n3: # note\n4: \n5: X = 1\n6: \n"},
        // Lines inside bracketed text and after a line statement are
        // echoed like any other.
        {"lines that end in tokens", "TRANSLATE MIXER\n[a\nb]\nINTEGER I\nI = 1\n",
         "2: [a\n3: b]\n4: INTEGER I\n5: I = 1\n6: \n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        Compilation compilation = CompileSource(each.source);
        EXPECT_EQ(compilation.result.exitCode, 0);
        EXPECT_EQ(compilation.result.out, kCleanMixerOut);
        EXPECT_EQ(compilation.listing, each.listing);
    }
}

TEST(ListingTest, AnErrorStandsRightAfterTheEchoOfItsLine) {
    Compilation compilation =
        CompileSource(std::string(kHeader) + "X = 1\nY = 2\nZ = 3\nW = \"open\nV = 4\n");
    const std::string error = "Error: Unterminated character string open\n\n";
    EXPECT_EQ(compilation.result.out, kMixerStart + error + CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.listing,
              "2: X = 1\n3: Y = 2\n4: Z = 3\n5: W = \"open\n" + error + "6: V = 4\n7: \n");
}

TEST(ListingTest, AnInvalidCharacterIsReportedUnderItsCaretAndTheNamesAroundItStillCome) {
    Compilation compilation = CompileSource(std::string(kHeader) + "X = 1\nx ? y = 2\n");
    const std::string report = "\ninvalid character at line 3 on input token: ?\nx ? y = 2\n  ^\n";
    EXPECT_EQ(compilation.result.exitCode, kErrorsExitCode);
    EXPECT_EQ(compilation.result.out, kMixerStart + report + CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.log, kHeaderTrace +
                                   "IDENTIFIER = X\nOPERATOR = =\nINTVAL = 1\nIDENTIFIER = X\n" +
                                   report + "IDENTIFIER = Y\nOPERATOR = =\nINTVAL = 2\n" +
                                   CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.listing,
              "2: X = 1\n3: x ? y = 2\nError: invalid character at line 3 on input token: ?\n4: \n");
}

TEST(ListingTest, TheCaretStandsUnderTheFirstCharacterOfTheToken) {
    struct Case {
        const char *what;
        const char *line;   // the third line of the source
        const char *token;
        const char *caret;
    };
    const Case cases[] = {
        {"a token in column 1", ") Y = 2", ")", "^"},
        {"a token in column 10", "Y = 1 + 2)", ")", "         ^"},
        // The tab is one column, so the caret stands left of the token as
        // the line is displayed.
        {"a tab before the token", "\tY = 1 )", ")", "       ^"},
        {"a token of several characters", "Y = 1 ENDIF", "ENDIF", "      ^"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        Compilation compilation = CompileSource(std::string(kHeader) + "X = 1\n" + each.line + "\n");
        const std::string report = std::string("\nparse error at line 3 on input token: ") + each.token +
                                   "\n" + each.line + "\n" + each.caret + "\n";
        EXPECT_EQ(compilation.result.exitCode, kErrorsExitCode);
        EXPECT_EQ(compilation.result.out, kMixerStart + report + CompletionLine(1, "MIXER"));
        EXPECT_NE(compilation.log.find(report), std::string::npos);
        EXPECT_EQ(compilation.listing, std::string("2: X = 1\n3: ") + each.line +
                                           "\nError: parse error at line 3 on input token: " +
                                           each.token + "\n4: \n");
    }
}

TEST(ListingTest, OnTheFirstLineOfASourceTheReportHasNoLineAndNoCaret) {
    struct Case {
        const char *what;
        const char *source;
        const char *message;
    };
    const Case cases[] = {
        {"an invalid character", "TRANSLATE MIXER ? X = 1\n", "invalid character"},
        {"a syntax error after the header", "TRANSLATE MIXER ) X = 1\n", "parse error"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        // The header is complete before the bad token is read, so the
        // procedure has started and the error counts for it.
        Compilation compilation = CompileSource(each.source);
        const std::string report = std::string("\n") + each.message + " at line 1\n";
        EXPECT_EQ(compilation.result.exitCode, kErrorsExitCode);
        EXPECT_EQ(compilation.result.out, kMixerStart + report + CompletionLine(1, "MIXER"));
        EXPECT_NE(compilation.log.find(report), std::string::npos);
        EXPECT_EQ(compilation.listing, std::string("Error: ") + each.message + " at line 1\n2: \n");
    }
}

TEST(ListingTest, ALineOfMoreThanFiveHundredCharactersIsCutInTheReportOnly) {
    // The caret still counts every character of the line.
    const std::string line = "X = \"" + std::string(700, 'a') + "\" )";
    Compilation compilation = CompileSource(std::string(kHeader) + "Y = 1\n" + line + "\n");
    const std::string report = "\nparse error at line 3 on input token: )\n" + line.substr(0, 500) +
                               "\n" + std::string(707, ' ') + "^\n";
    EXPECT_EQ(compilation.result.exitCode, kErrorsExitCode);
    EXPECT_EQ(compilation.result.out, kMixerStart + report + CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.listing,
              "2: Y = 1\n3: " + line + "\nError: parse error at line 3 on input token: )\n4: \n");
}

} // namespace
} // namespace zel::test
