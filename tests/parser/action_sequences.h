// Sequences of action numbers that the parser tests expect, named after the
// constructs whose reductions call them, and the -d trace they print.
#pragma once

#include "procedure_texts.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace zel::test {

using Actions = std::vector<int>;

inline Actions Join(std::initializer_list<Actions> parts) {
    Actions joined;
    for (const Actions &part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// The "Action number" lines that -d prints for the sequence.
inline std::string ActionTrace(const Actions &actions) {
    std::string trace;
    for (int number : actions) {
        trace += "Action number: " + std::to_string(number) + "\n";
    }
    return trace;
}

// The header of a block-type procedure: its name (76) and its start (330).
inline const Actions kBlockHeader = {76, 330};
// The header of a feed stream procedure: its name (77) and its start (331).
inline const Actions kFeedStreamHeader = {77, 331};
// End of the procedure, reduced at end of input or at the next TRANSLATE.
inline const Actions kProcedureEnd = {90};
// A name as an assignment target: name part (303, 25), target name (28),
// target (27), head with its '=' (61).
inline const Actions kTargetX = {303, 25, 28, 27, 61};
// A name as an operand: identifier (303, 25), simple name (28), variable
// (27), primary (22).
inline const Actions kOperand = {303, 25, 28, 27, 22};
// An integer constant as a primary: constant (300), primary (25).
inline const Actions kIntegerConstant = {300, 25};
// A name set to an integer constant, such as X = 1.
inline const Actions kAssignOneToX = Join({kTargetX, kIntegerConstant, {66}});

// What -d prints on standard output for a procedure without errors whose
// statements generate nothing: the header's actions, the start line, the
// statements' actions and the end action, then the save with its check load
// and the completion line.
inline std::string CleanProcedureDebugOut(const std::string &name, const Actions &header,
                                          const Actions &statements) {
    return ActionTrace(header) + ProcedureNameLine(name) +
           ActionTrace(Join({statements, kProcedureEnd})) + kEmptyProcedureDebugSave +
           CompletionLine(0, name);
}

} // namespace zel::test
