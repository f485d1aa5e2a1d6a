// Record-definition files that cannot be used: every bad line is reported,
// and the open fails with no catalogue left behind.
#include "trx_test_fixture.h"

#include <filesystem>
#include <string>

namespace trx_test {
namespace {

// Feeds faulty definition texts to the open call and compares everything it prints on stderr with
// the exact expected reports. A row carries a label for failure messages, the file text and the
// whole report, so a surplus or missing line fails as well. The fixture opens a good sample first,
// a test then opens its own text, and the lookups afterwards must find nothing of the sample.
struct BadFile {
    const char *what;
    const char *text;
    const char *reports;
};

// A row yields exactly one report, which also pins down recovery. "BLOCK" without a name still
// opens a definition, or its END would be reported too. STREAM S inside BLOCK A takes over as the
// open definition, so its VAR T is no duplicate and the END closes it. A missing END is charged to
// the header's line: 3 in the last row, not the end of the file. Keywords are reported in upper
// case ("out" as OUT), names as written ("BLOCK a").
const BadFile kBadFiles[] = {
    {"unknown keyword", "BLOCK A\nFOO bar\nEND\n", "RECDEF.qzr:2: unknown keyword FOO\n"},
    {"port at top level", "\n\nIN F MATERIAL\n", "RECDEF.qzr:3: IN outside a BLOCK\n"},
    {"port in a stream", "STREAM S\n  out P HEAT\nEND\n", "RECDEF.qzr:2: OUT outside a BLOCK\n"},
    {"port in a record", "RECORD TOP X\n  IN P HEAT\nEND\n", "RECDEF.qzr:2: IN outside a BLOCK\n"},
    {"variable at top level", "VAR T REAL\n", "RECDEF.qzr:1: VAR outside a definition\n"},
    {"end at top level", "BLOCK A\nEND\nEND\n", "RECDEF.qzr:3: END outside a definition\n"},
    {"definition in a definition", "BLOCK A\n  VAR T REAL\nSTREAM S\n  VAR T REAL\nEND\n",
     "RECDEF.qzr:3: STREAM S inside BLOCK A, which has no END\n"},
    {"block without name", "BLOCK\nEND\n", "RECDEF.qzr:1: BLOCK without a name\n"},
    {"stream without name", "stream # S\nEND\n", "RECDEF.qzr:1: STREAM without a name\n"},
    {"record without path", "RECORD\nEND\n", "RECDEF.qzr:1: RECORD without a path\n"},
    {"two block names", "BLOCK A B\nEND\n", "RECDEF.qzr:1: extra word B after BLOCK A\n"},
    {"variable without type", "BLOCK A\n  VAR T\nEND\n",
     "RECDEF.qzr:2: VAR needs a name and a type\n"},
    {"variable with extra word", "BLOCK A\n  VAR T REAL 1 2\nEND\n",
     "RECDEF.qzr:2: extra word 2 after VAR T REAL 1\n"},
    {"port without kind", "BLOCK A\n  IN F\nEND\n",
     "RECDEF.qzr:2: IN needs a port abbreviation and a stream kind\n"},
    {"port with extra word", "BLOCK A\n  OUT P HEAT 0 x\nEND\n",
     "RECDEF.qzr:2: extra word x after OUT P HEAT 0\n"},
    {"end with extra word", "BLOCK A\nEND A\n", "RECDEF.qzr:2: extra word A after END\n"},
    {"unknown type", "BLOCK A\n  VAR T DOUBLE\nEND\n", "RECDEF.qzr:2: unknown type DOUBLE\n"},
    {"type code beyond 32 bits", "BLOCK A\n  VAR T 2147483648\nEND\n",
     "RECDEF.qzr:2: unknown type 2147483648\n"},
    {"negative dimensions", "BLOCK A\n  VAR T REAL -1\nEND\n",
     "RECDEF.qzr:2: dimension count -1 is not a whole number of 0 or more\n"},
    {"fractional dimensions", "BLOCK A\n  VAR T REAL 1.5\nEND\n",
     "RECDEF.qzr:2: dimension count 1.5 is not a whole number of 0 or more\n"},
    {"long abbreviation", "BLOCK A\n  IN ABCD MATERIAL\nEND\n",
     "RECDEF.qzr:2: port abbreviation ABCD longer than 3 characters\n"},
    {"unknown stream kind", "BLOCK A\n  IN F STEAM\nEND\n",
     "RECDEF.qzr:2: unknown stream kind STEAM\n"},
    {"stream kind too large", "BLOCK A\n  IN F 128\nEND\n",
     "RECDEF.qzr:2: stream kind 128 outside -128..127\n"},
    {"stream kind too small", "BLOCK A\n  IN F -99999999999999999999999\nEND\n",
     "RECDEF.qzr:2: stream kind -99999999999999999999999 outside -128..127\n"},
    {"too many subscripts", "BLOCK A\n  IN F HEAT 128\nEND\n",
     "RECDEF.qzr:2: subscript count 128 is not a whole number from 0 to 127\n"},
    {"negative subscripts", "BLOCK A\n  OUT P HEAT -1\nEND\n",
     "RECDEF.qzr:2: subscript count -1 is not a whole number from 0 to 127\n"},
    {"duplicate block", "BLOCK A\nEND\nblock a\nEND\n",
     "RECDEF.qzr:3: BLOCK a defined twice (first at line 1)\n"},
    {"duplicate record path", "RECORD TOP X\nEND\nRECORD top x\nEND\n",
     "RECDEF.qzr:3: RECORD top x defined twice (first at line 1)\n"},
    {"duplicate variable", "STREAM S\n  VAR T REAL\n  VAR t INTEGER\nEND\n",
     "RECDEF.qzr:3: variable t named twice in STREAM S (first at line 2)\n"},
    {"no end", "BLOCK A\nEND\nRECORD TOP X\n  VAR T REAL\n",
     "RECDEF.qzr:3: RECORD TOP X has no END\n"},
};

// If the sample fails to open in SetUp, the fatal assertion keeps the test body from running, so
// no test passes merely because there was no catalogue to drop.
class BadDefinitionsTest : public DataManagerTest {
protected:
    // The failed open must also drop what an earlier good open read.
    void SetUp() override { ASSERT_NE(OpenDefinitions(kSampleDefinitions), nullptr); }

