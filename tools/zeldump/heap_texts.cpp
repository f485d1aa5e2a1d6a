/*
 * Cuts the heap at its NUL bytes, either wholesale in SplitHeap or one text at a time for an
 * instruction's operand.
 */
#include "heap_texts.h"

#include "text_format.h"

namespace zeldump {

namespace {

// Needs `start` within the heap; both callers check that first.
HeapText TextAt(const std::string &heap, std::size_t start) {
    const std::size_t end = heap.find('\0', start);
    if (end == std::string::npos) {
        return {start, heap.substr(start), false};
    }
    return {start, heap.substr(start, end - start), true};
}

} // namespace

bool StartsHeapText(const std::string &heap, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= heap.size()) {
        return false;
    }
    return index == 0 || heap[static_cast<std::size_t>(index) - 1] == '\0';
}

// The scan looks at the byte before `start`, so an index on a NUL moves back through the text that
// NUL ends.
std::size_t StartOfHeapTextHolding(const std::string &heap, std::size_t index) {
    std::size_t start = index;
    while (start > 0 && heap[start - 1] != '\0') {
        --start;
    }
    return start;
}

std::vector<HeapText> SplitHeap(const std::string &heap) {
    std::vector<HeapText> texts;
    std::size_t start = 0;
    while (start < heap.size()) {
        texts.push_back(TextAt(heap, start));
        // The extra 1 skips the NUL. For the bytes a, b, NUL, c the starts are 0 and 3; the
        // unterminated "c" then moves `start` to 5, past the size of 4, which ends the loop.
        start += texts.back().bytes.size() + 1;
    }
    return texts;
}

std::string QuotedHeapText(const HeapText &text) {
    std::string quoted = "\"";
    quoted += EscapeText(text.bytes);
    quoted += '"';
    if (!text.terminated) {
        quoted += " <unterminated>";
    }
    return quoted;
}

std::string HeapOperandText(const std::string &heap, std::int32_t index) {
    if (!StartsHeapText(heap, index)) {
        return "<bad heap index>";
    }
    return QuotedHeapText(TextAt(heap, static_cast<std::size_t>(index)));
}

} // namespace zeldump
