/*
 * Describes opcodes by number, mnemonic, operand layout and effect on the run-time stack, and
 * finds a description from its number. The descriptions stand in one constant table; the first
 * lookup builds an index of pointers into it, and every lookup then reads one slot. Rows are found
 * by their opcode member, not by their position, so they may stand in any order. In the effect
 * texts, what an opcode takes stands left of the arrow and what it leaves stands right: "real int
 * -> real" takes a real and an integer and leaves a real.
 */
#include "format/opcodes.h"

namespace zel {

namespace {
using L = OperandLayout;
} // namespace

// The mnemonics are what listings of compiled procedures show: a suffix
// names the operand type (.I integer, .R real, .L logical, .C character),
// E an element, Q a qualified reference.
const OpcodeDescription kOpcodeDescriptions[] = {
    {kOpAddInteger, "ADD.I", L::None, "int int -> int"},
    {kOpSubtractInteger, "SUB.I", L::None, "int int -> int"},
    {kOpMultiplyInteger, "MUL.I", L::None, "int int -> int"},
    {kOpDivideInteger, "DIV.I", L::None, "int int -> int"},
    {kOpPowerInteger, "POW.I", L::None, "int int -> int"},
    {kOpReserved7, "OP7", L::None, "reserved; no construct produces it"},
    {kOpNegateInteger, "NEG.I", L::None, "int -> int"},
    {kOpAbsInteger, "ABS.I", L::None, "int -> int"},
    {kOpAddReal, "ADD.R", L::None, "real real -> real"},
    {kOpSubtractReal, "SUB.R", L::None, "real real -> real"},
    {kOpMultiplyReal, "MUL.R", L::None, "real real -> real"},
    {kOpDivideReal, "DIV.R", L::None, "real real -> real"},
    {kOpPowerReal, "POW.R", L::None, "real real -> real"},
    {kOpPowerRealByInteger, "POW.RI", L::None, "real int -> real"},
    {kOpNegateReal, "NEG.R", L::None, "real -> real"},
    {kOpAbsReal, "ABS.R", L::None, "real -> real"},
    {kOpReserved26, "OP26", L::None, "reserved; no construct produces it"},
    {kOpReserved27, "OP27", L::None, "reserved; no construct produces it"},
    {kOpXor, "XOR", L::None, "logical logical -> logical"},
    {kOpNot, "NOT", L::None, "logical -> logical"},
    {kOpConcatenate, "CONCAT", L::None, "char char -> char"},
    {kOpEqualInteger, "EQ.I", L::None, "int int -> logical"},
    {kOpNotEqualInteger, "NE.I", L::None, "int int -> logical"},
    {kOpLessInteger, "LT.I", L::None, "int int -> logical"},
    {kOpGreaterInteger, "GT.I", L::None, "int int -> logical"},
    {kOpLessOrEqualInteger, "LE.I", L::None, "int int -> logical"},
    {kOpGreaterOrEqualInteger, "GE.I", L::None, "int int -> logical"},
    {kOpDeclareAtRunTime, "DECLARE", L::SymbolTypeCount, "count int ->"},
    {kOpLessReal, "LT.R", L::None, "real real -> logical"},
    {kOpGreaterReal, "GT.R", L::None, "real real -> logical"},
    {kOpLessOrEqualReal, "LE.R", L::None, "real real -> logical"},
    {kOpGreaterOrEqualReal, "GE.R", L::None, "real real -> logical"},
    {kOpEqualCharacter, "EQ.C", L::None, "char char -> logical"},
    {kOpNotEqualCharacter, "NE.C", L::None, "char char -> logical"},
    {kOpSqrt, "SQRT", L::None, "real -> real"},
    {kOpLog, "LOG", L::None, "real -> real"},
    {kOpIntegerToReal, "I2R", L::None, "int -> real"},
    {kOpReserved55, "OP55", L::None, "reserved; no construct produces it"},
    {kOpIntegerToCharacter, "I2C", L::None, "int -> char"},
    {kOpRealToInteger, "R2I", L::None, "real -> int"},
    {kOpReserved58, "OP58", L::None, "reserved; no construct produces it"},
    {kOpRealToCharacter, "R2C", L::None, "real -> char"},
    {kOpCharacterToInteger, "C2I", L::None, "char -> int"},
    {kOpCharacterToReal, "C2R", L::None, "char -> real"},
    {kOpReserved65, "OP65", L::None, "reserved; no construct produces it"},
    {kOpPushInteger, "PUSH.I", L::Integer, "-> int"},
    {kOpPushReal, "PUSH.R", L::Real, "-> real"},
    {kOpPushLogical, "PUSH.L", L::None,
     "reserved for a logical constant (-> logical); no construct produces it"},
    {kOpPushCharacter, "PUSH.C", L::Heap, "-> char"},
    {kOpDefinedScalar, "DEFINED", L::Symbol, "-> logical"},
    {kOpDefinedQualifiedScalar, "DEFINEDQ", L::QualifierSymbol, "qsubs -> logical"},
    {kOpDefinedElement, "DEFINEDE", L::Symbol, "subs -> logical"},
    {kOpDefinedQualifiedElement, "DEFINEDQE", L::QualifierSymbol, "qsubs subs -> logical"},
    {kOpXnor, "XNOR", L::None, "logical logical -> logical"},
    {kOpJump, "JUMP", L::Offset, "->"},
    {kOpJumpIfFalse, "JUMPF", L::Offset, "logical ->"},
    {kOpOrJump, "ORJUMP", L::Offset, "logical -> logical when true (jumps), logical -> when false"},
    {kOpAndJump, "ANDJUMP", L::Offset,
     "logical -> logical when false (jumps), logical -> when true"},
    {kOpNelem, "NELEM", L::Symbol, "int -> int"},
    {kOpNelemQualified, "NELEMQ", L::SymbolQualifier, "qsubs int -> int"},
    {kOpLabelId, "LABEL_ID", L::Symbol, "subs int -> char"},
    {kOpLabelIdQualified, "LABEL_IDQ", L::QualifierSymbol, "qsubs subs int -> char"},
    {kOpForSetUp, "FORINIT", L::Symbol, "int int int ->"},
    {kOpForTest, "FORTEST", L::Offset, "->"},
    {kOpExp, "EXP", L::None, "real -> real"},
    {kOpLoadScalarInteger, "LOAD.I", L::Symbol, "-> int"},
    {kOpLoadScalarReal, "LOAD.R", L::Symbol, "-> real"},
    {kOpGetBasisScalar, "GETBASIS", L::Symbol, "int -> real"},
    {kOpLoadScalarLogical, "LOAD.L", L::Symbol,
     "-> logical; no construct produces it: no variable is logical"},
    {kOpLoadScalarCharacter, "LOAD.C", L::Symbol, "-> char"},
    {kOpLoadElementInteger, "LOADE.I", L::Symbol, "subs -> int"},
    {kOpLoadElementReal, "LOADE.R", L::Symbol, "subs -> real"},
    {kOpGetBasisElement, "GETBASISE", L::Symbol, "subs int -> real"},
    {kOpLoadElementLogical, "LOADE.L", L::Symbol,
     "subs -> logical; no construct produces it: no variable is logical"},
    {kOpLoadElementCharacter, "LOADE.C", L::Symbol, "subs -> char"},
    {kOpLoadQualifiedScalarInteger, "LOADQ.I", L::QualifierSymbol, "qsubs -> int"},
    {kOpLoadQualifiedScalarReal, "LOADQ.R", L::QualifierSymbol, "qsubs -> real"},
    {kOpGetBasisQualifiedScalar, "GETBASISQ", L::QualifierSymbol, "qsubs int -> real"},
    {kOpLoadQualifiedScalarLogical, "LOADQ.L", L::QualifierSymbol,
     "qsubs -> logical; no construct produces it: no variable is logical"},
    {kOpLoadQualifiedScalarCharacter, "LOADQ.C", L::QualifierSymbol, "qsubs -> char"},
    {kOpLoadQualifiedElementInteger, "LOADQE.I", L::QualifierSymbol, "qsubs subs -> int"},
    {kOpLoadQualifiedElementReal, "LOADQE.R", L::QualifierSymbol, "qsubs subs -> real"},
    {kOpGetBasisQualifiedElement, "GETBASISQE", L::QualifierSymbol, "qsubs subs int -> real"},
    {kOpLoadQualifiedElementLogical, "LOADQE.L", L::QualifierSymbol,
     "qsubs subs -> logical; no construct produces it: no variable is logical"},
    {kOpLoadQualifiedElementCharacter, "LOADQE.C", L::QualifierSymbol, "qsubs subs -> char"},
    {kOpStoreScalarInteger, "STORE.I", L::SymbolMode, "[tag] int ->"},
    {kOpStoreScalarReal, "STORE.R", L::SymbolMode, "[tag] real ->"},
    {kOpStoreScalarLogical, "STORE.L", L::SymbolMode,
     "[tag] logical ->; no construct produces it: no variable is logical"},
    {kOpStoreScalarCharacter, "STORE.C", L::SymbolMode, "[tag] char ->"},
    {kOpStoreElementInteger, "STOREE.I", L::SymbolMode, "[tag] subs int ->"},
    {kOpStoreElementReal, "STOREE.R", L::SymbolMode, "[tag] subs real ->"},
    {kOpStoreElementLogical, "STOREE.L", L::SymbolMode,
     "[tag] subs logical ->; no construct produces it: no variable is logical"},
    {kOpStoreElementCharacter, "STOREE.C", L::SymbolMode, "[tag] subs char ->"},
    {kOpWithin, "WITHIN", L::None, "char ->"},
    {kOpEndWithin, "ENDWITHIN", L::None, "->"},
    {kOpZelStype, "ZEL_STYPE", L::CountTypes, "count value -> char"},
    {kOpUser, "USER", L::CountTypes, "count value -> char"},
    {kOpMacro, "MACRO", L::None, "char ->"},
    {kOpParameter, "PARAMETER", L::CountSymbols, "->"},
    {kOpTextLine, "TEXT", L::Heap, "->"},
    {kOpTextValue, "TEXTVALUE", L::None, "char ->"},
    {kOpTextLineEnd, "TEXTEND", L::None, "->"},
    {kOpMessage, "MESSAGE", L::Level, "char ->"},
    {kOpZelWater, "ZEL_WATER", L::None, "-> int"},
    {kOpZelUomset, "ZEL_UOMSET", L::None, "-> char"},
    {kOpZelCompno, "ZEL_COMPNO", L::None, "char -> int"},
    {kOpSin, "SIN", L::None, "real -> real"},
    {kOpCos, "COS", L::None, "real -> real"},
    {kOpTan, "TAN", L::None, "real -> real"},
    {kOpAsin, "ASIN", L::None, "real -> real"},
    {kOpAcos, "ACOS", L::None, "real -> real"},
    {kOpAtan, "ATAN", L::None, "real -> real"},
    {kOpSinh, "SINH", L::None, "real -> real"},
    {kOpCosh, "COSH", L::None, "real -> real"},
    {kOpTanh, "TANH", L::None, "real -> real"},
    {kOpObjType, "OBJTYPE", L::Count, "count char -> char"},
    {kOpOpen, "OPEN", L::CountSymbol, "count char subs ->"},
    {kOpEncrypt, "ENCRYPT", L::None, "->"},
    {kOpNormal, "NORMAL", L::None, "->"},
    {kOpBeginController, "BEGINCONTROLLER", L::None, "->"},
    {kOpEndController, "ENDCONTROLLER", L::None, "->"},
    {kOpName, "NAME", L::None, "char ->"},
    {kOpModel, "MODEL", L::None, "char ->"},
    {kOpMeasure, "MEASURE", L::None, "char ->"},
    {kOpManipulate, "MANIPULATE", L::None, "char ->"},
    {kOpStreamIdScalar, "STREAMID", L::Symbol, "-> char"},
    {kOpStreamIdElement, "STREAMIDE", L::Symbol, "subs -> char"},
    {kOpGetConnectedBlockScalar, "GETCONBLK", L::Symbol, "-> char"},
    {kOpGetConnectedBlockElement, "GETCONBLKE", L::Symbol, "subs -> char"},
    {kOpGetConnectionTypeScalar, "GETCONTYPE", L::Symbol, "-> char"},
    {kOpGetConnectionTypeElement, "GETCONTYPEE", L::Symbol, "subs -> char"},
    {kOpVia, "VIA", L::None, "char ->"},
    {kOpZelRxnid, "ZEL_RXNID", L::Symbol, "subs -> char"},
    {kOpGetBasisTypeElement, "GETBASISTYPEE", L::Symbol, "subs -> char"},
    {kOpGetBasisTypeScalar, "GETBASISTYPE", L::Symbol, "-> char"},
    {kOpGetBasisTypeQualifiedElement, "GETBASISTYPEQE", L::SymbolQualifier, "qsubs subs -> char"},
    {kOpGetBasisTypeQualifiedScalar, "GETBASISTYPEQ", L::SymbolQualifier, "qsubs -> char"},
    {kOpKvbGetChild, "KVB_GETCHILD", L::None, "char char -> char"},
    {kOpKvbIsChild, "KVB_ISCHILD", L::None, "char char -> int"},
    {kOpKvbGetIval, "KVB_GETIVAL", L::None, "char -> int"},
    {kOpKvbGetRval, "KVB_GETRVAL", L::None, "char -> real"},
    {kOpReserved183, "OP183", L::None, "reserved; no construct produces it"},
    {kOpReserved184, "OP184", L::None, "reserved; no construct produces it"},
};

// The count comes from the array itself, so a row added or removed above is counted without a
// second edit. It must be taken where the array's full size is known, because sizeof needs the
// complete type. The division yields an unsigned size; the cast gives it the signed type that the
// index loop counts with.
const std::int32_t kOpcodeDescriptionCount =
    static_cast<std::int32_t>(sizeof(kOpcodeDescriptions) / sizeof(kOpcodeDescriptions[0]));

namespace {

// The highest opcode number plus one; a direct index answers each lookup.
constexpr std::int32_t kOpcodeLimit = 185;

// Maps an opcode number to its row. The table cannot be indexed by number directly, since it has
// fewer rows than there are numbers below the limit and a row's place differs from its number. The
// index holds pointers and copies no description, so a change to a row's mnemonic, layout or
// effect text needs no change here. Nothing writes to it once it is constructed.
struct OpcodeIndex {
    // The empty initialiser sets every slot to null before the constructor body runs. A number
    // that has no row keeps that null, which is how a lookup tells an unlisted number from a
    // listed one. Without it such slots would hold indeterminate pointers.
    const OpcodeDescription *byNumber[kOpcodeLimit] = {};
    OpcodeIndex() {
        // One pass over the rows fills the index, so a later lookup costs the same wherever its
        // row stands, instead of a search through the table.
        for (std::int32_t i = 0; i < kOpcodeDescriptionCount; ++i) {
            // The row's opcode is used as a subscript without a check, so each row must carry a
            // number from 0 to 184. A new opcode numbered 185 or more needs kOpcodeLimit raised
            // first, or this line would write past the array. Numbers must also be unique: if two
            // rows shared one, the later row would replace the earlier without any message.
            // Reserved opcodes fill their slots like the others, so looking one up gives its row,
            // not null.
            byNumber[kOpcodeDescriptions[i].opcode] = &kOpcodeDescriptions[i];
        }
    }
};

// Gives access to the single index. Callers get a reference to a const object, so they share it
// and cannot alter its slots. Going through this function, rather than a variable at file level,
// puts off the building until a lookup with a number in range needs it.
const OpcodeIndex &Index() {
    // A local static is constructed once, when control first passes here, and lives until the
    // program ends. The language makes other threads wait while one constructs it; afterwards the
    // index is only read, so lookups need no lock of their own.
    static const OpcodeIndex index;
    return index;
}

} // namespace

// Accepts any 32-bit number, including one read from damaged data, and answers null for a number
// without a description, so a caller must test the result before using it. A pointer that is not
// null leads into the constant table: it stays valid while the program runs, and the caller must
// not free it.
const OpcodeDescription *DescribeOpcode(std::int32_t number) {
    // Both ends are checked because the number becomes an array subscript: 184 is the last that
    // passes, while -1 and 185 return null here without building the index.
    if (number < 0 || number >= kOpcodeLimit) {
        return nullptr;
    }
    // Passing the range check does not promise a row: a number in range that no row carries
    // reaches this line and returns the null left in its slot. Callers therefore see one answer
    // for both kinds of unlisted number.
    return Index().byNumber[number];
}

} // namespace zel
