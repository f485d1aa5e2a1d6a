// Variable references: counting their subscripts, checking them against the
// declaration, and the load of a variable used as an operand.
#pragma once

namespace zel {

// Action 32: one subscript, whose value stays on the run-time stack.
void CountSubscript();
// Action 27: a reference with subscripts becomes an element reference.
void EndVariable();
// Action 22: emits the load of the variable on top.
void LoadVariable();

} // namespace zel
