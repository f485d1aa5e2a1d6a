// Plain appends of known pieces to a stream, for the writes made for every
// token and line (the log's trace, the listing's echo), where a formatted
// write would cost more than the copying itself. The log and the listing are
// the compiler's own streams, written by this thread only, so their writes
// skip the stream lock; where the C library lets it, a line that fits is
// copied straight into the stream's own buffer, as its putc_unlocked does,
// so that the stream is left exactly as the write would leave it (the same
// bytes buffered, flushed at the same points, with the same errors) and the
// reporters' formatted writes to the same stream keep their order.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace zel {

// Room for one line of the trace or the listing, assembled before it is
// written; a longer line is written piece by piece.
constexpr std::size_t kAssembledLineCapacity = 512;

// Where `size` bytes fit in the room left in the stream's buffer: that room,
// now taken; null when they do not fit or the library keeps its buffer to
// itself. A line-buffered or unbuffered stream never shows room, so its
// writes still take the library's way.
inline char *TakeStreamBufferRoom(std::FILE *stream, std::size_t size) {
#if defined(__GLIBC__)
    if (static_cast<std::size_t>(stream->_IO_write_end - stream->_IO_write_ptr) >= size) {
        char *room = stream->_IO_write_ptr;
        stream->_IO_write_ptr += size;
        return room;
    }
#else
    (void)stream;
    (void)size;
#endif
    return nullptr;
}

// A piece longer than the short ones, such as a listed line. Kept out of
// line: inlined, it lets the optimiser pair this copy with pieces that it
// cannot see are short (the digits of a number) and warn of bounds they never
// reach.
[[gnu::noinline]] inline void CopyLongPiece(char *to, const char *from, std::size_t size) {
    std::memcpy(to, from, size);
}

// Copies a piece: most are a few bytes long (a name, an operator, the words
// around them), which two overlapping loads and stores copy for less than a
// call of memcpy costs.
// A piece of `Word`-sized to twice `Word`-sized bytes: its first and last
// words, which overlap when it is shorter than two.
template <typename Word>
inline void CopyByOverlappingWords(char *to, const char *from, std::size_t size) {
    Word head;
    Word tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + size - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + size - sizeof tail, &tail, sizeof tail);
}

inline void CopyPiece(char *to, std::string_view piece) {
    const char *from = piece.data();
    const std::size_t size = piece.size();
    if (size >= sizeof(std::uint64_t) && size <= 2 * sizeof(std::uint64_t)) {
        CopyByOverlappingWords<std::uint64_t>(to, from, size);
    } else if (size >= sizeof(std::uint32_t) && size < sizeof(std::uint64_t)) {
        CopyByOverlappingWords<std::uint32_t>(to, from, size);
    } else if (size < sizeof(std::uint32_t)) {
        for (std::size_t index = 0; index < size; ++index) { // none for an empty view
            to[index] = from[index];
        }
    } else {
        CopyLongPiece(to, from, size);
    }
}

inline char *CopyPieces(char *end, const std::string_view *pieces, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        CopyPiece(end, pieces[index]);
        end += pieces[index].size();
    }
    return end;
}

// The library's way, for a line that does not fit in the room left: one
// write of the line joined in a buffer of the caller's stack when it fits in
// that, else one write per piece.
inline void WritePiecesThroughLibrary(std::FILE *stream, const std::string_view *pieces,
                                      std::size_t count, std::size_t total) {
    if (total <= kAssembledLineCapacity) {
        char line[kAssembledLineCapacity];
        CopyPieces(line, pieces, count);
        fwrite_unlocked(line, 1, total, stream);
        return;
    }
    for (std::size_t index = 0; index < count; ++index) {
        fwrite_unlocked(pieces[index].data(), 1, pieces[index].size(), stream);
    }
}

// One write per line rather than one per piece: the pieces go straight into
// the stream's buffer when they fit there. A template, so that the copies of
// each call site's pieces are unrolled there and those of known length
// become plain moves.
template <typename... Texts>
inline void WritePieces(std::FILE *stream, const Texts &...texts) {
    const std::string_view pieces[] = {std::string_view(texts)...};
    constexpr std::size_t count = sizeof...(Texts);
    std::size_t total = 0;
    for (const std::string_view piece : pieces) {
        total += piece.size();
    }
    if (total == 0) {
        return; // as a write of nothing, which leaves the stream as it is
    }
    if (char *room = TakeStreamBufferRoom(stream, total)) {
        CopyPieces(room, pieces, count);
        return;
    }
    WritePiecesThroughLibrary(stream, pieces, count, total);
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
