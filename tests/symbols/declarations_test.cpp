// Declarations and the resolution of names, compiled end to end: the length
// of names and the '@' prefix, ELVOR variables, repeated declarations,
// computed and joined names, and the symbol table's limit of 2000 entries.
#include "mixer_code.h"
#include "procedure_texts.h"
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zel::test {
namespace {

// Record handles are the definitions' numbers in file order: MATERIAL 1,
// MIXER 2, HEAT 3, WORK 4. The stream comes first so that the block's
// handle is not simply the first number. ODD3, ODD7 and ODDM have type codes
// that name no base type.
const std::string kCatalogue = std::string(R"(STREAM MATERIAL
  VAR TEMP REAL
  VAR FLOW REAL 1
END
BLOCK MIXER
  VAR TEMP     REAL
  VAR NFEEDS   INTEGER
  VAR LABELS   CHARACTER 2
  VAR FRACTION REAL 1
  VAR ODD3     3
  VAR ODD7     7
  VAR ODDM     -1
  IN  F MATERIAL 1
END
)") + kHeatAndWorkStreams;

DumpedCompilation CompileMixer(const std::string &body,
                               const std::vector<std::string> &options = {}) {
    return CompileMixerAgainst(kCatalogue, body, options);
}

void ExpectCompiled(const MixerCase &each) { ExpectMixerCompiled(kCatalogue, each); }

// A name of the given length, made of letters and digits that spell no
// name of the catalogue.
std::string NameOf(std::size_t length) {
    const std::string characters = "NAMEABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789NAMEABCDEFGHIJ";
    return characters.substr(0, length);
}

std::string TooLong(const std::string &name) {
    return "Error: Variable name " + name + " is too long\n";
}

const std::string kAtReserved = "Error:  @ prefix is reserved for ELVOR variable references\n";

// 40 characters is the longest name. A reference's '@' prefix is dropped
// before the length is counted; a declaration's '@' counts, and is an Error
// of its own while the prefix is in use.
TEST(DeclarationsTest, NamesOfFortyCharactersAreTheLongestAccepted) {
    const std::string n39 = NameOf(39);
    const std::string n40 = NameOf(40);
    const std::string n41 = NameOf(41);
    const std::string n20 = NameOf(20);
    const MixerCase cases[] = {
        {{}, "INTEGER " + n40, "", {"3 " + n40 + " procedure integer 0 0"}},
        {{}, "INTEGER " + n41, TooLong(n41)},
        {{},
         n40 + " = 1",
         UndeclaredWarning(n40),
         {"3 " + n40 + " procedure real 0 0"},
         {"0 2 PUSH.I 1", "2 2 I2R", "3 2 STORE.R 3 (" + n40 + "), mode 0"},
         6},
        {{}, n41 + " = 1", TooLong(n41)},
        // The data manager does not know the name: an undeclared real named
        // without its '@'.
        {{},
         "@" + n40 + " = 1",
         UndeclaredWarning(n40),
         {"3 " + n40 + " procedure real 0 0"},
         {"0 2 PUSH.I 1", "2 2 I2R", "3 2 STORE.R 3 (" + n40 + "), mode 0"},
         6},
        {{}, "@" + n41 + " = 1", TooLong(n41)},
        {{}, "INTEGER @" + n39, kAtReserved},
        {{}, "INTEGER @" + n40, kAtReserved + TooLong("@" + n40)},
        // Without the prefix flag '@' is a character of the name like any
        // other, in declarations and references alike.
        {{"-n@"}, "INTEGER @" + n39, "", {"3 @" + n39 + " procedure integer 0 0"}},
        {{"-n@"}, "INTEGER @" + n40, TooLong("@" + n40)},
        {{"-n@"}, "@" + n40 + " = 1", TooLong("@" + n40)},
        // Identifiers written side by side make one name; its length is
        // the length of the joined name.
        {{}, "INTEGER " + n20 + " " + n20, "", {"3 " + n20 + n20 + " procedure integer 0 0"}},
        {{}, "INTEGER " + n20 + " " + NameOf(21), TooLong(n20 + NameOf(21))},
    };
    for (const MixerCase &each : cases) {
        ExpectCompiled(each);
    }
}

// With the prefix flag on, @TEMP is the block's variable, kept with the
// block's record; TEMP never reaches the data manager and becomes an
// undeclared real, warned about once. Each finds its own entry afterwards.
TEST(DeclarationsTest, PrefixedTempIsTheBlocksVariableAndPlainTempAnUndeclaredReal) {
    const DumpedCompilation compiled = CompileMixer("REAL X\n"
                                                    "X = @TEMP\n"
                                                    "X = TEMP\n"
                                                    "X = TEMP + @TEMP");
    const std::string warning = UndeclaredWarning("TEMP");
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.err, "");
    EXPECT_EQ(compiled.result.out,
              kMixerStart + warning + SavedSizeLines(6, 18, 0) + CompletionLine(0, "MIXER"));
    EXPECT_EQ(MessageLines(compiled.log), warning);
    // The unprefixed TEMP is resolved as soon as it is read, before the
    // scanner enters the next line.
    EXPECT_EQ(compiled.listing, "2: REAL X\n"
                                "3: X = @TEMP\n"
                                "4: X = TEMP\n" +
                                    warning +
                                    "5: X = TEMP + @TEMP\n"
                                    "6: \n");
    EXPECT_EQ(compiled.dump, "mixer.tbl: 6 symbols, 18 pseudocode words, 0 heap bytes\n"
                             "\n"
                             "Symbols\n"
                             "index  name         kind       type       dims  record\n"
                             "    0  BLOCKID      procedure  character     0       0\n"
                             "    1  LONGBLOCKID  procedure  character     0       0\n"
                             "    2  PDRIVEN      procedure  integer       0       0\n"
                             "    3  X            procedure  real          0       0\n"
                             "    4  TEMP         ELVOR      real          0       2\n"
                             "    5  TEMP         procedure  real          0       0\n"
                             "\n"
                             "Pseudocode\n"
                             "index  line  opcode   operands\n"
                             "    0     3  LOAD.R   4 (TEMP)\n"
                             "    2     3  STORE.R  3 (X), mode 0\n"
                             "    5     4  LOAD.R   5 (TEMP)\n"
                             "    7     4  STORE.R  3 (X), mode 0\n"
                             "   10     5  LOAD.R   5 (TEMP)\n"
                             "   12     5  LOAD.R   4 (TEMP)\n"
                             "   14     5  ADD.R\n"
                             "   15     5  STORE.R  3 (X), mode 0\n"
                             "\n"
                             "Heap\n");
}

// A prefixed reference finds only ELVOR variables: a procedure variable of
// the same name is not seen, and a name the data manager does not know
// becomes a new undeclared real at each prefixed reference.
TEST(DeclarationsTest, PrefixedReferencesFindOnlyElvorVariables) {
    const MixerCase cases[] = {
        {{},
         "REAL X\nX = @X",
         UndeclaredWarning("X"),
         {"3 X procedure real 0 0", "4 X procedure real 0 0"},
         {"0 3 LOAD.R 4 (X)", "2 3 STORE.R 3 (X), mode 0"},
         5},
        {{},
         "REAL X\nX = @NOPE\nX = @NOPE\nX = NOPE",
         UndeclaredWarning("NOPE") + UndeclaredWarning("NOPE"),
         {"3 X procedure real 0 0", "4 NOPE procedure real 0 0", "5 NOPE procedure real 0 0"},
         {"0 3 LOAD.R 4 (NOPE)", "2 3 STORE.R 3 (X), mode 0", "5 4 LOAD.R 5 (NOPE)",
          "7 4 STORE.R 3 (X), mode 0", "10 5 LOAD.R 4 (NOPE)", "12 5 STORE.R 3 (X), mode 0"},
         15},
    };
    for (const MixerCase &each : cases) {
        ExpectCompiled(each);
    }
}

// With -n@ every name that is not yet in the table is asked of the data
// manager in the procedure record; what it knows there becomes an ELVOR
// variable, anything else an undeclared real.
TEST(DeclarationsTest, WithoutThePrefixFlagKnownNamesAreElvorVariables) {
    ExpectCompiled({{"-n@"},
                    "REAL X\n"
                    "INTEGER I\n"
                    "X = TEMP + TEMP\n"
                    "I = NFEEDS\n"
                    "X = Y\n"
                    "X = FLOW",
                    UndeclaredWarning("Y") + UndeclaredWarning("FLOW"),
                    {"3 X procedure real 0 0", "4 I procedure integer 0 0",
                     "5 TEMP ELVOR real 0 2", "6 NFEEDS ELVOR integer 0 2",
                     "7 Y procedure real 0 0", "8 FLOW procedure real 0 0"},
                    {"0 4 LOAD.R 5 (TEMP)", "2 4 LOAD.R 5 (TEMP)", "4 4 ADD.R",
                     "5 4 STORE.R 3 (X), mode 0", "8 5 LOAD.I 6 (NFEEDS)",
                     "10 5 STORE.I 4 (I), mode 0", "13 6 LOAD.R 7 (Y)",
                     "15 6 STORE.R 3 (X), mode 0", "18 7 LOAD.R 8 (FLOW)",
                     "20 7 STORE.R 3 (X), mode 0"},
                    23});
}

// A declaration may not hide a variable of the procedure record while
// references are unprefixed; while they are prefixed, a declared name may
// not begin with '@' instead.
TEST(DeclarationsTest, DeclarationsThatWouldHideAnElvorVariable) {
    const std::string conflict = " conflicts with ELVOR variable\n";
    const MixerCase cases[] = {
        {{"-n@"}, "REAL TEMP", "Error: Declaration of variable TEMP" + conflict},
        {{"-n@"}, "real temp", "Error: Declaration of variable TEMP" + conflict},
        // The declaration still makes its entry, which the reference then
        // finds without asking the data manager.
        {{"-n@"}, "INTEGER NFEEDS\nNFEEDS = 1", "Error: Declaration of variable NFEEDS" + conflict},
        // FLOW is a variable of the stream, not of the block.
        {{"-n@"}, "REAL FLOW", "", {"3 FLOW procedure real 0 0"}},
        {{}, "REAL TEMP", "", {"3 TEMP procedure real 0 0"}},
        {{}, "REAL @X", kAtReserved},
        {{"-n@"}, "REAL @X", "", {"3 @X procedure real 0 0"}},
    };
    for (const MixerCase &each : cases) {
        ExpectCompiled(each);
    }
}

// Type codes 0, 1 and 2 of the data manager are integer, character and
// real; the dimensions are the variable's own, and the record is the one
// the variable was found in: the procedure record.
TEST(DeclarationsTest, ElvorVariablesTakeTheirTypeAndDimensionsFromTheDataManager) {
    struct ElvorCase {
        std::vector<std::string> options;
        std::string header;
        std::string file;
        std::string body;
        std::vector<std::string> symbols; // after the predefined names
    };
    const ElvorCase cases[] = {
        {{}, "TRANSLATE MIXER", "mixer.tbl", "INTEGER I\nI = @NFEEDS",
         {"3 I procedure integer 0 0", "4 NFEEDS ELVOR integer 0 2"}},
        {{}, "TRANSLATE MIXER", "mixer.tbl", "CHARACTER C\nC = @LABELS(1, 2)",
         {"3 C procedure character 0 0", "4 LABELS ELVOR character 2 2"}},
        {{}, "TRANSLATE MIXER", "mixer.tbl", "REAL X\nX = @TEMP",
         {"3 X procedure real 0 0", "4 TEMP ELVOR real 0 2"}},
        {{}, "TRANSLATE MIXER", "mixer.tbl", "REAL X\nX = @FRACTION(2)",
         {"3 X procedure real 0 0", "4 FRACTION ELVOR real 1 2"}},
        {{"-n@"}, "TRANSLATE MIXER", "mixer.tbl", "CHARACTER C\nC = LABELS(2, 1)",
         {"3 C procedure character 0 0", "4 LABELS ELVOR character 2 2"}},
        {{}, "TRANSLATE FEEDSTREAM MATERIAL", "feedm.tbl", "REAL X\nX = @FLOW(1)",
         {"3 X procedure real 0 0", "4 FLOW ELVOR real 1 1"}},
        {{"-n@"}, "TRANSLATE FEEDSTREAM MATERIAL", "feedm.tbl", "REAL X\nX = TEMP",
         {"3 X procedure real 0 0", "4 TEMP ELVOR real 0 1"}},
    };
    for (const ElvorCase &each : cases) {
        SCOPED_TRACE(each.header + " / " + each.body);
        const DumpedCompilation compiled =
            CompileAndDump(each.header + "\n" + each.body + "\n", each.file, each.options,
                           kCatalogue);
        EXPECT_EQ(compiled.result.exitCode, 0);
        EXPECT_EQ(MessageLines(compiled.result.out), "");
        EXPECT_EQ(DeclaredRows(compiled.dump), each.symbols);
    }
}

TEST(DeclarationsTest, AnElvorTypeCodeOtherThanTheThreeIsFatal) {
    const MixerCase cases[] = {
        {{}, "REAL X\nX = @ODD3", ""},
        {{}, "REAL X\nX = @ODD7", ""},
        {{}, "REAL X\nX = @ODDM", ""},
        {{"-n@"}, "REAL X\nX = ODD7", ""},
    };
    const std::string fatal = "Fatal error: Unknown base type for ELVOR variable\n";
    for (const MixerCase &each : cases) {
        SCOPED_TRACE(each.body);
        const DumpedCompilation compiled = CompileMixer(each.body, each.options);
        EXPECT_EQ(compiled.result.exitCode, 1);
        EXPECT_EQ(compiled.result.out, kMixerStart + fatal);
        EXPECT_EQ(MessageLines(compiled.log), fatal);
        EXPECT_EQ(MessageLines(compiled.listing), fatal);
        EXPECT_EQ(compiled.dump, "");
    }
}

// A name declared again keeps its first entry: the later declaration is
// warned about, an Error when its base type differs, and its dimensions
// replace the first's. Predefined and undeclared names are declarations
// like any other.
TEST(DeclarationsTest, ARepeatedDeclarationUsesTheFirstEntry) {
    const std::string baseConflict = "Error: ..and base type conflicts with previous declaration\n";
    const MixerCase cases[] = {
        {{}, "INTEGER X\nREAL X", "Warning: X is already declared\n" + baseConflict},
        {{}, "CHARACTER X\nINTEGER X", "Warning: X is already declared\n" + baseConflict},
        {{}, "REAL BLOCKID", "Warning: BLOCKID is already declared\n" + baseConflict},
        {{},
         "X = 1.5\nINTEGER X",
         UndeclaredWarning("X") + "Warning: X is already declared\n" + baseConflict},
        {{},
         "INTEGER X\nINTEGER X(3)\nX(1) = 2",
         "Warning: X is already declared\n",
         {"3 X procedure integer 1 0"},
         {"0 3 PUSH.I 3", "2 3 DECLARE 3 (X), integer, 1", "6 4 PUSH.I 1", "8 4 PUSH.I 2",
          "10 4 STOREE.I 3 (X), mode 0"},
         13},
        {{}, "INTEGER X, X", "Warning: X is already declared\n", {"3 X procedure integer 0 0"}},
        {{}, "INTEGER PDRIVEN", "Warning: PDRIVEN is already declared\n"},
        {{},
         "X = 1.5\nREAL X",
         UndeclaredWarning("X") + "Warning: X is already declared\n",
         {"3 X procedure real 0 0"},
         {"0 2 PUSH.R 1.5", "3 2 STORE.R 3 (X), mode 0"},
         6},
    };
    for (const MixerCase &each : cases) {
        ExpectCompiled(each);
    }
}

// A computed name is declared at run time, and only as a real; any other
// type keyword is an Error.
TEST(DeclarationsTest, AComputedNameMustBeDeclaredReal) {
    const std::string mustBeReal =
        "Error: Translate time resolved variables must be of type REAL\n";
    const MixerCase cases[] = {
        {{}, "INTEGER I\nINTEGER A&I&", mustBeReal},
        {{}, "INTEGER I\nCHARACTER A&I&(2)", mustBeReal},
        {{}, "INTEGER &\"B\"&", mustBeReal},
        {{}, "INTEGER I\nINTEGER A&I&, B, C&I&", mustBeReal + mustBeReal},
    };
    for (const MixerCase &each : cases) {
        ExpectCompiled(each);
    }
}

// A computed name makes no entry: its code stays and the run-time
// declaration and the store name the symbol -1. A declaration ends when the
// token after it has been read, so one that ends a line is emitted with the
// next line's number.
TEST(DeclarationsTest, ARealComputedNameIsDeclaredAtRunTime) {
    const DumpedCompilation compiled = CompileMixer("INTEGER I\n"
                                                    "REAL A&I&\n"
                                                    "REAL B&I&(I, 2)\n"
                                                    "A&I& = 1");
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.out,
              kMixerStart + SavedSizeLines(4, 36, 6) + CompletionLine(0, "MIXER"));
    EXPECT_EQ(MessageLines(compiled.log), "");
    EXPECT_EQ(compiled.dump, "mixer.tbl: 4 symbols, 36 pseudocode words, 6 heap bytes\n"
                             "\n"
                             "Symbols\n"
                             "index  name         kind       type       dims  record\n"
                             "    0  BLOCKID      procedure  character     0       0\n"
                             "    1  LONGBLOCKID  procedure  character     0       0\n"
                             "    2  PDRIVEN      procedure  integer       0       0\n"
                             "    3  I            procedure  integer       0       0\n"
                             "\n"
                             "Pseudocode\n"
                             "index  line  opcode   operands\n"
                             "    0     3  PUSH.C   0 \"A\"\n"
                             "    2     3  LOAD.I   3 (I)\n"
                             "    4     3  I2C\n"
                             "    5     3  CONCAT\n"
                             "    6     4  DECLARE  -1 (<runtime>), real, 0\n"
                             "   10     4  PUSH.C   2 \"B\"\n"
                             "   12     4  LOAD.I   3 (I)\n"
                             "   14     4  I2C\n"
                             "   15     4  CONCAT\n"
                             "   16     4  LOAD.I   3 (I)\n"
                             "   18     4  PUSH.I   2\n"
                             "   20     4  DECLARE  -1 (<runtime>), real, 2\n"
                             "   24     5  PUSH.C   4 \"A\"\n"
                             "   26     5  LOAD.I   3 (I)\n"
                             "   28     5  I2C\n"
                             "   29     5  CONCAT\n"
                             "   30     5  PUSH.I   1\n"
                             "   32     5  I2R\n"
                             "   33     5  STORE.R  -1 (<runtime>), mode 0\n"
                             "\n"
                             "Heap\n"
                             "    0  \"A\"\n"
                             "    2  \"B\"\n"
                             "    4  \"A\"\n");
}

