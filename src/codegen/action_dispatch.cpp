#include "codegen/action_dispatch.h"

#include "driver/current_files.h"
#include "driver/diagnostics.h"
#include "driver/options.h"
#include "output/procedure_end.h"
#include "symbols/procedure_start.h"

#include <array>
#include <cstdio>

namespace zel {

// Holds a pointer, not a copy of the text, so what it points to has to stay valid until the action
// that reads it has run.
char *text_argument = nullptr;
// Nothing records which of the three slots was written last; PushConstant picks one by
// currentConstantType, so the type action has to match the slot that was filled.
double real_argument = 0.0;
// For the constant 42 the slot holds 42, action 300 selects the integer type, and action 25 emits
// the push opcode followed by the word 42.
std::int32_t integer_argument = 0;

namespace {

using ActionBehaviour = void (*)();

// Code generation for an action whose behaviour is still to be written: the
// action is known, so it is not reported, and it generates nothing.
void NotBuiltYet() {}

// The table holds functions without parameters, so each of these wrappers fixes one argument of
// BeginProcedure.
void BeginBlockProcedure() { BeginProcedure(ProcedureKind::Block); }
void BeginFeedStreamProcedure() { BeginProcedure(ProcedureKind::FeedStream); }
void BeginProductStreamProcedure() { BeginProcedure(ProcedureKind::ProductStream); }
void BeginConnectionStreamProcedure() { BeginProcedure(ProcedureKind::ConnectionStream); }
void BeginReactionsProcedure() { BeginProcedure(ProcedureKind::Reactions); }

// The order of the rows has no effect, because lookups go through the index built from them; 58
// can stand before 51.
struct ActionEntry {
    std::int32_t number;
    // Variants of one behaviour are separate template instantiations: 10 and 11 point to different
    // functions, one for the add row and one for the subtract row.
    ActionBehaviour behaviour;
};

// Every action number that the grammar's reductions call, with its
// behaviour; DBLE's 103 has none and is reported as unknown.
constexpr ActionEntry kActionTable[] = {
    {1, NotBuiltYet}, {2, NotBuiltYet}, {5, NotBuiltYet}, {6, NotBuiltYet}, {7, NotBuiltYet},
    {8, NotBuiltYet}, {9, NotBuiltYet}, {10, NotBuiltYet}, {11, NotBuiltYet}, {12, NotBuiltYet},
    {13, NotBuiltYet}, {14, NotBuiltYet}, {15, NotBuiltYet}, {16, NotBuiltYet},
    {17, NotBuiltYet}, {18, NotBuiltYet}, {19, NotBuiltYet}, {20, NotBuiltYet},
    {21, NotBuiltYet}, {22, NotBuiltYet}, {23, NotBuiltYet}, {24, NotBuiltYet},
    {25, NotBuiltYet}, {27, NotBuiltYet}, {28, NotBuiltYet}, {30, NotBuiltYet},
    {31, NotBuiltYet}, {32, NotBuiltYet}, {34, NotBuiltYet}, {35, NotBuiltYet},
    {36, NotBuiltYet}, {37, NotBuiltYet}, {47, NotBuiltYet}, {50, NotBuiltYet},
    {51, NotBuiltYet}, {52, NotBuiltYet}, {54, NotBuiltYet}, {58, NotBuiltYet},
    {59, NotBuiltYet}, {61, NotBuiltYet}, {62, NotBuiltYet}, {63, NotBuiltYet},
    {64, NotBuiltYet}, {66, NotBuiltYet}, {69, NotBuiltYet}, {74, NotBuiltYet},
    {75, NotBuiltYet}, {76, NameProcedure}, {77, NameProcedure}, {78, NameProcedure},
    {84, NotBuiltYet}, {90, EndProcedure}, {93, NotBuiltYet}, {101, NotBuiltYet},
    {102, NotBuiltYet}, {104, NotBuiltYet}, {105, NotBuiltYet}, {106, NotBuiltYet},
    {107, NotBuiltYet}, {108, NotBuiltYet}, {109, NotBuiltYet}, {111, NotBuiltYet},
    {112, NotBuiltYet}, {113, NotBuiltYet}, {114, NotBuiltYet}, {115, NotBuiltYet},
    {116, NotBuiltYet}, {117, NotBuiltYet}, {118, NotBuiltYet}, {119, NotBuiltYet},
    {151, NotBuiltYet}, {173, NotBuiltYet}, {300, NotBuiltYet}, {301, NotBuiltYet},
    {303, NotBuiltYet}, {310, NotBuiltYet}, {311, NotBuiltYet}, {320, NotBuiltYet},
    {330, BeginBlockProcedure}, {331, BeginFeedStreamProcedure}, {332, BeginProductStreamProcedure}, {333, BeginReactionsProcedure},
    {335, NotBuiltYet}, {340, NotBuiltYet}, {341, NotBuiltYet}, {342, NotBuiltYet},
    {343, NotBuiltYet}, {344, NotBuiltYet}, {345, NotBuiltYet}, {346, NotBuiltYet},
    {347, NotBuiltYet}, {348, NotBuiltYet}, {349, NotBuiltYet}, {350, NotBuiltYet},
    {351, NotBuiltYet}, {352, NotBuiltYet}, {353, NotBuiltYet}, {354, NotBuiltYet},
    {355, NotBuiltYet}, {356, NotBuiltYet}, {357, NotBuiltYet}, {358, NotBuiltYet},
    {359, NotBuiltYet}, {360, NotBuiltYet}, {361, NotBuiltYet}, {362, NotBuiltYet},
    {363, NotBuiltYet}, {364, NotBuiltYet}, {365, NotBuiltYet}, {366, NotBuiltYet},
    {367, NotBuiltYet}, {368, NotBuiltYet}, {369, NotBuiltYet}, {370, NotBuiltYet},
    {373, NotBuiltYet}, {374, NotBuiltYet}, {375, NotBuiltYet}, {376, BeginConnectionStreamProcedure},
    {380, NotBuiltYet}, {381, NotBuiltYet}, {382, NotBuiltYet}, {383, NotBuiltYet},
    {384, NotBuiltYet}, {385, NotBuiltYet}, {386, NotBuiltYet}, {387, NotBuiltYet},
};

// Action numbers run from 0 to 387; a direct index keeps the dispatch of
// every reduction to one load.
constexpr std::int32_t kActionNumberLimit = 388;

constexpr std::array<ActionBehaviour, kActionNumberLimit> IndexActions() {
    // The empty braces set every slot to null, and null is what marks a number without a
    // behaviour, such as 103.
    std::array<ActionBehaviour, kActionNumberLimit> index{};
    for (const ActionEntry &entry : kActionTable) {
        // The row for 74 puts CountDeclaredDimension in slot 74.
        index[static_cast<std::size_t>(entry.number)] = entry.behaviour;
    }
    return index;
}

// Being constexpr, the index is complete before any code runs, so no set-up call has to precede
// the first dispatch.
constexpr std::array<ActionBehaviour, kActionNumberLimit> kBehaviourOfNumber = IndexActions();

// Each number has exactly one behaviour: a number listed twice would let the
// later entry silently replace the earlier.
constexpr bool EveryNumberListedOnceInRange() {
    std::array<bool, kActionNumberLimit> seen{};
    for (const ActionEntry &entry : kActionTable) {
        // The range tests come first so that a bad number never indexes the flags; a negative one
        // would turn into a huge unsigned index.
        if (entry.number < 0 || entry.number >= kActionNumberLimit ||
            seen[static_cast<std::size_t>(entry.number)]) {
            return false;
        }
        seen[static_cast<std::size_t>(entry.number)] = true;
    }
    return true;
}
// An action numbered 388 or above stops the build here or in the index until kActionNumberLimit is
// raised.
static_assert(EveryNumberListedOnceInRange(), "an action number is listed twice or out of range");

// Gives null both for a number outside the range and for a gap inside it, so callers need a single
// test.
ActionBehaviour BehaviourOf(std::int32_t number) {
    if (number < 0 || number >= kActionNumberLimit) {
        return nullptr;
    }
    return kBehaviourOfNumber[static_cast<std::size_t>(number)];
}

// Standard output first, then the log, as every message.
void WriteToOutputAndLog(const char *format, std::int32_t number) {
    // The format has to contain exactly one %d; the cast makes the argument the int that %d
    // requires.
    std::printf(format, static_cast<int>(number));
    // Without an open log the message goes to standard output only.
    if (currentLog != nullptr) {
        std::fprintf(currentLog, format, static_cast<int>(number));
    }
}

} // namespace

// The trace comes before the check of fatalSeen, so that -d shows every call,
// even those that a Fatal error has made void.
std::int32_t DispatchAction(std::int32_t number) {
    if (debugFlag != 0) {
        WriteToOutputAndLog("Action number: %d\n", number);
    }
    // Returning before the lookup also means that an unknown number is no longer reported after a
    // fatal error.
    if (fatalSeen != 0) {
        return 0;
    }
    ActionBehaviour behaviour = BehaviourOf(number);
    // An unknown number is reported and skipped: the stacks and the emitted code stay as they
    // were, and the caller gets the same 0 as after a successful action.
    if (behaviour == nullptr) {
        WriteToOutputAndLog("Unknown action number: %d\n", number);
        return 0;
    }
    behaviour();
    return 0;
}

// Shares its lookup with DispatchAction, so the two cannot disagree, but runs and prints nothing:
// 103 gives false, 104 gives true.
bool ActionIsKnown(std::int32_t number) {
    return BehaviourOf(number) != nullptr;
}

} // namespace zel
