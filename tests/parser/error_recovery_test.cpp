// Syntax errors as the user sees them: which token a report names, how the
// parser resumes at statement level, when it gives up, and the limit of its
// state stack.
#include "action_sequences.h"
#include "debug_log_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zel::test {
namespace {

// The line under a reported source line, with the caret in `column` (1-based).
std::string Caret(int column) {
    return std::string(static_cast<std::size_t>(column - 1), ' ') + "^\n";
}

// A non-zero parse result prints the failure after everything else; the
// procedure left open is never completed. A recovered parse completes its
// procedure with the errors counted instead. The host exits 1 either way.
const char kFailed[] = "ZEL compilation failed.";
const int kFailedExitCode = 1;

// The names of the statements are undeclared reals, each warned about where
// it is first resolved; an IF condition on one of them is not logical.
const std::string kWarnX = UndeclaredWarning("X");
const std::string kWarnY = UndeclaredWarning("Y");
const char kNotLogical[] = "Error: Logical expression expected\n";
// The value of a comparison is logical, which the real X cannot take.
const char kLogicalIntoX[] = "Error: Illegal assignment to variable X - datatypes don't match\n";

TEST(ErrorRecoveryTest, TheParseResultDependsOnWhetherAStatementListCanTakeTheError) {
    struct Case {
        const char *why;
        std::string source;
        std::vector<std::string> options;
        std::string out;
        int exitCode;
    };
    const Case cases[] = {
        {"no procedure at all: the initial state cannot shift error", "", {},
         std::string("\nparse error at line 1\n") + kFailed, kFailedExitCode},
        {"a header alone: recovery supplies the missing statement and the procedure ends",
         "TRANSLATE MIXER", {"-d"},
         ActionTrace(kBlockHeader) + kMixerStart + "\nparse error at line 1\n" +
             ActionTrace(kProcedureEnd) + CompletionLine(1, "MIXER"),
         kFailedExitCode},
        {"end of input inside an IF: reported, then end of input again while recovering",
         "TRANSLATE MIXER\nIF X THEN", {},
         kMixerStart + kWarnX + kNotLogical +
             "\nparse error at line 2 on input token: \nIF X THEN\n" + Caret(10) + kFailed,
         kFailedExitCode},
        {"ELSE IF opens a nested IF, so one ENDIF leaves the outer IF open",
         "TRANSLATE MIXER\nIF P THEN\nX = 1\nELSE IF Q THEN\nX = 2\nENDIF\n", {},
         kMixerStart + UndeclaredWarning("P") + kNotLogical + kWarnX + UndeclaredWarning("Q") +
             kNotLogical + "\nparse error at line 7\n" + kFailed,
         kFailedExitCode},
        {"inside a second header: once the first procedure is finished nothing can shift error",
         "TRANSLATE MIXER\nX = 1\nTRANSLATE FEEDSTREAM =\nY = 2\n", {},
         CleanMixerOut(kWarnX, {4, 6, 0}) +
             "\nparse error at line 3 on input token: =\nTRANSLATE FEEDSTREAM =\n" + Caret(22) +
             kFailed,
         kFailedExitCode},
        {"right after a complete header: the new procedure's statement list recovers",
         "TRANSLATE MIXER\nX = 1\nTRANSLATE FEEDSTREAM MATERIAL )\nY = 2\n", {},
         CleanMixerOut(kWarnX, {4, 6, 0}) + ProcedureNameLine("MATERIAL") +
             "\nparse error at line 3 on input token: )\nTRANSLATE FEEDSTREAM MATERIAL )\n" +
             Caret(31) + kWarnY + CompletionLine(1, "MATERIAL"),
         kFailedExitCode},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.why);
        Compilation compilation = CompileSource(each.source, each.options);
        EXPECT_EQ(compilation.result.out, each.out);
        EXPECT_EQ(compilation.result.exitCode, each.exitCode);
        EXPECT_EQ(compilation.result.err, "");
    }
}

