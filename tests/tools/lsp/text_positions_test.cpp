// Columns in bytes and in UTF-16 units, and document addresses.
#include "text_positions.h"
#include "uri.h"

#include <gtest/gtest.h>

namespace zel::lsp {
namespace {

TEST(TextPositionsTest, LinesEndAtLineFeedsAndTakeTheirCarriageReturn) {
    const LineIndex lines("A = 1\r\nB\n\nC");
    ASSERT_EQ(lines.LineCount(), 4u);
    EXPECT_EQ(lines.Line(0), "A = 1");
    EXPECT_EQ(lines.Line(1), "B");
    EXPECT_EQ(lines.Line(2), "");
    EXPECT_EQ(lines.Line(3), "C");
    EXPECT_EQ(lines.Line(9), "");
    EXPECT_EQ(lines.LineStart(3), 10u);
    EXPECT_EQ(LineIndex("X\n").LineCount(), 2u);
}

TEST(TextPositionsTest, ColumnsConvertBetweenBytesAndUtf16Units) {
    // "é" takes 2 bytes and one unit, "€" 3 bytes and one unit, "𝄞" 4 bytes
    // and two units; a stray continuation byte is one unit of its own.
    const std::string line = "A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\x80Z";
    struct Case {
        std::size_t byte;
        std::size_t unit;
    };
    // Each pair is a character boundary, so it must convert both ways; the last is the end of the
    // line.
    const Case cases[] = {{0, 0}, {1, 1}, {3, 2}, {6, 3}, {10, 5}, {11, 6}, {12, 7}};
    for (const Case &each : cases) {
        EXPECT_EQ(Utf16ColumnOfByte(line, each.byte), each.unit) << each.byte;
        EXPECT_EQ(ByteOfUtf16Column(line, each.unit), each.byte) << each.unit;
    }
    // Units 3 and 4 are one character, so a column between them falls back to its first byte, 6.
    EXPECT_EQ(ByteOfUtf16Column(line, 4), 6u) << "inside the two units of one character";
    EXPECT_EQ(ByteOfUtf16Column(line, 99), line.size());
    // Bytes past the end go on counting, 2 units and 3 more, while units past the end stop at the
    // size.
    EXPECT_EQ(Utf16ColumnOfByte("AB", 5), 5u) << "past the end, by as many units";
    EXPECT_EQ(Utf16Length("\xE2\x82"), 2u) << "a cut sequence is two stray bytes";
}

TEST(UriTest, OnlyLocalFileUrisHaveAPath) {
    EXPECT_EQ(PathOfFileUri("file:///home/a/b%20c.zel"), std::filesystem::path("/home/a/b c.zel"));
    EXPECT_EQ(PathOfFileUri("FILE://localhost/x/y.zel"), std::filesystem::path("/x/y.zel"));
    EXPECT_EQ(PathOfFileUri("file:///x/%E2%82%AC.zel"), std::filesystem::path("/x/\xE2\x82\xAC.zel"));
    // Refused in turn: another scheme, another host, a cut escape, a non-hex escape, an escaped
    // zero byte, no path and no text.
    for (const char *none : {"untitled:Untitled-1", "file://server/share/a.zel", "file:///a%2", "file:///a%zz",
                             "file:///a%00b", "file:", ""}) {
        EXPECT_FALSE(PathOfFileUri(none)) << none;
    }
}

} // namespace
} // namespace zel::lsp
