// zeldump, run as a user runs it: the listing of compiled procedure files
// built byte by byte here, the reports of files that are no compiled
// procedure, and the listing of a file the compiler wrote.
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>

namespace zel::test {
namespace {

// What a file without symbols lists between its header line and its
// pseudocode's column titles.
const std::string kNoSymbolsThenPseudocode = "\n"
                                             "Symbols\n"
                                             "index  name  kind  type  dims  record\n"
                                             "\n"
                                             "Pseudocode\n";

void PutLittleEndian(std::string &bytes, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes += static_cast<char>(value >> (8 * i));
    }
}

// A compiled file's bytes, laid out field by field as the compiler writes
// them, so that each test states only the contents it is about.
class TblImage {
public:
    // The name is copied into the 41-byte name field and cut there: a name of
    // 41 characters or more leaves the field without its terminator.
    TblImage &Symbol(const std::string &name, std::int32_t kind, std::int32_t baseType,
                     std::int64_t record = 0, std::int32_t dimensions = 0) {
        std::string entry(112, '\0');
        entry.replace(0, std::min<std::size_t>(name.size(), 41), name, 0, 41);
        std::string fields;
        PutLittleEndian(fields, static_cast<std::uint32_t>(kind), 4);
        PutLittleEndian(fields, static_cast<std::uint32_t>(baseType), 4);
        entry.replace(44, 8, fields);
        fields.clear();
        PutLittleEndian(fields, static_cast<std::uint64_t>(record), 8);
        PutLittleEndian(fields, static_cast<std::uint32_t>(dimensions), 4);
        entry.replace(56, 12, fields);
        symbols_ += entry;
        ++symbolCount_;
        return *this;
    }

    // Words that all carry the same source line, as one instruction's do.
    TblImage &Words(std::int32_t line, std::initializer_list<std::int32_t> values) {
        for (const std::int32_t value : values) {
            Word(value, line);
        }
        return *this;
    }

    TblImage &Word(std::int32_t value, std::int32_t line) {
        PutLittleEndian(words_, static_cast<std::uint32_t>(value), 4);
        PutLittleEndian(words_, static_cast<std::uint32_t>(line), 4);
        ++wordCount_;
        return *this;
    }

    // A real constant's two operand words: its 8 bytes, then the reserved 0.
    TblImage &Real(double value) {
        PutLittleEndian(words_, std::bit_cast<std::uint64_t>(value), 8);
        ++wordCount_;
        return Word(0, 0);
    }

    TblImage &Heap(const std::string &bytes) {
        heap_ += bytes;
        return *this;
    }

    std::string Bytes() const {
        return BytesWithCounts(symbolCount_, static_cast<std::int32_t>(heap_.size()), wordCount_);
    }

    // The header in the file's order: symbols, heap bytes, words.
    std::string BytesWithCounts(std::int32_t symbols, std::int32_t heapBytes,
                                std::int32_t words) const {
        std::string bytes;
        PutLittleEndian(bytes, static_cast<std::uint32_t>(symbols), 4);
        PutLittleEndian(bytes, static_cast<std::uint32_t>(heapBytes), 4);
        PutLittleEndian(bytes, static_cast<std::uint32_t>(words), 4);
        return bytes + symbols_ + words_ + heap_;
    }

private:
    std::string symbols_;
    std::string words_;
    std::string heap_;
    std::int32_t symbolCount_ = 0;
    std::int32_t wordCount_ = 0;
};

class ZeldumpTest : public ::testing::Test {
protected:
    ChildResult Dump(const std::string &bytes) {
        directory.write("p.tbl", bytes);
        return RunZeldump(directory, {"p.tbl"});
    }

    void ExpectListing(const ChildResult &result, const std::string &listing) {
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, listing);
    }

    ScratchDirectory directory;
};

// The four symbols most instructions below refer to.
TblImage WithFourSymbols() {
    TblImage image;
    image.Symbol("X", 1, 1)
        .Symbol("TEMP", 0, 2, 4096)
        .Symbol("Q", 4, 5, 77, 1)
        .Symbol("INPORT_F", 2, 4, 12, 1);
    return image;
}

