#include "codegen/pseudocode_buffer.h"

#include "session/diagnostics.h"
#include "session/scanner_state.h"

#include <cstring>

namespace zel {

PcodeWord pcode[kPcodeCapacity];
std::int32_t pcodeTop = -1;
char characterHeap[kHeapCapacity];
std::int32_t heapTop = -1;
std::int32_t lineOverride = 0;

namespace {

constexpr std::int32_t kLastWordIndex = kPcodeCapacity - 1;
// The heap's last byte is never used: a text's terminator must land at or
// below the one before it.
constexpr std::int32_t kLastUsableHeapIndex = kHeapCapacity - 2;

} // namespace

void ResetPseudocode() {
    pcodeTop = -1;
    heapTop = -1;
}

void ReportPseudocodeOverflow() { ReportFatal("Pseudocode overflow"); }

// IEEE 754 little-endian: the low four bytes are the first word's value, the
// high four its line.
void EmitReal(double value) {
    if (kLastWordIndex - pcodeTop < 2) {
        ReportFatal("Pseudocode overflow");
    }
    PcodeWord bits{};
    static_assert(sizeof(bits) == sizeof(value), "a real constant fills one word");
    std::memcpy(&bits, &value, sizeof(value));
    pcode[pcodeTop + 1] = bits;
    pcode[pcodeTop + 2] = PcodeWord{0, 0};
    pcodeTop += 2;
}

void EmitHeapString(const char *text) {
    if (text == nullptr) {
        text = "";
    }
    const std::size_t length = std::strlen(text);
    if (length >= static_cast<std::size_t>(kLastUsableHeapIndex - heapTop)) {
        ReportFatal("Character heap overflow");
    }
    const std::int32_t start = heapTop + 1;
    std::memcpy(characterHeap + start, text, length + 1);
    Emit(start);
    heapTop += static_cast<std::int32_t>(length) + 1;
}

// Only the words of forward jumps are patched, and those were emitted by
// this procedure; any other index would be a fault of the caller and is
// left alone rather than written outside the procedure.
void Patch(std::int32_t index, std::int32_t value) {
    if (index >= 0 && index <= pcodeTop) {
        pcode[index].value = value;
    }
}

// The freed words and heap bytes are cleared, so that a compiled file never
// carries text that the procedure took back.
void RewindCode(std::int32_t firstWord, std::int32_t firstHeapByte) {
    for (std::int32_t index = firstWord; index <= pcodeTop; ++index) {
        pcode[index] = PcodeWord{0, 0};
    }
    pcodeTop = firstWord - 1;
    if (firstHeapByte <= heapTop) {
        std::memset(characterHeap + firstHeapByte, 0,
                    static_cast<std::size_t>(heapTop + 1 - firstHeapByte));
    }
    heapTop = firstHeapByte - 1;
}

void DiscardConstant() {
    if (pcodeTop < 1) {
        return;
    }
    // The push's operand is the text's first heap byte; an operand that is
    // no such index leaves the heap as it is.
    const std::int32_t textStart = pcode[pcodeTop].value;
    const bool textInHeap = textStart >= 0 && textStart <= heapTop + 1;
    RewindCode(pcodeTop - 1, textInHeap ? textStart : heapTop + 1);
}

} // namespace zel