// Identifiers written side by side with no computed part are one name,
// joined while compiling: declarations and references of either spelling
// meet in one entry, and nothing of the parts is left in the pseudocode or
// the heap, whose first text is the constant that follows.
TEST(DeclarationsTest, IdentifiersSideBySideAreOneNameKnownWhileCompiling) {
    const DumpedCompilation compiled = CompileMixer("INTEGER A B, A B C\n"
                                                    "CHARACTER S\n"
                                                    "A B = 1\n"
                                                    "AB = 2\n"
                                                    "A BC = 3\n"
                                                    "P Q = 1.5\n"
                                                    "S = \"x\"");
    const std::string warning = UndeclaredWarning("PQ");
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.out,
              kMixerStart + warning + SavedSizeLines(7, 26, 2) + CompletionLine(0, "MIXER"));
    EXPECT_EQ(MessageLines(compiled.log), warning);
    EXPECT_EQ(compiled.dump, "mixer.tbl: 7 symbols, 26 pseudocode words, 2 heap bytes\n"
                             "\n"
                             "Symbols\n"
                             "index  name         kind       type       dims  record\n"
                             "    0  BLOCKID      procedure  character     0       0\n"
                             "    1  LONGBLOCKID  procedure  character     0       0\n"
                             "    2  PDRIVEN      procedure  integer       0       0\n"
                             "    3  AB           procedure  integer       0       0\n"
                             "    4  ABC          procedure  integer       0       0\n"
                             "    5  S            procedure  character     0       0\n"
                             "    6  PQ           procedure  real          0       0\n"
                             "\n"
                             "Pseudocode\n"
                             "index  line  opcode   operands\n"
                             "    0     4  PUSH.I   1\n"
                             "    2     4  STORE.I  3 (AB), mode 0\n"
                             "    5     5  PUSH.I   2\n"
                             "    7     5  STORE.I  3 (AB), mode 0\n"
                             "   10     6  PUSH.I   3\n"
                             "   12     6  STORE.I  4 (ABC), mode 0\n"
                             "   15     7  PUSH.R   1.5\n"
                             "   18     7  STORE.R  6 (PQ), mode 0\n"
                             "   21     8  PUSH.C   0 \"x\"\n"
                             "   23     8  STORE.C  5 (S), mode 0\n"
                             "\n"
                             "Heap\n"
                             "    0  \"x\"\n");
}

