// Operators: binary and unary operators typed through the operator table,
// and AND and OR, which are compiled with short-circuit jumps.
#pragma once

#include "format/opcodes.h"
#include "codegen/operator_tables.h"

namespace zel {

// On [left, right], right on top: emits the operator and leaves the result
// in the left record.
void CompileBinary(OperatorRow row);
// On the value on top.
void CompileUnary(OperatorRow row);

// Actions 6 to 21: each passes its operator's row.
template <OperatorRow row>
void CompileBinaryOperator() {
    CompileBinary(row);
}

template <OperatorRow row>
void CompileUnaryOperator() {
    CompileUnary(row);
}

// Actions 35 (OR, opcode 78) and 36 (AND, opcode 79), after the left
// operand: the jump that skips the right operand.
void BeginShortCircuit(Opcode jump);

template <Opcode jump>
void BeginShortCircuitOperator() {
    BeginShortCircuit(jump);
}

// Action 37, after the right operand: the jump lands after its code.
void EndShortCircuit();

} // namespace zel
