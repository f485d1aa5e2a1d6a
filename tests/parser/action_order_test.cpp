// The order in which reductions call the code generator, seen through the -d
// trace: every action's "Action number" line on standard output and, among
// the token trace, in the log. The expected sequences are built from the
// actions of the rules each statement reduces, innermost first. Between them
// stand the lines that the procedure's start and end print.
#include "action_sequences.h"
#include "debug_log_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace zel::test {
namespace {

// The action lines of a log, without the token trace around them.
std::string ActionLinesOf(const std::string &log) {
    std::istringstream lines(log);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Action number: ")) {
            kept += line + "\n";
        }
    }
    return kept;
}

// An integer constant as an integer expression: integer operand (24), then
// integer expression (34).
const Actions kIntegerExpression = Join({kIntegerConstant, {24, 34}});
// A string as a character expression: constant (303), primary (25), value
// expression (34), character expression (173).
const Actions kCharacterConstant = {303, 25, 34, 173};
// An IF or ELSEIF condition on a name: the operand, condition (23), and the
// jump when false (47).
const Actions kConditionOnName = Join({kOperand, {23, 47}});

TEST(ActionOrderTest, EachStatementRunsTheActionsOfItsRulesInOrder) {
    struct Case {
        const char *why;
        std::string statement;
        Actions actions;
    };
    const Case cases[] = {
        {"unary minus negates the whole first term, so the power comes first", "X = -A^B",
         Join({kTargetX, kOperand, kOperand, {9, 6, 66}})},
        {"an empty argument list has its own action before the call's", "X = USER()",
         Join({kTargetX, {54, 335, 66}})},
        {"a function without arguments runs its action only", "X = ZEL_WATER()",
         Join({kTargetX, {346, 66}})},
        {"two names side by side join into one declared name", "INTEGER A B",
         {1, 303, 25, 303, 25, 8, 75, 84}},
        {"a qualifier path, a plain variable and a dimensioned one",
         "QUALIFIER \"PATH\", \"SUB\" P, Q(3)",
         // The variables are plain identifiers (303, 25), declared (75) and
         // closed (84); the dimension is an integer operand (24), counted (74).
         Join({{357, 303, 358, 303, 358, 359},
               {303, 25, 75, 84},
               {303, 25, 75},
               kIntegerConstant,
               {24, 74, 84}})},
        {"FOR without a step: the loop set-up follows the limit directly",
         "FOR I = 1, 10\nX = 1\nENDFOR",
         Join({{303, 25, 28, 27}, kIntegerExpression, kIntegerExpression, {51}, kAssignOneToX,
               {69}})},
        {"FOR with a step: the step's marker comes before the loop set-up",
         "FOR I = 1 TO 10 STEP 2\nX = 1\nENDFOR",
         Join({{303, 25, 28, 27},
               kIntegerExpression,
               kIntegerExpression,
               kIntegerExpression,
               {52, 51},
               kAssignOneToX,
               {69}})},
        {"an ELSEIF chain closes both THEN parts at its one ENDIF, the inner first",
         "IF P THEN\nX = 1\nELSEIF Q THEN\nX = 1\nENDIF",
         Join({kConditionOnName, kAssignOneToX, {50}, kConditionOnName, kAssignOneToX, {58, 58}})},
        {"ELSE IF runs the same actions, but as a nested IF it needs its own ENDIF",
         "IF P THEN\nX = 1\nELSE IF Q THEN\nX = 1\nENDIF\nENDIF",
         Join({kConditionOnName, kAssignOneToX, {50}, kConditionOnName, kAssignOneToX, {58, 58}})},
        {"< = is less-or-equal", "X = A < = B", Join({kTargetX, kOperand, kOperand, {18, 66}})},
        {"= < is less-or-equal too", "X = A = < B",
         Join({kTargetX, kOperand, kOperand, {18, 66}})},
        {"/ / is concatenation", "X = A / / B", Join({kTargetX, kOperand, kOperand, {8, 66}})},
        {"bracketed text: a run, a line end, then a substitution", "[Value\n&T&]",
         Join({{340, 345}, kOperand, {34, 173, 343}})},
        {"a MACRO name with a substituted part, joined like any composite name", "MACRO M &N&",
         Join({{303, 25}, kOperand, {34, 173, 8, 342}})},
        {"WITHIN: the path's action before the body, 355 at ENDWITHIN",
         "WITHIN P\nX = 1\nENDWITHIN", Join({{303, 25, 341}, kAssignOneToX, {355}})},
        {"a controller block with MEASURE ... VIA",
         "BEGIN CONTROLLER\nMEASURE \"T\" VIA \"S\"\nEND CONTROLLER",
         Join({{364}, kCharacterConstant, kCharacterConstant, {375, 368, 365}})},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.why);
        Compilation compilation =
            CompileSource("TRANSLATE MIXER\n" + each.statement + "\n", {"-d"});
        EXPECT_EQ(compilation.result.out,
                  CleanProcedureDebugOut("MIXER", kBlockHeader, each.actions));
        EXPECT_EQ(compilation.result.exitCode, 0);
        EXPECT_EQ(compilation.result.err, "");
        EXPECT_EQ(ActionLinesOf(compilation.log),
                  ActionTrace(Join({kBlockHeader, each.actions, kProcedureEnd})));
    }
}

