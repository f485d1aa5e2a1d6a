// The scrambling of the texts of ENCRYPT sections, which the run time undoes
// when it shows them. It runs in this direction only.
#pragma once

#include <cstddef>

namespace zel {

// Texts reach the run time in lines of at most this many characters.
constexpr std::size_t kScrambledTextCapacity = 80;

// Scrambles a terminated text in place: cut to kScrambledTextCapacity
// characters, its characters permuted by a walk that depends on the text
// alone, then shifted by the key of its length. The text keeps its length.
void Scramble(char *text);

} // namespace zel
