// The opcodes of the pseudocode. Their numbers are a file format shared with
// the simulator's run time, which interprets compiled procedure files, so
// none may change. The compiler and the tools that read compiled files name
// them through this one enumeration and the description table below.
#pragma once

#include <cstdint>

namespace zel {

enum Opcode : std::int32_t {
    kOpAddInteger = 1,
    kOpSubtractInteger = 2,
    kOpMultiplyInteger = 3,
    kOpDivideInteger = 4,
    kOpPowerInteger = 6,
    kOpReserved7 = 7, // in the operator table, reached by no construct
    kOpNegateInteger = 8,
    kOpAbsInteger = 9,
    kOpAddReal = 10,
    kOpSubtractReal = 11,
    kOpMultiplyReal = 12,
    kOpDivideReal = 13,
    kOpPowerReal = 14,
    kOpPowerRealByInteger = 15,
    kOpNegateReal = 16,
    kOpAbsReal = 17,
    kOpReserved26 = 26,
    kOpReserved27 = 27,
    kOpXor = 28,
    kOpNot = 29,
    kOpConcatenate = 30,
    kOpEqualInteger = 31,
    kOpNotEqualInteger = 32,
    kOpLessInteger = 33,
    kOpGreaterInteger = 34,
    kOpLessOrEqualInteger = 35,
    kOpGreaterOrEqualInteger = 36,
    kOpDeclareAtRunTime = 37,
    kOpLessReal = 38,
    kOpGreaterReal = 39,
    kOpLessOrEqualReal = 40,
    kOpGreaterOrEqualReal = 41,
    kOpEqualCharacter = 46,
    kOpNotEqualCharacter = 47,
    kOpSqrt = 52,
    kOpLog = 53,
    kOpIntegerToReal = 54,
    kOpReserved55 = 55,
    kOpIntegerToCharacter = 56,
    kOpRealToInteger = 57,
    kOpReserved58 = 58,
    kOpRealToCharacter = 59,
    kOpCharacterToInteger = 63,
    kOpCharacterToReal = 64,
    kOpReserved65 = 65,
    kOpPushInteger = 66,
    kOpPushReal = 67,
    kOpPushLogical = 69, // reserved for a logical constant; no source produces it
    kOpPushCharacter = 70,
    kOpDefinedScalar = 71,
    kOpDefinedQualifiedScalar = 72,
    kOpDefinedElement = 73,
    kOpDefinedQualifiedElement = 74,
    kOpXnor = 75,
    kOpJump = 76,
    kOpJumpIfFalse = 77,
    kOpOrJump = 78,
    kOpAndJump = 79,
    kOpNelem = 80,
    kOpNelemQualified = 81,
    kOpLabelId = 82,
    kOpLabelIdQualified = 83,
    kOpForSetUp = 84,
    kOpForTest = 85,
    kOpExp = 86,
    kOpLoadScalarInteger = 87,
    kOpLoadScalarReal = 88,
    kOpGetBasisScalar = 89,
    kOpLoadScalarLogical = 91,
    kOpLoadScalarCharacter = 92,
    kOpLoadElementInteger = 93,
    kOpLoadElementReal = 94,
    kOpGetBasisElement = 95,
    kOpLoadElementLogical = 97,
    kOpLoadElementCharacter = 98,
    kOpLoadQualifiedScalarInteger = 99,
    kOpLoadQualifiedScalarReal = 100,
    kOpGetBasisQualifiedScalar = 101,
    kOpLoadQualifiedScalarLogical = 103,
    kOpLoadQualifiedScalarCharacter = 104,
    kOpLoadQualifiedElementInteger = 105,
    kOpLoadQualifiedElementReal = 106,
    kOpGetBasisQualifiedElement = 107,
    kOpLoadQualifiedElementLogical = 109,
    kOpLoadQualifiedElementCharacter = 110,
    kOpStoreScalarInteger = 111,
    kOpStoreScalarReal = 112,
    kOpStoreScalarLogical = 114,
    kOpStoreScalarCharacter = 115,
    kOpStoreElementInteger = 116,
    kOpStoreElementReal = 117,
    kOpStoreElementLogical = 119,
    kOpStoreElementCharacter = 120,
    kOpWithin = 124,
    kOpEndWithin = 125,
    kOpZelStype = 126,
    kOpUser = 127,
    kOpMacro = 128,
    kOpParameter = 129,
    kOpTextLine = 130,
    kOpTextValue = 131,
    kOpTextLineEnd = 132,
    kOpMessage = 133,
    kOpZelWater = 134,
    kOpZelUomset = 135,
    kOpZelCompno = 136,
    kOpSin = 137,
    kOpCos = 138,
    kOpTan = 139,
    kOpAsin = 140,
    kOpAcos = 141,
    kOpAtan = 142,
    kOpSinh = 143,
    kOpCosh = 144,
    kOpTanh = 145,
    kOpObjType = 155,
    kOpOpen = 156,
    kOpEncrypt = 157,
    kOpNormal = 158,
    kOpBeginController = 159,
    kOpEndController = 160,
    kOpName = 161,
    kOpModel = 162,
    kOpMeasure = 163,
    kOpManipulate = 164,
    kOpStreamIdScalar = 165,
    kOpStreamIdElement = 166,
    kOpGetConnectedBlockScalar = 169,
    kOpGetConnectedBlockElement = 170,
    kOpGetConnectionTypeScalar = 171,
    kOpGetConnectionTypeElement = 172,
    kOpVia = 173,
    kOpZelRxnid = 174,
    kOpGetBasisTypeElement = 175,
    kOpGetBasisTypeScalar = 176,
    kOpGetBasisTypeQualifiedElement = 177,
    kOpGetBasisTypeQualifiedScalar = 178,
    kOpKvbGetChild = 179,
    kOpKvbIsChild = 180,
    kOpKvbGetIval = 181,
    kOpKvbGetRval = 182,
    kOpReserved183 = 183,
    kOpReserved184 = 184,
};

// The operand words that follow an opcode, in their order.
enum class OperandLayout {
    None,
    Integer,            // the integer itself
    Real,               // two words: the real's 8 bytes, then a reserved word
    Heap,               // index of a text's first byte in the character heap
    Symbol,             // symbol-table index; -1 for a name computed at run time
    SymbolMode,         // symbol, assignment mode
    QualifierSymbol,    // qualifier's symbol, variable's symbol
    SymbolQualifier,    // variable's symbol, qualifier's symbol
    SymbolTypeCount,    // symbol, base type, number of dimensions on the stack
    Offset,             // jump: the word at i + v + 1, for v at index i
    CountTypes,         // count, then count base types
    CountSymbols,       // count, then count symbols
    Level,              // message level: 1 information, 2 warning, 3 error, 4 fatal
    Count,              // number of values taken from the stack
    CountSymbol,        // count, then a symbol
};

struct OpcodeDescription {
    Opcode opcode;
    const char *mnemonic;
    OperandLayout operands;
    // What the run time takes from its stack and leaves there, for the
    // authors of run times: "int int -> int", the values taken in the order
    // they were pushed (the last one on top), then those left. int, real,
    // logical and char are values of that type, value one of any type;
    // "count T" are as many as the count operand says; subs are the
    // subscripts of the symbol operand, one int each, qsubs those of the
    // qualifier, pushed before subs; [tag] is a store's MANIPULABLE or
    // MEASURABLE tag, a char there only when the mode is negative. A symbol
    // operand of -1 (a real scalar whose name is computed) also takes that
    // name, a char pushed after the tag and the qualifier's subscripts and
    // before the rest. An opcode that no construct produces says so.
    const char *stackEffect;
};

// Every opcode, in number order.
extern const OpcodeDescription kOpcodeDescriptions[];
extern const std::int32_t kOpcodeDescriptionCount;

// The description of an opcode number; null for a number that is no opcode.
const OpcodeDescription *DescribeOpcode(std::int32_t number);

} // namespace zel
