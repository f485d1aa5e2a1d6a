#include "codegen/text_blocks.h"

#include "codegen/action_dispatch.h"
#include "codegen/compiler_stack.h"
#include "codegen/opcodes.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "driver/diagnostics.h"

#include <cstring>

namespace zel {

namespace {

// The run time shows text lines in a field of this width.
constexpr std::size_t kTextRunCapacity = 80;

} // namespace

// A run that is too long is reported but stored whole.
void EmitTextRun() {
    const char *text = text_argument != nullptr ? text_argument : "";
    if (std::strlen(text) > kTextRunCapacity) {
        ReportError("Text string exceeds maximum 80 characters in length");
    }
    Emit(kOpTextLine);
    EmitHeapString(text);
}

void EmitSubstitutedValue() {
    if (TopRecord().kind != kValue) {
        ReportFatal("Invalid stack record - result expected");
    }
    PopRecords(1);
    Emit(kOpTextValue);
    RuntimePop(kCharacterType);
}

void EmitTextLineEnd() { Emit(kOpTextLineEnd); }

} // namespace zel
