#include "codegen/text_scrambling.h"

#include "codegen/scrambling_keys.h"
#include "codegen/text_blocks.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zel {

namespace {

// Characters are taken as signed bytes, as the run time takes them.
int SignedValue(char character) { return static_cast<std::int8_t>(character); }

// Each character goes to the next free place at or after the walk position,
// which then moves on by the character's magnitude.
void PermutationWalk(const char *text, std::size_t length, char *result) {
    std::array<bool, kTextRunCapacity> taken{};
    std::size_t position = length / 2;
    for (std::size_t index = 0; index < length; ++index) {
        position %= length;
        while (taken[position]) {
            position = (position + 1) % length;
        }
        result[position] = text[index];
        taken[position] = true;
        position += static_cast<std::size_t>(std::abs(SignedValue(text[index])));
    }
}

// The shift takes the low three bits of the key character after the one used
// last. Control characters keep their code but use up a key character. The
// shifted value stays printable and is never '?'.
void CharacterShift(char *result, std::size_t length, std::string_view key) {
    std::size_t keyPosition = 0;
    for (std::size_t place = 0; place < length; ++place) {
        keyPosition = (keyPosition + 1) % key.size();
        int value = SignedValue(result[place]);
        if (value < 32) {
            continue;
        }
        value += key[keyPosition] & 7;
        if (value > 125) {
            value -= 93;
        }
        if (value == '?') {
            value = '~';
        }
        result[place] = static_cast<char>(value);
    }
}

} // namespace

void Scramble(char *text) {
    std::size_t length = std::strlen(text);
    if (length > kTextRunCapacity) {
        length = kTextRunCapacity;
    }
    text[length] = '\0';
    if (length == 0) {
        return;
    }
    std::array<char, kTextRunCapacity> result{};
    PermutationWalk(text, length, result.data());
    CharacterShift(result.data(), length, ScramblingKey(length % kScramblingKeyCount));
    std::memcpy(text, result.data(), length);
}

} // namespace zel
