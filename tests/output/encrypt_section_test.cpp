// ENCRYPT sections end to end, read back with zeldump: the operations that
// mark a section, the warnings of misplaced statements, which texts of a
// section are stored scrambled, -ne, and the key file that ZEL_SCRAMBLE_KEYS
// names, which must be sound before anything is compiled.
//
// Most tests use kCountingKeys, whose characters '0' to '7' shift by 0 to 7
// and whose key position starts at 1 for the first place: the run abc walks
// to cab and takes key 3 (3 mod 7), so it is stored as dce.
#include "key_file.h"
#include "mixer_code.h"
#include "procedure_texts.h"
#include "scratch_directory.h"
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zel::test {
namespace {

// Keys that a test can look for in everything the compiler wrote.
const std::vector<std::string> kSecretKeys = {
    "SECRETzero",     "SECRETnumber01",  "SECRETnumber02",  "SECRETthre",
    "SECRETnumber004", "SECRETnumber05", "SECRETnumber006",
};

const char kHeader[] = "TRANSLATE MIXER\n";

std::string KeyLines(const std::vector<std::string> &keys, const std::string &lineEnd = "\n") {
    std::string text;
    for (const std::string &key : keys) {
        text += key + lineEnd;
    }
    return text;
}

struct SectionCase {
    const char *why;
    std::string body;
    std::vector<std::string> options;
    std::string warnings;
    SavedSizes sizes;
    std::string pseudocode;
};

// The procedure must come through without an error; its warnings stand on
// standard output and in the listing.
void ExpectSection(const SectionCase &each) {
    SCOPED_TRACE(each.why);
    const DumpedCompilation compiled = CompileAndDump(kHeader + each.body, "mixer.tbl",
                                                      each.options);
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.err, "");
    EXPECT_EQ(compiled.result.out, CleanMixerOut(each.warnings, each.sizes));
    EXPECT_EQ(WarningLinesOf(compiled.listing), each.warnings);
    EXPECT_EQ(PseudocodeOf(compiled.dump), each.pseudocode);
}

class EncryptSectionTest : public ::testing::Test {
private:
    KeyFile keys_{kCountingKeys};
};

// ------------------------------------------------------ ENCRYPT and NORMAL

// Each statement emits its operation whether or not it warns; a nested
// ENCRYPT leaves the section open and a lone NORMAL leaves it closed.
TEST_F(EncryptSectionTest, MisplacedStatementsWarnAndStillEmitTheirOperations) {
    const SectionCase cases[] = {
        {"ENCRYPT twice: one warning, two operations, scrambled up to NORMAL",
         "ENCRYPT\n[abc]\nENCRYPT\n[abc]\nNORMAL\n[abc]\n",
         {},
         "Warning: Nested ENCRYPT statement\n",
         {3, 9, 12},
         "index  line  opcode   operands\n"
         "    0     2  ENCRYPT\n"
         "    1     3  TEXT     0 \"dce\"\n"
         "    3     4  ENCRYPT\n"
         "    4     5  TEXT     4 \"dce\"\n"
         "    6     6  NORMAL\n"
         "    7     7  TEXT     8 \"abc\"\n"},
        {"NORMAL without ENCRYPT: a warning and the operation, the text plain",
         "NORMAL\n[abc]\n",
         {},
         "Warning: NORMAL statement without corresponding ENCRYPT\n",
         {3, 3, 4},
         "index  line  opcode  operands\n"
         "    0     2  NORMAL\n"
         "    1     3  TEXT    0 \"abc\"\n"},
        {"a second NORMAL warns; an ENCRYPT after it opens a section without a warning",
         "ENCRYPT\nNORMAL\nNORMAL\nENCRYPT\n[abc]\n",
         {},
         "Warning: NORMAL statement without corresponding ENCRYPT\n",
         {3, 6, 4},
         "index  line  opcode   operands\n"
         "    0     2  ENCRYPT\n"
         "    1     3  NORMAL\n"
         "    2     4  NORMAL\n"
         "    3     5  ENCRYPT\n"
         "    4     6  TEXT     0 \"dce\"\n"},
    };
    for (const SectionCase &each : cases) {
        ExpectSection(each);
    }
}

// With -ne both statements do nothing at all; the last of -e and -ne counts.
TEST_F(EncryptSectionTest, WithEncryptionOffTheStatementsDoNothing) {
    const std::string body = "NORMAL\nENCRYPT\nENCRYPT\n[abc]\nNORMAL\n";
    const SectionCase cases[] = {
        {"-ne", body, {"-ne"}, "", {3, 2, 4},
         "index  line  opcode  operands\n"
         "    0     5  TEXT    0 \"abc\"\n"},
        {"-e after -ne", body, {"-ne", "-e"},
         "Warning: NORMAL statement without corresponding ENCRYPT\n"
         "Warning: Nested ENCRYPT statement\n",
         {3, 6, 4},
         "index  line  opcode   operands\n"
         "    0     2  NORMAL\n"
         "    1     3  ENCRYPT\n"
         "    2     4  ENCRYPT\n"
         "    3     5  TEXT     0 \"dce\"\n"
         "    5     6  NORMAL\n"},
    };
    for (const SectionCase &each : cases) {
        ExpectSection(each);
    }
}

// The first procedure ends inside its section without a message; the second
// starts outside one.
TEST_F(EncryptSectionTest, TheNextProcedureStartsOutsideASection) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", kSmallCatalogue);
    directory.write("t.zel", "TRANSLATE MIXER\nENCRYPT\n[abc]\n"
                             "TRANSLATE FEEDSTREAM MATERIAL\n[abc]\n");
    const ChildResult compiled = RunZel(directory, {"t"});
    EXPECT_EQ(compiled.exitCode, 0);
    EXPECT_EQ(compiled.err, "");
    EXPECT_EQ(compiled.out, CleanMixerOut("", {3, 3, 4}) + ProcedureNameLine("MATERIAL") +
                                SavedSizeLines(3, 2, 4) + CompletionLine(0, "MATERIAL"));
    EXPECT_EQ(PseudocodeOf(RunZeldump(directory, {"mixer.tbl"}).out),
              "index  line  opcode   operands\n"
              "    0     2  ENCRYPT\n"
              "    1     3  TEXT     0 \"dce\"\n");
    EXPECT_EQ(PseudocodeOf(RunZeldump(directory, {"feedm.tbl"}).out),
              "index  line  opcode  operands\n"
              "    0     5  TEXT    0 \"abc\"\n");
}