const char kFourSymbolsSection[] = "Symbols\n"
                                   "index  name      kind       type       dims  record\n"
                                   "    0  X         procedure  integer       0       0\n"
                                   "    1  TEMP      ELVOR      real          0    4096\n"
                                   "    2  Q         qualifier  qualifier     1      77\n"
                                   "    3  INPORT_F  port       character     1      12\n";

// One instruction of each operand layout, each on a line of its own. The
// operand words of the reals hold bytes that are no line number, and the
// line column must still show the opcode word's line.
TEST_F(ZeldumpTest, EachOperandLayoutIsListedFromItsWords) {
    TblImage image = WithFourSymbols();
    image.Words(2, {54})            // I2R: no operands
        .Words(3, {66, -7})         // PUSH.I
        .Words(4, {67}).Real(0.1)   // PUSH.R: the shortest text that reads back exactly
        .Words(5, {67}).Real(-1e300)
        .Words(6, {70, 0})          // PUSH.C
        .Words(7, {130, 6})         // TEXT
        .Words(8, {87, 1})          // LOAD.I
        .Words(9, {87, -1})         // a name computed at run time
        .Words(10, {87, 4})         // one past the last symbol
        .Words(11, {112, 0, 1})     // STORE.R: symbol, mode
        .Words(12, {99, 2, 1})      // LOADQ.I: qualifier, variable
        .Words(13, {81, 1, 2})      // NELEMQ: variable, qualifier
        .Words(14, {37, 0, 2, 1})   // DECLARE: symbol, type, dimensions
        .Words(15, {77, 4})         // JUMPF
        .Words(16, {126, 2, 1, 4})  // ZEL_STYPE: counted types
        .Words(17, {129, 2, 0, 3})  // PARAMETER: counted symbols
        .Words(18, {133, 3})        // MESSAGE
        .Words(19, {155, 2})        // OBJTYPE: a count
        .Words(20, {156, 1, 3})     // OPEN: count, symbol
        .Words(21, {999})           // no opcode
        .Words(22, {127, 0})        // USER with no types
        .Words(23, {133, 1})
        .Words(24, {133, 2})
        .Words(25, {133, 4})
        .Words(26, {133, 5})
        .Heap(std::string("hello\0a\tb\0", 10));
    ExpectListing(Dump(image.Bytes()),
                  std::string("p.tbl: 4 symbols, 60 pseudocode words, 10 heap bytes\n"
                              "\n") +
                      kFourSymbolsSection +
                      "\n"
                      "Pseudocode\n"
                      "index  line  opcode     operands\n"
                      "    0     2  I2R\n"
                      "    1     3  PUSH.I     -7\n"
                      "    3     4  PUSH.R     0.1\n"
                      "    6     5  PUSH.R     -1e+300\n"
                      "    9     6  PUSH.C     0 \"hello\"\n"
                      "   11     7  TEXT       6 \"a\\tb\"\n"
                      "   13     8  LOAD.I     1 (TEMP)\n"
                      "   15     9  LOAD.I     -1 (<runtime>)\n"
                      "   17    10  LOAD.I     4 (?)\n"
                      "   19    11  STORE.R    0 (X), mode 1\n"
                      "   22    12  LOADQ.I    2 (Q), 1 (TEMP)\n"
                      "   25    13  NELEMQ     1 (TEMP), 2 (Q)\n"
                      "   28    14  DECLARE    0 (X), real, 1\n"
                      "   32    15  JUMPF      +4 -> 38\n"
                      "   34    16  ZEL_STYPE  2: integer, character\n"
                      "   38    17  PARAMETER  2: 0 (X), 3 (INPORT_F)\n"
                      "   42    18  MESSAGE    3 (ERROR)\n"
                      "   44    19  OBJTYPE    2\n"
                      "   46    20  OPEN       1, 3 (INPORT_F)\n"
                      "   49    21  ?          999\n"
                      "   50    22  USER       0:\n"
                      "   52    23  MESSAGE    1 (INFORMATION)\n"
                      "   54    24  MESSAGE    2 (WARNING)\n"
                      "   56    25  MESSAGE    4 (FATAL)\n"
                      "   58    26  MESSAGE    5\n"
                      "\n"
                      "Heap\n"
                      "    0  \"hello\"\n"
                      "    6  \"a\\tb\"\n");
}

