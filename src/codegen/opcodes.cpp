/*
 * Maps an opcode number to its mnemonic and to the layout of the operand words that follow it. A
 * constant table holds the rows, and the first lookup builds an array of pointers into it, so that
 * later lookups cost one range check and one array access. The rows may stand in any order, since
 * the index places each by its own opcode. Callers get a pointer to a row, or null for a number
 * that has none.
 */
#include "codegen/opcodes.h"

namespace zel {

namespace {
using L = OperandLayout;
} // namespace

// The mnemonics are what listings of compiled procedures show: a suffix
// names the operand type (.I integer, .R real, .L logical, .C character),
// E an element, Q a qualified reference.
const OpcodeDescription kOpcodeDescriptions[] = {
    {kOpAddInteger, "ADD.I", L::None},
    {kOpSubtractInteger, "SUB.I", L::None},
    {kOpMultiplyInteger, "MUL.I", L::None},
    {kOpDivideInteger, "DIV.I", L::None},
    {kOpPowerInteger, "POW.I", L::None},
    {kOpReserved7, "OP7", L::None},
    {kOpNegateInteger, "NEG.I", L::None},
    {kOpAbsInteger, "ABS.I", L::None},
    {kOpAddReal, "ADD.R", L::None},
    {kOpSubtractReal, "SUB.R", L::None},
    {kOpMultiplyReal, "MUL.R", L::None},
    {kOpDivideReal, "DIV.R", L::None},
    {kOpPowerReal, "POW.R", L::None},
    {kOpPowerRealByInteger, "POW.RI", L::None},
    {kOpNegateReal, "NEG.R", L::None},
    {kOpAbsReal, "ABS.R", L::None},
    {kOpReserved26, "OP26", L::None},
    {kOpReserved27, "OP27", L::None},
    {kOpXor, "XOR", L::None},
    {kOpNot, "NOT", L::None},
    {kOpConcatenate, "CONCAT", L::None},
    {kOpEqualInteger, "EQ.I", L::None},
    {kOpNotEqualInteger, "NE.I", L::None},
    {kOpLessInteger, "LT.I", L::None},
    {kOpGreaterInteger, "GT.I", L::None},
    {kOpLessOrEqualInteger, "LE.I", L::None},
    {kOpGreaterOrEqualInteger, "GE.I", L::None},
    {kOpDeclareAtRunTime, "DECLARE", L::SymbolTypeCount},
    {kOpLessReal, "LT.R", L::None},
    {kOpGreaterReal, "GT.R", L::None},
    {kOpLessOrEqualReal, "LE.R", L::None},
    {kOpGreaterOrEqualReal, "GE.R", L::None},
    {kOpEqualCharacter, "EQ.C", L::None},
    {kOpNotEqualCharacter, "NE.C", L::None},
    {kOpSqrt, "SQRT", L::None},
    {kOpLog, "LOG", L::None},
    {kOpIntegerToReal, "I2R", L::None},
    {kOpReserved55, "OP55", L::None},
    {kOpIntegerToCharacter, "I2C", L::None},
    {kOpRealToInteger, "R2I", L::None},
    {kOpReserved58, "OP58", L::None},
    {kOpRealToCharacter, "R2C", L::None},
    {kOpCharacterToInteger, "C2I", L::None},
    {kOpCharacterToReal, "C2R", L::None},
    {kOpReserved65, "OP65", L::None},
    {kOpPushInteger, "PUSH.I", L::Integer},
    {kOpPushReal, "PUSH.R", L::Real},
    {kOpPushLogical, "PUSH.L", L::None},
    {kOpPushCharacter, "PUSH.C", L::Heap},
    {kOpDefinedScalar, "DEFINED", L::Symbol},
    {kOpDefinedQualifiedScalar, "DEFINEDQ", L::QualifierSymbol},
    {kOpDefinedElement, "DEFINEDE", L::Symbol},
    {kOpDefinedQualifiedElement, "DEFINEDQE", L::QualifierSymbol},
    {kOpXnor, "XNOR", L::None},
    {kOpJump, "JUMP", L::Offset},
    {kOpJumpIfFalse, "JUMPF", L::Offset},
    {kOpOrJump, "ORJUMP", L::Offset},
    {kOpAndJump, "ANDJUMP", L::Offset},
    {kOpNelem, "NELEM", L::Symbol},
    {kOpNelemQualified, "NELEMQ", L::SymbolQualifier},
    {kOpLabelId, "LABEL_ID", L::Symbol},
    {kOpLabelIdQualified, "LABEL_IDQ", L::QualifierSymbol},
    {kOpForSetUp, "FORINIT", L::Symbol},
    {kOpForTest, "FORTEST", L::Offset},
    {kOpExp, "EXP", L::None},
    {kOpLoadScalarInteger, "LOAD.I", L::Symbol},
    {kOpLoadScalarReal, "LOAD.R", L::Symbol},
    {kOpGetBasisScalar, "GETBASIS", L::Symbol},
    {kOpLoadScalarLogical, "LOAD.L", L::Symbol},
    {kOpLoadScalarCharacter, "LOAD.C", L::Symbol},
    {kOpLoadElementInteger, "LOADE.I", L::Symbol},
    {kOpLoadElementReal, "LOADE.R", L::Symbol},
    {kOpGetBasisElement, "GETBASISE", L::Symbol},
    {kOpLoadElementLogical, "LOADE.L", L::Symbol},
    {kOpLoadElementCharacter, "LOADE.C", L::Symbol},
    {kOpLoadQualifiedScalarInteger, "LOADQ.I", L::QualifierSymbol},
    {kOpLoadQualifiedScalarReal, "LOADQ.R", L::QualifierSymbol},
    {kOpGetBasisQualifiedScalar, "GETBASISQ", L::QualifierSymbol},
    {kOpLoadQualifiedScalarLogical, "LOADQ.L", L::QualifierSymbol},
    {kOpLoadQualifiedScalarCharacter, "LOADQ.C", L::QualifierSymbol},
    {kOpLoadQualifiedElementInteger, "LOADQE.I", L::QualifierSymbol},
    {kOpLoadQualifiedElementReal, "LOADQE.R", L::QualifierSymbol},
    {kOpGetBasisQualifiedElement, "GETBASISQE", L::QualifierSymbol},
    {kOpLoadQualifiedElementLogical, "LOADQE.L", L::QualifierSymbol},
    {kOpLoadQualifiedElementCharacter, "LOADQE.C", L::QualifierSymbol},
    {kOpStoreScalarInteger, "STORE.I", L::SymbolMode},
    {kOpStoreScalarReal, "STORE.R", L::SymbolMode},
    {kOpStoreScalarLogical, "STORE.L", L::SymbolMode},
    {kOpStoreScalarCharacter, "STORE.C", L::SymbolMode},
    {kOpStoreElementInteger, "STOREE.I", L::SymbolMode},
    {kOpStoreElementReal, "STOREE.R", L::SymbolMode},
    {kOpStoreElementLogical, "STOREE.L", L::SymbolMode},
    {kOpStoreElementCharacter, "STOREE.C", L::SymbolMode},
    {kOpWithin, "WITHIN", L::None},
    {kOpEndWithin, "ENDWITHIN", L::None},
    {kOpZelStype, "ZEL_STYPE", L::CountTypes},
    {kOpUser, "USER", L::CountTypes},
    {kOpMacro, "MACRO", L::None},
    {kOpParameter, "PARAMETER", L::CountSymbols},
    {kOpTextLine, "TEXT", L::Heap},
    {kOpTextValue, "TEXTVALUE", L::None},
    {kOpTextLineEnd, "TEXTEND", L::None},
    {kOpMessage, "MESSAGE", L::Level},
    {kOpZelWater, "ZEL_WATER", L::None},
    {kOpZelUomset, "ZEL_UOMSET", L::None},
    {kOpZelCompno, "ZEL_COMPNO", L::None},
    {kOpSin, "SIN", L::None},
    {kOpCos, "COS", L::None},
    {kOpTan, "TAN", L::None},
    {kOpAsin, "ASIN", L::None},
    {kOpAcos, "ACOS", L::None},
    {kOpAtan, "ATAN", L::None},
    {kOpSinh, "SINH", L::None},
    {kOpCosh, "COSH", L::None},
    {kOpTanh, "TANH", L::None},
    {kOpObjType, "OBJTYPE", L::Count},
    {kOpOpen, "OPEN", L::CountSymbol},
    {kOpEncrypt, "ENCRYPT", L::None},
    {kOpNormal, "NORMAL", L::None},
    {kOpBeginController, "BEGINCONTROLLER", L::None},
    {kOpEndController, "ENDCONTROLLER", L::None},
    {kOpName, "NAME", L::None},
    {kOpModel, "MODEL", L::None},
    {kOpMeasure, "MEASURE", L::None},
    {kOpManipulate, "MANIPULATE", L::None},
    {kOpStreamIdScalar, "STREAMID", L::Symbol},
    {kOpStreamIdElement, "STREAMIDE", L::Symbol},
    {kOpGetConnectedBlockScalar, "GETCONBLK", L::Symbol},
    {kOpGetConnectedBlockElement, "GETCONBLKE", L::Symbol},
    {kOpGetConnectionTypeScalar, "GETCONTYPE", L::Symbol},
    {kOpGetConnectionTypeElement, "GETCONTYPEE", L::Symbol},
    {kOpVia, "VIA", L::None},
    {kOpZelRxnid, "ZEL_RXNID", L::Symbol},
    {kOpGetBasisTypeElement, "GETBASISTYPEE", L::Symbol},
    {kOpGetBasisTypeScalar, "GETBASISTYPE", L::Symbol},
    {kOpGetBasisTypeQualifiedElement, "GETBASISTYPEQE", L::SymbolQualifier},
    {kOpGetBasisTypeQualifiedScalar, "GETBASISTYPEQ", L::SymbolQualifier},
    {kOpKvbGetChild, "KVB_GETCHILD", L::None},
    {kOpKvbIsChild, "KVB_ISCHILD", L::None},
    {kOpKvbGetIval, "KVB_GETIVAL", L::None},
    {kOpKvbGetRval, "KVB_GETRVAL", L::None},
    {kOpReserved183, "OP183", L::None},
    {kOpReserved184, "OP184", L::None},
};

// Worked out from the table itself, so a new row needs no change here. The division needs the
// complete array, so this line has to stay below the table's definition.
const std::int32_t kOpcodeDescriptionCount =
    static_cast<std::int32_t>(sizeof(kOpcodeDescriptions) / sizeof(kOpcodeDescriptions[0]));

namespace {

// The highest opcode number plus one; a direct index answers each lookup.
constexpr std::int32_t kOpcodeLimit = 185;

// Holds one slot per opcode number, from 0 to 184. The slots point at rows and copy none, so the
// index relies on the table outliving it, which a constant at namespace scope does.
struct OpcodeIndex {
    // The empty braces set every slot to null before the constructor body runs, so a number that
    // no row claims reads as null and not as a stray pointer.
    const OpcodeDescription *byNumber[kOpcodeLimit] = {};
    // Each row's opcode is used as a subscript without a check, so it has to lie below
    // kOpcodeLimit. A new opcode numbered 185 needs the limit raised to 186 in the same change.
    OpcodeIndex() {
        for (std::int32_t i = 0; i < kOpcodeDescriptionCount; ++i) {
            // The slot follows the opcode and not the row's position i. If two rows carried the
            // same opcode, the later one would win and the earlier could no longer be looked up,
            // so an opcode belongs in one row.
            byNumber[kOpcodeDescriptions[i].opcode] = &kOpcodeDescriptions[i];
        }
    }
};

// The index is built on the first call and shared by the later ones. A local static is constructed
// once even when several threads arrive together, and nothing changes it afterwards, so reading it
// needs no lock.
const OpcodeIndex &Index() {
    static const OpcodeIndex index;
    return index;
}

} // namespace

// Accepts any 32-bit number, valid or not, so the result must be tested for null before its
// mnemonic or layout is read. A row that is returned belongs to the constant table: it stays valid
// for the whole run and is not the caller's to free.
const OpcodeDescription *DescribeOpcode(std::int32_t number) {
    // Both ends need the test because the number is signed: -1 would read before the array and 185
    // just past it. The last number to go on to the index is 184.
    if (number < 0 || number >= kOpcodeLimit) {
        return nullptr;
    }
    // Passing the range check does not promise a row. A number without one gives null here as
    // well, so a caller cannot tell it from a number out of range.
    return Index().byNumber[number];
}

} // namespace zel
