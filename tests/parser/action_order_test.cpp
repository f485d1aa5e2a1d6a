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

// The action lines of a log, with the warnings and Errors their actions
// print, without the token trace around them.
std::string ActionLinesOf(const std::string &log) {
    std::istringstream lines(log);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Action number: ") || line.starts_with("Warning: ") ||
            line.starts_with("Error: ")) {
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
// An IF or ELSEIF condition that compares PDRIVEN, an integer of every block
// procedure, with an integer: the operand, the constant, == (14), condition
// (23), and the jump when false (47).
const Actions kConditionOnPdriven = Join({Operand(kResolveKnown), kIntegerConstant, {14, 23, 47}});

// The statements compile without errors: the names that they use undeclared
// are reals, each warned about at its first resolution; the loop variable and
// the operands of comparisons and concatenations are predefined or reals, as
// their operators require.
TEST(ActionOrderTest, EachStatementRunsTheActionsOfItsRulesInOrder) {
    struct Case {
        const char *why;
        std::string statement;
        Actions actions;
        SavedSizes sizes;
    };
    const Case cases[] = {
        {"unary minus negates the whole first term, so the power comes first", "X = -A^B",
         Join({Target(ResolveUndeclared("X")), Operand(ResolveUndeclared("A")),
               Operand(ResolveUndeclared("B")), {9, 6, 66}}),
         {6, 9, 0}},
        {"two names side by side join into one declared name", "INTEGER A B",
         {1, 303, 25, 303, 25, 8, 75, 84}, {4, 0, 0}},
        {"FOR without a step: the loop set-up follows the limit directly",
         "FOR PDRIVEN = 1, 10\nX = 1\nENDFOR",
         Join({{303, 25, 28, 27}, kIntegerExpression, kIntegerExpression, {51},
               AssignOneTo(ResolveUndeclared("X")), {69}}),
         {4, 18, 0}},
        {"FOR with a step: the step's marker comes before the loop set-up",
         "FOR PDRIVEN = 1 TO 10 STEP 2\nX = 1\nENDFOR",
         Join({{303, 25, 28, 27},
               kIntegerExpression,
               kIntegerExpression,
               kIntegerExpression,
               {52, 51},
               AssignOneTo(ResolveUndeclared("X")),
               {69}}),
         {4, 18, 0}},
        {"an ELSEIF chain closes both THEN parts at its one ENDIF, the inner first",
         "IF PDRIVEN == 1 THEN\nX = 1\nELSEIF PDRIVEN == 2 THEN\nX = 1\nENDIF",
         Join({kConditionOnPdriven, AssignOneTo(ResolveUndeclared("X")), {50}, kConditionOnPdriven,
               AssignOneTo(kResolveKnown), {58, 58}}),
         {4, 28, 0}},
        {"ELSE IF runs the same actions, but as a nested IF it needs its own ENDIF",
         "IF PDRIVEN == 1 THEN\nX = 1\nELSE IF PDRIVEN == 2 THEN\nX = 1\nENDIF\nENDIF",
         Join({kConditionOnPdriven, AssignOneTo(ResolveUndeclared("X")), {50}, kConditionOnPdriven,
               AssignOneTo(kResolveKnown), {58, 58}}),
         {4, 28, 0}},
        // A comparison is logical, and no variable takes a logical value:
        // comparisons stand as conditions.
        {"< = is less-or-equal", "IF A < = B THEN\nX = 1\nENDIF",
         Join({Operand(ResolveUndeclared("A")), Operand(ResolveUndeclared("B")), {18, 23, 47},
               AssignOneTo(ResolveUndeclared("X")), {58}}),
         {6, 13, 0}},
        {"= < is less-or-equal too", "IF A = < B THEN\nX = 1\nENDIF",
         Join({Operand(ResolveUndeclared("A")), Operand(ResolveUndeclared("B")), {18, 23, 47},
               AssignOneTo(ResolveUndeclared("X")), {58}}),
         {6, 13, 0}},
        {"/ / is concatenation", "BLOCKID = BLOCKID / / LONGBLOCKID",
         Join({Target(kResolveKnown), Operand(kResolveKnown), Operand(kResolveKnown), {8, 66}}),
         {3, 8, 0}},
        {"bracketed text: a run, a line end, then a substitution", "[Value\n&T&]",
         Join({{340, 345}, Operand(ResolveUndeclared("T")), {34, 173, 343}}), {4, 7, 6}},
        {"a MACRO name with a substituted part, joined like any composite name", "MACRO M &N&",
         Join({{303, 25}, Operand(ResolveUndeclared("N")), {34, 173, 8, 342}}), {4, 7, 2}},
        {"WITHIN: the path's action before the body, 355 at ENDWITHIN",
         "WITHIN P\nX = 1\nENDWITHIN",
         Join({{303, 25, 341}, AssignOneTo(ResolveUndeclared("X")), {355}}), {4, 10, 2}},
        {"a controller block with MEASURE ... VIA",
         "BEGIN CONTROLLER\nMEASURE \"T\" VIA \"S\"\nEND CONTROLLER",
         Join({{364}, kCharacterConstant, kCharacterConstant, {375, 368, 365}}), {3, 8, 4}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.why);
        Compilation compilation =
            CompileSource("TRANSLATE MIXER\n" + each.statement + "\n", {"-d"});
        EXPECT_EQ(compilation.result.out,
                  CleanProcedureDebugOut("MIXER", kBlockHeader, each.actions, each.sizes));
        EXPECT_EQ(compilation.result.exitCode, 0);
        EXPECT_EQ(compilation.result.err, "");
        EXPECT_EQ(ActionLinesOf(compilation.log),
                  ActionTrace(Join({kBlockHeader, each.actions, kProcedureEnd})));
    }
}

// What -d prints on standard output for a procedure whose statements report
// `errors` Errors: as for a clean one, but nothing is saved.
std::string FailedProcedureDebugOut(const std::string &name, const Actions &header,
                                    const Actions &statements, int errors) {
    return ActionTrace(header) + ProcedureNameLine(name) +
           ActionTrace(Join({statements, kProcedureEnd})) + CompletionLine(errors, name);
}

// Built-in functions and qualifier declarations run the actions of their
// rules like any other statement. The small catalogue has no record at the
// path PATH, SUB: the path's action reports it, and that procedure is not
// saved.
TEST(ActionOrderTest, FunctionsAndQualifierDeclarationsRunTheActionsOfTheirRulesInOrder) {
    const std::string noSuchPath =
        "Error: Path \"PATH , SUB\" does not exist. Qualifier not valid.\n";
    struct Case {
        const char *why;
        std::string statement;
        Actions actions;
        int errors;
        SavedSizes sizes; // when there are no errors
    };
    const Case cases[] = {
        {"an empty argument list has its own action before the call's", "BLOCKID = USER()",
         Join({Target(kResolveKnown), {54, 335, 66}}), 0, {3, 5, 0}},
        {"a function without arguments runs its action only", "PDRIVEN = ZEL_WATER()",
         Join({Target(kResolveKnown), {346, 66}}), 0, {3, 4, 0}},
        {"a qualifier path, a plain variable and a dimensioned one",
         "QUALIFIER \"PATH\", \"SUB\" P, Q(3)",
         // The variables are plain identifiers (303, 25), declared (75) and
         // closed (84); the dimension is an integer operand (24), counted (74).
         Join({{357, 303, 358, 303, 358, {359, noSuchPath}},
               {303, 25, 75, 84},
               {303, 25, 75},
               kIntegerConstant,
               {24, 74, 84}}),
         1,
         {}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.why);
        Compilation compilation =
            CompileSource("TRANSLATE MIXER\n" + each.statement + "\n", {"-d"});
        EXPECT_EQ(compilation.result.out,
                  each.errors == 0
                      ? CleanProcedureDebugOut("MIXER", kBlockHeader, each.actions, each.sizes)
                      : FailedProcedureDebugOut("MIXER", kBlockHeader, each.actions, each.errors));
        EXPECT_EQ(compilation.result.exitCode, each.errors == 0 ? 0 : 1);
        EXPECT_EQ(compilation.result.err, "");
        EXPECT_EQ(ActionLinesOf(compilation.log),
                  ActionTrace(Join({kBlockHeader, each.actions, kProcedureEnd})));
    }
}

// DBLE's action has no behaviour: the dispatcher names it unknown, in both
// places, and compilation goes on as if the call were not there: X is set
// to A, a load of 2 words and a store of 3.
TEST(ActionOrderTest, DbleIsAnUnknownActionAndNothingElse) {
    Compilation compilation = CompileSource("TRANSLATE MIXER\nX = DBLE(A)\n", {"-d"});
    EXPECT_EQ(compilation.result.out,
              ActionTrace(kBlockHeader) + kMixerStart +
                  ActionTrace(Join({Target(ResolveUndeclared("X")), Operand(ResolveUndeclared("A")),
                                    {103}})) +
                  "Unknown action number: 103\n" + ActionTrace(Join({{66}, kProcedureEnd})) +
                  DebugSaveLines({5, 5, 0}) + CompletionLine(0, "MIXER"));
    EXPECT_EQ(compilation.result.exitCode, 0);
    EXPECT_EQ(compilation.log, kMixerHeaderAndTargetXLog +
                               "KEYWORD = DBLE(290)\n"
                               "OPERATOR = (\n"
                               "IDENTIFIER = A\n"
                               "Action number: 303\n"
                               "Action number: 25\n"
                               "Action number: 28\n" +
                               UndeclaredWarning("A") +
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
// first token is read. Each procedure has its own undeclared name.
TEST(ActionOrderTest, AProcedureEndsWhenTheNextTranslateHasBeenRead) {
    Compilation compilation =
        CompileSource("TRANSLATE MIXER\nX = 1\nTRANSLATE FEEDSTREAM MATERIAL\nY = 2\n", {"-d"});
    EXPECT_EQ(compilation.result.out,
              CleanProcedureDebugOut("MIXER", kBlockHeader, AssignOneTo(ResolveUndeclared("X")),
                                     {4, 6, 0}) +
                  CleanProcedureDebugOut("MATERIAL", kFeedStreamHeader,
                                         AssignOneTo(ResolveUndeclared("Y")), {4, 6, 0}));
    EXPECT_EQ(compilation.result.exitCode, 0);
    EXPECT_EQ(compilation.log, kMixerSetsXToOneLog + kMixerEndsFeedStreamBeginsLog +
                                   kYSetToTwoEndsTheProcedureLog + CompletionLine(0, "MATERIAL"));
}

} // namespace
} // namespace zel::test