// ------------------------------------------------- what a section scrambles

// Character constants, names and substitutions keep their text; only the
// runs of a bracketed text, each on its own, are scrambled.
TEST_F(EncryptSectionTest, OnlyTheRunsOfBracketedTextsAreScrambled) {
    const DumpedCompilation compiled =
        CompileAndDump(std::string(kHeader) + "ENCRYPT\n"
                                              "CHARACTER ABC\n"
                                              "WARNING \"abc\"\n"
                                              "ABC = \"abc\"\n"
                                              "[abc&\"abc\" // ABC&abc]\n",
                       "mixer.tbl");
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.out, CleanMixerOut("", {4, 20, 20}));
    EXPECT_EQ(ListingSection(compiled.dump, "Symbols"),
              "Symbols\n"
              "index  name         kind       type       dims  record\n"
              "    0  BLOCKID      procedure  character     0       0\n"
              "    1  LONGBLOCKID  procedure  character     0       0\n"
              "    2  PDRIVEN      procedure  integer       0       0\n"
              "    3  ABC          procedure  character     0       0\n");
    EXPECT_EQ(PseudocodeOf(compiled.dump),
              "index  line  opcode     operands\n"
              "    0     2  ENCRYPT\n"
              "    1     4  PUSH.C     0 \"abc\"\n"
              "    3     4  MESSAGE    2 (WARNING)\n"
              "    5     5  PUSH.C     4 \"abc\"\n"
              "    7     5  STORE.C    3 (ABC), mode 0\n"
              "   10     6  TEXT       8 \"dce\"\n"
              "   12     6  PUSH.C     12 \"abc\"\n"
              "   14     6  LOAD.C     3 (ABC)\n"
              "   16     6  CONCAT\n"
              "   17     6  TEXTVALUE\n"
              "   18     6  TEXT       16 \"dce\"\n");
}

