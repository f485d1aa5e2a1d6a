// Statements that hand values to the run time and compile to one
// instruction: MACRO, NAME, MODEL, MEASURE, MANIPULATE and VIA with a
// character value, controller blocks, PARAMETER and OPEN with their lists.
#pragma once

#include "format/opcodes.h"

namespace zel {

// Actions 342, 366 to 369 and 375: the character value on top goes to the
// run time with the statement's opcode.
void PassCharacterValue(Opcode opcode);

template <Opcode opcode>
void PassCharacterValueTo() {
    PassCharacterValue(opcode);
}

// Actions 364 and 365: BEGIN CONTROLLER and END CONTROLLER.
void BeginController();
void EndController();

// Action 344: PARAMETER and its list of scalars.
void EmitParameters();
// Action 360: OPEN, its list of character values, ON and a variable.
void EmitOpen();

} // namespace zel
