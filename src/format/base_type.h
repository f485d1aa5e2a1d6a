// The base types of operands, variables and symbols. The numbers are written
// into compiled procedure files and index the columns of the operator table.
#pragma once

#include <cstdint>

namespace zel {

using BaseType = std::int32_t;

enum : BaseType {
    kUndeclaredType = 0, // a name reported as unknown: gives no code and no further message
    kIntegerType = 1,
    kRealType = 2,
    kLogicalType = 3,
    kCharacterType = 4,
    kQualifierType = 5, // qualifier variables only; never an operand of an operator
};

} // namespace zel
