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
// The names of the statements are undeclared; each warning stands below the
// line on which the name was resolved.
const std::string kWarnX = UndeclaredWarning("X");
const std::string kWarnY = UndeclaredWarning("Y");

TEST(ListingTest, EveryLineButTheFirstIsEchoedWithItsNumber) {
    struct Case {
        const char *what;
        const char *source;
        std::string listing;
        SavedSizes sizes;
    };
    const Case cases[] = {
        // The line end after the last line enters one more, empty line.
        {"a final line end", "TRANSLATE MIXER\nX = 1\nY = 2\n",
         "2: X = 1\n" + kWarnX + "3: Y = 2\n" + kWarnY + "4: \n", {5, 12, 0}},
        {"no final line end", "TRANSLATE MIXER\nX = 1\nY = 2",
         "2: X = 1\n" + kWarnX + "3: Y = 2\n" + kWarnY, {5, 12, 0}},
        {"empty lines and a comment line", "TRANSLATE MIXER\n\n# note\n\nX = 1\n",
         "2: \n3: # note\n4: \n5: X = 1\n" + kWarnX + "6: \n", {4, 6, 0}},
        // Lines inside bracketed text and after a line statement are
        // echoed like any other. The two runs of text and the line end
        // between them are 5 words, I = 1 another 5.
        {"lines that end in tokens", "TRANSLATE MIXER\n[a\nb]\nINTEGER I\nI = 1\n",
         "2: [a\n3: b]\n4: INTEGER I\n5: I = 1\n6: \n", {4, 10, 4}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        Compilation compilation = CompileSource(each.source);
        EXPECT_EQ(compilation.result.exitCode, 0);
        EXPECT_EQ(compilation.result.out, CleanMixerOut(WarningLinesOf(each.listing), each.sizes));
        EXPECT_EQ(compilation.listing, each.listing);
    }
}

// The string goes to BLOCKID, a character variable, so that the
// unterminated string is the only error.
TEST(ListingTest, AnErrorStandsRightAfterTheEchoOfItsLine) {
    Compilation compilation =
        CompileSource(std::string(kHeader) + "X = 1\nY = 2\nZ = 3\nBLOCKID = \"open\nV = 4\n");
    const std::string error = "Error: Unterminated character string open\n\n";
    const std::string warnZ = UndeclaredWarning("Z");
    const std::string warnV = UndeclaredWarning("V");
    EXPECT_EQ(compilation.result.out,
              kMixerStart + kWarnX + kWarnY + warnZ + error + warnV + CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.listing, "2: X = 1\n" + kWarnX + "3: Y = 2\n" + kWarnY + "4: Z = 3\n" +
                                       warnZ + "5: BLOCKID = \"open\n" + error + "6: V = 4\n" +
                                       warnV + "7: \n");
}

// The two names around the invalid character follow each other, so they
// make one assignment target, XY.
TEST(ListingTest, AnInvalidCharacterIsReportedUnderItsCaretAndTheNamesAroundItStillCome) {
    Compilation compilation = CompileSource(std::string(kHeader) + "X = 1\nx ? y = 2\n");
    const std::string report = "\ninvalid character at line 3 on input token: ?\nx ? y = 2\n  ^\n";
    const std::string warnXY = UndeclaredWarning("XY");
    EXPECT_EQ(compilation.result.exitCode, kErrorsExitCode);
    EXPECT_EQ(compilation.result.out,
              kMixerStart + kWarnX + report + warnXY + CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.log, kHeaderTrace + "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX +
                                   "INTVAL = 1\nIDENTIFIER = X\n" + report +
                                   "IDENTIFIER = Y\nOPERATOR = =\n" + warnXY + "INTVAL = 2\n" +
                                   CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.listing, "2: X = 1\n" + kWarnX +
                                       "3: x ? y = 2\nError: invalid character at line 3 on input "
                                       "token: ?\n" +
                                       warnXY + "4: \n");
}

TEST(ListingTest, TheCaretStandsUnderTheFirstCharacterOfTheToken) {
    struct Case {
        const char *what;
        const char *line;   // the third line of the source
        const char *token;
        const char *caret;
        bool yAfterError;   // whether Y is resolved only once recovery has passed the error
    };
    const Case cases[] = {
        {"a token in column 1", ") Y = 2", ")", "^", true},
        {"a token in column 10", "Y = 1 + 2)", ")", "         ^", false},
        // The tab is one column, so the caret stands left of the token as
        // the line is displayed.
        {"a tab before the token", "\tY = 1 )", ")", "       ^", false},
        {"a token of several characters", "Y = 1 ENDIF", "ENDIF", "      ^", false},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        Compilation compilation = CompileSource(std::string(kHeader) + "X = 1\n" + each.line + "\n");
        const std::string report = std::string("\nparse error at line 3 on input token: ") + each.token +
                                   "\n" + each.line + "\n" + each.caret + "\n";
        const std::string before = each.yAfterError ? "" : kWarnY;
        const std::string after = each.yAfterError ? kWarnY : "";
        EXPECT_EQ(compilation.result.exitCode, kErrorsExitCode);
        EXPECT_EQ(compilation.result.out,
                  kMixerStart + kWarnX + before + report + after + CompletionLine(1, "MIXER"));
        EXPECT_NE(compilation.log.find(report), std::string::npos);
        EXPECT_EQ(compilation.listing, "2: X = 1\n" + kWarnX + "3: " + each.line + "\n" + before +
                                           "Error: parse error at line 3 on input token: " +
                                           each.token + "\n" + after + "4: \n");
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
        // X = 1 after the bad token still compiles, on the same line.
        Compilation compilation = CompileSource(each.source);
        const std::string report = std::string("\n") + each.message + " at line 1\n";
        EXPECT_EQ(compilation.result.exitCode, kErrorsExitCode);
        EXPECT_EQ(compilation.result.out,
                  kMixerStart + report + kWarnX + CompletionLine(1, "MIXER"));
        EXPECT_NE(compilation.log.find(report), std::string::npos);
        EXPECT_EQ(compilation.listing,
                  std::string("Error: ") + each.message + " at line 1\n" + kWarnX + "2: \n");
    }
}

TEST(ListingTest, ALineOfMoreThanFiveHundredCharactersIsCutInTheReportOnly) {
    // The caret still counts every character of the line. The string goes
    // to BLOCKID, a character variable, and stores without a message.
    const std::string line = "BLOCKID = \"" + std::string(700, 'a') + "\" )";
    Compilation compilation = CompileSource(std::string(kHeader) + "Y = 1\n" + line + "\n");
    const std::string report = "\nparse error at line 3 on input token: )\n" + line.substr(0, 500) +
                               "\n" + std::string(713, ' ') + "^\n";
    EXPECT_EQ(compilation.result.exitCode, kErrorsExitCode);
    EXPECT_EQ(compilation.result.out, kMixerStart + kWarnY + report + CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.listing, "2: Y = 1\n" + kWarnY + "3: " + line +
                                       "\nError: parse error at line 3 on input token: )\n4: \n");
}

} // namespace
} // namespace zel::test
