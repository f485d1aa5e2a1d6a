// Port connection variables, compiled end to end: INPORT_ and OUTPORT_ with
// the abbreviation of one of the block type's ports, each kept with the
// stream record of its port's kind; the names that only look like one; the
// procedures that have no ports; declarations that would hide one; and
// ports whose stream kind names no stream.
#include "mixer_code.h"
#include "procedure_texts.h"
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

namespace zel::test {
namespace {

// Record handles are the definitions' numbers in file order: MATERIAL 1,
// MIXER 2, HEAT 3, WORK 4, ODD 5, ESTER 6. MIXER has ports of each stream
// kind in both directions, with and without subscripts; its variable
// OUTPORT_S has the name of a port connection variable. ODD's ports have
// stream kinds that are no stream type.
const std::string kCatalogue = std::string(R"(STREAM MATERIAL
  VAR TEMP REAL
END
BLOCK MIXER
  VAR TEMP      REAL
  VAR OUTPORT_S CHARACTER
  IN  F   MATERIAL 1
  IN  Q   HEAT
  IN  W   WORK 2
  IN  FF  MATERIAL
  IN  ABC MATERIAL
  OUT P   MATERIAL
  OUT G   HEAT 1
  OUT S   WORK
END
)") + kHeatAndWorkStreams + R"(BLOCK ODD
  IN X 7
  IN Z 0
  IN H 4
  IN M -1
END
RECORD TOP REACTIONS ESTER
END
)";

constexpr std::size_t kBlockPredefined = 3;

const char kMaterialSet[] = "Material stream record set\n";
const char kHeatSet[] = "Heat stream record set\n";
const char kWorkSet[] = "Work stream record set\n";

// Compiled with -d, so that standard output shows which stream record each
// new port connection variable was given.
DumpedCompilation CompileBlock(const std::string &block, const std::string &body,
                               const std::vector<std::string> &options = {}) {
    std::vector<std::string> arguments = options;
    arguments.push_back("-d");
    std::string file = block + ".tbl";
    for (char &character : file) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return CompileAndDump("TRANSLATE " + block + "\n" + body + "\n", file, arguments, kCatalogue);
}

std::vector<std::string> RowsFrom(const std::vector<std::string> &rows, std::size_t first) {
    if (rows.size() < first) {
        return rows;
    }
    return std::vector<std::string>(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end());
}

std::string PortConflict(const std::string &name) {
    return "Error: Declaration of variable " + name + " conflicts with port connection variable\n";
}

// Each port is found in its own direction, with the subscripts of its port
// and the record of its stream kind.
TEST(PortConnectionsTest, EachPortIsAVariableOfItsStreamRecord) {
    struct Case {
        std::vector<std::string> options;
        std::string statement; // after CHARACTER C
        std::string debugLine;
        std::string symbol;    // the entry after C
        std::vector<std::string> code;
        int words;
    };
    const Case cases[] = {
        {{}, "C = INPORT_F(1)", kMaterialSet, "4 INPORT_F port character 1 1",
         {"0 3 PUSH.I 1", "2 3 LOADE.C 4 (INPORT_F)", "4 3 STORE.C 3 (C), mode 0"}, 7},
        {{}, "C = INPORT_Q", kHeatSet, "4 INPORT_Q port character 0 3",
         {"0 3 LOAD.C 4 (INPORT_Q)", "2 3 STORE.C 3 (C), mode 0"}, 5},
        {{}, "C = INPORT_W(1, 2)", kWorkSet, "4 INPORT_W port character 2 4",
         {"0 3 PUSH.I 1", "2 3 PUSH.I 2", "4 3 LOADE.C 4 (INPORT_W)",
          "6 3 STORE.C 3 (C), mode 0"}, 9},
        {{}, "C = INPORT_FF", kMaterialSet, "4 INPORT_FF port character 0 1",
         {"0 3 LOAD.C 4 (INPORT_FF)", "2 3 STORE.C 3 (C), mode 0"}, 5},
        {{}, "C = INPORT_ABC", kMaterialSet, "4 INPORT_ABC port character 0 1",
         {"0 3 LOAD.C 4 (INPORT_ABC)", "2 3 STORE.C 3 (C), mode 0"}, 5},
        {{}, "C = OUTPORT_P", kMaterialSet, "4 OUTPORT_P port character 0 1",
         {"0 3 LOAD.C 4 (OUTPORT_P)", "2 3 STORE.C 3 (C), mode 0"}, 5},
        {{}, "C = OUTPORT_G(1)", kHeatSet, "4 OUTPORT_G port character 1 3",
         {"0 3 PUSH.I 1", "2 3 LOADE.C 4 (OUTPORT_G)", "4 3 STORE.C 3 (C), mode 0"}, 7},
        {{}, "C = OUTPORT_S", kWorkSet, "4 OUTPORT_S port character 0 4",
         {"0 3 LOAD.C 4 (OUTPORT_S)", "2 3 STORE.C 3 (C), mode 0"}, 5},
        // A quoted name keeps its case in the scanner; the lookup
        // upper-cases it.
        {{}, "C = %inport_q%", kHeatSet, "4 INPORT_Q port character 0 3",
         {"0 3 LOAD.C 4 (INPORT_Q)", "2 3 STORE.C 3 (C), mode 0"}, 5},
        // Without the prefix flag the data manager is asked first: INPORT_Q
        // is not one of the block's variables, OUTPORT_S is.
        {{"-n@"}, "C = INPORT_Q", kHeatSet, "4 INPORT_Q port character 0 3",
         {"0 3 LOAD.C 4 (INPORT_Q)", "2 3 STORE.C 3 (C), mode 0"}, 5},
        {{"-n@"}, "C = OUTPORT_S", "", "4 OUTPORT_S ELVOR character 0 2",
         {"0 3 LOAD.C 4 (OUTPORT_S)", "2 3 STORE.C 3 (C), mode 0"}, 5},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.statement);
        const DumpedCompilation compiled =
            CompileBlock("MIXER", "CHARACTER C\n" + each.statement, each.options);
        EXPECT_EQ(compiled.result.exitCode, 0);
        EXPECT_EQ(compiled.result.err, "");
        EXPECT_EQ(WithoutActionLines(compiled.result.out),
                  kMixerStart + each.debugLine + DebugSaveLines(5, each.words, 0) +
                      CompletionLine(0, "MIXER"));
        EXPECT_EQ(MessageLines(compiled.log), "");
        // The stream records set are shown on standard output only.
        EXPECT_EQ(compiled.log.find("stream record set"), std::string::npos);
        EXPECT_EQ(RowsFrom(SymbolRows(compiled.dump), kBlockPredefined),
                  (std::vector<std::string>{"3 C procedure character 0 0", each.symbol}));
        EXPECT_EQ(PseudocodeRows(compiled.dump), each.code);
    }
}

// A port connection variable is entered once: later references find it,
// and only its first reference sets the stream record.
TEST(PortConnectionsTest, LaterReferencesFindTheEntry) {
    const DumpedCompilation compiled = CompileBlock("MIXER", "CHARACTER C\n"
                                                             "C = INPORT_F(1)\n"
                                                             "C = INPORT_F(2) // INPORT_Q\n"
                                                             "C = INPORT_Q");
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(WithoutActionLines(compiled.result.out),
              kMixerStart + kMaterialSet + kHeatSet + DebugSaveLines(6, 22, 0) +
                  CompletionLine(0, "MIXER"));
    EXPECT_EQ(compiled.dump, "mixer.tbl: 6 symbols, 22 pseudocode words, 0 heap bytes\n"
                             "\n"
                             "Symbols\n"
                             "index  name         kind       type       dims  record\n"
                             "    0  BLOCKID      procedure  character     0       0\n"
                             "    1  LONGBLOCKID  procedure  character     0       0\n"
                             "    2  PDRIVEN      procedure  integer       0       0\n"
                             "    3  C            procedure  character     0       0\n"
                             "    4  INPORT_F     port       character     1       1\n"
                             "    5  INPORT_Q     port       character     0       3\n"
                             "\n"
                             "Pseudocode\n"
                             "index  line  opcode   operands\n"
                             "    0     3  PUSH.I   1\n"
                             "    2     3  LOADE.C  4 (INPORT_F)\n"
                             "    4     3  STORE.C  3 (C), mode 0\n"
                             "    7     4  PUSH.I   2\n"
                             "    9     4  LOADE.C  4 (INPORT_F)\n"
                             "   11     4  LOAD.C   5 (INPORT_Q)\n"
                             "   13     4  CONCAT\n"
                             "   14     4  STORE.C  3 (C), mode 0\n"
                             "   17     5  LOAD.C   5 (INPORT_Q)\n"
                             "   19     5  STORE.C  3 (C), mode 0\n"
                             "\n"
                             "Heap\n");
}

// Names that are no port connection variable of MIXER are undeclared reals,
// and no stream record is set for them.
TEST(PortConnectionsTest, NamesThatOnlyLookLikeAPortAreUndeclared) {
    const char *const names[] = {
        "OUTPORT_F",   // F is an inlet only
        "INPORT_P",    // P is an outlet only
        "INPORT_ABCD", // four characters are no abbreviation, though ABC is a port
        "INPORT_AB",   // the abbreviation is compared whole
        "INPORT_",     // the empty abbreviation names no port
        "OUTPORT_",
        "INPUT_F",
        "OUTPUT_P",
        "INPORTF",
    };
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        const DumpedCompilation compiled = CompileBlock("MIXER", "REAL X\nX = " + name);
        EXPECT_EQ(compiled.result.exitCode, 0);
        EXPECT_EQ(WithoutActionLines(compiled.result.out),
                  kMixerStart + UndeclaredWarning(name) + DebugSaveLines(5, 5, 0) +
                      CompletionLine(0, "MIXER"));
        EXPECT_EQ(MessageLines(compiled.listing), UndeclaredWarning(name));
        EXPECT_EQ(RowsFrom(SymbolRows(compiled.dump), kBlockPredefined),
                  (std::vector<std::string>{"3 X procedure real 0 0",
                                            "4 " + name + " procedure real 0 0"}));
    }
}