// An offset counts from the word after it: forward past the next
// instruction, to the very next word, back to the jump itself and to the
// start, and to the end of the words.
TEST_F(ZeldumpTest, JumpTargetsCountFromTheWordAfterTheOffset) {
    TblImage image;
    image.Words(1, {76, 2})   // 0: over the next instruction
        .Words(1, {76, 0})    // 2: to the next word
        .Words(2, {79, -2})   // 4: to itself
        .Words(2, {78, -8})   // 6: to the first word
        .Words(3, {85, 2})    // 8: to the end of the words
        .Words(3, {85, INT_MIN});
    ExpectListing(Dump(image.Bytes()),
                  "p.tbl: 0 symbols, 12 pseudocode words, 0 heap bytes\n"
                  + kNoSymbolsThenPseudocode +
                  "index  line  opcode   operands\n"
                  "    0     1  JUMP     +2 -> 4\n"
                  "    2     1  JUMP     +0 -> 4\n"
                  "    4     2  ANDJUMP  -2 -> 4\n"
                  "    6     2  ORJUMP   -8 -> 0\n"
                  "    8     3  FORTEST  +2 -> 12\n"
                  "   10     3  FORTEST  -2147483648 -> -2147483636\n"
                  "\n"
                  "Heap\n");
}

// Every byte outside the printable range is escaped, so no text can break
// a listing's line; an index is good only where a text begins.
TEST_F(ZeldumpTest, HeapTextsAreEscapedAndBadIndexesMarked) {
    TblImage image;
    image.Words(1, {70, 0})   // the first text
        .Words(1, {70, 11})   // the empty text after it
        .Words(1, {70, 12})   // a text that begins after the empty one
        .Words(1, {70, 3})    // inside a text
        .Words(1, {70, 10})   // the first text's terminator
        .Words(1, {70, 15})   // the last, unterminated text
        .Words(1, {70, 17})   // the heap's size
        .Words(1, {70, -1})
        .Heap(std::string("a\"\\\n\x01\x7F\xFF~ z\0\0ok\0 \t", 17));
    ExpectListing(Dump(image.Bytes()),
                  "p.tbl: 0 symbols, 16 pseudocode words, 17 heap bytes\n"
                  + kNoSymbolsThenPseudocode +
                  "index  line  opcode  operands\n"
                  "    0     1  PUSH.C  0 \"a\\\"\\\\\\n\\x01\\x7F\\xFF~ z\"\n"
                  "    2     1  PUSH.C  11 \"\"\n"
                  "    4     1  PUSH.C  12 \"ok\"\n"
                  "    6     1  PUSH.C  3 <bad heap index>\n"
                  "    8     1  PUSH.C  10 <bad heap index>\n"
                  "   10     1  PUSH.C  15 \" \\t\" <unterminated>\n"
                  "   12     1  PUSH.C  17 <bad heap index>\n"
                  "   14     1  PUSH.C  -1 <bad heap index>\n"
                  "\n"
                  "Heap\n"
                  "    0  \"a\\\"\\\\\\n\\x01\\x7F\\xFF~ z\"\n"
                  "   11  \"\"\n"
                  "   12  \"ok\"\n"
                  "   15  \" \\t\" <unterminated>\n");
}

