/*
 * Compiles a constant operand: its push goes into the pseudocode, while the run-time stack's
 * account and the compiler stack each gain an entry of the type set beforehand.
 */
#include "codegen/constants.h"

#include "codegen/action_arguments.h"
#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "format/opcodes.h"

namespace zel {

BaseType currentConstantType = kCharacterType;

namespace {

void EmitConstant(BaseType type) {
    switch (type) {
    case kIntegerType:
        Emit(kOpPushInteger);
        Emit(integer_argument);
        break;
    case kRealType:
        Emit(kOpPushReal);
        EmitReal(real_argument);
        break;
    case kCharacterType:
        Emit(kOpPushCharacter);
        EmitHeapString(text_argument);
        break;
    default:
        break; // no source gives a constant of another type
    }
}

} // namespace

void PushConstant() {
    RuntimePush(currentConstantType);
    PushRecord(kConstant);
    StackRecord &constant = TopRecord();
    constant = OperandRecord(kConstant, currentConstantType, -1, 0);
    // Taken before anything is emitted: pcodeTop is the last word in use, so the word after it is
    // where this constant's opcode will land.
    constant.codeStart = pcodeTop + 1;
    EmitConstant(currentConstantType);
}

} // namespace zel
