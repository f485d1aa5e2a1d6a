// The bundled example flowsheet, compiled the way a user compiles it: `zel -a`
// in a copy of examples/. Its record definitions read without a bad line, the
// run sets up and closes the workspace, every procedure compiles without an
// Error or a Warning into a file of its own, the heater's compiled file holds
// exactly the code its source describes, and the other files hold the code of
// their qualifiers, built-in functions and ENCRYPT section.
#include "golden_file.h"
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zel::test {
namespace {

class ExamplesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto &entry : std::filesystem::directory_iterator(ZEL_EXAMPLES_DIR)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".zel" || extension == ".qzr") {
                std::filesystem::copy_file(entry.path(),
                                           directory / entry.path().filename().string());
            }
        }
        result = RunZel(directory, {"-a"});
    }

    std::set<std::string> CompiledFiles() const {
        std::set<std::string> compiled;
        for (const auto &entry : std::filesystem::directory_iterator(directory.path())) {
            if (entry.path().extension() == ".tbl") {
                compiled.insert(entry.path().filename().string());
            }
        }
        return compiled;
    }

    ScratchDirectory directory;
    ChildResult result;
};

std::vector<std::string> LinesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool StartsWith(const std::string &text, const std::string &prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The rows of a zeldump listing's section after its title and `headLines`
// lines of column heads, each as `format` gives it.
std::vector<std::string> RowsOf(const std::string &dump, const std::string &title,
                                std::size_t headLines,
                                std::string (*format)(const std::string &line)) {
    const std::vector<std::string> lines = LinesOf(ListingSection(dump, title));
    std::vector<std::string> rows;
    for (std::size_t i = 1 + headLines; i < lines.size(); ++i) {
        rows.push_back(format(lines[i]));
    }
    return rows;
}

std::string FirstField(const std::string &line) {
    std::istringstream fields(line);
    std::string field;
    fields >> field;
    return field;
}

// Where each heap text starts; the Heap section has no column heads.
std::vector<std::string> HeapStartsOf(const std::string &dump) {
    return RowsOf(dump, "Heap", 0, FirstField);
}

// A symbol row with its columns one blank apart: "15 COMPS qualifier qualifier 0 12".
std::string SymbolRow(const std::string &line) {
    std::istringstream fields(line);
    std::string row;
    for (std::string field; fields >> field;) {
        row += (row.empty() ? "" : " ") + field;
    }
    return row;
}

// An instruction without its word index and source line, which depend on
// everything before it: "LOADQ.I 15 (COMPS), 18 (NCOMP)". Its operands stay as
// listed, blanks inside texts included.
std::string InstructionRow(const std::string &line) {
    std::istringstream fields(line);
    std::string index;
    std::string sourceLine;
    std::string opcode;
    std::string operands;
    fields >> index >> sourceLine >> opcode;
    std::getline(fields >> std::ws, operands);
    return operands.empty() ? opcode : opcode + " " + operands;
}

std::vector<std::string> InstructionsOf(const std::string &dump) {
    return RowsOf(dump, "Pseudocode", 1, InstructionRow);
}

bool HoldsRun(const std::vector<std::string> &rows, const std::vector<std::string> &run) {
    return std::search(rows.begin(), rows.end(), run.begin(), run.end()) != rows.end();
}

// The heap index and the quoted text of a TEXT instruction's operands.
std::string HeapIndexOf(const std::string &textInstruction) {
    return textInstruction.substr(5, textInstruction.find(' ', 5) - 5);
}
std::string QuotedTextOf(const std::string &textInstruction) {
    return textInstruction.substr(textInstruction.find(' ', 5) + 1);
}

TEST_F(ExamplesTest, TheRunReadsTheRecordDefinitionsAndClosesTheWorkspace) {
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_TRUE(directory.exists("ZELBLANK.qzw"));
}

// The files are read in byte order of their names, the procedures of a file
// in source order. Each kind names its file its own way, so the nine
// procedures (two of them for the stream type MATERIAL) must give nine
// different files, none overwriting another.
TEST_F(ExamplesTest, EveryProcedureCompilesWithoutErrorOrWarningIntoItsOwnFile) {
    const std::vector<std::string> expectedOrder = {"FLASH", "HEATER", "MIXER",
                                                    "PUMP", "ESTERIF", "CHEMISTRY",
                                                    "MATERIAL", "STEAM", "MATERIAL"};
    std::vector<std::string> started;
    std::vector<std::string> completed;
    std::vector<std::string> diagnostics;
    for (const std::string &line : LinesOf(result.out)) {
        if (StartsWith(line, "Procedure name = ")) {
            started.push_back(line.substr(17));
        } else if (StartsWith(line, "ZEL compilation completed with ")) {
            completed.push_back(line);
        } else if (StartsWith(line, "Warning:") || StartsWith(line, "Error:") ||
                   StartsWith(line, "Fatal error:") ||
                   line.find("parse error") != std::string::npos ||
                   line.find("ZEL compilation failed") != std::string::npos) {
            diagnostics.push_back(line);
        }
    }
    EXPECT_EQ(started, expectedOrder) << result.out;
    std::vector<std::string> cleanCompletions;
    for (const std::string &name : expectedOrder) {
        cleanCompletions.push_back("ZEL compilation completed with 0 errors for " + name);
    }
    EXPECT_EQ(completed, cleanCompletions) << result.out;
    EXPECT_EQ(diagnostics, std::vector<std::string>{}) << result.out;
    EXPECT_EQ(CompiledFiles(),
              (std::set<std::string>{"chemistry.tbl", "esterif.tbl", "feedm.tbl", "flash.tbl",
                                     "heater.tbl", "mixer.tbl", "prods.tbl", "pump.tbl",
                                     "streamm.tbl"}));
}

// heater.zel, word by word. Its symbols: the three predefined names of a block
// procedure, the five declared reals from 3, then, in the order of their first
// use, the port connection variable INPORT_F (MATERIAL, record 6) with the
// stream variables read through it (record 6), the ELVOR variables of the
// block HEATER (record 3, the third definition of RECDEF.qzr), PRES a second
// time for INPORT_F.@PRES since a qualified name is looked up in the stream's
// record, INPORT_Q (HEAT, record 7) with its DUTY, and OUTPORT_P. A qualified
// load names the qualifier before the variable; DEFINED of a qualified scalar
// and STREAMID of a port take the symbols, not loaded values. The character
// constants that identifiers were first pushed as are taken back, so the heap
// holds only the strings and text runs. Assignments and messages carry the
// line of their head; a word emitted once the token after an expression or a
// name has been read carries that token's line, as the controller's
// statements show.
TEST_F(ExamplesTest, TheHeaterCompilesToTheCodeItsSourceDescribes) {
    ASSERT_TRUE(directory.exists("heater.tbl")) << result.out;
    const ChildResult dump = RunZeldump(directory, {"heater.tbl"});
    EXPECT_EQ(dump.err, "");
    EXPECT_EQ(dump.exitCode, 0);
    ExpectMatchesGoldenFile(dump.out, ZEL_GOLDEN_DIR, "heater.dump");
}

// What a compiled file must hold for one use of a qualifier or a built-in
// function: symbol rows, and a run of consecutive instructions.
struct CompiledUse {
    const char *file;
    const char *use;
    std::vector<std::string> symbols;
    std::vector<std::string> instructions;
};

// The symbol indices follow from each source as the heater's do: predefined
// names, declared names, then every other name at its first use. A qualifier
// is a symbol of its own whose record is the one its path leads to (12 TOP
// COMPONENTS, 13 TOP PROPERTIES WATER), and a variable reached through a
// qualifier or a port connection variable belongs to that record, so a name
// used both ways is two symbols. Subscripts are evaluated in source order, the
// qualifier's before the variable's, and the functions of a variable take its
// symbol after them.
const std::vector<CompiledUse> kCompiledUses = {
    {"mixer.tbl", "a qualified scalar is loaded with its qualifier",
     {"15 COMPS qualifier qualifier 0 12", "18 NCOMP ELVOR integer 0 12"},
     {"LOADQ.I 15 (COMPS), 18 (NCOMP)", "STORE.I 6 (NC), mode 0"}},
    {"mixer.tbl", "NELEM of a port connection variable with a subscript, dimension 1",
     {"16 INPORT_F port character 1 6"},
     {"PUSH.I 1", "NELEM 16 (INPORT_F)", "STORE.I 5 (NFEED), mode 0"}},
    {"mixer.tbl", "a stream's array element read through the subscripted port",
     {"19 COMPOUT ELVOR real 1 1", "21 FLOW ELVOR real 1 6"},
     {"LOAD.I 4 (J)", "LOAD.I 4 (J)", "LOADE.R 19 (COMPOUT)", "LOAD.I 3 (I)", "LOAD.I 4 (J)",
      "LOADQE.R 16 (INPORT_F), 21 (FLOW)", "ADD.R", "STOREE.R 19 (COMPOUT), mode 0"}},
    {"mixer.tbl", "DEFINED of a qualified scalar",
     {"25 INPORT_Q port character 0 7", "26 DUTY ELVOR real 0 7"},
     {"DEFINEDQ 25 (INPORT_Q), 26 (DUTY)"}},
    {"mixer.tbl", "the heat port's duty loaded",
     {},
     {"LOADQ.R 25 (INPORT_Q), 26 (DUTY)", "PUSH.R 3600", "MUL.R", "STORE.R 11 (QIN), mode 0"}},
    {"mixer.tbl", "GETCONBLK of a port element compared with the empty name",
     {},
     {"LOAD.I 3 (I)", "GETCONBLKE 16 (INPORT_F)", "PUSH.C 101 \"\"", "EQ.C"}},
    {"mixer.tbl", "GETCONBLK of a port element assigned",
     {"14 UPSTREAM procedure character 0 0"},
     {"PUSH.I 1", "GETCONBLKE 16 (INPORT_F)", "STORE.C 14 (UPSTREAM), mode 0"}},
    {"mixer.tbl", "GETCONTYPE of a port element in a substitution",
     {},
     {"PUSH.I 1", "GETCONTYPEE 16 (INPORT_F)", "TEXTVALUE"}},
    {"mixer.tbl", "STREAMID of a port without subscripts in a substitution",
     {"32 OUTPORT_P port character 0 6"},
     {"STREAMID 32 (OUTPORT_P)", "TEXTVALUE"}},
    {"mixer.tbl", "FLOAT of an integer in a substitution",
     {},
     {"LOAD.R 13 (TSUM)", "LOAD.I 5 (NFEED)", "I2R", "DIV.R", "R2C", "TEXTVALUE"}},
    {"flash.tbl", "a run-time dimension given by a qualified scalar",
     {"20 COMPS qualifier qualifier 0 12", "21 Z procedure real 1 0",
      "22 NCOMP ELVOR integer 0 12"},
     {"LOADQ.I 20 (COMPS), 22 (NCOMP)", "DECLARE 21 (Z), real, 1"}},
    {"flash.tbl", "NOT DEFINED of an element",
     {"26 KVALUE ELVOR real 1 2"},
     {"LOAD.I 4 (J)", "DEFINEDE 26 (KVALUE)", "NOT"}},
    {"flash.tbl", "EXP of an expression of two-subscript elements",
     {"27 ANTOINE ELVOR real 2 2", "28 TEMP ELVOR real 0 2", "29 PRES ELVOR real 0 2"},
     {"LOAD.I 4 (J)", "LOAD.I 4 (J)", "PUSH.I 1", "LOADE.R 27 (ANTOINE)", "LOAD.I 4 (J)",
      "PUSH.I 2", "LOADE.R 27 (ANTOINE)", "LOAD.R 28 (TEMP)", "LOAD.I 4 (J)", "PUSH.I 3",
      "LOADE.R 27 (ANTOINE)", "ADD.R", "DIV.R", "SUB.R", "EXP", "LOAD.R 29 (PRES)", "DIV.R",
      "STOREE.R 26 (KVALUE), mode 0"}},
    {"flash.tbl", "a qualified character element in a substitution",
     {"30 CNAME ELVOR character 1 12"},
     {"LOAD.I 4 (J)", "LOADQE.C 20 (COMPS), 30 (CNAME)", "TEXTVALUE"}},
    {"flash.tbl", "ABS of the residual",
     {},
     {"LOAD.R 12 (RR)", "ABS.R", "LOAD.R 34 (TOL)", "GT.R"}},
    {"flash.tbl", "ZEL_COMPNO of an ELVOR character variable",
     {"37 KEYCOMP ELVOR character 0 2"},
     {"LOAD.C 37 (KEYCOMP)", "ZEL_COMPNO", "STORE.I 10 (IKEY), mode 0"}},
    {"flash.tbl", "the block's DUTY and the heat stream's, each ABS",
     {"42 DUTY ELVOR real 0 2", "43 INPORT_Q port character 0 7", "44 DUTY ELVOR real 0 7"},
     {"LOADQ.R 43 (INPORT_Q), 44 (DUTY)", "LOAD.R 42 (DUTY)", "SUB.R", "ABS.R", "PUSH.R 0.01",
      "LOAD.R 42 (DUTY)", "ABS.R", "MUL.R", "GT.R"}},
    {"pump.tbl", "GETBASIS of a qualified scalar after its basis",
     {"17 INPORT_F port character 0 6", "20 MOLEFLOW ELVOR real 0 6"},
     {"PUSH.I 2", "GETBASISQ 17 (INPORT_F), 20 (MOLEFLOW)", "STORE.R 6 (MASSFLOW), mode 0"}},
    {"pump.tbl", "the work port as a qualifier, SQRT and a real power",
     {"28 INPORT_W port character 0 8", "30 SPEED ELVOR real 0 8"},
     {"LOADQ.R 28 (INPORT_W), 30 (SPEED)", "LOAD.R 21 (VOLFLOW)", "PUSH.R 3600", "DIV.R", "SQRT",
      "MUL.R", "LOAD.R 22 (HEAD)", "PUSH.R 0.75", "POW.R", "DIV.R",
      "STORE.R 12 (NSPEED), mode 0"}},
    {"pump.tbl", "CHAR of INT of a real in a message",
     {},
     {"LOAD.R 12 (NSPEED)", "R2I", "I2C", "CONCAT", "MESSAGE 1 (INFORMATION)"}},
    {"feedm.tbl", "NCOMP of the component list and of the stream",
     {"9 COMPS qualifier qualifier 0 12", "10 NCOMP ELVOR integer 0 12",
      "11 NCOMP ELVOR integer 0 6"},
     {"LOADQ.I 9 (COMPS), 10 (NCOMP)", "STORE.I 4 (NC), mode 0", "LOAD.I 11 (NCOMP)",
      "LOAD.I 4 (NC)", "NE.I"}},
    {"feedm.tbl", "LABEL_ID of an element: its subscript, then the default index 1",
     {"12 FLOW ELVOR real 1 6"},
     {"LOAD.I 3 (J)", "PUSH.I 1", "LABEL_ID 12 (FLOW)", "TEXTVALUE"}},
    {"feedm.tbl", "ZEL_WATER", {}, {"ZEL_WATER", "STORE.I 6 (IWATER), mode 0"}},
    {"prods.tbl", "a qualifier with a path of three texts",
     {"5 WATPROP qualifier qualifier 0 13", "8 HLIQ ELVOR real 0 13",
      "9 HVAP ELVOR real 0 13"},
     {"LOADQ.R 5 (WATPROP), 8 (HLIQ)", "LOAD.R 6 (QUALITY)", "LOADQ.R 5 (WATPROP), 9 (HVAP)",
      "MUL.R", "ADD.R", "STORE.R 7 (ENTHALPY), mode 0"}},
    {"streamm.tbl", "NELEM of an ELVOR array",
     {"7 FLOW ELVOR real 1 6", "8 NCOMP ELVOR integer 0 6"},
     {"PUSH.I 1", "NELEM 7 (FLOW)", "LOAD.I 8 (NCOMP)", "LT.I"}},
    {"streamm.tbl", "a qualified array element in a product",
     {"6 COMPS qualifier qualifier 0 12", "9 MW ELVOR real 1 12"},
     {"LOAD.R 5 (MWSUM)", "LOAD.I 3 (J)", "LOADE.R 7 (FLOW)", "LOAD.I 3 (J)",
      "LOADQE.R 6 (COMPS), 9 (MW)", "MUL.R", "ADD.R", "STORE.R 5 (MWSUM), mode 0"}},
    {"streamm.tbl", "ABS of a difference",
     {"10 MOLEFLOW ELVOR real 0 6"},
     {"LOAD.R 4 (TOTAL)", "LOAD.R 10 (MOLEFLOW)", "SUB.R", "ABS.R", "PUSH.R 1e-06",
      "LOAD.R 4 (TOTAL)", "MUL.R", "GT.R"}},
    {"esterif.tbl", "ZEL_RXNID of an element of RXN_ID",
     {"7 RXN_ID ELVOR character 1 10"},
     {"LOAD.I 2 (I)", "ZEL_RXNID 7 (RXN_ID)", "STORE.C 4 (RXNNAME), mode 0"}},
    {"esterif.tbl", "EXP of a quotient negated as a whole",
     {"8 PREEXP ELVOR real 1 10", "9 RATECONST ELVOR real 1 10",
      "10 ACTENERGY ELVOR real 1 10"},
     {"LOAD.I 2 (I)", "LOAD.I 2 (I)", "LOADE.R 8 (PREEXP)", "LOAD.I 2 (I)",
      "LOADE.R 10 (ACTENERGY)", "LOAD.R 3 (RGAS)", "LOAD.R 5 (TEMP)", "MUL.R", "DIV.R", "NEG.R",
      "EXP", "MUL.R", "STOREE.R 9 (RATECONST), mode 0"}},
    {"chemistry.tbl", "ZEL_RXNID in a substitution, EXP assigned to an element",
     {"8 RXN_ID ELVOR character 1 11", "9 KEQ ELVOR real 1 11"},
     {"LOAD.I 2 (I)", "LOAD.R 3 (LNK)", "EXP", "STOREE.R 9 (KEQ), mode 0"}},
    {"chemistry.tbl", "ZEL_RXNID in a substitution",
     {},
     {"LOAD.I 2 (I)", "ZEL_RXNID 8 (RXN_ID)", "TEXTVALUE"}},
};

// The esterification's advice is the one ENCRYPT section of the examples.
// Compiled again with -ne, the same source shows the same code without the
// operations 157 and 158 and with the texts in plain. With encryption on, each
// text run of the section is scrambled in place, keeping its heap index and
// length; the message's title (a string constant) and a text run outside the
// section stay as written.
void ExpectTheAdviceScrambled(const std::string &encryptedDump, const std::string &plainDump) {
    const std::vector<std::string> encrypted = InstructionsOf(encryptedDump);
    const std::vector<std::string> plain = InstructionsOf(plainDump);
    EXPECT_EQ(std::count(encrypted.begin(), encrypted.end(), "ENCRYPT"), 1) << encryptedDump;
    EXPECT_EQ(std::count(encrypted.begin(), encrypted.end(), "NORMAL"), 1) << encryptedDump;
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "ENCRYPT"), 0) << plainDump;
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "NORMAL"), 0) << plainDump;
    EXPECT_TRUE(HoldsRun(encrypted, {"TEXT 107 \"Reaction \""})) << encryptedDump;

    const auto open = std::find(encrypted.begin(), encrypted.end(), "ENCRYPT");
    const auto close = std::find(encrypted.begin(), encrypted.end(), "NORMAL");
    ASSERT_TRUE(open < close) << encryptedDump;
    const std::vector<std::string> section(open + 1, close);
    const std::vector<std::string> title = {
        "PUSH.C 133 \"Esterification too slow at the reaction temperature\"",
        "MESSAGE 2 (WARNING)"};
    ASSERT_TRUE(std::equal(title.begin(), title.end(), section.begin())) << encryptedDump;
    const auto plainStart = std::search(plain.begin(), plain.end(), title.begin(), title.end());
    ASSERT_LE(section.size(), static_cast<std::size_t>(plain.end() - plainStart)) << plainDump;
    const std::vector<std::string> plainSection(plainStart, plainStart + section.size());
    EXPECT_EQ(plainSection,
              (std::vector<std::string>{
                  title[0], title[1], "TEXT 185 \"Reaction \"", "LOAD.C 4 (RXNNAME)", "TEXTVALUE",
                  "TEXT 195 \" at \"", "LOAD.R 5 (TEMP)", "R2C", "TEXTVALUE",
                  "TEXT 200 \" K: keep the catalyst bed above 340 K\"", "TEXTEND",
                  "TEXT 238 \"          and the acid to alcohol ratio near 1.2\""}));
    for (std::size_t i = 0; i < section.size(); ++i) {
        if (StartsWith(plainSection[i], "TEXT ")) {
            EXPECT_TRUE(StartsWith(section[i], "TEXT ")) << section[i];
            EXPECT_EQ(HeapIndexOf(section[i]), HeapIndexOf(plainSection[i])) << section[i];
            EXPECT_NE(QuotedTextOf(section[i]), QuotedTextOf(plainSection[i])) << section[i];
        } else {
            EXPECT_EQ(section[i], plainSection[i]);
        }
    }
    // Every heap text starts where it did in plain, so each scrambled text
    // kept its length; the heap's size line confirms the last one.
    EXPECT_EQ(HeapStartsOf(encryptedDump), HeapStartsOf(plainDump));
    EXPECT_NE(encryptedDump.find("287 heap bytes"), std::string::npos) << encryptedDump;
}

