// The character heap as texts: each starts at the heap's first byte or after
// a NUL, and runs to the next NUL. A last text without its NUL is still
// shown, marked, since the bytes are there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeldump {

struct HeapText {
    std::size_t start;
    std::string bytes;
    bool terminated;
};

std::vector<HeapText> SplitHeap(const std::string &heap);

// The text quoted and escaped: "a\tb", with " <unterminated>" after it when
// the heap ends inside it.
std::string QuotedHeapText(const HeapText &text);

// Whether `index` is the first byte of a text: the heap's first byte, or
// the byte after a NUL, within the heap.
bool StartsHeapText(const std::string &heap, std::int32_t index);

// The first byte of the text that byte `index` (within the heap) belongs
// to; a NUL belongs to the text it ends.
std::size_t StartOfHeapTextHolding(const std::string &heap, std::size_t index);

// How an instruction shows the text it names: quoted, or "<bad heap index>"
// for an index that is not the start of a text.
std::string HeapOperandText(const std::string &heap, std::int32_t index);

} // namespace zeldump
