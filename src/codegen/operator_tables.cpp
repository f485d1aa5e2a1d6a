/*
 * Fills the tables that say which opcode an operator has for an operand's base type, what type its
 * result has, which conversion an assignment needs and what kind of record a result becomes.
 * FillOperatorTables clears the global arrays and copies the constant definitions into them, so it
 * must run before the first lookup; until then every entry is zero. In an operator's row, -1 marks
 * an undeclared operand, 0 means no operation for that type, and any other entry is an opcode. A
 * change to an operator belongs in the definitions, since the arrays are overwritten by each fill.
 */
#include "codegen/operator_tables.h"

#include "codegen/compiler_stack.h"
#include "format/opcodes.h"

namespace zel {

// Rows are operators and columns are base types, from undeclared (0) to character (4). Once
// filled, kRowLess holds -1, kOpLessInteger, kOpLessReal, 0, 0: integers and reals can be ordered,
// logical and character operands cannot.
std::int32_t operatorTable[kOperatorRowCount][kOperandTypeCount];
// One entry serves all operand types of an operator, and 0 stands for the operand's own type.
// Dividing integers therefore stays integer, while kRowLess on the same operands gives
// kLogicalType.
std::int32_t resultType[kOperatorRowCount];
// The value's type is the first subscript and the variable's the second; swapping them would pick
// the opposite conversion. An entry of 0 means that the pair has no conversion opcode.
std::int32_t assignConversion[kConvertibleTypeCount][kConvertibleTypeCount];
// Subscripted by a record kind, not by a type. The bound still fits, because the kinds that stand
// for operands, 0 to 4, are as many as the base types.
std::int32_t kindPromotion[kOperandTypeCount];

namespace {

// Has no field for an undeclared operand, since that column is the same for every operator and
// comes from ClearTables.
struct RowDefinition {
    OperatorRow row;
    // A 0 gives the operator no opcode for that type. In kRowFloat, integer and character have one
    // each, while real and logical have 0.
    std::int32_t integer, real, logical, character;
    BaseType result;
};

// Rows not listed allow no operand type and keep the operand's type.
constexpr RowDefinition kRowDefinitions[] = {
    // row                           integer                 real                   logical             character          result
    {kRowAdd,                        kOpAddInteger,            kOpAddReal,              0,                  0,                 0},
    {kRowSubtract,                   kOpSubtractInteger,       kOpSubtractReal,         0,                  0,                 0},
    {kRowMultiply,                   kOpMultiplyInteger,       kOpMultiplyReal,         0,                  0,                 0},
    {kRowDivide,                     kOpDivideInteger,         kOpDivideReal,           0,                  0,                 0},
    {kRowPower,                      kOpPowerInteger,          kOpPowerReal,            0,                  0,                 0},
    {kRowPowerByInteger,             kOpReserved7,             kOpPowerRealByInteger,   0,                  0,                 0},
    {kRowConcatenate,                0,                      0,                     0,                  kOpConcatenate,      0},
    {kRowEqual,                      kOpEqualInteger,          0,                     0,                  kOpEqualCharacter,   kLogicalType},
    {kRowNotEqual,                   kOpNotEqualInteger,       0,                     0,                  kOpNotEqualCharacter, kLogicalType},
    {kRowLess,                       kOpLessInteger,           kOpLessReal,             0,                  0,                 kLogicalType},
    {kRowGreater,                    kOpGreaterInteger,        kOpGreaterReal,          0,                  0,                 kLogicalType},
    {kRowLessOrEqual,                kOpLessOrEqualInteger,    kOpLessOrEqualReal,      0,                  0,                 kLogicalType},
    {kRowGreaterOrEqual,             kOpGreaterOrEqualInteger, kOpGreaterOrEqualReal,   0,                  0,                 kLogicalType},
    {kRowXor,                        0,                      0,                     kOpXor,               0,                 0},
    {kRowXnor,                       0,                      0,                     kOpXnor,              0,                 0},
    {kRowKvbGetChild,                0,                      0,                     0,                  kOpKvbGetChild,      kCharacterType},
    {kRowKvbIsChild,                 0,                      0,                     0,                  kOpKvbIsChild,       kIntegerType},
    {kRowNegate,                     kOpNegateInteger,         kOpNegateReal,           0,                  0,                 0},
    {kRowNot,                        0,                      0,                     kOpNot,               0,                 0},
    {kRowAbs,                        kOpAbsInteger,            kOpAbsReal,              0,                  0,                 0},
    {kRowSqrt,                       0,                      kOpSqrt,                 0,                  0,                 0},
    {kRowExp,                        0,                      kOpExp,                  0,                  0,                 0},
    {kRowLog,                        0,                      kOpLog,                  0,                  0,                 0},
    {kRowSin,                        0,                      kOpSin,                  0,                  0,                 0},
    {kRowCos,                        0,                      kOpCos,                  0,                  0,                 0},
    {kRowTan,                        0,                      kOpTan,                  0,                  0,                 0},
    {kRowAsin,                       0,                      kOpAsin,                 0,                  0,                 0},
    {kRowAcos,                       0,                      kOpAcos,                 0,                  0,                 0},
    {kRowAtan,                       0,                      kOpAtan,                 0,                  0,                 0},
    {kRowSinh,                       0,                      kOpSinh,                 0,                  0,                 0},
    {kRowCosh,                       0,                      kOpCosh,                 0,                  0,                 0},
    {kRowTanh,                       0,                      kOpTanh,                 0,                  0,                 0},
    {kRowInt,                        0,                      kOpRealToInteger,        0,                  kOpCharacterToInteger, kIntegerType},
    {kRowFloat,                      kOpIntegerToReal,         0,                     0,                  kOpCharacterToReal,  kRealType},
    {kRowChar,                       kOpIntegerToCharacter,    kOpRealToCharacter,      0,                  0,                 kCharacterType},
    {kRowKvbGetIval,                 0,                      0,                     0,                  kOpKvbGetIval,       kIntegerType},
    {kRowKvbGetRval,                 0,                      0,                     0,                  kOpKvbGetRval,       kRealType},
    {kRowLoadScalar,                 kOpLoadScalarInteger,     kOpLoadScalarReal,       kOpLoadScalarLogical, kOpLoadScalarCharacter, 0},
    {kRowLoadElement,                kOpLoadElementInteger,    kOpLoadElementReal,      kOpLoadElementLogical, kOpLoadElementCharacter, 0},
    {kRowLoadQualifiedScalar,        kOpLoadQualifiedScalarInteger, kOpLoadQualifiedScalarReal, kOpLoadQualifiedScalarLogical, kOpLoadQualifiedScalarCharacter, 0},
    {kRowLoadQualifiedElement,       kOpLoadQualifiedElementInteger, kOpLoadQualifiedElementReal, kOpLoadQualifiedElementLogical, kOpLoadQualifiedElementCharacter, 0},
    {kRowGetBasisScalar,             0,                      kOpGetBasisScalar,       0,                  0,                 0},
    {kRowGetBasisElement,            0,                      kOpGetBasisElement,      0,                  0,                 0},
    {kRowGetBasisQualifiedScalar,    0,                      kOpGetBasisQualifiedScalar, 0,               0,                 0},
    {kRowGetBasisQualifiedElement,   0,                      kOpGetBasisQualifiedElement, 0,              0,                 0},
    {kRowStoreScalar,                kOpStoreScalarInteger,    kOpStoreScalarReal,      kOpStoreScalarLogical, kOpStoreScalarCharacter, 0},
    {kRowStoreElement,               kOpStoreElementInteger,   kOpStoreElementReal,     kOpStoreElementLogical, kOpStoreElementCharacter, 0},
    // Reached by no construct; kept because the run time knows the numbers.
    {kRowUnused3,                    0,                      0,                     kOpReserved26,        0,                 0},
    {kRowUnused43,                   0,                      0,                     kOpReserved27,        0,                 0},
    {kRowUnused10,                   kOpReserved55,            kOpReserved58,           0,                  kOpReserved65,       0},
    {kRowUnused24,                   0,                      0,                     0,                  kOpGetBasisTypeElement, 0},
    {kRowUnused25,                   0,                      0,                     0,                  kOpGetBasisTypeScalar, 0},
    {kRowUnused26,                   0,                      0,                     0,                  kOpGetBasisTypeQualifiedElement, 0},
    {kRowUnused27,                   0,                      0,                     0,                  kOpGetBasisTypeQualifiedScalar, 0},
    {kRowUnused32,                   0,                      0,                     0,                  kOpReserved183,      kCharacterType},
    {kRowUnused33,                   0,                      0,                     0,                  kOpReserved184,      kIntegerType},
};

// [value type][variable type], integer and real only.
struct ConversionDefinition {
    // Both fields have the same type, so the compiler will not notice them exchanged: first comes
    // what is assigned, then what receives it.
    BaseType value, variable;
    Opcode conversion;
};

// Lists the mixed pairs alone. Integer to integer and real to real keep the 0 that ClearTables
// gives them.
constexpr ConversionDefinition kConversions[] = {
    {kIntegerType, kRealType, kOpIntegerToReal},
    {kRealType, kIntegerType, kOpRealToInteger},
};

// A result is a constant only when every operand was one.
constexpr std::int32_t kResultKindOfOperandKind[kOperandTypeCount] = {
    kValue, kValue, kValue, kConstant, kValue,
};

// Gives every operator the state of an unlisted one: -1, 0, 0, 0, 0 and a result of 0. It leaves
// kindPromotion out, because FillOperatorTables rewrites each entry of that table anyway.
void ClearTables() {
    for (std::int32_t row = 0; row < kOperatorRowCount; ++row) {
        // Being -1 and not 0, the entry keeps an undeclared operand distinct from a type the
        // operator does not take; OpcodeOf hands both values on unchanged.
        operatorTable[row][kUndeclaredType] = -1;
        // Starts at integer, because starting at 0 would wipe the -1 just stored.
        for (std::int32_t column = kIntegerType; column < kOperandTypeCount; ++column) {
            operatorTable[row][column] = 0;
        }
        resultType[row] = 0;
    }
    for (auto &conversions : assignConversion) {
        // The reference is needed: without it the loop would clear copies and leave the table as
        // it was.
        for (std::int32_t &conversion : conversions) {
            conversion = 0;
        }
    }
}

} // namespace

// Clearing has to come first, as it would wipe the definitions if it ran after the loops. With
// that order a repeated call ends in the same tables.
void FillOperatorTables() {
    ClearTables();
    for (const RowDefinition &definition : kRowDefinitions) {
        // The row is found by its own number, so the definitions may stand in any order. Were one
        // listed twice, the later definition would replace the earlier in all four columns and in
        // the result.
        std::int32_t *entries = operatorTable[definition.row];
        entries[kIntegerType] = definition.integer;
        entries[kRealType] = definition.real;
        entries[kLogicalType] = definition.logical;
        entries[kCharacterType] = definition.character;
        resultType[definition.row] = definition.result;
    }
    for (const ConversionDefinition &definition : kConversions) {
        // An integer value for a real variable is entered at [1][2] as kOpIntegerToReal, and a
        // real value for an integer variable at [2][1] as kOpRealToInteger.
        assignConversion[definition.value][definition.variable] = definition.conversion;
    }
    // Kind 3, kConstant, stays 3, and the other four become 4, kValue. A negated scalar, kind 1,
    // thus counts as a computed value and a negated constant still as a constant.
    for (std::int32_t kind = 0; kind < kOperandTypeCount; ++kind) {
        kindPromotion[kind] = kResultKindOfOperandKind[kind];
    }
}

} // namespace zel
