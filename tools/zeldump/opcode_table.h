// The compiler's opcode table as a markdown table, for the document that
// describes compiled procedure files to the authors of run times. The
// document holds this text as it is, so that it cannot drift from the code.
#pragma once

#include <string>

namespace zeldump {

// One row per opcode, in number order: number, mnemonic, the operand words
// that follow the opcode, and what the run time takes from its stack and
// leaves there. Ends with a line end.
std::string FormatOpcodeTable();

} // namespace zeldump