// A MIXER procedure whose table holds `entries` symbols after its
// declarations: the predefined three, C, then integers V4, V5, ...
std::string FilledTo(std::size_t entries) {
    std::string body = "CHARACTER C\n";
    for (std::size_t index = 4; index < entries; ++index) {
        body += "INTEGER V" + std::to_string(index) + "\n";
    }
    return body;
}

// The full table still finds the names it holds, and a computed name needs
// no entry.
TEST(DeclarationsTest, TheTableHoldsTwoThousandEntries) {
    // Line 1 is the header, line 2 declares C, lines 3 to 1998 V4 to V1999.
    const DumpedCompilation compiled = CompileMixer(FilledTo(2000) +
                                                    "INTEGER V4\n"
                                                    "V1999 = 1\n"
                                                    "REAL A&C&");
    const std::string warning = "Warning: V4 is already declared\n";
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.out,
              kMixerStart + warning + SavedSizeLines(2000, 14, 2) + CompletionLine(0, "MIXER"));
    const std::vector<std::string> symbols = SymbolRows(compiled.dump);
    ASSERT_EQ(symbols.size(), 2000u);
    EXPECT_EQ(symbols[3], "3 C procedure character 0 0");
    EXPECT_EQ(symbols[1999], "1999 V1999 procedure integer 0 0");
    EXPECT_EQ(PseudocodeRows(compiled.dump),
              (std::vector<std::string>{"0 2000 PUSH.I 1", "2 2000 STORE.I 1999 (V1999), mode 0",
                                        "5 2001 PUSH.C 0 \"A\"", "7 2001 LOAD.C 3 (C)",
                                        "9 2001 CONCAT",
                                        "10 2002 DECLARE -1 (<runtime>), real, 0"}));
}