// A name that fills its field leaves no terminator: it is shown with the
// characters a name can have and marked. Numbers without a name are shown
// as numbers, and the columns widen to the widest entry.
TEST_F(ZeldumpTest, SymbolsShowEveryFieldWhateverItHolds) {
    const std::string fortyOne = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789abc!";
    TblImage image;
    image.Symbol(fortyOne, 1, 0)
        .Symbol("TAB\tBED", 3, 3, -1, 7)
        .Symbol("", 2, 6, INT64_MIN, -1)
        .Words(1, {87, 0});
    ExpectListing(
        Dump(image.Bytes()),
        "p.tbl: 3 symbols, 2 pseudocode words, 0 heap bytes\n"
        "\n"
        "Symbols\n"
        "index  name                                                     kind       type        "
        "dims                record\n"
        "    0  ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789abc <unterminated>  procedure  undeclared  "
        "   0                     0\n"
        "    1  TAB\\tBED                                                 3          logical     "
        "   7                    -1\n"
        "    2                                                           port       6           "
        "  -1  -9223372036854775808\n"
        "\n"
        "Pseudocode\n"
        "index  line  opcode  operands\n"
        "    0     1  LOAD.I  0 (ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789abc <unterminated>)\n"
        "\n"
        "Heap\n");
}

// Each file ends in the middle of its last instruction, or holds a word that
// is no opcode: what is there is listed, and nothing is read past the end.
TEST_F(ZeldumpTest, WordsThatAreNoInstructionAreListedAsTheyStand) {
    struct Case {
        const char *why;
        std::vector<std::int32_t> words;
        std::string wordCount;
        std::string pseudocode;
    };
    const Case cases[] = {
        {"numbers around and between the opcodes",
         {0, 5, 185, -66, 66, 9},
         "6 pseudocode words",
         "index  line  opcode  operands\n"
         "    0     1  ?       0\n"
         "    1     1  ?       5\n"
         "    2     1  ?       185\n"
         "    3     1  ?       -66\n"
         "    4     1  PUSH.I  9\n"},
        {"an integer missing", {66}, "1 pseudocode word",
         "index  line  opcode  operands\n"
         "    0     1  PUSH.I  <truncated>\n"},
        // The real's high half is the line field of its word: 1 here.
        {"a real's reserved word missing", {67, 0}, "2 pseudocode words",
         "index  line  opcode  operands\n"
         "    0     1  PUSH.R  2.121995791e-314 <truncated>\n"},
        {"a mode missing", {112, 1}, "2 pseudocode words",
         "index  line  opcode   operands\n"
         "    0     1  STORE.R  1 (TEMP) <truncated>\n"},
        {"a variable missing", {99, 2}, "2 pseudocode words",
         "index  line  opcode   operands\n"
         "    0     1  LOADQ.I  2 (Q) <truncated>\n"},
        {"a dimension count missing", {37, 0, 2}, "3 pseudocode words",
         "index  line  opcode   operands\n"
         "    0     1  DECLARE  0 (X), real <truncated>\n"},
        {"an offset missing", {76}, "1 pseudocode word",
         "index  line  opcode  operands\n"
         "    0     1  JUMP    <truncated>\n"},
        {"more types counted than there are words", {126, 3, 1, 4}, "4 pseudocode words",
         "index  line  opcode     operands\n"
         "    0     1  ZEL_STYPE  3: integer, character <truncated>\n"},
        {"the count beyond every word", {129, INT_MAX, 1}, "3 pseudocode words",
         "index  line  opcode     operands\n"
         "    0     1  PARAMETER  2147483647: 1 (TEMP) <truncated>\n"},
        {"a negative count takes only its own word", {129, -1, 66, 4}, "4 pseudocode words",
         "index  line  opcode     operands\n"
         "    0     1  PARAMETER  -1: <truncated>\n"
         "    2     1  PUSH.I     4\n"},
        {"the symbol of OPEN missing", {156, 1}, "2 pseudocode words",
         "index  line  opcode  operands\n"
         "    0     1  OPEN    1 <truncated>\n"},
        {"a level missing", {133}, "1 pseudocode word",
         "index  line  opcode   operands\n"
         "    0     1  MESSAGE  <truncated>\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.why);
        TblImage image = WithFourSymbols();
        for (const std::int32_t value : each.words) {
            image.Word(value, 1);
        }
        ExpectListing(Dump(image.Bytes()), "p.tbl: 4 symbols, " + each.wordCount +
                                               ", 0 heap bytes\n\n" + kFourSymbolsSection +
                                               "\nPseudocode\n" + each.pseudocode + "\nHeap\n");
    }
}

// A file whose header does not describe it is refused whole: nothing of it
// reaches standard output.
TEST_F(ZeldumpTest, BadFilesAreReportedOnStandardErrorOnly) {
    const std::string oneOfEach =
        TblImage().Symbol("X", 1, 1).Words(1, {66, 1}).Heap(std::string("a\0", 2)).Bytes();
    struct Case {
        std::string bytes;
        std::string message;
    };
    const TblImage empty;
    const Case cases[] = {
        {"", "too short for a header (0 bytes)"},
        {std::string(11, '\0'), "too short for a header (11 bytes)"},
        {empty.BytesWithCounts(-1, 0, 0), "symbol count -1 is negative"},
        {empty.BytesWithCounts(0, INT_MIN, 0), "heap size -2147483648 is negative"},
        {empty.BytesWithCounts(0, 0, -5), "pseudocode word count -5 is negative"},
        {empty.BytesWithCounts(2001, 0, 0), "symbol count 2001 is over the limit of 2000"},
        {empty.BytesWithCounts(0, 0, 300001),
         "pseudocode word count 300001 is over the limit of 300000"},
        {empty.BytesWithCounts(0, 300001, 0), "heap size 300001 is over the limit of 300000"},
        // The sizes the run time can still load, in a header-only file: the
        // implied size must not overflow.
        {empty.BytesWithCounts(2000, 300000, 300000),
         "the header implies 2924012 bytes (2000 symbols, 300000 pseudocode words, 300000 heap "
         "bytes), the file has 12 bytes"},
        {oneOfEach.substr(0, oneOfEach.size() - 1),
         "the header implies 142 bytes (1 symbol, 2 pseudocode words, 2 heap bytes), the file "
         "has 141 bytes"},
        {oneOfEach + '\0',
         "the header implies 142 bytes (1 symbol, 2 pseudocode words, 2 heap bytes), the file "
         "has 143 bytes"},
        // The header's heap size comes before its word count: read the other
        // way round, this file would hold one word.
        {TblImage().Words(1, {54}).BytesWithCounts(0, 1, 0),
         "the header implies 13 bytes (0 symbols, 0 pseudocode words, 1 heap byte), the file "
         "has 20 bytes"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.message);
        ChildResult result = Dump(each.bytes);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "zeldump: p.tbl: " + each.message + "\n");
    }
}

