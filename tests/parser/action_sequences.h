// Sequences of action numbers that the parser tests expect, named after the
// constructs whose reductions call them, and the -d trace they print.
#pragma once

#include "procedure_texts.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zel::test {

// One call of the code generator: the action's number and what its
// behaviour prints right after the "Action number" line, such as the warning
// of a name resolved undeclared; most print nothing.
struct Step {
    // Not explicit: a bare number in a list of actions is a silent step.
    Step(int actionNumber) : number(actionNumber) {}
    Step(int actionNumber, std::string printedText)
        : number(actionNumber), printed(std::move(printedText)) {}
    int number;
    std::string printed;
};

using Actions = std::vector<Step>;

inline Actions Join(std::initializer_list<Actions> parts) {
    Actions joined;
    for (const Actions &part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// The "Action number" lines that -d prints for the sequence, each followed
// by what its action printed.
inline std::string ActionTrace(const Actions &actions) {
    std::string trace;
    for (const Step &step : actions) {
        trace += "Action number: " + std::to_string(step.number) + "\n" + step.printed;
    }
    return trace;
}

// The header of a block-type procedure: its name (76) and its start (330).
inline const Actions kBlockHeader = {76, 330};
// The header of a feed stream procedure: its name (77) and its start (331).
inline const Actions kFeedStreamHeader = {77, 331};
// End of the procedure, reduced at end of input or at the next TRANSLATE.
inline const Actions kProcedureEnd = {90};

// The resolution of a name (28): silent for a name the procedure already
// knows; the first use of an undeclared name warns.
inline const Step kResolveKnown = 28;
inline Step ResolveUndeclared(const std::string &name) { return {28, UndeclaredWarning(name)}; }

// A name as an assignment target: name part (303, 25), target name (28),
// target (27), head with its '=' (61).
inline Actions Target(const Step &resolve) { return {303, 25, resolve, 27, 61}; }
// A name as an operand: identifier (303, 25), simple name (28), variable
// (27), primary (22).
inline Actions Operand(const Step &resolve) { return {303, 25, resolve, 27, 22}; }
// An integer constant as a primary: constant (300), primary (25).
inline const Actions kIntegerConstant = {300, 25};
// A name set to an integer constant, such as X = 1.
inline Actions AssignOneTo(const Step &resolve) {
    return Join({Target(resolve), kIntegerConstant, {66}});
}

// What -d prints on standard output for a procedure without errors: the
// header's actions, the start line, the statements' actions with what they
// print and the end action, then the save of a file of `sizes` with its
// check load and the completion line.
inline std::string CleanProcedureDebugOut(const std::string &name, const Actions &header,
                                          const Actions &statements, const SavedSizes &sizes) {
    return ActionTrace(header) + ProcedureNameLine(name) +
           ActionTrace(Join({statements, kProcedureEnd})) + DebugSaveLines(sizes) +
           CompletionLine(0, name);
}

} // namespace zel::test
