#include "codegen/compiler_stack.h"

#include "codegen/runtime_stack.h"
#include "session/diagnostics.h"
#include "symbols/symbol_table.h"

namespace zel {

StackRecord compilerStack[kCompilerStackCapacity];
std::int32_t compilerStackTop = -1;

namespace {

std::int32_t RecordsOnStack() { return compilerStackTop + 1; }

} // namespace

void EmptyCompilerStack() { compilerStackTop = -1; }

// Push: the new record's other fields keep what the slot held; the calling
// action sets those that it uses.
void PushRecord(RecordKind kind) {
    if (RecordsOnStack() >= kCompilerStackCapacity) {
        ReportFatal("Compiler stack overflow");
    }
    ++compilerStackTop;
    compilerStack[compilerStackTop].kind = kind;
}

// Pop: nothing changes when fewer records than asked for are on the stack.
void PopRecords(std::int32_t count) {
    if (count > RecordsOnStack()) {
        ReportFatal("Compiler stack underflow");
    }
    compilerStackTop -= count;
}

// An action that reaches below the bottom is a fault of the compiler itself;
// it ends the compilation like an underflow instead of reading outside the
// stack.
void ReportStackUnderflow() {
    ReportFatal("Compiler stack underflow");
}

std::int32_t RemoveRecord(std::int32_t depth, RecordKind expectedKind) {
    const StackRecord removed = RecordAt(depth);
    if (removed.kind != expectedKind) {
        ReportFatal("Compiler stack record type mismatch");
    }
    for (std::int32_t slot = compilerStackTop - depth; slot < compilerStackTop; ++slot) {
        compilerStack[slot] = compilerStack[slot + 1];
    }
    --compilerStackTop;
    return removed.type;
}

// Kinds 1 to 4 are already counted values. An array named without
// subscripts is refused as a value (unless its name was already reported as
// undeclared) but still counted, so that the accounting of the expression
// around it goes on.
void MakeValue() {
    StackRecord &top = TopRecord();
    if (top.kind == kUnsubscriptedArray) {
        if (top.type != kUndeclaredType) {
            ReportError("Unsubscripted array %s in expression", SymbolName(top.symbol));
        }
        RuntimePush(top.type);
    }
    top.kind = kValue;
}

} // namespace zel
