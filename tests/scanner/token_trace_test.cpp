// The tokens the scanner hands the parser, seen through the trace it writes
// to the log: numbers, names, keywords, strings, bracketed text, quoted
// names, comments and line statements. Each source parses where the language
// allows it, so that the log holds the trace and nothing but the procedure's
// own start and completion lines around it.
#include "procedure_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <string>

namespace zel::test {
namespace {

const char kHeader[] = "TRANSLATE MIXER\n";
// The procedure starts as soon as its header is complete, before the next
// token is read.
const std::string kHeaderTrace = "KEYWORD = TRANSLATE(352)\nIDENTIFIER = MIXER\n" + kMixerStart;

struct TraceCase {
    const char *what;
    const char *body;   // the source after the procedure header
    const char *trace;  // the log after the header's own trace
};

void ExpectCleanTrace(const TraceCase &each) {
    SCOPED_TRACE(each.what);
    Compilation compilation = CompileSource(std::string(kHeader) + each.body);
    EXPECT_EQ(compilation.result.exitCode, 0);
    EXPECT_EQ(compilation.result.out, kCleanMixerOut);
    EXPECT_EQ(compilation.result.err, "");
    EXPECT_EQ(compilation.log, kHeaderTrace + each.trace + CompletionLine(0, "MIXER"));
}

TEST(TokenTraceTest, NumbersTakeTheLongestMatchAndLeaveADanglingExponentAsAName) {
    const TraceCase cases[] = {
        {"an exponent makes a real", "X = 1.5E3\n",
         "IDENTIFIER = X\nOPERATOR = =\nRELVAL = 1.5E3\n"},
        {"a lower-case exponent with a sign", "X = 2e-3 + 4E+2\n",
         "IDENTIFIER = X\nOPERATOR = =\nRELVAL = 2e-3\nOPERATOR = +\nRELVAL = 4E+2\n"},
        // An E without digits is no exponent: the digits stop before it and
        // E starts a name, which here begins a second assignment.
        {"an integer before a bare E", "X = 1E = 2\n",
         "IDENTIFIER = X\nOPERATOR = =\nINTVAL = 1\nIDENTIFIER = E\nOPERATOR = =\nINTVAL = 2\n"},
        {"a real before a bare E", "X = 1.5E = 2\n",
         "IDENTIFIER = X\nOPERATOR = =\nRELVAL = 1.5\nIDENTIFIER = E\nOPERATOR = =\nINTVAL = 2\n"},
        {"a leading or a trailing full stop", "X = .5 + 5.\n",
         "IDENTIFIER = X\nOPERATOR = =\nRELVAL = .5\nOPERATOR = +\nRELVAL = 5.\n"},
        {"a full stop, then at once an exponent", "X = .E5 + 5.E2\n",
         "IDENTIFIER = X\nOPERATOR = =\nRELVAL = .E5\nOPERATOR = +\nRELVAL = 5.E2\n"},
        {"a lone full stop is an operator", "X = F.TEMP\n",
         "IDENTIFIER = X\nOPERATOR = =\nIDENTIFIER = F\nOPERATOR = .\nIDENTIFIER = TEMP\n"},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
}

TEST(TokenTraceTest, NamesAreUpperCasedAndOnlyContinuedByTheirOwnCharacters) {
    const TraceCase cases[] = {
        {"lower case becomes upper case", "x1 = 2\n",
         "IDENTIFIER = X1\nOPERATOR = =\nINTVAL = 2\n"},
        {"'!', '|' and a double quote continue a name", "X = A!B|C\"D\n",
         "IDENTIFIER = X\nOPERATOR = =\nIDENTIFIER = A!B|C\"D\n"},
        {"'_' and '@' begin and continue a name", "_a@1 = @b_\n",
         "IDENTIFIER = _A@1\nOPERATOR = =\nIDENTIFIER = @B_\n"},
        {"'$' begins a name", "X = $1\n",
         "IDENTIFIER = X\nOPERATOR = =\nIDENTIFIER = $1\n"},
        // '$' cannot continue a name, so A$ is two names, which an
        // assignment target joins.
        {"'$' after a name starts another", "A$ = 1\n",
         "IDENTIFIER = A\nIDENTIFIER = $\nOPERATOR = =\nINTVAL = 1\n"},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
}

TEST(TokenTraceTest, KeywordsAreFoundInAnyCaseAndOnlyWholeNamesMatch) {
    const TraceCase cases[] = {
        {"SETS in three spellings shares the code of SET", "sets X = 1\nSets Y = 2\nSET Z = 3\n",
         "KEYWORD = SETS(340)\nIDENTIFIER = X\nOPERATOR = =\nINTVAL = 1\n"
         "KEYWORD = SETS(340)\nIDENTIFIER = Y\nOPERATOR = =\nINTVAL = 2\n"
         "KEYWORD = SET(340)\nIDENTIFIER = Z\nOPERATOR = =\nINTVAL = 3\n"},
        {"a keyword with more letters is a name", "X = setsx\n",
         "IDENTIFIER = X\nOPERATOR = =\nIDENTIFIER = SETSX\n"},
        {"a keyword with an underscore", "X = zel_water()\n",
         "IDENTIFIER = X\nOPERATOR = =\nKEYWORD = ZEL_WATER(280)\nOPERATOR = (\nOPERATOR = )\n"},
        // CHAR is a function and leaves the line end alone; CHARACTER
        // declares, and the end of its line becomes a token.
        {"char does not make the line end a token", "X = char(65)\nY = 1\n",
         "IDENTIFIER = X\nOPERATOR = =\nKEYWORD = CHAR(283)\nOPERATOR = (\nINTVAL = 65\n"
         "OPERATOR = )\nIDENTIFIER = Y\nOPERATOR = =\nINTVAL = 1\n"},
        {"character makes the line end a token", "character c\nY = 1\n",
         "KEYWORD = CHARACTER(285)\nIDENTIFIER = C\nTOKEN = NEWLINE\n"
         "IDENTIFIER = Y\nOPERATOR = =\nINTVAL = 1\n"},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
}

TEST(TokenTraceTest, StringsAndQuotedNamesKeepWhatIsBetweenTheirQuotes) {
    const TraceCase cases[] = {
        {"an apostrophe inside double quotes", "X = \"it's\"\n",
         "IDENTIFIER = X\nOPERATOR = =\nCHRVAL = it's\n"},
        {"double quotes inside apostrophes", "X = 'say \"hi\"'\n",
         "IDENTIFIER = X\nOPERATOR = =\nCHRVAL = say \"hi\"\n"},
        {"an empty string", "X = \"\" // ''\n",
         "IDENTIFIER = X\nOPERATOR = =\nCHRVAL = \nOPERATOR = /\nOPERATOR = /\nCHRVAL = \n"},
        // A quoted name is never a keyword and keeps its case and blanks.
        {"a keyword as a quoted name", "%end% = %a b%\n",
         "IDENTIFIER = end\nOPERATOR = =\nIDENTIFIER = a b\n"},
        {"TRANSLATE as a quoted name starts no procedure", "%TRANSLATE% = 1\n",
         "IDENTIFIER = TRANSLATE\nOPERATOR = =\nINTVAL = 1\n"},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
}

TEST(TokenTraceTest, BracketedTextIsRunsOfTextWithSubstitutionsBetweenAmpersands) {
    const TraceCase cases[] = {
        {"a substitution inside a text", "[Value is &T& units]\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"Value is \"\nBEGIN SUBSTITUTION = &\nIDENTIFIER = T\n"
         "END SUBSTITUTION = &\nTEXT=\" units\"\nEND BRACKETED TEXT=]\n"},
        // Inside the brackets '#' starts no comment: the run of text is
        // longer than the comment would be.
        {"a '#' inside a text", "[a #b]\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"a #b\"\nEND BRACKETED TEXT=]\n"},
        {"a '[' inside a run of text", "[x[y]\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"x[y\"\nEND BRACKETED TEXT=]\n"},
        {"names, numbers and operators lose their meaning", "[IF x = 1.5E3 THEN]\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"IF x = 1.5E3 THEN\"\nEND BRACKETED TEXT=]\n"},
        {"a line end inside the brackets is a token", "[two\nlines]\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"two\"\nTOKEN = NEWLINE\nTEXT=\"lines\"\n"
         "END BRACKETED TEXT=]\n"},
        // After the closing bracket the scanner is back in code: the next
        // line end is no token and names are names again.
        {"code again after the text", "[t]\nX = 1\n",
         "BEGIN BRACKETED TEXT=[\nTEXT=\"t\"\nEND BRACKETED TEXT=]\n"
         "IDENTIFIER = X\nOPERATOR = =\nINTVAL = 1\n"},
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
         "IDENTIFIER = X\nOPERATOR = =\nINTVAL = 1\n"},
        {"a line that is only a comment", "# X = 1\nY = 2\n",
         "IDENTIFIER = Y\nOPERATOR = =\nINTVAL = 2\n"},
        {"a comment after a line statement keeps its line end", "INTEGER I # J\nI = 1\n",
         "KEYWORD = INTEGER(315)\nIDENTIFIER = I\nTOKEN = NEWLINE\n"
         "IDENTIFIER = I\nOPERATOR = =\nINTVAL = 1\n"},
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
    EXPECT_EQ(compilation.result.out, kMixerStart + report + CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.log, kHeaderTrace + "IDENTIFIER = X\nOPERATOR = =\n" + report +
                                   CompletionLine(1, "MIXER"));
}

TEST(TokenTraceTest, LineStatementsEndWithANewlineTokenAndThenTheLineEndsAreBlanksAgain) {
    const TraceCase cases[] = {
        {"INTEGER", "INTEGER I, J\nI = 1\n",
         "KEYWORD = INTEGER(315)\nIDENTIFIER = I\nOPERATOR = ,\nIDENTIFIER = J\nTOKEN = NEWLINE\n"
         "IDENTIFIER = I\nOPERATOR = =\nINTVAL = 1\n"},
        {"REAL", "real r\nR = 1\n",
         "KEYWORD = REAL(339)\nIDENTIFIER = R\nTOKEN = NEWLINE\n"
         "IDENTIFIER = R\nOPERATOR = =\nINTVAL = 1\n"},
        {"MACRO", "MACRO M\nX = 1\n",
         "KEYWORD = MACRO(319)\nIDENTIFIER = M\nTOKEN = NEWLINE\n"
         "IDENTIFIER = X\nOPERATOR = =\nINTVAL = 1\n"},
        {"WITHIN", "WITHIN F\nX = 1\nENDWITHIN\n",
         "KEYWORD = WITHIN(356)\nIDENTIFIER = F\nTOKEN = NEWLINE\n"
         "IDENTIFIER = X\nOPERATOR = =\nINTVAL = 1\nKEYWORD = ENDWITHIN(300)\n"},
        // A declaration after another: each pushes and each line end pops.
        {"two declarations in a row", "INTEGER I\nREAL R\nX = 1\n",
         "KEYWORD = INTEGER(315)\nIDENTIFIER = I\nTOKEN = NEWLINE\n"
         "KEYWORD = REAL(339)\nIDENTIFIER = R\nTOKEN = NEWLINE\n"
         "IDENTIFIER = X\nOPERATOR = =\nINTVAL = 1\n"},
    };
    for (const TraceCase &each : cases) {
        ExpectCleanTrace(each);
    }
}

TEST(TokenTraceTest, AnUnterminatedStringKeepsItsLineEndAndTheNextLineIsStillCounted) {
    struct Case {
        const char *what;
        const char *opening;
        const char *valueTrace;
    };
    const Case cases[] = {
        {"double quote", "\"", "CHRVAL = abc\n\n"},
        {"apostrophe", "'", "CHRVAL = abc\n\n"},
        {"quoted name", "%", "IDENTIFIER = abc\n\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        // The '?' two lines further down reports the line it is really on.
        Compilation compilation = CompileSource(std::string(kHeader) + "Y = " + each.opening +
                                                "abc\nZ = 2\nW = 3 ?\n");
        const std::string unterminated = "Error: Unterminated character string abc\n\n";
        const std::string invalid = "\ninvalid character at line 4 on input token: ?\nW = 3 ?\n      ^\n";
        // The Error and the invalid character both count.
        const std::string completion = CompletionLine(2, "MIXER");
        EXPECT_EQ(compilation.result.exitCode, 1);
        EXPECT_EQ(compilation.result.out, kMixerStart + unterminated + invalid + completion);
        EXPECT_EQ(compilation.log, kHeaderTrace + "IDENTIFIER = Y\nOPERATOR = =\n" + unterminated +
                                       each.valueTrace + "IDENTIFIER = Z\nOPERATOR = =\nINTVAL = 2\n" +
                                       "IDENTIFIER = W\nOPERATOR = =\nINTVAL = 3\n" + invalid +
                                       completion);
        EXPECT_EQ(compilation.listing, std::string("2: Y = ") + each.opening + "abc\n" + unterminated +
                                           "3: Z = 2\n4: W = 3 ?\n"
                                           "Error: invalid character at line 4 on input token: ?\n5: \n");
    }
}

} // namespace
} // namespace zel::test
