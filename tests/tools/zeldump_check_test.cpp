// zeldump --check, run as a user runs it: procedures the compiler wrote are
// well formed, and copies of them damaged word by word are reported, one
// line per problem, with the index of the offending word.
//
// Every procedure is for the block MIXER, which predefines BLOCKID (0),
// LONGBLOCKID (1) and PDRIVEN (2); the names a source declares follow from
// index 3 in the order declared.
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zel::test {
namespace {

// The small catalogue with a record for qualifiers to name.
const std::string kCatalogue = std::string(kSmallCatalogue) + R"(RECORD TOP CHEMISTRY
  VAR TEMP REAL
  VAR MW REAL 1
END
)";

// Drops the last pseudocode word, so that the header still matches the file.
void CutLastWord(std::string &file) {
    const std::uint32_t words = LoadUint32(file, kWordCountAt);
    file.erase(WordsStart(file) + kWordBytes * (words - 1), kWordBytes);
    StoreUint32(file, kWordCountAt, words - 1);
}

class ZeldumpCheckTest : public ::testing::Test {
protected:
    void SetUp() override { directory.write("RECDEF.qzr", kCatalogue); }

    // Compiles a MIXER procedure that must come through without errors and
    // gives the bytes of the file it wrote.
    std::string CompileMixer(const std::string &body) {
        directory.write("t.zel", "TRANSLATE MIXER\n" + body);
        const ChildResult compiled = RunZel(directory, {"t"});
        EXPECT_EQ(compiled.exitCode, 0) << compiled.out;
        EXPECT_TRUE(directory.exists("mixer.tbl")) << compiled.out;
        return directory.exists("mixer.tbl") ? directory.read("mixer.tbl") : "";
    }

    ChildResult Check(const std::vector<std::string> &files) {
        std::vector<std::string> arguments{"--check"};
        arguments.insert(arguments.end(), files.begin(), files.end());
        return RunZeldump(directory, arguments);
    }

    ScratchDirectory directory;
};

// Each source stresses one kind of operand: jumps forward and back, jumps to
// the end of the code, heap texts, symbols with and without a computed
// name, qualifiers, counted lists and base types.
TEST_F(ZeldumpCheckTest, CompiledProceduresAreWellFormed) {
    const std::pair<const char *, const char *> sources[] = {
        {"nested FOR loops, the outer one ending the code",
         "INTEGER I, J, N\n"
         "FOR I = 1 TO 3\n"
         "  FOR J = I, 10, 2 N = N + J ENDFOR\n"
         "ENDFOR\n"},
        {"an IF chain ending the code",
         "INTEGER I, N\n"
         "IF I > 1 THEN N = 1 ELSEIF I < 0 THEN N = 2 ELSE N = 3 ENDIF\n"},
        {"short-circuit conditions and computed names",
         "INTEGER I, N\n"
         "REAL X, A&I&, B&I&(N, 2)\n"
         "IF DEFINED(@TEMP) OR N > 1 AND X < 0.5 THEN X = 1.0 ENDIF\n"
         "A&I& = 2.0\n"
         "PRESET MEASURABLE \"T\" @TEMP = X\n"},
        {"texts: constants, messages, text lines, WITHIN and ENCRYPT",
         "INTEGER N\n"
         "CHARACTER S\n"
         "S = \"\" // \"a\" // \"\"\n"
         "WITHIN &S&\n"
         "  WARNING \"W \" // S\n"
         "  [line &N& of &S&\n"
         "   more]\n"
         "ENDWITHIN\n"
         "ENCRYPT\n"
         "FATAL \"F\"\n"
         "[secret &S& text]\n"
         "NORMAL\n"
         "INFORMATION \"done\"\n"},
        {"qualifiers, scalar and array",
         "REAL X\n"
         "INTEGER K\n"
         "QUALIFIER \"TOP\", \"CHEMISTRY\" Q, R(2)\n"
         "X = Q.@TEMP + R(1).@MW(2)\n"
         "K = NELEM(Q.@MW)\n"
         "IF DEFINED(R(K).@TEMP) THEN X = 0.0 ENDIF\n"},
        {"counted lists",
         "INTEGER N\n"
         "CHARACTER S\n"
         "S = ZEL_STYPE(N, \"X\", 1.5) // USER() // OBJTYPE(\"A\", \"B\")\n"
         "OPEN \"f\", \"g\" ON S\n"
         "PARAMETER N, S\n"},
    };
    for (const auto &[what, body] : sources) {
        SCOPED_TRACE(what);
        CompileMixer(body);
        const ChildResult result = Check({"mixer.tbl"});
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, "mixer.tbl: well formed\n");
        EXPECT_EQ(result.exitCode, 0);
    }
}

