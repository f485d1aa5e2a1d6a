// Plain appends of known pieces to a stream, for the writes made for every
// token and line (the log's trace, the listing's echo), where a formatted
// write would cost more than the copying itself. The log and the listing are
// the compiler's own streams, written by this thread only, so their writes
// skip the stream lock.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace zel {

// Room for one line of the trace or the listing, assembled before it is
// written; a longer line is written piece by piece.
constexpr std::size_t kAssembledLineCapacity = 512;

// One write per line rather than one per piece: the pieces are joined in a
// buffer of the caller's stack first when they fit.
inline void WritePieces(std::FILE *stream, std::initializer_list<std::string_view> pieces) {
    std::size_t total = 0;
    for (const std::string_view piece : pieces) {
        total += piece.size();
    }
    if (total <= kAssembledLineCapacity) {
        char line[kAssembledLineCapacity];
        char *end = line;
        for (const std::string_view piece : pieces) {
            if (!piece.empty()) {
                std::memcpy(end, piece.data(), piece.size());
                end += piece.size();
            }
        }
        fwrite_unlocked(line, 1, total, stream);
        return;
    }
    for (const std::string_view piece : pieces) {
        fwrite_unlocked(piece.data(), 1, piece.size(), stream);
    }
}

// Room for a decimal int32 with its sign.
constexpr std::size_t kDecimalCapacity = 12;

// The decimal digits of `value`, as "%d" writes them, in `digits`.
inline std::string_view DecimalText(int value, char (&digits)[kDecimalCapacity]) {
    const std::to_chars_result result = std::to_chars(digits, digits + kDecimalCapacity, value);
    return std::string_view(digits, static_cast<std::size_t>(result.ptr - digits));
}

// The part of a text that "%s" writes: up to its first NUL byte, which a
// quoted string or a text run may hold.
inline std::string_view PrintedPart(const char *text, std::size_t length) {
    return std::string_view(text, strnlen(text, length));
}

} // namespace zel
