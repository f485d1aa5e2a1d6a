/*
 * Finds the lines of a text by recording where each begins, and converts columns within one line
 * between bytes and UTF-16 units. The index keeps a view of the text, so the text must outlive it
 * and stay unchanged. Both conversions walk the line from its first byte through the same width
 * function, so they agree on what a malformed byte counts.
 */
#include "text_positions.h"

#include <algorithm>

namespace zel::lsp {

LineIndex::LineIndex(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        if (text[offset] == '\n') {
            starts_.push_back(offset + 1);
        }
    }
}

std::size_t LineIndex::LineStart(std::size_t line) const {
    return line < starts_.size() ? starts_[line] : text_.size();
}

std::string_view LineIndex::Line(std::size_t line) const {
    if (line >= starts_.size()) {
        return {};
    }
    std::size_t begin = starts_[line];
    std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] - 1 : text_.size();
    if (end > begin && text_[end - 1] == '\r' && line + 1 < starts_.size()) {
        --end;
    }
    return text_.substr(begin, end - begin);
}

namespace {

// One decoded character: the bytes it takes and the UTF-16 units it needs.
struct CharacterWidth {
    std::size_t bytes;
    std::size_t units;
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Well-formed sequences only; anything else is one byte of one unit.
CharacterWidth WidthAt(std::string_view line, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(line[offset]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The length is checked before the loop below reads the following bytes, so a sequence cut off
    // by the line's end is not read past it.
    if (length <= 1 || offset + length > line.size()) {
        return {1, 1};
    }
    for (std::size_t next = 1; next < length; ++next) {
        if (!IsContinuation(static_cast<unsigned char>(line[offset + next]))) {
            return {1, 1};
        }
    }
    return {length, length == 4 ? 2u : 1u};
}

} // namespace

std::size_t Utf16ColumnOfByte(std::string_view line, std::size_t byteColumn) {
    const std::size_t end = std::min(byteColumn, line.size());
    std::size_t units = 0;
    std::size_t offset = 0;
    // A character is counted whole once its first byte lies before the end: column 1 inside a
    // two-byte character gives 1 unit, as column 2 does.
    while (offset < end) {
        CharacterWidth width = WidthAt(line, offset);
        offset += width.bytes;
        units += width.units;
    }
    // A column past the line's end stays past it by as many units.
    return units + (byteColumn > line.size() ? byteColumn - line.size() : 0);
}

std::size_t ByteOfUtf16Column(std::string_view line, std::size_t utf16Column) {
    std::size_t units = 0;
    std::size_t offset = 0;
    while (offset < line.size()) {
        CharacterWidth width = WidthAt(line, offset);
        // For a four-byte character at the line's start, column 1 gives 0 + 2 > 1 and so byte 0,
        // while column 2 gives byte 4.
        if (units + width.units > utf16Column) {
            return offset;
        }
        offset += width.bytes;
        units += width.units;
    }
    return line.size();
}

std::size_t ColumnOfByte(std::string_view line, std::size_t byteColumn, PositionEncoding encoding) {
    // A UTF-8 column is passed on without a limit, as the UTF-16 count also keeps the excess past
    // the line's end; ByteOfColumn limits both.
    return encoding == PositionEncoding::Utf8 ? byteColumn : Utf16ColumnOfByte(line, byteColumn);
}

std::size_t ByteOfColumn(std::string_view line, std::size_t column, PositionEncoding encoding) {
    return encoding == PositionEncoding::Utf8 ? std::min(column, line.size()) : ByteOfUtf16Column(line, column);
}

} // namespace zel::lsp
