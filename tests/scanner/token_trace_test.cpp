// The tokens the scanner hands the parser, seen through the trace it writes
// to the log: numbers, names, keywords, strings, bracketed text, quoted
// names, comments and line statements. Each source parses where the language
// allows it, so that the log holds the trace, the procedure's own start and
// completion lines around it and, among the tokens, the warnings of the
// names that the statements use undeclared.
#include "procedure_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace zel::test {
namespace {

const char kHeader[] = "TRANSLATE MIXER\n";
// The procedure starts as soon as its header is complete, before the next
// token is read.
const std::string kHeaderTrace = "KEYWORD = TRANSLATE(352)\nIDENTIFIER = MIXER\n" + kMixerStart;

// A name used without a declaration warns where it is resolved: for an
// assignment target once its '=' has been read, for an operand right after
// the name itself.
const std::string kWarnX = UndeclaredWarning("X");
const std::string kWarnY = UndeclaredWarning("Y");

struct TraceCase {
    const char *what;
    const char *body;   // the source after the procedure header
    std::string trace;  // the log after the header's own trace
    SavedSizes sizes;   // of the saved file
};

void ExpectCleanTrace(const TraceCase &each) {
    SCOPED_TRACE(each.what);
    Compilation compilation = CompileSource(std::string(kHeader) + each.body);
    EXPECT_EQ(compilation.result.exitCode, 0);
    EXPECT_EQ(compilation.result.out, CleanMixerOut(WarningLinesOf(each.trace), each.sizes));
    EXPECT_EQ(compilation.result.err, "");
    EXPECT_EQ(compilation.log, kHeaderTrace + each.trace + CompletionLine(0, "MIXER"));
}

// The token lines of a log, without the procedure's lines and messages.
std::string TokenLinesOf(const std::string &log) {
    std::istringstream lines(log);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        for (const char *trace : {"KEYWORD = ", "IDENTIFIER = ", "INTVAL = ", "OPERATOR = "}) {
            if (line.starts_with(trace)) {
                kept += line + "\n";
            }
        }
    }
    return kept;
}

// Built-in functions and qualified references are left to their own tests:
// what they compile to, and whether the statement compiles at all, is no
// concern of the scanner. Only the tokens are compared.
void ExpectTokens(const char *what, const char *body, const std::string &tokens) {
    SCOPED_TRACE(what);
    Compilation compilation = CompileSource(std::string(kHeader) + body);
    EXPECT_EQ(compilation.result.err, "");
    EXPECT_EQ(TokenLinesOf(compilation.log),
              "KEYWORD = TRANSLATE(352)\nIDENTIFIER = MIXER\n" + tokens);
}