TEST_F(ZeldumpTest, TheLargestLoadableFileIsListed) {
    TblImage image;
    for (int i = 0; i < 2000; ++i) {
        std::string name = "S";
        name += std::to_string(i);
        image.Symbol(name, 1, 1);
    }
    for (int i = 0; i < 300000; ++i) {
        image.Word(54, i);
    }
    image.Heap(std::string(300000, '\0'));
    ChildResult result = Dump(image.Bytes());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    // The widest index and line set the width of their columns.
    EXPECT_NE(result.out.find("\n index    line  opcode  operands\n"
                              "     0       0  I2R\n"),
              std::string::npos);
    EXPECT_NE(result.out.find("\n299999  299999  I2R\n\nHeap\n     0  \"\"\n"), std::string::npos);
}

// Every file is tried; the listings that can be made are separated by a
// blank line, and any bad file makes the run fail.
TEST_F(ZeldumpTest, SeveralFilesAreListedInTurn) {
    directory.write("empty.tbl", TblImage().Bytes());
    directory.write("short.tbl", "xy");
    directory.write("one.tbl", TblImage().Words(4, {29}).Bytes());
    const std::string emptyListing = "empty.tbl: 0 symbols, 0 pseudocode words, 0 heap bytes\n"
                                     + kNoSymbolsThenPseudocode +
                                     "index  line  opcode  operands\n"
                                     "\n"
                                     "Heap\n";
    const std::string oneListing = "one.tbl: 0 symbols, 1 pseudocode word, 0 heap bytes\n"
                                   + kNoSymbolsThenPseudocode +
                                   "index  line  opcode  operands\n"
                                   "    0     4  NOT\n"
                                   "\n"
                                   "Heap\n";

    ChildResult good = RunZeldump(directory, {"empty.tbl", "one.tbl"});
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.err, "");
    EXPECT_EQ(good.out, emptyListing + "\n" + oneListing);

    ChildResult mixed = RunZeldump(directory, {"empty.tbl", "short.tbl", "missing.tbl", "one.tbl"});
    EXPECT_EQ(mixed.exitCode, 1);
    EXPECT_EQ(mixed.err, "zeldump: short.tbl: too short for a header (2 bytes)\n"
                         "zeldump: missing.tbl: No such file or directory\n");
    EXPECT_EQ(mixed.out, emptyListing + "\n" + oneListing);
}

