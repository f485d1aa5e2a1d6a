// The pseudocode section of a compiled procedure file and the character heap
// after it, with the sizes of the run time's buffers that receive them.
#pragma once

#include <cstdint>

namespace zel {

// One pseudocode element: an opcode or an operand, and the source line it
// was compiled from. Its 8 bytes are written to compiled files as they stand.
struct PcodeWord {
    std::int32_t value;
    std::int32_t line;
};
static_assert(sizeof(PcodeWord) == 8, "a pseudocode word is 8 bytes in compiled files");

// The run time loads procedures into buffers of these sizes (words and
// bytes), so a procedure may not be larger.
constexpr std::int32_t kPcodeCapacity = 300000;
constexpr std::int32_t kHeapCapacity = 300000;

} // namespace zel