// The first ')' is reported; each of the next two arrives before three tokens
// have been shifted, so it is dropped without a word, and the assignment
// after them compiles as if nothing had happened.
TEST(ErrorRecoveryTest, TokensRightAfterAnErrorAreDiscardedSilently) {
    Compilation compilation = CompileSource("TRANSLATE MIXER\nX = 1 ) ) ) Y = 2\n", {"-d"});
    const std::string report = "\nparse error at line 2 on input token: )\n"
                               "X = 1 ) ) ) Y = 2\n" +
                               Caret(7);
    EXPECT_EQ(compilation.result.out,
              ActionTrace(kBlockHeader) + kMixerStart +
                  ActionTrace(AssignOneTo(ResolveUndeclared("X"))) + report +
                  ActionTrace(Join({AssignOneTo(ResolveUndeclared("Y")), kProcedureEnd})) +
                  CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.result.exitCode, kFailedExitCode);
    // The log shows the two discarded parentheses being read.
    EXPECT_EQ(compilation.log, kMixerSetsXToOneLog +
                               "OPERATOR = )\n"
                               "Action number: 66\n" +
                                   report +
                                   "OPERATOR = )\n"
                                   "OPERATOR = )\n" +
                                   kYSetToTwoEndsTheProcedureLog + CompletionLine(1, "MIXER"));
    EXPECT_EQ(compilation.listing, "2: X = 1 ) ) ) Y = 2\n" + kWarnX +
                                       "Error: parse error at line 2 on input token: )\n" + kWarnY +
                                       "3: \n");
}

// Each statement stands alone in a procedure. After the report, recovery
// swallows the rest of the line without a second message and end of input
// finds a complete procedure, so the parse itself succeeds and the procedure
// completes with its errors. Around the report stand the warnings of the
// undeclared names, where each was resolved: before the error, after it, or
// only once end of input, which enters the last, empty line, has been read;
// and the errors of statements that the default reductions completed.
TEST(ErrorRecoveryTest, TheReportNamesTheFirstTokenThatCannotContinue) {
    struct Case {
        const char *why;
        std::string statement;
        std::string token;
        int column;
        std::string before;
        std::string after;
        std::string atEnd;
        int errors;
    };
    const std::string warnA = UndeclaredWarning("A");
    const std::string warnB = UndeclaredWarning("B");
    const Case cases[] = {
        // B then starts an assignment target, which THEN abandons.
        {"a single = is no comparison", "IF A = B THEN", "B", 8, warnA, warnB, "", 1},
        {"LOGICAL is a keyword in no rule", "LOGICAL L", "LOGICAL", 1, "", "",
         UndeclaredWarning("L"), 1},
        {"DO is a keyword in no rule", "DO", "DO", 1, "", "", "", 1},
        {"':' is scanned but in no rule", "X = A : B", ":", 7, kWarnX + warnA, "", warnB, 1},
        // X cannot take the logical value of A < B.
        {"comparisons do not chain", "X = A < B < C", "<", 11,
         kWarnX + warnA + warnB + kLogicalIntoX, "", UndeclaredWarning("C"), 2},
        // NOT of the real A is refused before the '<' is.
        {"NOT takes an arithmetic expression, not a comparison", "X = NOT A < B", "<", 11,
         kWarnX + warnA + "Error: Illegal unary operation for operand type\n", "", warnB, 2},
        {"unary minus only before the first term: after ^", "X = A ^ -B", "-", 9, kWarnX + warnA,
         "", warnB, 1},
        {"unary minus only before the first term: after +", "X = A + -B", "-", 9, kWarnX + warnA,
         "", warnB, 1},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.why);
        Compilation compilation = CompileSource("TRANSLATE MIXER\n" + each.statement + "\n");
        EXPECT_EQ(compilation.result.out,
                  kMixerStart + each.before + "\nparse error at line 2 on input token: " +
                      each.token + "\n" + each.statement + "\n" + Caret(each.column) + each.after +
                      each.atEnd + CompletionLine(each.errors, "MIXER"));
        EXPECT_EQ(compilation.result.exitCode, kFailedExitCode);
        EXPECT_EQ(compilation.result.err, "");
        EXPECT_EQ(compilation.listing, "2: " + each.statement + "\n" + each.before +
                                           "Error: parse error at line 2 on input token: " +
                                           each.token + "\n" + each.after + "3: \n" + each.atEnd);
    }
}

