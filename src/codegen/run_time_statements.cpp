#include "codegen/run_time_statements.h"

#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "session/diagnostics.h"

namespace zel {

void PassCharacterValue(Opcode opcode) {
    PopRecords(1);
    Emit(opcode);
    RuntimePop(kCharacterType);
}

void BeginController() { Emit(kOpBeginController); }

void EndController() { Emit(kOpEndController); }

// The parameters are emitted in source order: the first item lies deepest.
void EmitParameters() {
    const std::int32_t count = RemoveRecord(0, kListCount);
    Emit(kOpParameter);
    Emit(count);
    for (std::int32_t item = 0; item < count; ++item) {
        const std::int32_t depth = count - 1 - item;
        if (RecordAt(depth).kind != kScalar) {
            ReportFatal("Unexpected stack record type in PARAMETER list");
        }
        Emit(RecordAt(depth).symbol);
        RemoveRecord(depth, kScalar);
    }
}

// The variable lies above the list's count. Its subscripts, if any, stay
// counted on the run-time stack for the run time to take.
void EmitOpen() {
    const std::int32_t count = RemoveRecord(1, kListCount);
    Emit(kOpOpen);
    Emit(count);
    Emit(TopRecord().symbol);
    PopRecords(1);
    for (std::int32_t item = 0; item < count; ++item) {
        const std::int32_t depth = count - 1 - item;
        RuntimePop(RemoveRecord(depth, kValue));
    }
}

} // namespace zel
