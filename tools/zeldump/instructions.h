// The pseudocode read back as instructions: each opcode word with the
// operand words its layout says follow it, turned into readable operands.
#pragma once

#include "tbl_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zeldump {

struct Instruction {
    std::size_t index;      // of the opcode word
    std::int32_t line;      // the opcode word's source line
    std::string mnemonic;   // "?" for a word that is no opcode
    std::string operands;
};

// Every instruction in word order. A word that is no opcode stands alone, so
// that the words after it are still read; an instruction cut off by the end
// of the words shows the operands there are and "<truncated>".
std::vector<Instruction> DecodeInstructions(const TblFile &file);

} // namespace zeldump