// The error is found only once the default reductions have run on the second
// '<': the comparison (16) and the whole assignment (66) are already done,
// and the assignment has reported its logical value.
TEST(ErrorRecoveryTest, AChainedComparisonFailsAfterTheAssignmentIsComplete) {
    Compilation compilation = CompileSource("TRANSLATE MIXER\nX = A < B < C\n", {"-d"});
    const Step logicalIntoReal{66, kLogicalIntoX};
    EXPECT_EQ(compilation.result.out,
              ActionTrace(kBlockHeader) + kMixerStart +
                  ActionTrace(Join({Target(ResolveUndeclared("X")), Operand(ResolveUndeclared("A")),
                                    Operand(ResolveUndeclared("B")), {16, logicalIntoReal}})) +
                  "\nparse error at line 2 on input token: <\n"
                  "X = A < B < C\n" +
                  Caret(11) +
                  // C begins an assignment target that end of input
                  // abandons, silently.
                  ActionTrace(Join({{303, 25, ResolveUndeclared("C"), 27}, kProcedureEnd})) +
                  CompletionLine(2, "MIXER"));
    EXPECT_EQ(compilation.result.exitCode, kFailedExitCode);
}

// X = ( ... ( A ) ... ) with `depth` pairs, a hundred parentheses a line so
// that no line comes near the scanner's line limit. The opening parentheses
// take lines 3 to 2 + ceil(depth / 100), A the next line, and the first ')'
// the line after it.
std::string NestedAssignment(int depth) {
    constexpr int kPerLine = 100;
    std::string source = "TRANSLATE MIXER\nX =\n";
    for (int written = 0; written < depth; written += kPerLine) {
        source += std::string(static_cast<std::size_t>(std::min(kPerLine, depth - written)), '(') +
                  "\n";
    }
    source += "A\n";
    for (int written = 0; written < depth; written += kPerLine) {
        source += std::string(static_cast<std::size_t>(std::min(kPerLine, depth - written)), ')') +
                  "\n";
    }
    return source;
}

// At the deepest point the stack holds five states below the parentheses
// (the initial state, TRANSLATE, block_type_name, block_start and
// assignment_head), one per '(', and then the innermost expression and its
// ')': depth + 7 states. 9992 levels need 9999 states, the most the stack
// holds after growing from 200 through 6400 to 10000; at 9993 the push of the
// innermost ')' would make it hold 10000.
constexpr int kDeepestNesting = 9992;

// The parentheses generate no code: X = A is a load and a store.
TEST(ErrorRecoveryTest, TheStackGrowsSilentlyToItsLastState) {
    Compilation compilation = CompileSource(NestedAssignment(kDeepestNesting));
    EXPECT_EQ(compilation.result.out, CleanMixerOut(kWarnX + UndeclaredWarning("A"), {5, 5, 0}));
    EXPECT_EQ(compilation.result.exitCode, 0);
    EXPECT_EQ(compilation.result.err, "");
}

TEST(ErrorRecoveryTest, OneLevelMoreOverflowsTheStackAndFailsTheParse) {
    Compilation compilation = CompileSource(NestedAssignment(kDeepestNesting + 1));
    // 100 lines of '(', A on line 103, the innermost ')' first on line 104.
    const std::string report = "\nparser stack overflow at line 104 on input token: )\n" +
                               std::string(100, ')') + "\n" + Caret(1);
    EXPECT_EQ(compilation.result.out,
              kMixerStart + kWarnX + UndeclaredWarning("A") + report + kFailed);
    EXPECT_EQ(compilation.result.exitCode, kFailedExitCode);
    EXPECT_EQ(compilation.result.err, "");
    const std::string logEnd = "OPERATOR = )\n" + report + kFailed;
    ASSERT_GE(compilation.log.size(), logEnd.size());
    EXPECT_EQ(compilation.log.substr(compilation.log.size() - logEnd.size()), logEnd);
    // Nothing is scanned after the overflow: the listing stops at its line.
    const std::string listingEnd = "104: " + std::string(100, ')') +
                                   "\nError: parser stack overflow at line 104 on input token: )\n";
    ASSERT_GE(compilation.listing.size(), listingEnd.size());
    EXPECT_EQ(compilation.listing.substr(compilation.listing.size() - listingEnd.size()),
              listingEnd);
}

} // namespace
} // namespace zel::test
