/*
 * Turns an action number into a call of the routine that carries it out. A list of number and
 * function pairs, grouped by subject, is spread at compile time into an array indexed by number,
 * and a static_assert checks the list, so a lookup at run time is a range test and one read. The
 * behaviours take no arguments and return nothing: they work on shared state such as the compiler
 * stack, so the order in which the numbers arrive matters. DispatchAction traces, checks for an
 * earlier fatal error, looks up and then calls; ActionIsKnown shares the lookup but runs nothing.
 */
#include "actions/action_dispatch.h"

#include "codegen/assignments.h"
#include "codegen/constants.h"
#include "codegen/control_flow.h"
#include "codegen/conversions.h"
#include "codegen/encrypt_section.h"
#include "codegen/lists.h"
#include "codegen/messages.h"
#include "codegen/operators.h"
#include "codegen/query_functions.h"
#include "codegen/run_time_statements.h"
#include "codegen/text_blocks.h"
#include "codegen/variable_functions.h"
#include "codegen/variable_references.h"
#include "names/declaration_code.h"
#include "names/declarations.h"
#include "names/procedure_start.h"
#include "names/qualifiers.h"
#include "names/variable_resolution.h"
#include "output/procedure_end.h"
#include "session/diagnostics.h"
#include "session/options.h"
#include "session/output_and_log.h"

#include <array>
#include <cstdio>

