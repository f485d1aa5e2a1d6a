// Bracketed text: its runs of text, the values substituted into it and its
// line ends, each one instruction.
#pragma once

#include <cstddef>

namespace zel {

// The run time shows text lines in a field of this width.
constexpr std::size_t kTextRunCapacity = 80;

// Action 340: one run of text.
void EmitTextRun();
// Action 343: a value substituted between two '&'.
void EmitSubstitutedValue();
// Action 345: a line end inside the brackets.
void EmitTextLineEnd();

} // namespace zel
