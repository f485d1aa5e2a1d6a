#include "codegen/variable_functions.h"

#include "codegen/compiler_stack.h"
#include "codegen/operator_lookup.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "format/opcodes.h"
#include "session/diagnostics.h"
#include "symbols/symbol_table.h"

#include <cstring>

namespace zel {

namespace {

// The opcodes of one reference form, unqualified and qualified; 0 where the
// form takes no qualifier.
struct ReferenceOpcodes {
    std::int32_t plain;
    std::int32_t qualified;
};

// The order in which a qualified form names its two symbols.
enum class OperandOrder { QualifierFirst, SymbolFirst };

// A function of a variable: its opcodes for a scalar and for an element.
struct VariableFunction {
    ReferenceOpcodes scalar;
    ReferenceOpcodes element;
    OperandOrder order;
};

constexpr VariableFunction kDefined = {
    {kOpDefinedScalar, kOpDefinedQualifiedScalar},
    {kOpDefinedElement, kOpDefinedQualifiedElement},
    OperandOrder::QualifierFirst,
};
constexpr VariableFunction kGetBasisType = {
    {kOpGetBasisTypeScalar, kOpGetBasisTypeQualifiedScalar},
    {kOpGetBasisTypeElement, kOpGetBasisTypeQualifiedElement},
    OperandOrder::SymbolFirst,
};
// NELEM takes an array named without subscripts: its "scalar" form.
constexpr VariableFunction kNelem = {
    {kOpNelem, kOpNelemQualified}, {0, 0}, OperandOrder::SymbolFirst};
constexpr VariableFunction kLabelId = {
    {0, 0}, {kOpLabelId, kOpLabelIdQualified}, OperandOrder::QualifierFirst};
// The connection functions take port connection variables, never qualified.
constexpr VariableFunction kStreamId = {
    {kOpStreamIdScalar, 0}, {kOpStreamIdElement, 0}, OperandOrder::QualifierFirst};
constexpr VariableFunction kGetConBlk = {
    {kOpGetConnectedBlockScalar, 0}, {kOpGetConnectedBlockElement, 0}, OperandOrder::QualifierFirst};
constexpr VariableFunction kGetConType = {
    {kOpGetConnectionTypeScalar, 0}, {kOpGetConnectionTypeElement, 0}, OperandOrder::QualifierFirst};
constexpr VariableFunction kZelRxnid = {
    {0, 0}, {kOpZelRxnid, 0}, OperandOrder::QualifierFirst};

bool IsQualified(const StackRecord &reference) { return reference.qualifier >= 0; }

// A reference without a symbol is of no kind that a function asks for.
const SymbolEntry *SymbolOf(const StackRecord &reference) {
    if (reference.symbol < 0 || reference.symbol >= symbolCount) {
        return nullptr;
    }
    return &symbolTable[reference.symbol];
}

void EmitOpcodeAndSymbols(const StackRecord &reference, const ReferenceOpcodes &opcodes,
                          OperandOrder order) {
    if (!IsQualified(reference)) {
        Emit(opcodes.plain);
        Emit(reference.symbol);
        return;
    }
    Emit(opcodes.qualified);
    if (order == OperandOrder::SymbolFirst) {
        Emit(reference.symbol);
        Emit(reference.qualifier);
    } else {
        Emit(reference.qualifier);
        Emit(reference.symbol);
    }
}

void EmitFunctionOf(const StackRecord &reference, const VariableFunction &function) {
    const ReferenceOpcodes &opcodes =
        reference.kind == kElement ? function.element : function.scalar;
    EmitOpcodeAndSymbols(reference, opcodes, function.order);
}

// The function takes the subscripts and the qualifier's subscripts, whether
// or not the variable was accepted, so that one fault gives one message.
void TakeSubscripts(const StackRecord &reference) {
    RuntimePopSubscripts(reference.subscripts);
    if (IsQualified(reference)) {
        RuntimePopSubscripts(reference.qualifierSubscripts);
    }
}

void BecomeValue(StackRecord &reference, BaseType type) {
    reference = OperandRecord(kValue, type, -1, 0);
    RuntimePush(type);
}

// NELEM's dimension number and LABEL_ID's index: 1 when it is not given.
void TakeOptionalIndex() {
    if (TopRecord().kind == kOptionalPart) {
        PopRecords(2);
        RuntimePop(kIntegerType);
        return;
    }
    Emit(kOpPushInteger);
    Emit(1);
}

// The connection functions differ only in their opcodes and in whether a
// qualified variable is refused by name.
void CompileConnectionFunction(const VariableFunction &function, bool refusesQualified) {
    StackRecord &reference = TopRecord();
    const SymbolEntry *symbol = SymbolOf(reference);
    if (refusesQualified && IsQualified(reference)) {
        ReportError("STREAMID does not apply to qualified variables %s", SymbolName(reference.symbol));
    } else if (symbol == nullptr || symbol->kind != kPortConnection) {
        ReportError("%s is not a port connection variable", SymbolName(reference.symbol));
    } else {
        EmitFunctionOf(reference, function);
    }
    TakeSubscripts(reference);
    BecomeValue(reference, kCharacterType);
}

bool IsRxnIdElement(const StackRecord &reference) {
    const SymbolEntry *symbol = SymbolOf(reference);
    return symbol != nullptr && symbol->kind == kElvorVariable &&
           std::strcmp(symbol->name, "RXN_ID") == 0;
}

} // namespace

void CompileNelem() {
    TakeOptionalIndex();
    StackRecord &reference = TopRecord();
    if (reference.kind == kUnsubscriptedArray) {
        EmitFunctionOf(reference, kNelem);
    } else {
        ReportError("NELEM function applied to scalar variable %s", SymbolName(reference.symbol));
    }
    TakeSubscripts(reference);
    BecomeValue(reference, kIntegerType);
}

void CompileDefined() {
    StackRecord &reference = TopRecord();
    EmitFunctionOf(reference, kDefined);
    TakeSubscripts(reference);
    BecomeValue(reference, kLogicalType);
}

void CompileLabelId() {
    TakeOptionalIndex();
    StackRecord &reference = TopRecord();
    if (reference.kind == kElement) {
        EmitFunctionOf(reference, kLabelId);
    } else {
        ReportError("LABEL_ID function applied to scalar variable %s", SymbolName(reference.symbol));
    }
    TakeSubscripts(reference);
    BecomeValue(reference, kCharacterType);
}

// Only reals have a basis: the rows hold an opcode for them alone, 0 for the
// other declared types and -1 for a name already reported. The record keeps
// its kind, as after a load.
void CompileGetBasis() {
    PopRecords(1);
    RuntimePop(kIntegerType);
    StackRecord &reference = TopRecord();
    const bool element = reference.kind == kElement;
    const bool qualified = IsQualified(reference);
    const OperatorRow row = element ? (qualified ? kRowGetBasisQualifiedElement : kRowGetBasisElement)
                                    : (qualified ? kRowGetBasisQualifiedScalar : kRowGetBasisScalar);
    const std::int32_t opcode = OpcodeOf(row, reference.type);
    if (opcode > 0) {
        EmitOpcodeAndSymbols(reference, {opcode, opcode}, OperandOrder::QualifierFirst);
    } else if (opcode == 0) {
        ReportError("GETBASIS function applied to non-real variable %s", SymbolName(reference.symbol));
    }
    TakeSubscripts(reference);
    RuntimePush(reference.type);
}

void CompileGetBasisType() {
    StackRecord &reference = TopRecord();
    const SymbolEntry *symbol = SymbolOf(reference);
    const bool isReference = reference.kind == kScalar || reference.kind == kElement;
    if (symbol == nullptr || symbol->kind != kElvorVariable || symbol->baseType != kRealType ||
        !isReference) {
        ReportFatal("GETBASISTYPE Must take an Elvor variable of type \" REAL\"");
    }
    EmitFunctionOf(reference, kGetBasisType);
    TakeSubscripts(reference);
    BecomeValue(reference, kCharacterType);
}

void CompileStreamId() { CompileConnectionFunction(kStreamId, true); }

void CompileGetConBlk() { CompileConnectionFunction(kGetConBlk, false); }

void CompileGetConType() { CompileConnectionFunction(kGetConType, false); }

void CompileZelRxnid() {
    StackRecord &reference = TopRecord();
    if (reference.kind != kElement) {
        ReportError("Function ZEL_RXNID operation on unsubscripted array %s.", SymbolName(reference.symbol));
    } else if (!IsRxnIdElement(reference)) {
        ReportError("Only Elvor Variable RXN_ID is allowed in function ZEL_RXNID and not %s.",
                    SymbolName(reference.symbol));
    } else {
        EmitFunctionOf(reference, kZelRxnid);
    }
    TakeSubscripts(reference);
    BecomeValue(reference, kCharacterType);
}

} // namespace zel