// Only block procedures have ports, also when a block procedure earlier in
// the same source has filled the port table: in the other kinds INPORT_Q is
// an undeclared real and INPORT_F may be declared.
TEST(PortConnectionsTest, ProceduresOfTheOtherKindsHaveNoPorts) {
    struct Case {
        std::string header;
        std::string name;
        std::string file;
        std::size_t firstFree;
    };
    const Case cases[] = {
        {"TRANSLATE FEEDSTREAM MATERIAL", "MATERIAL", "feedm.tbl", 3},
        {"TRANSLATE PRODUCTSTREAM HEAT", "HEAT", "prodh.tbl", 3},
        {"TRANSLATE CONNECTIONSTREAM WORK", "WORK", "streamw.tbl", 3},
        {"TRANSLATE REACTIONS ESTER", "ESTER", "ester.tbl", 2},
    };
    const std::string block = "TRANSLATE MIXER\nCHARACTER C\nC = INPORT_Q\n";
    const std::string body = "REAL X\nX = INPORT_Q\nCHARACTER INPORT_F\n";
    const std::string blockOut = kMixerStart + SavedSizeLines(5, 5, 0) + CompletionLine(0, "MIXER");
    for (const Case &each : cases) {
        for (const bool afterBlock : {false, true}) {
            SCOPED_TRACE(each.header + (afterBlock ? " after a block procedure" : ""));
            const DumpedCompilation compiled = CompileAndDump(
                (afterBlock ? block : "") + each.header + "\n" + body, each.file, {}, kCatalogue);
            const int symbols = static_cast<int>(each.firstFree) + 3;
            EXPECT_EQ(compiled.result.exitCode, 0);
            EXPECT_EQ(compiled.result.out,
                      (afterBlock ? blockOut : "") + ProcedureNameLine(each.name) +
                          UndeclaredWarning("INPORT_Q") + SavedSizeLines(symbols, 5, 0) +
                          CompletionLine(0, each.name));
            const std::string first = std::to_string(each.firstFree);
            EXPECT_EQ(RowsFrom(SymbolRows(compiled.dump), each.firstFree),
                      (std::vector<std::string>{
                          first + " X procedure real 0 0",
                          std::to_string(each.firstFree + 1) + " INPORT_Q procedure real 0 0",
                          std::to_string(each.firstFree + 2) +
                              " INPORT_F procedure character 0 0"}));
        }
    }
}