TEST_F(ExamplesTest, QualifiersBuiltInFunctionsAndEncryptCompileWhereTheExamplesUseThem) {
    for (const CompiledUse &use : kCompiledUses) {
        SCOPED_TRACE(std::string(use.file) + ": " + use.use);
        ASSERT_TRUE(directory.exists(use.file)) << result.out;
        const std::string dump = RunZeldump(directory, {use.file}).out;
        const std::vector<std::string> symbols = RowsOf(dump, "Symbols", 1, SymbolRow);
        for (const std::string &symbol : use.symbols) {
            EXPECT_TRUE(HoldsRun(symbols, {symbol})) << symbol << "\n"
                                                      << ListingSection(dump, "Symbols");
        }
        EXPECT_TRUE(HoldsRun(InstructionsOf(dump), use.instructions))
            << ListingSection(dump, "Pseudocode");
    }

    ASSERT_TRUE(directory.exists("esterif.tbl")) << result.out;
    const DumpedCompilation plain = CompileAndDump(directory.read("reactions.zel"), "esterif.tbl",
                                                   {"-ne"}, directory.read("RECDEF.qzr"));
    EXPECT_EQ(plain.result.exitCode, 0) << plain.result.out;
    ExpectTheAdviceScrambled(RunZeldump(directory, {"esterif.tbl"}).out, plain.dump);
}

} // namespace
} // namespace zel::test