    // Hands back the printed text as the result and the file handle through the reference, so one
    // open can be checked for both. Read the handle only after this call has returned.
    std::string OpenReporting(const std::string &text, TrxFile &opened) {
        testing::internal::CaptureStderr();
        opened = OpenDefinitions(text);
        return testing::internal::GetCapturedStderr();
    }

    // Asks through both interfaces: the VA lookup reports through the environment's status, while
    // FLfilbtp takes no environment and answers 2 here, against 0 when it fills the table. MIXER
    // is a block of the sample and appears in none of the bad texts, so finding it would mean that
    // the earlier catalogue survived.
    void ExpectNoCatalogue() {
        EXPECT_EQ(VAgetbtp(environment_.get(), "MIXER"), 0);
        EXPECT_EQ(environment_->status, VA_STATUS_NOT_FOUND);
        unsigned char table[FL_PORT_TABLE_BYTES];
        EXPECT_EQ(FLfilbtp(table, "MIXER"), 2);
    }
};

TEST_F(BadDefinitionsTest, EachBadLineIsReportedAndTheOpenFails) {
    for (const BadFile &bad : kBadFiles) {
        TrxFile opened = nullptr;
        // A std::string is on the left, so this compares characters, not pointers.
        EXPECT_EQ(OpenReporting(bad.text, opened), bad.reports) << bad.what;
        EXPECT_EQ(opened, nullptr) << bad.what;
        ExpectNoCatalogue();
        // Puts a good catalogue back so that the next row again has something to lose. It also
        // shows that a failed open does not block a later one. Without it, only the first row
        // would test the dropping.
        ASSERT_NE(OpenDefinitions(kSampleDefinitions), nullptr);
    }
}

TEST_F(BadDefinitionsTest, NulByteMakesALineBad) {
    TrxFile opened = nullptr;
    using namespace std::string_literals;
    EXPECT_EQ(OpenReporting("BLOCK A\n  VAR T\0 REAL\n# \0 in a comment\nEND\n"s, opened),
              "RECDEF.qzr:2: NUL byte in the line\n");
    EXPECT_EQ(opened, nullptr);
}

TEST_F(BadDefinitionsTest, AllBadLinesAreReportedInLineOrder) {
    TrxFile opened = nullptr;
    EXPECT_EQ(OpenReporting("BLOCK A\n"
                            "  VAR T WHAT\n"
                            "  IN LONG HEAT\n"
                            "END\n"
                            "FOO\n"
                            "STREAM S\n" // never ended
                            "  VAR X REAL -2\n"
                            "  VAR X REAL\n" // not a duplicate: the bad one was not kept
                            "  VAR X REAL\n",
                            opened),
              "RECDEF.qzr:2: unknown type WHAT\n"
              "RECDEF.qzr:3: port abbreviation LONG longer than 3 characters\n"
              "RECDEF.qzr:5: unknown keyword FOO\n"
              "RECDEF.qzr:6: STREAM S has no END\n"
              "RECDEF.qzr:7: dimension count -2 is not a whole number of 0 or more\n"
              "RECDEF.qzr:9: variable X named twice in STREAM S (first at line 8)\n");
    EXPECT_EQ(opened, nullptr);
    ExpectNoCatalogue();
}

TEST_F(BadDefinitionsTest, BodyOfABadHeaderIsStillChecked) {
    TrxFile opened = nullptr;
    EXPECT_EQ(OpenReporting("BLOCK A\nEND\nBLOCK A\n  IN F WATER\nEND\nBLOCK B\nEND\n", opened),
              "RECDEF.qzr:3: BLOCK A defined twice (first at line 1)\n"
              "RECDEF.qzr:4: unknown stream kind WATER\n");
    EXPECT_EQ(opened, nullptr);
}

TEST_F(BadDefinitionsTest, LimitsOfNumbersAreAccepted) {
    // Ports take -128..127 for the stream kind and 0..127 for the subscript count; a variable's
    // type code and dimension count may reach the ends of the 32-bit range. The kBadFiles rows
    // with 128 and 2147483648 lie one step beyond these limits.
    ASSERT_NE(OpenDefinitions("BLOCK A\n"
                              "  IN  F -128 127\n"
                              "  OUT P 127 0\n"
                              "  VAR T -2147483648 2147483647\n"
                              "END\n"),
              nullptr);
    // Definitions are numbered from 1 in file order, so 1 is BLOCK A.
    TrxHandle variable = VAgetvar(environment_.get(), "T", 1);
    EXPECT_EQ(VAgetvtp(environment_.get(), variable), INT32_MIN);
    EXPECT_EQ(VAgetdim(environment_.get(), variable), INT32_MAX);
    unsigned char table[FL_PORT_TABLE_BYTES];
    ASSERT_EQ(FLfilbtp(table, "A"), 0);
    const unsigned char *inlets = nullptr;
    // The table is a plain byte array that holds a pointer at this offset. Copying the bytes out
    // avoids reading a pointer through an address that may not be aligned for one.
    std::memcpy(&inlets, table + FL_INLET_ENTRIES_OFFSET, sizeof inlets);
    // The entry is read as unsigned bytes, where -128 shows as 128; the cast restores the sign
    // before comparing.
    EXPECT_EQ(static_cast<int8_t>(inlets[FL_PORT_KIND_OFFSET]), -128);
    EXPECT_EQ(static_cast<int8_t>(inlets[FL_PORT_SUBSCRIPTS_OFFSET]), 127);
}

TEST_F(BadDefinitionsTest, MissingOrUnreadableFile) {
    for (bool directory : {false, true}) {
        // Clears the path in both passes: create_directory needs the name to be free, and remove
        // does not throw when nothing is there.
        std::filesystem::remove(scratch_ / "RECDEF.qzr");
        if (directory) {
            std::filesystem::create_directory(scratch_ / "RECDEF.qzr");
        }
        testing::internal::CaptureStderr();
        // Calls the open directly, because OpenDefinitions needs a text to supply and here there
        // must be no readable file.
        EXPECT_EQ(
            STopnfil("RECDEF", ".qzr", 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0),
            nullptr);
        // These reports name the file without a line number, since no line was read.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  directory ? "RECDEF.qzr: Is a directory\n"
                            : "RECDEF.qzr: No such file or directory\n");
        ExpectNoCatalogue();
    }
}

} // namespace
} // namespace trx_test
