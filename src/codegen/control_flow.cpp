#include "codegen/control_flow.h"

#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "format/opcodes.h"
#include "session/diagnostics.h"

namespace zel {

namespace {

// Emits a jump with its operand still to be filled in, and keeps the
// operand's index in a Jump record.
void EmitPendingJump(Opcode jump) {
    Emit(jump);
    Emit(0);
    PushRecord(kJump);
    TopRecord().type = pcodeTop;
}

// The pending jump of the Jump record on top lands on the next word.
void LandPendingJumpHere() {
    const std::int32_t operandWord = RemoveRecord(0, kJump);
    Patch(operandWord, pcodeTop - operandWord);
}

// Without a step the loop counts by one.
void TakeLoopBounds() {
    if (TopRecord().kind == kOptionalPart) {
        RemoveRecord(0, kOptionalPart);
        PopRecords(3); // step, limit, start
        RuntimePop(kIntegerType);
        return;
    }
    PopRecords(2); // limit, start
    Emit(kOpPushInteger);
    Emit(1);
}

// Only an integer scalar can count the loop; the set-up is emitted anyway.
void CheckLoopVariable(const StackRecord &variable) {
    if (variable.kind != kScalar) {
        ReportError("Illegal FOR loop variable; must be a scalar variable");
        if (variable.kind == kElement) {
            RuntimePopSubscripts(variable.subscripts);
        }
    } else if (variable.type != kIntegerType) {
        ReportError("FOR loop variable should be integer");
    }
}

} // namespace

void JumpIfConditionFalse() {
    PopRecords(1);
    EmitPendingJump(kOpJumpIfFalse);
    RuntimePop(kLogicalType);
}

// The condition's false jump, pending since the condition, lands after the
// jump to the end, that is on the alternative.
void BeginAlternative() {
    const std::int32_t falseJump = RemoveRecord(0, kJump);
    EmitPendingJump(kOpJump);
    Patch(falseJump, pcodeTop - falseJump);
}

void EndThenPart() { LandPendingJumpHere(); }

void MarkOptionalPart() {
    PushRecord(kOptionalPart);
    TopRecord().type = 0;
}

// Start, limit and step stay on the run-time stack for the loop's test; the
// loop variable is stored by the set-up, not loaded.
void BeginForLoop() {
    TakeLoopBounds();
    CheckLoopVariable(TopRecord());
    Emit(kOpForSetUp);
    Emit(TopRecord().symbol);
    PopRecords(1);
    PushRecord(kForLoop);
    TopRecord().type = pcodeTop;
    EmitPendingJump(kOpForTest);
}

// The test exits past the backward jump; the backward jump returns to the
// test, which runs before every pass.
void EndForLoop() {
    const std::int32_t testOperand = RemoveRecord(0, kJump);
    Patch(testOperand, pcodeTop - testOperand + 2);
    const std::int32_t setUpOperand = RemoveRecord(0, kForLoop);
    Emit(kOpJump);
    Emit(setUpOperand - pcodeTop - 1);
}

void BeginWithin() {
    PopRecords(1);
    Emit(kOpWithin);
    RuntimePop(kCharacterType);
}

void EndWithin() { Emit(kOpEndWithin); }

} // namespace zel
