// The scrambling of the texts of ENCRYPT sections, which the run time undoes
// when it shows them. It runs in this direction only.
#pragma once

namespace zel {

// Scrambles a terminated text in place. A text longer than kTextRunCapacity
// is cut to it first; the characters are then permuted by a walk that
// depends on the text alone and shifted by the key chosen by the length,
// which does not change.
void Scramble(char *text);

} // namespace zel
