#include "codegen/operators.h"

#include "codegen/compiler_stack.h"
#include "codegen/conversions.h"
#include "codegen/operator_lookup.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "session/diagnostics.h"

#include <algorithm>

namespace zel {

namespace {

// The left record becomes the operator's result: its type changes when the
// row's result has a type of its own.
void TakeResultType(StackRecord &left, std::int32_t result) {
    if (result == 0) {
        return;
    }
    RuntimePop(left.type);
    left.type = result;
    RuntimePush(left.type);
}

// An operand whose name was already reported gives no further message and
// no code; the result still has the row's type, so that what follows is
// checked as usual.
void CombineWithUndeclared(OperatorRow row, StackRecord &left, StackRecord &right) {
    left.kind = kValue;
    left.type = std::max(left.type, right.type);
    if (resultType[row] > 0) {
        TakeResultType(left, resultType[row]);
    }
    right.type = kUndeclaredType;
}

// Integers and reals do not mix, except for a real raised to an integer
// power, which has a row of its own.
void CombineDeclared(OperatorRow row, StackRecord &left, const StackRecord &right) {
    const bool mixedPower = row == kRowPower && right.type == kIntegerType;
    if (left.type != right.type && !mixedPower) {
        ReportError("Illegal mixture of operand types in expression");
        return;
    }
    const OperatorRow used = left.type == right.type ? row : kRowPowerByInteger;
    const std::int32_t opcode = OpcodeOf(used, left.type);
    if (opcode == 0) {
        ReportError("Illegal binary operation for operand types");
        return;
    }
    Emit(opcode);
    TakeResultType(left, resultType[used]);
    left.kind = std::max(PromotedKind(left.kind), PromotedKind(right.kind));
}

} // namespace

void CompileBinary(OperatorRow row) {
    StackRecord &right = RecordAt(0);
    StackRecord &left = RecordAt(1);
    if (left.type == kUndeclaredType || right.type == kUndeclaredType) {
        CombineWithUndeclared(row, left, right);
    } else {
        CombineDeclared(row, left, right);
    }
    RuntimePop(right.type);
    PopRecords(1);
}

void CompileUnary(OperatorRow row) {
    StackRecord &operand = TopRecord();
    operand.kind = PromotedKind(operand.kind);
    const std::int32_t opcode = OpcodeOf(row, operand.type);
    if (opcode == -1) {
        operand.kind = kValue;
        operand.type = resultType[row];
    } else if (opcode == 0) {
        ReportError("Illegal unary operation for operand type");
    } else {
        Emit(opcode);
        TakeResultType(operand, resultType[row]);
    }
}

// The jump's operand word waits in a Jump record for the end of the right
// operand.
void BeginShortCircuit(Opcode jump) {
    CheckLogical();
    PopRecords(1);
    RuntimePop(kLogicalType);
    Emit(jump);
    Emit(0);
    PushRecord(kJump);
    TopRecord().type = pcodeTop;
}

void EndShortCircuit() {
    CheckLogical();
    const std::int32_t operandWord = RemoveRecord(1, kJump);
    Patch(operandWord, pcodeTop - operandWord);
}

} // namespace zel
