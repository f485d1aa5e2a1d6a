// Lines of a document and the ways of counting columns: the compiler counts
// bytes, the protocol UTF-16 code units unless the client takes bytes.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zel::lsp {

// The lines of a text, each without its line end; a line end is "\n", and a
// "\r" before it belongs to it. A text that ends with a line end has an
// empty last line, as an editor shows it.
class LineIndex {
public:
    explicit LineIndex(std::string_view text);

    std::size_t LineCount() const { return starts_.size(); }
    // An empty line past the last one.
    std::string_view Line(std::size_t line) const;
    // The byte offset in the text of a line's first byte; the text's end
    // past the last line.
    std::size_t LineStart(std::size_t line) const;

private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
};

// UTF-16 units taken by the first `byteColumn` bytes of `line`. A byte that
// does not begin a well-formed UTF-8 sequence counts one unit, as the one
// replacement character an editor shows for it.
std::size_t Utf16ColumnOfByte(std::string_view line, std::size_t byteColumn);

// The byte offset at which the `utf16Column`-th unit begins; the line's
// length when the column lies past its end. A column inside a character
// taken as two units gives the character's start.
std::size_t ByteOfUtf16Column(std::string_view line, std::size_t utf16Column);

// How the protocol's positions count a line's columns, as agreed at
// initialize.
enum class PositionEncoding { Utf16, Utf8 };

// The protocol's column of a byte offset of `line`.
std::size_t ColumnOfByte(std::string_view line, std::size_t byteColumn, PositionEncoding encoding);
// The byte offset of a protocol column; the line's length past its end.
std::size_t ByteOfColumn(std::string_view line, std::size_t column, PositionEncoding encoding);

// The UTF-16 length of a whole line.
inline std::size_t Utf16Length(std::string_view line) { return Utf16ColumnOfByte(line, line.size()); }

} // namespace zel::lsp
