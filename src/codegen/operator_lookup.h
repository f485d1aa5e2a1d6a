// Reading the operator tables for an operand of any type: qualifier values
// (type 5) and types outside the tables have no operation.
#pragma once

#include "codegen/operator_tables.h"

namespace zel {

inline std::int32_t OpcodeOf(OperatorRow row, BaseType type) {
    if (type < 0 || type >= kOperandTypeCount) {
        return 0;
    }
    return operatorTable[row][type];
}

// The kind of an operator's result, from one operand's kind.
inline std::int32_t PromotedKind(std::int32_t kind) {
    if (kind < 0 || kind >= kOperandTypeCount) {
        return 4; // a computed value
    }
    return kindPromotion[kind];
}

} // namespace zel