TEST_F(ZeldumpTest, FilesThatCannotBeReadGiveTheSystemsReason) {
    const std::vector<std::vector<std::string>> commandLines = {{"missing.tbl"}, {"."}};
    const std::string reasons[] = {"zeldump: missing.tbl: No such file or directory\n",
                                   "zeldump: .: Is a directory\n"};
    for (std::size_t i = 0; i < commandLines.size(); ++i) {
        SCOPED_TRACE(reasons[i]);
        ChildResult result = RunZeldump(directory, commandLines[i]);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, reasons[i]);
    }
}

TEST_F(ZeldumpTest, NoFileNamePrintsTheUsage) {
    ChildResult result = RunZeldump(directory, {});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "usage: zeldump [--check | --dot] FILE.tbl...\n"
                                    "       zeldump --opcode-table\n");
}

// Files the compiler wrote, one per kind of predefined names. With -ne,
// NORMAL is a statement that compiles to nothing, so each procedure holds
// only its predefined names.
TEST(ZeldumpCompiledFileTest, CompiledProceduresListTheirPredefinedSymbols) {
    struct Case {
        const char *header;
        const char *file;
        const char *listing;
    };
    const Case cases[] = {
        {"TRANSLATE FEEDSTREAM MATERIAL", "feedm.tbl",
         "feedm.tbl: 3 symbols, 0 pseudocode words, 0 heap bytes\n"
         "\n"
         "Symbols\n"
         "index  name        kind       type       dims  record\n"
         "    0  STREAM_ID   procedure  character     0       0\n"
         "    1  STREAMTYPE  procedure  character     0       0\n"
         "    2  PDRIVEN     procedure  integer       0       0\n"},
        {"TRANSLATE MIXER", "mixer.tbl",
         "mixer.tbl: 3 symbols, 0 pseudocode words, 0 heap bytes\n"
         "\n"
         "Symbols\n"
         "index  name         kind       type       dims  record\n"
         "    0  BLOCKID      procedure  character     0       0\n"
         "    1  LONGBLOCKID  procedure  character     0       0\n"
         "    2  PDRIVEN      procedure  integer       0       0\n"},
        {"TRANSLATE REACTIONS CHEMISTRY", "chemistry.tbl",
         "chemistry.tbl: 2 symbols, 0 pseudocode words, 0 heap bytes\n"
         "\n"
         "Symbols\n"
         "index  name        kind       type       dims  record\n"
         "    0  REACTIONID  procedure  character     0       0\n"
         "    1  PDRIVEN     procedure  integer       0       0\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.header);
        ScratchDirectory directory;
        directory.write("RECDEF.qzr", std::string(kSmallCatalogue) + "RECORD TOP CHEMISTRY\nEND\n");
        directory.write("t.zel", std::string(each.header) + "\nNORMAL\n");
        ChildResult compiled = RunZel(directory, {"-ne", "t"});
        ASSERT_EQ(compiled.exitCode, 0) << compiled.out;

        ChildResult result = RunZeldump(directory, {each.file});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, std::string(each.listing) +
                                  "\n"
                                  "Pseudocode\n"
                                  "index  line  opcode  operands\n"
                                  "\n"
                                  "Heap\n");
    }
}

} // namespace
} // namespace zel::test