// Eighty characters are scrambled with key 3, of 10 characters, whose key
// position goes round at every tenth place. One more is an error, and a
// procedure with an error is not saved.
TEST_F(EncryptSectionTest, ARunOfEightyIsScrambledWholeAndALongerOneIsAnError) {
    std::string scrambled;
    for (int tens = 0; tens < 8; ++tens) {
        scrambled += "bcdefghaba";
    }
    ExpectSection({"80 characters", "ENCRYPT\n[" + std::string(80, 'a') + "]\n", {}, "",
                   {3, 3, 81},
                   "index  line  opcode   operands\n"
                   "    0     2  ENCRYPT\n"
                   "    1     3  TEXT     0 \"" + scrambled + "\"\n"});

    const DumpedCompilation tooLong =
        CompileAndDump(kHeader + ("ENCRYPT\n[" + std::string(81, 'a') + "]\n"), "mixer.tbl");
    EXPECT_EQ(tooLong.result.exitCode, 1);
    EXPECT_EQ(tooLong.result.err, "");
    EXPECT_EQ(tooLong.result.out,
              kMixerStart + "Error: Text string exceeds maximum 80 characters in length\n" +
                  CompletionLine(1, "MIXER"));
    EXPECT_EQ(LinesStartingWith(tooLong.listing, {"Error: "}),
              "Error: Text string exceeds maximum 80 characters in length\n");
    EXPECT_EQ(tooLong.dump, "");
}

// Without a key file the built-in keys serve: the text is stored scrambled
// and keeps its length. An empty variable names no file.
TEST(DefaultKeysTest, WithoutAKeyFileTextsAreScrambledByTheBuiltInKeys) {
    const std::string source = std::string(kHeader) + "ENCRYPT\n[hello world]\n";
    std::string byDefault;
    {
        KeysVariable unset(std::nullopt);
        const DumpedCompilation compiled = CompileAndDump(source, "mixer.tbl");
        EXPECT_EQ(compiled.result.exitCode, 0);
        EXPECT_EQ(compiled.result.err, "");
        EXPECT_EQ(compiled.result.out, CleanMixerOut("", {3, 3, 12}));
        byDefault = compiled.dump;
    }
    const std::string pseudocode = PseudocodeOf(byDefault);
    EXPECT_TRUE(pseudocode.starts_with("index  line  opcode   operands\n"
                                       "    0     2  ENCRYPT\n"
                                       "    1     3  TEXT     0 \""))
        << pseudocode;
    EXPECT_EQ(pseudocode.find("hello world"), std::string::npos) << pseudocode;

    KeysVariable empty("");
    EXPECT_EQ(CompileAndDump(source, "mixer.tbl").dump, byDefault);
}

// ------------------------------------------------------------ the key file

// The keys never show, also in the debug output of a procedure that is
// compiled with them.
TEST(KeyFileTest, TheKeysAreNeverPrinted) {
    KeyFile keys(KeyLines(kSecretKeys));
    const DumpedCompilation compiled =
        CompileAndDump(std::string(kHeader) + "ENCRYPT\n[hello world]\nNORMAL\n", "mixer.tbl",
                       {"-d"});
    EXPECT_EQ(compiled.result.exitCode, 0);
    for (const std::string &text : {compiled.result.out, compiled.result.err, compiled.log,
                                    compiled.listing, compiled.dump}) {
        EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    }
}

std::string WithLine(std::size_t number, const std::string &line) {
    std::vector<std::string> keys = kSecretKeys;
    keys[number - 1] = line;
    return KeyLines(keys);
}

struct RefusedCase {
    const char *why;
    std::string contents; // written as the file "keys", unless `path` names another
    std::string path;     // relative to the key file's directory
    std::string problem;  // the message after "ZEL_SCRAMBLE_KEYS: ", with @ for the path
    std::vector<std::string> options;
};