namespace zel {

namespace {

using ActionBehaviour = void (*)();

// The table holds only functions without parameters, so each procedure kind is bound in a small
// wrapper of its own. Action 330 reaches this one; 331, 332, 376 and 333 reach the next four in
// turn.
void BeginBlockProcedure() { BeginProcedure(ProcedureKind::Block); }
void BeginFeedStreamProcedure() { BeginProcedure(ProcedureKind::FeedStream); }
void BeginProductStreamProcedure() { BeginProcedure(ProcedureKind::ProductStream); }
void BeginConnectionStreamProcedure() { BeginProcedure(ProcedureKind::ConnectionStream); }
void BeginReactionsProcedure() { BeginProcedure(ProcedureKind::Reactions); }

// One row of the list. The order of the rows carries no meaning, since IndexActions places each by
// its number: 58 stands before 51 in the table without effect.
struct ActionEntry {
    std::int32_t number;
    // Several numbers may share one function, as 76, 77 and 78 do with NameProcedure. A null
    // pointer here would make the number count as unknown.
    ActionBehaviour behaviour;
};

// Every action number that the grammar's reductions call, with its
// behaviour; DBLE's 103 has none and is reported as unknown.
constexpr ActionEntry kActionTable[] = {
    // Declarations
    {1, BeginTypedDeclarationOf<kIntegerType>},
    {2, BeginTypedDeclarationOf<kRealType>},
    {5, BeginTypedDeclarationOf<kCharacterType>},
    {74, CountDeclaredDimension},
    {75, DeclareNameOnTop},
    {84, EndDeclaredVariable},
    // Operators
    {6, CompileUnaryOperator<kRowNegate>},
    {7, CompileUnaryOperator<kRowNot>},
    {8, CompileBinaryOperator<kRowConcatenate>},
    {9, CompileBinaryOperator<kRowPower>},
    {10, CompileBinaryOperator<kRowAdd>},
    {11, CompileBinaryOperator<kRowSubtract>},
    {12, CompileBinaryOperator<kRowMultiply>},
    {13, CompileBinaryOperator<kRowDivide>},
    {14, CompileBinaryOperator<kRowEqual>},
    {15, CompileBinaryOperator<kRowNotEqual>},
    {16, CompileBinaryOperator<kRowLess>},
    {17, CompileBinaryOperator<kRowGreater>},
    {18, CompileBinaryOperator<kRowLessOrEqual>},
    {19, CompileBinaryOperator<kRowGreaterOrEqual>},
    {20, CompileBinaryOperator<kRowXor>},
    {21, CompileBinaryOperator<kRowXnor>},
    {35, BeginShortCircuitOperator<kOpOrJump>},
    {36, BeginShortCircuitOperator<kOpAndJump>},
    {37, EndShortCircuit},
    // Operands and the values their contexts need
    {22, LoadVariable},
    {23, CheckCondition},
    {24, ConvertToInteger},
    {25, PushConstant},
    {27, EndVariable},
    {28, ResolveNameOnTop},
    {32, CountSubscript},
    {34, MakeTopAValue},
    {104, EndParenthesisedExpression},
    {173, ConvertToCharacter},
    {300, SetConstantType<kIntegerType>},
    {301, SetConstantType<kRealType>},
    {303, SetConstantType<kCharacterType>},
    // Lists
    {30, StartList},
    {31, AddListItem},
    {54, StartEmptyList},
    // Assignments
    {59, MarkAssignmentTagged},
    {61, BeginAssignmentOf<kPlainAssignment>},
    {62, BeginAssignmentOf<kSetAssignment>},
    {63, BeginAssignmentOf<kPresetAssignment>},
    {64, BeginAssignmentOf<kInitialAssignment>},
    {66, CompleteAssignment},
    // IF, FOR and WITHIN
    {47, JumpIfConditionFalse},
    {50, BeginAlternative},
    {58, EndThenPart},
    {51, BeginForLoop},
    {52, MarkOptionalPart},
    {69, EndForLoop},
    {341, BeginWithin},
    {355, EndWithin},
    // Messages and bracketed text
    {349, BeginMessageOf<kWarningMessage>},
    {350, BeginMessageOf<kErrorMessage>},
    {351, BeginMessageOf<kFatalMessage>},
    {353, BeginMessageOf<kInformationMessage>},
    {352, EmitMessage},
    {340, EmitTextRun},
    {343, EmitSubstitutedValue},
    {345, EmitTextLineEnd},
    // Statements that hand a value to the run time
    {342, PassCharacterValueTo<kOpMacro>},
    {366, PassCharacterValueTo<kOpName>},
    {367, PassCharacterValueTo<kOpModel>},
    {368, PassCharacterValueTo<kOpMeasure>},
    {369, PassCharacterValueTo<kOpManipulate>},
    {375, PassCharacterValueTo<kOpVia>},
    {364, BeginController},
    {365, EndController},
    {344, EmitParameters},
    {360, EmitOpen},
    // Procedures
    {76, NameProcedure},
    {77, NameProcedure},
    {78, NameProcedure},
    {330, BeginBlockProcedure},
    {331, BeginFeedStreamProcedure},
    {332, BeginProductStreamProcedure},
    {376, BeginConnectionStreamProcedure},
    {333, BeginReactionsProcedure},
    {90, EndProcedure},
    // Qualifiers
    {357, BeginQualifierDeclaration},
    {358, AddQualifierPathText},
    {359, EndQualifierPath},
    {310, BeginQualifiedReference},
    {311, EndQualifiedReference},
    // Built-in functions through the operator table
    {106, CompileUnaryOperator<kRowAbs>},
    {107, CompileUnaryOperator<kRowSqrt>},
    {108, CompileUnaryOperator<kRowExp>},
    {109, CompileUnaryOperator<kRowLog>},
    {111, CompileUnaryOperator<kRowSin>},
    {112, CompileUnaryOperator<kRowCos>},
    {113, CompileUnaryOperator<kRowTan>},
    {114, CompileUnaryOperator<kRowAsin>},
    {115, CompileUnaryOperator<kRowAcos>},
    {116, CompileUnaryOperator<kRowAtan>},
    {117, CompileUnaryOperator<kRowSinh>},
    {118, CompileUnaryOperator<kRowCosh>},
    {119, CompileUnaryOperator<kRowTanh>},
    {101, CompileUnaryOperator<kRowInt>},
    {102, CompileUnaryOperator<kRowFloat>},
    {105, CompileUnaryOperator<kRowChar>},
    {382, CompileUnaryOperator<kRowKvbGetIval>},
    {383, CompileUnaryOperator<kRowKvbGetRval>},
    {386, CompileBinaryOperator<kRowKvbGetChild>},
    {387, CompileBinaryOperator<kRowKvbIsChild>},
    {384, RefuseKvbGetCval},
    {385, RefuseKvbNelem},
    // Built-in functions of a variable
    {93, CompileNelem},
    {151, CompileDefined},
    {354, CompileLabelId},
    {356, CompileGetBasis},
    {381, CompileGetBasisType},
    {370, CompileStreamId},
    {373, CompileGetConBlk},
    {374, CompileGetConType},
    {380, CompileZelRxnid},
    // Built-in functions that ask the run time
    {346, CompileZelWater},
    {347, CompileZelUomset},
    {348, CompileZelCompno},
    {320, CompileListQueryOf<kOpZelStype, ArgumentTypes::Listed>},
    {335, CompileListQueryOf<kOpUser, ArgumentTypes::Listed>},
    {361, CompileListQueryOf<kOpObjType, ArgumentTypes::Unlisted>},
    // ENCRYPT sections
    {362, BeginEncryptSection},
    {363, EndEncryptSection},
};

// Action numbers run from 0 to 387; a direct index keeps the dispatch of
// every reduction to one load.
constexpr std::int32_t kActionNumberLimit = 388;

constexpr std::array<ActionBehaviour, kActionNumberLimit> IndexActions() {
    // The empty braces set every slot to null. Numbers without a row, such as 0, 3 or 103, keep
    // that null, and BehaviourOf hands it on as "no behaviour".
    std::array<ActionBehaviour, kActionNumberLimit> index{};
    for (const ActionEntry &entry : kActionTable) {
        // The row {66, CompleteAssignment} fills slot 66, for example. A new action numbered 388
        // or above needs kActionNumberLimit raised first, or its slot would lie outside the array.
        index[static_cast<std::size_t>(entry.number)] = entry.behaviour;
    }
    return index;
}

// Being constexpr, the array is complete before any code runs, so dispatch needs no set-up call
// and does not depend on the order in which static objects are initialised.
constexpr std::array<ActionBehaviour, kActionNumberLimit> kBehaviourOfNumber = IndexActions();

// Each number has exactly one behaviour: a number listed twice would let the
// later entry silently replace the earlier.
constexpr bool EveryNumberListedOnceInRange() {
    std::array<bool, kActionNumberLimit> seen{};
    for (const ActionEntry &entry : kActionTable) {
        // The range tests must stay in front of the read of seen, because the || stops at the
        // first true part and so keeps a bad number from being used as an index.
        if (entry.number < 0 || entry.number >= kActionNumberLimit ||
            seen[static_cast<std::size_t>(entry.number)]) {
            return false;
        }
        seen[static_cast<std::size_t>(entry.number)] = true;
    }
    return true;
}
// A mistake in the table therefore stops the build instead of sending a reduction to the wrong
// action.
static_assert(EveryNumberListedOnceInRange(), "an action number is listed twice or out of range");

// Gives null both for a number outside the range and for a gap inside it, so callers need one test
// for the two cases: 387 yields a function, 103 and 388 yield null.
ActionBehaviour BehaviourOf(std::int32_t number) {
    // The test is made on the signed number, before the cast: -1 converted to std::size_t would
    // become a huge index.
    if (number < 0 || number >= kActionNumberLimit) {
        return nullptr;
    }
    return kBehaviourOfNumber[static_cast<std::size_t>(number)];
}

} // namespace

// The trace comes before the check of fatalSeen, so that -d shows every call,
// even those that a Fatal error has made void.
std::int32_t DispatchAction(std::int32_t number) {
    if (debugFlag != 0) {
        PrintToOutputAndLog("Action number: %d\n", static_cast<int>(number));
    }
    // After a fatal error the number is not even looked up, so an unknown one prints no message
    // from here on and no behaviour touches the shared state.
    if (fatalSeen != 0) {
        return 0;
    }
    ActionBehaviour behaviour = BehaviourOf(number);
    // An unknown number is reported but does not set fatalSeen here, so later actions still run.
    // DBLE's action ends in this branch with "Unknown action number: 103".
    if (behaviour == nullptr) {
        PrintToOutputAndLog("Unknown action number: %d\n", static_cast<int>(number));
        return 0;
    }
    // Nothing comes back from the behaviour, so the 0 returned below says nothing about whether it
    // reported an error.
    behaviour();
    return 0;
}

bool ActionIsKnown(std::int32_t number) {
    // Looks at the table alone: the answer is the same before and after a fatal error, and asking
    // prints nothing.
    return BehaviourOf(number) != nullptr;
}

} // namespace zel