// DBLE's action has no behaviour: the dispatcher names it unknown, in both
// places, and compilation goes on as if the call were not there.
TEST(ActionOrderTest, DbleIsAnUnknownActionAndNothingElse) {
    Compilation compilation = CompileSource("TRANSLATE MIXER\nX = DBLE(A)\n", {"-d"});
    EXPECT_EQ(compilation.result.out,
              ActionTrace(kBlockHeader) + kMixerStart +
                  ActionTrace(Join({kTargetX, kOperand, {103}})) + "Unknown action number: 103\n" +
                  ActionTrace(Join({{66}, kProcedureEnd})) + kEmptyProcedureDebugSave +
                  CompletionLine(0, "MIXER"));
    EXPECT_EQ(compilation.result.exitCode, 0);
    EXPECT_EQ(compilation.log, kMixerHeaderAndTargetXLog +
                               "KEYWORD = DBLE(290)\n"
                               "OPERATOR = (\n"
                               "IDENTIFIER = A\n"
                               "Action number: 303\n"
                               "Action number: 25\n"
                               "Action number: 28\n"
                               "OPERATOR = )\n"
                               "Action number: 27\n"
                               "Action number: 22\n"
                               "Action number: 103\n"
                               "Unknown action number: 103\n"
                               "Action number: 66\n"
                               "Action number: 90\n" +
                               CompletionLine(0, "MIXER"));
}

// A procedure has no closing keyword: its end is reduced only once the next
// TRANSLATE is the lookahead, so the first procedure's 90 (and the 66 of its
// last assignment, which needed that lookahead too) come after the second
// TRANSLATE in the log, and so does its completion line. The header's own
// actions, and with them the start line, run before the first statement's
// first token is read.
TEST(ActionOrderTest, AProcedureEndsWhenTheNextTranslateHasBeenRead) {
    Compilation compilation =
        CompileSource("TRANSLATE MIXER\nX = 1\nTRANSLATE FEEDSTREAM MATERIAL\nY = 2\n", {"-d"});
    EXPECT_EQ(compilation.result.out,
              CleanProcedureDebugOut("MIXER", kBlockHeader, kAssignOneToX) +
                  CleanProcedureDebugOut("MATERIAL", kFeedStreamHeader,
                                         Join({kTargetX, kIntegerConstant, {66}})));
    EXPECT_EQ(compilation.result.exitCode, 0);
    EXPECT_EQ(compilation.log, kMixerSetsXToOneLog + kMixerEndsFeedStreamBeginsLog +
                                   kYSetToTwoEndsTheProcedureLog + CompletionLine(0, "MATERIAL"));
}

} // namespace
} // namespace zel::test
