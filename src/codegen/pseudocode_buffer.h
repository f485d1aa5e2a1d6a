// The compiled procedure as it is being built: a flat array of pseudocode
// words, each tagged with its source line, and the character heap that holds
// the texts of string constants and text lines.
#pragma once

#include "format/pseudocode_word.h"
#include "session/scanner_state.h"

#include <cstdint>

namespace zel {

extern PcodeWord pcode[kPcodeCapacity];
extern std::int32_t pcodeTop; // index of the last word emitted; -1 when none
extern char characterHeap[kHeapCapacity];
extern std::int32_t heapTop; // index of the last heap byte in use; -1 when none

// When not 0, the line given to every emitted word instead of lineNumber: a
// statement's words all carry the line of its head.
extern std::int32_t lineOverride;

// Empties the pseudocode and the heap for a new procedure.
void ResetPseudocode();

// The Fatal error of an emission that finds the pseudocode full.
[[noreturn]] void ReportPseudocodeOverflow();

// Each word carries the line it was compiled from: lineOverride when set,
// else the scanner's current line. Inline, since every word goes through it.
inline void Emit(std::int32_t value) {
    if (pcodeTop >= kPcodeCapacity - 1) {
        ReportPseudocodeOverflow();
    }
    ++pcodeTop;
    pcode[pcodeTop] = PcodeWord{value, lineOverride != 0 ? lineOverride : lineNumber};
}
// The 8 bytes of the real fill the first of two words; the second is
// reserved and written as zero.
void EmitReal(double value);
// Stores the text with its terminator and emits the index of its first byte.
void EmitHeapString(const char *text);
void Patch(std::int32_t index, std::int32_t value);
// Takes back the words from index firstWord and the heap bytes from index
// firstHeapByte, clearing them, so that a compiled file never carries what
// the procedure gave up.
void RewindCode(std::int32_t firstWord, std::int32_t firstHeapByte);
// Takes back the character constant whose push was emitted last: its text
// and its two words.
void DiscardConstant();

} // namespace zel