// Each kind of entry can be the one with index 1999; one more is fatal, with
// the declaration's message or the reference's, whatever the reference
// would have made.
TEST(DeclarationsTest, AnEntryBeyondTheTwoThousandthIsFatal) {
    struct OverflowCase {
        std::string statement;
        std::string lastSymbol; // the entry made when there is room for it
        std::string fatal;
    };
    const OverflowCase cases[] = {
        {"INTEGER V2000", "1999 V2000 procedure integer 0 0", "Symbol table overflow"},
        {"V4 = X", "1999 X procedure real 0 0", "Compiler symbol table overflow"},
        {"V4 = @NFEEDS", "1999 NFEEDS ELVOR integer 0 2", "Compiler symbol table overflow"},
        {"C = INPORT_F(1)", "1999 INPORT_F port character 1 1", "Compiler symbol table overflow"},
    };
    for (const OverflowCase &each : cases) {
        SCOPED_TRACE(each.statement);
        const DumpedCompilation room = CompileMixer(FilledTo(1999) + each.statement);
        EXPECT_EQ(room.result.exitCode, 0) << room.result.out;
        const std::vector<std::string> symbols = SymbolRows(room.dump);
        ASSERT_EQ(symbols.size(), 2000u);
        EXPECT_EQ(symbols.back(), each.lastSymbol);

        const DumpedCompilation full = CompileMixer(FilledTo(2000) + each.statement);
        const std::string fatal = "Fatal error: " + each.fatal + "\n";
        EXPECT_EQ(full.result.exitCode, 1);
        EXPECT_EQ(full.result.out, kMixerStart + fatal);
        EXPECT_EQ(MessageLines(full.log), fatal);
        EXPECT_EQ(MessageLines(full.listing), fatal);
        EXPECT_EQ(full.dump, "");
    }
    // Room is looked for before the data manager's type code: a variable
    // whose type would be fatal too gives the overflow.
    const DumpedCompilation full = CompileMixer(FilledTo(2000) + "V4 = @ODD7");
    EXPECT_EQ(full.result.exitCode, 1);
    EXPECT_EQ(full.result.out, kMixerStart + "Fatal error: Compiler symbol table overflow\n");
}

} // namespace
} // namespace zel::test
