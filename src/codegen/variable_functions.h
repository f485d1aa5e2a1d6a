// The built-in functions that take a variable itself rather than its value:
// the variable is not loaded; its function's opcode receives the symbol
// (and the qualifier's), and its subscripts lie on the run-time stack.
#pragma once

namespace zel {

void CompileNelem();        // action 93
void CompileDefined();      // action 151
void CompileLabelId();      // action 354
void CompileGetBasis();     // action 356
void CompileGetBasisType(); // action 381
void CompileStreamId();     // action 370
void CompileGetConBlk();    // action 373
void CompileGetConType();   // action 374
void CompileZelRxnid();     // action 380

} // namespace zel
