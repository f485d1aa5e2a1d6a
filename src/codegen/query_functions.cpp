#include "codegen/query_functions.h"

#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "session/diagnostics.h"

namespace zel {

namespace {

void PushResult(BaseType type) {
    PushRecord(kValue);
    TopRecord() = OperandRecord(kValue, type, -1, 0);
    RuntimePush(type);
}

} // namespace

void CompileZelWater() {
    Emit(kOpZelWater);
    PushResult(kIntegerType);
}

void CompileZelUomset() {
    Emit(kOpZelUomset);
    PushResult(kCharacterType);
}

// The argument is a character expression: its type is not looked at again.
void CompileZelCompno() {
    RemoveRecord(0, kValue);
    RuntimePop(kCharacterType);
    Emit(kOpZelCompno);
    PushResult(kIntegerType);
}

// The items are taken from the first, which lies deepest, to the last.
void CompileListQuery(Opcode opcode, ArgumentTypes types) {
    const std::int32_t count = RemoveRecord(0, kListCount);
    Emit(opcode);
    Emit(count);
    for (std::int32_t item = 0; item < count; ++item) {
        const BaseType type = RemoveRecord(count - 1 - item, kValue);
        if (types == ArgumentTypes::Listed) {
            Emit(type);
        }
        RuntimePop(type);
    }
    PushResult(kCharacterType);
}

void RefuseKvbGetCval() { ReportFatal("KVBCGET is not yet implemented"); }

void RefuseKvbNelem() { ReportFatal("KVBNE is not yet implemented"); }

} // namespace zel
