#include "codegen/assignments.h"

#include "codegen/compiler_stack.h"
#include "codegen/operator_lookup.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "session/diagnostics.h"
#include "session/scanner_state.h"
#include "symbols/symbol_table.h"

namespace zel {

namespace {

bool Convertible(BaseType type) { return type >= kIntegerType && type <= kRealType; }

// Integers and reals convert to the variable's type; logical and character
// values convert to nothing else.
void ConvertValue(const StackRecord &target, StackRecord &value) {
    if (target.type == value.type || target.type == kUndeclaredType ||
        value.type == kUndeclaredType) {
        return;
    }
    if (!Convertible(target.type) || !Convertible(value.type)) {
        ReportError("Illegal assignment to variable %s - datatypes don't match",
                    SymbolName(target.symbol));
        return;
    }
    RuntimePop(value.type);
    Emit(assignConversion[value.type][target.type]);
    RuntimePush(target.type);
    value.type = target.type;
}

} // namespace

// All words of the statement carry the line of its head.
void BeginAssignment(AssignmentMode mode) {
    PushRecord(kAssignment);
    TopRecord().type = mode;
    lineOverride = lineNumber;
}

void MarkAssignmentTagged() { TopRecord().type = -TopRecord().type; }

// The stack holds [tag (tagged modes only), target, Assignment, value]. The
// store is emitted also after an error, so that the code after it keeps its
// place.
void CompleteAssignment() {
    const std::int32_t mode = RemoveRecord(1, kAssignment);
    StackRecord &value = RecordAt(0);
    const StackRecord &target = RecordAt(1);
    if (target.kind != kScalar && target.kind != kElement) {
        ReportFatal("Invalid LHS stack record in assignment");
    }
    ConvertValue(target, value);
    const bool element = target.kind == kElement;
    Emit(OpcodeOf(element ? kRowStoreElement : kRowStoreScalar, target.type));
    Emit(target.symbol);
    Emit(mode);
    if (element) {
        RuntimePopSubscripts(target.subscripts);
    }
    RuntimePop(value.type);
    PopRecords(2);
    if (mode < 0) {
        PopRecords(1);
    }
    lineOverride = 0;
}

} // namespace zel
