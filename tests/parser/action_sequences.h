// Sequences of action numbers that the parser tests expect, named after the
// constructs whose reductions call them, and the -d trace they print.
#pragma once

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

} // namespace zel::test
