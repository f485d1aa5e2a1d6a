// Port tables of block types and port abbreviations.
#include "trx_test_fixture.h"

#include <cstring>
#include <string>

namespace trx_test {
namespace {

// A port table as the compiler reads it.
struct PortTable {
    unsigned char bytes[FL_PORT_TABLE_BYTES];

    // The filler turns a field that FLfilbtp leaves unset into a wild value, so it cannot pass for
    // a null pointer or a zero count.
    PortTable() { std::memset(bytes, 0xAB, sizeof bytes); }

    // Copied with memcpy because a byte array gives no promise that the offset is aligned for a
    // pointer.
    const void *PointerAt(int offset) const {
        const void *pointer = nullptr;
        std::memcpy(&pointer, bytes + offset, sizeof pointer);
        return pointer;
    }
    // The table holds a pointer to two adjacent counts, inlets at direction 0 and outlets at 1, so
    // direction 1 reads bytes 4 to 7. Call it after FLfilbtp, which sets that pointer.
    int32_t Count(int direction) const {
        int32_t count = 0;
        std::memcpy(&count,
                    static_cast<const unsigned char *>(PointerAt(FL_PORT_COUNTS_OFFSET)) +
                        direction * sizeof count,
                    sizeof count);
        return count;
    }
    // Valid for an index below Count(direction); a direction without ports has a null pointer
    // here.
    const unsigned char *Entry(int direction, int index) const {
        int offset = direction == 0 ? FL_INLET_ENTRIES_OFFSET : FL_OUTLET_ENTRIES_OFFSET;
        return static_cast<const unsigned char *>(PointerAt(offset)) + index * FL_PORT_ENTRY_BYTES;
    }
};

struct ExpectedPort {
    int direction;
    int index;
    const char *abbreviation;
    int8_t kind;
    int8_t subscripts;
};

std::string Abbreviation(const void *entry) {
    char buffer[FL_ABBREVIATION_BYTES];
    FLgetabv(entry, nullptr, 0, buffer, sizeof buffer);
    return buffer;
}

using PortTest = SampleCatalogueTest;

TEST_F(PortTest, PortsOfABlockTypeInFileOrder) {
    PortTable table;
    // The file says MIXER, so the lookup must ignore case.
    ASSERT_EQ(FLfilbtp(table.bytes, "mixer"), 0);
    EXPECT_EQ(table.Count(0), 2);
    EXPECT_EQ(table.Count(1), 2);
    // The index counts within one direction. The file lists F, P, Q, w, so Q is the third port but
    // inlet 1.
    const ExpectedPort kPorts[] = {
        {0, 0, "F", FL_STREAM_MATERIAL, 1},
        {0, 1, "Q", FL_STREAM_HEAT, 0},
        {1, 0, "P", FL_STREAM_MATERIAL, 0},
        {1, 1, "W", -5, 3}, // written in lower case, with a numeric kind
    };
    for (const ExpectedPort &port : kPorts) {
        const unsigned char *entry = table.Entry(port.direction, port.index);
        EXPECT_EQ(Abbreviation(entry), port.abbreviation);
        // The kind is a signed byte: -5 is stored as 251 and matches after the cast alone.
        EXPECT_EQ(static_cast<int8_t>(entry[FL_PORT_KIND_OFFSET]), port.kind) << port.abbreviation;
        EXPECT_EQ(static_cast<int8_t>(entry[FL_PORT_SUBSCRIPTS_OFFSET]), port.subscripts)
            << port.abbreviation;
        for (int at = FL_ABBREVIATION_BYTES; at < FL_PORT_ENTRY_BYTES; ++at) {
            if (at != FL_PORT_KIND_OFFSET && at != FL_PORT_SUBSCRIPTS_OFFSET) {
                EXPECT_EQ(entry[at], 0) << port.abbreviation << " byte " << at;
            }
        }
    }
}

TEST_F(PortTest, BlockTypeWithoutPortsHasNoEntries) {
    PortTable table;
    ASSERT_EQ(FLfilbtp(table.bytes, "SPLITTER"), 0);
    // The type is known, so the call succeeds; the counts can still be read while both entry
    // pointers are null.
    EXPECT_EQ(table.Count(0), 0);
    EXPECT_EQ(table.Count(1), 0);
    EXPECT_EQ(table.PointerAt(FL_INLET_ENTRIES_OFFSET), nullptr);
    EXPECT_EQ(table.PointerAt(FL_OUTLET_ENTRIES_OFFSET), nullptr);
}

TEST_F(PortTest, UnknownTypeLeavesATableWithoutPorts) {
    // A stream type is no block type.
    for (const char *name : {"NOSUCH", "MATERIAL", static_cast<const char *>(nullptr)}) {
        // A new table for each name brings the filler back, so zeros left by the previous pass
        // cannot hide a missing write.
        PortTable table;
        EXPECT_EQ(FLfilbtp(table.bytes, name), 2);
        EXPECT_EQ(table.Count(0), 0);
        EXPECT_EQ(table.Count(1), 0);
        EXPECT_EQ(table.PointerAt(FL_INLET_ENTRIES_OFFSET), nullptr);
        EXPECT_EQ(table.PointerAt(FL_OUTLET_ENTRIES_OFFSET), nullptr);
    }
    EXPECT_EQ(FLfilbtp(nullptr, "MIXER"), 2);
}

TEST(AbbreviationTest, CutToTheBufferAndTerminated) {
    const unsigned char threeLetters[FL_PORT_ENTRY_BYTES] = {'A', 'B', 'C', 0};
    // No terminator within the abbreviation's bytes: at most three are read.
    const unsigned char unterminated[FL_PORT_ENTRY_BYTES] = {'X', 'Y', 'Z', 'W', 'V'};
    struct Case {
        const void *entry;
        int32_t bufferBytes;
        const char *expected;
    };
    // A buffer of n bytes takes at most n - 1 letters and a terminator: 2 bytes give "A" and 1
    // byte gives "". A null entry gives an empty text.
    const Case kCases[] = {
        {threeLetters, 4, "ABC"}, {threeLetters, 8, "ABC"}, {threeLetters, 2, "A"},
        {threeLetters, 1, ""},    {unterminated, 8, "XYZ"}, {nullptr, 4, ""},
    };
    for (const Case &test : kCases) {
        char buffer[8];
        std::memset(buffer, '?', sizeof buffer);
        FLgetabv(test.entry, nullptr, 0, buffer, test.bufferBytes);
        EXPECT_STREQ(buffer, test.expected) << test.bufferBytes;
    }
    char untouched[2] = {'?', '?'};
    // With no room at all not even the terminator may be written, so the filler must survive.
    FLgetabv(threeLetters, nullptr, 0, untouched, 0);
    FLgetabv(nullptr, nullptr, 0, untouched, -1);
    EXPECT_EQ(untouched[0], '?');
    // A null buffer has to be accepted even when a size is claimed for it.
    FLgetabv(threeLetters, nullptr, 0, nullptr, 4);
}

} // namespace
} // namespace trx_test