// A declaration may not hide a port connection variable, whatever its type
// keyword and whether or not the port was referred to before; the
// declaration still makes its entry, which later references find.
TEST(PortConnectionsTest, DeclaringAPortConnectionVariableIsAnError) {
    struct Case {
        std::vector<std::string> options;
        std::string block;
        std::string body;
        std::string debugLines; // the stream records set before the messages
        std::string messages;
        std::vector<std::string> symbols = {}; // after the predefined names, when saved
    };
    const Case cases[] = {
        {{}, "MIXER", "CHARACTER INPORT_F", "", PortConflict("INPORT_F")},
        {{}, "MIXER", "CHARACTER OUTPORT_G(2)", "", PortConflict("OUTPORT_G")},
        {{}, "MIXER", "integer inport_w", "", PortConflict("INPORT_W")},
        {{}, "MIXER", "CHARACTER INPORT_Q\nINPORT_Q = \"a\"", "", PortConflict("INPORT_Q")},
        // The port's entry is no declaration: no "already declared".
        {{}, "MIXER", "CHARACTER C\nC = INPORT_Q\nCHARACTER INPORT_Q", kHeatSet,
         PortConflict("INPORT_Q")},
        // The stream kind is looked at only when a reference makes the entry.
        {{}, "ODD", "CHARACTER INPORT_X", "", PortConflict("INPORT_X")},
        // Without the prefix flag the port is reported before the block's
        // variable.
        {{"-n@"}, "MIXER", "CHARACTER OUTPORT_S", "",
         PortConflict("OUTPORT_S") +
             "Error: Declaration of variable OUTPORT_S conflicts with ELVOR variable\n"},
        {{}, "MIXER", "CHARACTER OUTPORT_F, INPORT_P, INPORT_ABCD, INPORT_", "", "",
         {"3 OUTPORT_F procedure character 0 0", "4 INPORT_P procedure character 0 0",
          "5 INPORT_ABCD procedure character 0 0", "6 INPORT_ procedure character 0 0"}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.block + " / " + each.body);
        const DumpedCompilation compiled = CompileBlock(each.block, each.body, each.options);
        const int errors = ErrorsIn(each.messages);
        const std::string saved =
            errors == 0 ? DebugSaveLines(static_cast<int>(kBlockPredefined + each.symbols.size()),
                                         0, 0)
                        : "";
        EXPECT_EQ(compiled.result.exitCode, errors == 0 ? 0 : 1);
        EXPECT_EQ(WithoutActionLines(compiled.result.out),
                  ProcedureNameLine(each.block) + each.debugLines + each.messages + saved +
                      CompletionLine(errors, each.block));
        EXPECT_EQ(MessageLines(compiled.log), each.messages);
        EXPECT_EQ(MessageLines(compiled.listing), each.messages);
        EXPECT_EQ(RowsFrom(SymbolRows(compiled.dump), kBlockPredefined), each.symbols);
    }
}

// A port whose stream kind is not 1, 2 or 3 has no stream record to give
// its variable: the first reference ends the compilation.
TEST(PortConnectionsTest, APortOfAnUnknownStreamKindIsFatal) {
    const std::string fatal = "Fatal error: Unknown stream type for port connection variable\n";
    for (const std::string port : {"X", "Z", "H", "M"}) {
        SCOPED_TRACE(port);
        const DumpedCompilation compiled = CompileBlock("ODD", "CHARACTER C\nC = INPORT_" + port);
        EXPECT_EQ(compiled.result.exitCode, 1);
        EXPECT_EQ(WithoutActionLines(compiled.result.out), ProcedureNameLine("ODD") + fatal);
        EXPECT_EQ(MessageLines(compiled.log), fatal);
        EXPECT_EQ(MessageLines(compiled.listing), fatal);
        EXPECT_EQ(compiled.dump, "");
    }
}

} // namespace
} // namespace zel::test
