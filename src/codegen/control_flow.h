// IF, FOR and WITHIN blocks. Jumps are forward and relative: an operand word
// at index i holding v continues at i + v + 1. Each jump's operand word
// waits in a Jump record until its target is reached.
#pragma once

namespace zel {

// Action 47: after an IF or ELSEIF condition, the jump taken when false.
void JumpIfConditionFalse();
// Action 50: ELSE or ELSEIF; the THEN part before it jumps to the end.
void BeginAlternative();
// Action 58: the end of a THEN part and its tail.
void EndThenPart();

// Action 52: a FOR step or an optional argument was given.
void MarkOptionalPart();
// Action 51: the loop's set-up and test, before its body.
void BeginForLoop();
// Action 69: ENDFOR.
void EndForLoop();

// Action 341: the WITHIN path.
void BeginWithin();
// Action 355: ENDWITHIN.
void EndWithin();

} // namespace zel
