#include "codegen/messages.h"

#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "format/opcodes.h"
#include "session/scanner_state.h"

namespace zel {

MessageLevel messageLevel = kInformationMessage;

// All words of the statement carry the line of its keyword.
void BeginMessage(MessageLevel level) {
    lineOverride = lineNumber;
    messageLevel = level;
}

void EmitMessage() {
    Emit(kOpMessage);
    Emit(messageLevel);
    RemoveRecord(0, kValue);
    RuntimePop(kCharacterType);
    lineOverride = 0;
}

} // namespace zel