// Symbols 3 I, 4 N. Words: 0 LOAD.I 3, 2 PUSH.I 1, 4 GT.I, 5 JUMPF +7 (to
// 14), 7 PUSH.C 0 "AB", 9 PUSH.C 3 "C", 11 CONCAT, 12 MESSAGE 1, 14 PUSH.I 2,
// 16 STORE.I 4 mode 0: 19 words. The heap "AB\0C\0" has 5 bytes.
const char kBranchAndTexts[] = "INTEGER I, N\n"
                               "IF I > 1 THEN\n"
                               "   INFORMATION \"AB\" // \"C\"\n"
                               "ENDIF\n"
                               "N = 2\n";

// Symbols 3 N, 4 S, 5 A. Words: 0 LOAD.I 3, 2 DECLARE 5 type 2 count 1,
// 6 LOAD.I 3, 8 PUSH.C 0 "X", 10 ZEL_STYPE count 2 types 1 4, 14 STORE.C 4
// mode 0, 17 PARAMETER count 2 symbols 3 4: 21 words.
const char kDeclarationAndLists[] = "INTEGER N\n"
                                    "CHARACTER S\n"
                                    "REAL A(N)\n"
                                    "S = ZEL_STYPE(N, \"X\")\n"
                                    "PARAMETER N, S\n";

struct Damage {
    const char *what;
    const char *source;
    std::vector<std::pair<std::size_t, std::int32_t>> words; // index, new value
    bool cutLastWord;
    std::vector<const char *> problems; // none: still well formed
};

TEST_F(ZeldumpCheckTest, DamagedCopiesReportEachProblemAtItsWord) {
    const Damage cases[] = {
        {"an unknown opcode stands alone; the words after it are still read",
         kBranchAndTexts, {{4, 999}}, false, {"word 4: unknown opcode 999"}},
        {"a jump past the end", kBranchAndTexts, {{6, 100}}, false,
         {"word 6: jump target 107 is outside the pseudocode (0 to 19)"}},
        {"a jump before the start", kBranchAndTexts, {{6, -8}}, false,
         {"word 6: jump target -1 is outside the pseudocode (0 to 19)"}},
        {"a jump into an instruction's operand", kBranchAndTexts, {{6, 8}}, false,
         {"word 6: jump target 15 is inside the instruction at word 14"}},
        {"a jump to the end of the code, as the compiler writes at the end", kBranchAndTexts,
         {{6, 12}}, false, {}},
        {"a jump back to the first word", kBranchAndTexts, {{6, -7}}, false, {}},
        {"a heap index in the middle of a text", kBranchAndTexts, {{8, 1}}, false,
         {"word 8: heap index 1 is inside the text that starts at 0"}},
        {"a heap index on a text's terminator", kBranchAndTexts, {{10, 2}}, false,
         {"word 10: heap index 2 is inside the text that starts at 0"}},
        {"a heap index after a zero byte starts a text", kBranchAndTexts, {{8, 3}}, false, {}},
        {"a heap index past the heap", kBranchAndTexts, {{10, 5}}, false,
         {"word 10: heap index 5 is outside the heap (5 bytes)"}},
        {"a symbol index equal to the count", kBranchAndTexts, {{1, 5}}, false,
         {"word 1: symbol index 5 is outside the symbol table (5 symbols)"}},
        {"a negative symbol index other than -1", kBranchAndTexts, {{17, -2}}, false,
         {"word 17: symbol index -2 is outside the symbol table (5 symbols)"}},
        {"a load of a computed name", kBranchAndTexts, {{1, -1}}, false, {}},
        {"message level 0", kBranchAndTexts, {{13, 0}}, false,
         {"word 13: message level 0 is not 1 to 4"}},
        {"message level 5", kBranchAndTexts, {{13, 5}}, false,
         {"word 13: message level 5 is not 1 to 4"}},
        {"a truncated last instruction", kBranchAndTexts, {}, true,
         {"word 16: STORE.I is cut off by the end of the pseudocode"}},
        {"several problems, in word order", kBranchAndTexts, {{17, 9}, {4, 999}}, false,
         {"word 4: unknown opcode 999",
          "word 17: symbol index 9 is outside the symbol table (5 symbols)"}},
        {"a declared type that is none", kDeclarationAndLists, {{4, 6}}, false,
         {"word 4: base type 6 is not a base type (1 to 5)"}},
        {"a declared type 0", kDeclarationAndLists, {{4, 0}}, false,
         {"word 4: base type 0 is not a base type (1 to 5)"}},
        {"a qualifier declared at run time", kDeclarationAndLists, {{4, 5}}, false, {}},
        {"a negative dimension count", kDeclarationAndLists, {{5, -1}}, false,
         {"word 5: count -1 is negative"}},
        {"a qualifier among the argument types", kDeclarationAndLists, {{13, 5}}, false,
         {"word 13: argument type 5 is not the type of a value (1 to 4)"}},
        {"a negative list count ends the instruction", kDeclarationAndLists, {{11, -1}}, false,
         {"word 11: count -1 is negative"}},
        {"a list count past the code", kDeclarationAndLists, {{18, 3}}, false,
         {"word 18: count 3 runs past the end of the pseudocode"}},
        {"a computed name as a parameter", kDeclarationAndLists, {{20, -1}}, false,
         {"word 20: symbol index -1 (a name computed at run time) cannot name a parameter"}},
        {"a store to a computed name", kDeclarationAndLists, {{15, -1}}, false, {}},
    };
    for (const Damage &each : cases) {
        SCOPED_TRACE(each.what);
        std::string file = CompileMixer(each.source);
        ASSERT_FALSE(file.empty());
        for (const auto &[word, value] : each.words) {
            SetWordValue(file, word, value);
        }
        if (each.cutLastWord) {
            CutLastWord(file);
        }
        directory.write("damaged.tbl", file);

        const ChildResult result = Check({"damaged.tbl"});
        std::string report;
        for (const char *problem : each.problems) {
            report += std::string("zeldump: damaged.tbl: ") + problem + "\n";
        }
        EXPECT_EQ(result.err, report);
        EXPECT_EQ(result.out, each.problems.empty() ? "damaged.tbl: well formed\n" : "");
        EXPECT_EQ(result.exitCode, each.problems.empty() ? 0 : 1);
    }
}

