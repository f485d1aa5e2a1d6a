// The typing tables of the code generator: per operator row and operand type
// the opcode to emit, the result type of each row, the conversions of
// assignments and the kind of an operator's result. They are filled once per
// call of the entry point and do not change afterwards.
#pragma once

#include "format/base_type.h"

#include <cstdint>

namespace zel {

// The rows of the operator table.
enum OperatorRow : std::int32_t {
    kRowAbs = 0,
    kRowAcos = 1,
    kRowAdd = 2,
    kRowUnused3 = 3,
    kRowAsin = 4,
    kRowAtan = 5,
    kRowConcatenate = 6,
    kRowChar = 7,
    kRowCos = 8,
    kRowCosh = 9,
    kRowUnused10 = 10,
    kRowDivide = 11,
    kRowEqual = 12,
    kRowPower = 13,
    kRowFloat = 14,
    kRowGreaterOrEqual = 15,
    kRowLoadElement = 16,
    kRowLoadScalar = 17,
    kRowLoadQualifiedElement = 18,
    kRowLoadQualifiedScalar = 19,
    kRowGetBasisElement = 20,
    kRowGetBasisScalar = 21,
    kRowGetBasisQualifiedElement = 22,
    kRowGetBasisQualifiedScalar = 23,
    kRowUnused24 = 24,
    kRowUnused25 = 25,
    kRowUnused26 = 26,
    kRowUnused27 = 27,
    kRowKvbGetChild = 28,
    kRowKvbIsChild = 29,
    kRowKvbGetIval = 30,
    kRowKvbGetRval = 31,
    kRowUnused32 = 32,
    kRowUnused33 = 33,
    kRowGreater = 34,
    kRowInt = 35,
    kRowLessOrEqual = 36,
    kRowLog = 37,
    kRowLess = 38,
    kRowMultiply = 39,
    kRowNotEqual = 40,
    kRowNegate = 41,
    kRowNot = 42,
    kRowUnused43 = 43,
    kRowStoreElement = 44,
    kRowStoreScalar = 45,
    kRowExp = 46,
    kRowPowerByInteger = 47,
    kRowSin = 48,
    kRowSinh = 49,
    kRowSqrt = 50,
    kRowSubtract = 51,
    kRowTan = 52,
    kRowTanh = 53,
    kRowXnor = 54,
    kRowXor = 55,
};

constexpr std::int32_t kOperatorRowCount = 56;
// One column per operand type, undeclared to character.
constexpr std::int32_t kOperandTypeCount = 5;
// Assignments convert between integer and real only.
constexpr std::int32_t kConvertibleTypeCount = 3;

// -1: no code and no message (the operand's name was already reported);
// 0: the operand type is not allowed; otherwise the opcode.
extern std::int32_t operatorTable[kOperatorRowCount][kOperandTypeCount];
// The result's base type, or 0 when it is the operand's.
extern std::int32_t resultType[kOperatorRowCount];
// [value type][variable type]: the conversion an assignment emits, or 0.
extern std::int32_t assignConversion[kConvertibleTypeCount][kConvertibleTypeCount];
// [operand record kind]: the kind of an operator's result.
extern std::int32_t kindPromotion[kOperandTypeCount];

void FillOperatorTables();

} // namespace zel
