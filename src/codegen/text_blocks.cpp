#include "codegen/text_blocks.h"

#include "codegen/action_arguments.h"
#include "codegen/compiler_stack.h"
#include "codegen/encrypt_section.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "codegen/text_scrambling.h"
#include "format/opcodes.h"
#include "session/diagnostics.h"

#include <cstring>

namespace zel {

// A run that is too long is reported but stored whole, unless it is
// scrambled, which cuts it to the width.
void EmitTextRun() {
    char empty[] = "";
    char *text = text_argument != nullptr ? text_argument : empty;
    if (std::strlen(text) > kTextRunCapacity) {
        ReportError("Text string exceeds maximum 80 characters in length");
    }
    if (encryptSectionFlag != 0) {
        Scramble(text);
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