// A qualifier operand must name a qualifier the compiler accepted, so a
// computed name is no qualifier; its variable may be computed.
TEST_F(ZeldumpCheckTest, OnlyTheVariableOfAQualifiedLoadMayBeComputed) {
    // Words: 0 LOADQ.R 3 (Q) 4 (TEMP), 3 STORE.R 5 (X) mode 0.
    std::string file = CompileMixer("QUALIFIER \"TOP\", \"CHEMISTRY\" Q\n"
                                    "REAL X\n"
                                    "X = Q.@TEMP\n");
    std::string computedVariable = file;
    SetWordValue(computedVariable, 2, -1);
    directory.write("variable.tbl", computedVariable);
    SetWordValue(file, 1, -1);
    directory.write("qualifier.tbl", file);

    const ChildResult result = Check({"variable.tbl", "qualifier.tbl"});
    EXPECT_EQ(result.out, "variable.tbl: well formed\n");
    EXPECT_EQ(result.err, "zeldump: qualifier.tbl: word 1: symbol index -1 (a name computed at "
                          "run time) cannot name a qualifier\n");
    EXPECT_EQ(result.exitCode, 1);
}

// Every file is checked; one that does not read is reported as the listing
// reports it, and fails the run like a damaged one.
TEST_F(ZeldumpCheckTest, EveryFileIsCheckedAndAnyBadOneFailsTheRun) {
    std::string file = CompileMixer(kBranchAndTexts);
    directory.write("good.tbl", file);
    SetWordValue(file, 4, 999);
    directory.write("bad.tbl", file);
    directory.write("short.tbl", "abc");

    const ChildResult result = Check({"good.tbl", "missing.tbl", "short.tbl", "bad.tbl"});
    EXPECT_EQ(result.out, "good.tbl: well formed\n");
    EXPECT_EQ(result.err, "zeldump: missing.tbl: No such file or directory\n"
                          "zeldump: short.tbl: too short for a header (3 bytes)\n"
                          "zeldump: bad.tbl: word 4: unknown opcode 999\n");
    EXPECT_EQ(result.exitCode, 1);

    const ChildResult good = Check({"good.tbl", "mixer.tbl"});
    EXPECT_EQ(good.out, "good.tbl: well formed\nmixer.tbl: well formed\n");
    EXPECT_EQ(good.err, "");
    EXPECT_EQ(good.exitCode, 0);
}

// --check is an option only as the first argument; after it, and anywhere
// without it, every argument names a file.
TEST_F(ZeldumpCheckTest, CheckIsAnOptionOnlyBeforeTheFileNames) {
    CompileMixer(kBranchAndTexts);
    const std::string usage = "usage: zeldump [--check | --dot] FILE.tbl...\n"
                                    "       zeldump --opcode-table\n";

    const ChildResult alone = RunZeldump(directory, {"--check"});
    EXPECT_EQ(alone.out, "");
    EXPECT_EQ(alone.err, usage);
    EXPECT_EQ(alone.exitCode, 1);

    const ChildResult twice = RunZeldump(directory, {"--check", "--check", "mixer.tbl"});
    EXPECT_EQ(twice.out, "mixer.tbl: well formed\n");
    EXPECT_EQ(twice.err, "zeldump: --check: No such file or directory\n");
    EXPECT_EQ(twice.exitCode, 1);

    const ChildResult listed = RunZeldump(directory, {"mixer.tbl", "--check"});
    EXPECT_TRUE(listed.out.starts_with("mixer.tbl: 5 symbols, 19 pseudocode words, 5 heap bytes\n"))
        << listed.out;
    EXPECT_EQ(listed.err, "zeldump: --check: No such file or directory\n");
    EXPECT_EQ(listed.exitCode, 1);
}

} // namespace
} // namespace zel::test