TEST(TokenTraceTest, NumbersTakeTheLongestMatchAndLeaveADanglingExponentAsAName) {
    // X = 1 is the integer's push, its conversion to real and the store: 6
    // words; a real's push takes 3 words, an addition 1.
    const TraceCase cases[] = {
        {"an exponent makes a real", "X = 1.5E3\n",
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "RELVAL = 1.5E3\n", {4, 6, 0}},
        {"a lower-case exponent with a sign", "X = 2e-3 + 4E+2\n",
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX +
             "RELVAL = 2e-3\nOPERATOR = +\nRELVAL = 4E+2\n",
         {4, 10, 0}},
        // An E without digits is no exponent: the digits stop before it and
        // E starts a name, which here begins a second assignment.
        {"an integer before a bare E", "X = 1E = 2\n",
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "INTVAL = 1\nIDENTIFIER = E\nOPERATOR = =\n" +
             UndeclaredWarning("E") + "INTVAL = 2\n",
         {5, 12, 0}},
        {"a real before a bare E", "X = 1.5E = 2\n",
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX +
             "RELVAL = 1.5\nIDENTIFIER = E\nOPERATOR = =\n" + UndeclaredWarning("E") +
             "INTVAL = 2\n",
         {5, 12, 0}},
        {"a leading or a trailing full stop", "X = .5 + 5.\n",
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "RELVAL = .5\nOPERATOR = +\nRELVAL = 5.\n",
         {4, 10, 0}},
        {"a full stop, then at once an exponent", "X = .E5 + 5.E2\n",
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "RELVAL = .E5\nOPERATOR = +\nRELVAL = 5.E2\n",
         {4, 10, 0}},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
    ExpectTokens("a lone full stop is an operator", "X = F.TEMP\n",
                 "IDENTIFIER = X\nOPERATOR = =\nIDENTIFIER = F\nOPERATOR = .\nIDENTIFIER = TEMP\n");
}

TEST(TokenTraceTest, NamesAreUpperCasedAndOnlyContinuedByTheirOwnCharacters) {
    // An operand's load takes 2 words, a store 3.
    const TraceCase cases[] = {
        {"lower case becomes upper case", "x1 = 2\n",
         "IDENTIFIER = X1\nOPERATOR = =\n" + UndeclaredWarning("X1") + "INTVAL = 2\n", {4, 6, 0}},
        {"'!', '|' and a double quote continue a name", "X = A!B|C\"D\n",
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "IDENTIFIER = A!B|C\"D\n" +
             UndeclaredWarning("A!B|C\"D"),
         {5, 5, 0}},
        // A leading '@' marks a simulator variable, which the block type
        // does not have: the name is B_, without it.
        {"'_' and '@' begin and continue a name", "_a@1 = @b_\n",
         "IDENTIFIER = _A@1\nOPERATOR = =\n" + UndeclaredWarning("_A@1") + "IDENTIFIER = @B_\n" +
             UndeclaredWarning("B_"),
         {5, 5, 0}},
        {"'$' begins a name", "X = $1\n",
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "IDENTIFIER = $1\n" + UndeclaredWarning("$1"),
         {5, 5, 0}},
        // '$' cannot continue a name, so A$ is two names, which an
        // assignment target joins.
        {"'$' after a name starts another", "A$ = 1\n",
         "IDENTIFIER = A\nIDENTIFIER = $\nOPERATOR = =\n" + UndeclaredWarning("A$") +
             "INTVAL = 1\n",
         {4, 6, 0}},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
}

TEST(TokenTraceTest, KeywordsAreFoundInAnyCaseAndOnlyWholeNamesMatch) {
    const TraceCase cases[] = {
        {"SETS in three spellings shares the code of SET", "sets X = 1\nSets Y = 2\nSET Z = 3\n",
         "KEYWORD = SETS(340)\nIDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "INTVAL = 1\n"
         "KEYWORD = SETS(340)\nIDENTIFIER = Y\nOPERATOR = =\n" + kWarnY + "INTVAL = 2\n"
         "KEYWORD = SET(340)\nIDENTIFIER = Z\nOPERATOR = =\n" + UndeclaredWarning("Z") +
             "INTVAL = 3\n",
         {6, 18, 0}},
        {"a keyword with more letters is a name", "X = setsx\n",
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "IDENTIFIER = SETSX\n" +
             UndeclaredWarning("SETSX"),
         {5, 5, 0}},
        // A character variable declared on its own line stores nothing.
        {"character makes the line end a token", "character c\nY = 1\n",
         "KEYWORD = CHARACTER(285)\nIDENTIFIER = C\nTOKEN = NEWLINE\n"
         "IDENTIFIER = Y\nOPERATOR = =\n" + kWarnY + "INTVAL = 1\n",
         {5, 6, 0}},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
    ExpectTokens("a keyword with an underscore", "X = zel_water()\n",
                 "IDENTIFIER = X\nOPERATOR = =\nKEYWORD = ZEL_WATER(280)\nOPERATOR = (\n"
                 "OPERATOR = )\n");
    // CHAR is a function and leaves the line end alone; CHARACTER
    // declares, and the end of its line becomes a token.
    ExpectTokens("char does not make the line end a token", "X = char(65)\nY = 1\n",
                 "IDENTIFIER = X\nOPERATOR = =\nKEYWORD = CHAR(283)\nOPERATOR = (\nINTVAL = 65\n"
                 "OPERATOR = )\nIDENTIFIER = Y\nOPERATOR = =\nINTVAL = 1\n");
}

TEST(TokenTraceTest, StringsAndQuotedNamesKeepWhatIsBetweenTheirQuotes) {
    // Strings go to BLOCKID, a character variable of every block procedure:
    // a push of 2 words with the text on the heap, and the store.
    const TraceCase cases[] = {
        {"an apostrophe inside double quotes", "BLOCKID = \"it's\"\n",
         "IDENTIFIER = BLOCKID\nOPERATOR = =\nCHRVAL = it's\n", {3, 5, 5}},
        {"double quotes inside apostrophes", "BLOCKID = 'say \"hi\"'\n",
         "IDENTIFIER = BLOCKID\nOPERATOR = =\nCHRVAL = say \"hi\"\n", {3, 5, 9}},
        {"an empty string", "BLOCKID = \"\" // ''\n",
         "IDENTIFIER = BLOCKID\nOPERATOR = =\nCHRVAL = \nOPERATOR = /\nOPERATOR = /\nCHRVAL = \n",
         {3, 8, 2}},
        // A quoted name is never a keyword and keeps its case and blanks;
        // only the symbol table upper-cases it.
        {"a keyword as a quoted name", "%end% = %a b%\n",
         "IDENTIFIER = end\nOPERATOR = =\n" + UndeclaredWarning("END") + "IDENTIFIER = a b\n" +
             UndeclaredWarning("A B"),
         {5, 5, 0}},
        {"TRANSLATE as a quoted name starts no procedure", "%TRANSLATE% = 1\n",
         "IDENTIFIER = TRANSLATE\nOPERATOR = =\n" + UndeclaredWarning("TRANSLATE") + "INTVAL = 1\n",
         {4, 6, 0}},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
}

TEST(TokenTraceTest, BracketedTextIsRunsOfTextWithSubstitutionsBetweenAmpersands) {
    // Each run of text is 2 words and its text with a terminator on the
    // heap; a line end inside the brackets is 1 word.
    const TraceCase cases[] = {
        // T is loaded (2 words), turned to character (1) and substituted (1).
        {"a substitution inside a text", "[Value is &T& units]\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"Value is \"\nBEGIN SUBSTITUTION = &\nIDENTIFIER = T\n" +
             UndeclaredWarning("T") +
             "END SUBSTITUTION = &\nTEXT=\" units\"\nEND BRACKETED TEXT=]\n",
         {4, 8, 17}},
        // Inside the brackets '#' starts no comment: the run of text is
        // longer than the comment would be.
        {"a '#' inside a text", "[a #b]\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"a #b\"\nEND BRACKETED TEXT=]\n", {3, 2, 5}},
        {"a '[' inside a run of text", "[x[y]\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"x[y\"\nEND BRACKETED TEXT=]\n", {3, 2, 4}},
        {"names, numbers and operators lose their meaning", "[IF x = 1.5E3 THEN]\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"IF x = 1.5E3 THEN\"\nEND BRACKETED TEXT=]\n", {3, 2, 18}},
        {"a line end inside the brackets is a token", "[two\nlines]\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"two\"\nTOKEN = NEWLINE\nTEXT=\"lines\"\n"
         "END BRACKETED TEXT=]\n",
         {3, 5, 10}},
        // After the closing bracket the scanner is back in code: the next
        // line end is no token and names are names again.
        {"code again after the text", "[t]\nX = 1\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"t\"\nEND BRACKETED TEXT=]\n"
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "INTVAL = 1\n",
         {4, 8, 2}},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
}

TEST(TokenTraceTest, ADoubleQuotedTextReachingPastABracketIsAString) {
    // The string is longer than the text run that stops at ']', so the
    // bracketed text holds a CHRVAL, which the grammar does not take there.
    Compilation compilation = CompileSource(std::string(kHeader) + "[\"a]b\"]\n");
    const std::string report =
        "\nparse error at line 2 on input token: \"a]b\"\n[\"a]b\"]\n ^\n";
    // The procedure ends with the error counted, which the host's exit code
    // shows.
    EXPECT_EQ(compilation.result.exitCode, 1);
    EXPECT_EQ(compilation.result.out, kMixerStart + report + CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.log, kHeaderTrace + "BEGIN BRACKETED TEXT=[\nCHRVAL = a]b\n" + report +
                                   "END BRACKETED TEXT=]\n" + CompletionLine(1, "MIXER"));
}

TEST(TokenTraceTest, CommentsTraceNothing) {
    const TraceCase cases[] = {
        {"a comment after a statement", "X = 1 # Y = 2 [ & \" '\n",
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "INTVAL = 1\n", {4, 6, 0}},
        {"a line that is only a comment", "# X = 1\nY = 2\n",
         "IDENTIFIER = Y\nOPERATOR = =\n" + kWarnY + "INTVAL = 2\n", {4, 6, 0}},
        // An integer takes its constant without a conversion: 5 words.
        {"a comment after a line statement keeps its line end", "INTEGER I # J\nI = 1\n",
         "KEYWORD = INTEGER(315)\nIDENTIFIER = I\nTOKEN = NEWLINE\n"
         "IDENTIFIER = I\nOPERATOR = =\nINTVAL = 1\n",
         {4, 5, 0}},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
}

TEST(TokenTraceTest, ACommentDoesNotMoveTheColumn) {
    // The only caret that can follow a comment on its line is the one at
    // end of input: it stands one column after "X = ", not after the
    // comment.
    Compilation compilation = CompileSource(std::string(kHeader) + "X = # c");
    const std::string report = "\nparse error at line 2 on input token: \nX = # c\n    ^\n";
    EXPECT_EQ(compilation.result.exitCode, 1);
    EXPECT_EQ(compilation.result.out, kMixerStart + kWarnX + report + CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.log, kHeaderTrace + "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + report +
                                   CompletionLine(1, "MIXER"));
}

TEST(TokenTraceTest, LineStatementsEndWithANewlineTokenAndThenTheLineEndsAreBlanksAgain) {
    const TraceCase cases[] = {
        {"INTEGER", "INTEGER I, J\nI = 1\n",
         "KEYWORD = INTEGER(315)\nIDENTIFIER = I\nOPERATOR = ,\nIDENTIFIER = J\nTOKEN = NEWLINE\n"
         "IDENTIFIER = I\nOPERATOR = =\nINTVAL = 1\n",
         {5, 5, 0}},
        {"REAL", "real r\nR = 1\n",
         "KEYWORD = REAL(339)\nIDENTIFIER = R\nTOKEN = NEWLINE\n"
         "IDENTIFIER = R\nOPERATOR = =\nINTVAL = 1\n",
         {4, 6, 0}},
        // The macro's name is a pushed text and the MACRO word: 3 words.
        {"MACRO", "MACRO M\nX = 1\n",
         "KEYWORD = MACRO(319)\nIDENTIFIER = M\nTOKEN = NEWLINE\n"
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "INTVAL = 1\n",
         {4, 9, 2}},
        // The path is a pushed text and the WITHIN word, ENDWITHIN 1 word.
        {"WITHIN", "WITHIN F\nX = 1\nENDWITHIN\n",
         "KEYWORD = WITHIN(356)\nIDENTIFIER = F\nTOKEN = NEWLINE\n"
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "INTVAL = 1\nKEYWORD = ENDWITHIN(300)\n",
         {4, 10, 2}},
        // A declaration after another: each pushes and each line end pops.
        {"two declarations in a row", "INTEGER I\nREAL R\nX = 1\n",
         "KEYWORD = INTEGER(315)\nIDENTIFIER = I\nTOKEN = NEWLINE\n"
         "KEYWORD = REAL(339)\nIDENTIFIER = R\nTOKEN = NEWLINE\n"
         "IDENTIFIER = X\nOPERATOR = =\n" + kWarnX + "INTVAL = 1\n",
         {6, 6, 0}},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
}

TEST(TokenTraceTest, AnUnterminatedStringKeepsItsLineEndAndTheNextLineIsStillCounted) {
    // The strings go to BLOCKID, a character variable; the quoted name is an
    // undeclared real operand for the undeclared Y, and its warning shows the
    // line end that the name keeps.
    struct Case {
        const char *what;
        const char *target;
        std::string targetWarning;
        const char *opening;
        std::string valueTrace;
        std::string valueWarning;
    };
    const Case cases[] = {
        {"double quote", "BLOCKID", "", "\"", "CHRVAL = abc\n\n", ""},
        {"apostrophe", "BLOCKID", "", "'", "CHRVAL = abc\n\n", ""},
        {"quoted name", "Y", kWarnY, "%", "IDENTIFIER = abc\n\n", UndeclaredWarning("ABC\n")},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        // The '?' two lines further down reports the line it is really on.
        Compilation compilation = CompileSource(std::string(kHeader) + each.target + " = " +
                                                each.opening + "abc\nZ = 2\nW = 3 ?\n");
        const std::string unterminated = "Error: Unterminated character string abc\n\n";
        const std::string invalid = "\ninvalid character at line 4 on input token: ?\nW = 3 ?\n      ^\n";
        const std::string warnZ = UndeclaredWarning("Z");
        const std::string warnW = UndeclaredWarning("W");
        // The Error and the invalid character both count.
        const std::string completion = CompletionLine(2, "MIXER");
        EXPECT_EQ(compilation.result.exitCode, 1);
        EXPECT_EQ(compilation.result.out, kMixerStart + each.targetWarning + unterminated +
                                              each.valueWarning + warnZ + warnW + invalid +
                                              completion);
        EXPECT_EQ(compilation.log,
                  kHeaderTrace + "IDENTIFIER = " + each.target + "\nOPERATOR = =\n" +
                      each.targetWarning + unterminated + each.valueTrace + each.valueWarning +
                      "IDENTIFIER = Z\nOPERATOR = =\n" + warnZ +
                      "INTVAL = 2\nIDENTIFIER = W\nOPERATOR = =\n" + warnW + "INTVAL = 3\n" +
                      invalid + completion);
        EXPECT_EQ(compilation.listing,
                  "2: " + std::string(each.target) + " = " + each.opening + "abc\n" +
                      each.targetWarning + unterminated + each.valueWarning + "3: Z = 2\n" + warnZ +
                      "4: W = 3 ?\n" + warnW +
                      "Error: invalid character at line 4 on input token: ?\n5: \n");
    }
}

// A text is kept up to its first NUL byte, so a text that holds one would be
// stored cut short: it is an Error on its line instead, and nothing is saved.
TEST(TokenTraceTest, ATextHoldingANulByteIsAnErrorAndNothingIsSaved) {
    using namespace std::string_literals;
    struct Case {
        const char *what;
        std::string line;
        std::string error;
        std::string warning;
    };
    const Case cases[] = {
        {"string", "BLOCKID = \"ab\0cd\""s,
         "Error: Character string holds a NUL byte after \"ab\"\n", ""},
        {"apostrophe string", "BLOCKID = 'ab\0cd'"s,
         "Error: Character string holds a NUL byte after \"ab\"\n", ""},
        {"quoted name", "%A\0B% = 1.0"s, "Error: Quoted name holds a NUL byte after \"A\"\n",
         UndeclaredWarning("A")},
        {"bracketed text", "WARNING \"W\" [x\0y]"s,
         "Error: Bracketed text holds a NUL byte after \"x\"\n", ""},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        Compilation compilation = CompileSource(std::string(kHeader) + each.line + "\n");
        EXPECT_EQ(compilation.result.exitCode, 1);
        EXPECT_EQ(compilation.result.out,
                  kMixerStart + each.error + each.warning + CompletionLine(1, "MIXER"));
        EXPECT_EQ(compilation.listing, "2: " + each.line + "\n" + each.error + each.warning + "3: \n");
    }
}

} // namespace
} // namespace zel::test