std::string WithPath(const std::string &problem, const std::string &path) {
    std::string text = problem;
    text.replace(text.find('@'), 1, path);
    return text;
}

// A key file that cannot serve stops the call before the compiler starts:
// one line on standard error, exit code 1, and nothing written where the
// source stands. The message never shows a key.
TEST(KeyFileTest, AnUnsoundKeyFileStopsTheCallBeforeAnythingIsCompiled) {
    const std::vector<std::string> sixKeys(kSecretKeys.begin(), kSecretKeys.end() - 1);
    const RefusedCase cases[] = {
        {"a missing file", "", "absent", "cannot read @: No such file or directory", {}},
        {"a directory", "", ".", "cannot read @: Is a directory", {}},
        {"an empty file", "", "keys", "@ must hold exactly 7 lines, one key each, not 0", {}},
        {"six lines", KeyLines(sixKeys), "keys",
         "@ must hold exactly 7 lines, one key each, not 6", {}},
        {"eight lines", KeyLines(kSecretKeys) + "SECRETzero\n", "keys",
         "@ must hold exactly 7 lines, one key each, not 8", {}},
        {"an empty line after the last key", KeyLines(kSecretKeys) + "\n", "keys",
         "@ must hold exactly 7 lines, one key each, not 8", {}},
        {"more than a key file can hold", KeyLines(kSecretKeys) + std::string(1100, 'x'),
         "keys", "@ is too long to be a file of 7 keys", {}},
        {"a line too long", WithLine(3, "SECRETnumber020"), "keys",
         "line 3 of @ must hold 14 characters, not 15", {}},
        {"a line too short", WithLine(7, "SECRETnumber06"), "keys",
         "line 7 of @ must hold 15 characters, not 14", {}},
        {"a tab", WithLine(2, "SECRET\tumber01"), "keys",
         "line 2 of @ holds a character that is not printable ASCII", {}},
        {"a DEL", WithLine(4, "SECRETthr\x7F"), "keys",
         "line 4 of @ holds a character that is not printable ASCII", {}},
        {"a byte above 127", WithLine(1, "SECRETzer\xE9"), "keys",
         "line 1 of @ holds a character that is not printable ASCII", {}},
        {"CRLF line ends: each CR lengthens its line", KeyLines(kSecretKeys, "\r\n"), "keys",
         "line 1 of @ must hold 10 characters, not 11", {}},
        {"a CR in a line of the right length", WithLine(5, "SECRETnumber00\r"), "keys",
         "line 5 of @ holds a character that is not printable ASCII", {}},
        {"with encryption off too", KeyLines(sixKeys), "keys",
         "@ must hold exactly 7 lines, one key each, not 6", {"-ne"}},
    };
    for (const RefusedCase &each : cases) {
        SCOPED_TRACE(each.why);
        ScratchDirectory keyDirectory;
        if (each.path == "keys") {
            keyDirectory.write("keys", each.contents);
        }
        const std::string path = (keyDirectory / each.path).string();
        KeysVariable variable(path);

        ScratchDirectory directory;
        directory.write("RECDEF.qzr", kSmallCatalogue);
        directory.write("t.zel", std::string(kHeader) + "ENCRYPT\n[abc]\n");
        std::vector<std::string> arguments = each.options;
        arguments.push_back("t");
        const ChildResult compiled = RunZel(directory, arguments);

        EXPECT_EQ(compiled.exitCode, 1);
        EXPECT_EQ(compiled.out, "");
        EXPECT_EQ(compiled.err, "ZEL_SCRAMBLE_KEYS: " + WithPath(each.problem, path) + "\n");
        EXPECT_EQ(compiled.err.find("SECRET"), std::string::npos);
        std::set<std::string> left;
        for (const auto &entry : std::filesystem::directory_iterator(directory.path())) {
            left.insert(entry.path().filename().string());
        }
        EXPECT_EQ(left, (std::set<std::string>{"RECDEF.qzr", "t.zel"}));
    }
}

} // namespace
} // namespace zel::test
