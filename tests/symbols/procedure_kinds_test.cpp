// How each kind of procedure starts: the file it is saved as, the names it
// predefines, the messages for a type the data manager does not know, and the
// names that cannot become a file in the current directory.
#include "procedure_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>

namespace zel::test {
namespace {

// Every kind of procedure can start against it: the small catalogue's block
// and streams, a reactions set and the chemistry record. There is no
// reactions set named CHEMISTRY, so a chemistry procedure that starts can
// only have found the chemistry record.
const std::string kCatalogue = std::string(kSmallCatalogue) +
                               "RECORD TOP REACTIONS ESTER\n  VAR RATE REAL 1\nEND\n"
                               "RECORD TOP CHEMISTRY\n  VAR RXN_ID CHARACTER 1\nEND\n";

// A procedure needs one statement. With -ne, NORMAL is accepted and does
// nothing at all, so the file holds the predefined names alone.
const char kBody[] = "NORMAL\n";
const char kBodyOption[] = "-ne";

constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kEntryBytes = 112;
constexpr std::size_t kNameBytes = 41;

struct Symbol {
    std::string name;
    std::int32_t kind;
    std::int32_t baseType;
    std::int64_t record;
    std::int32_t dimensions;
    bool operator==(const Symbol &) const = default;
};

void PrintTo(const Symbol &symbol, std::ostream *out) {
    *out << "{" << symbol.name << " kind " << symbol.kind << " type " << symbol.baseType
         << " record " << symbol.record << " dims " << symbol.dimensions << "}";
}

constexpr std::int32_t kProcedureVariable = 1;
constexpr std::int32_t kInteger = 1;
constexpr std::int32_t kCharacter = 4;

Symbol Predefined(const char *name, std::int32_t baseType) {
    return {name, kProcedureVariable, baseType, 0, 0};
}

const std::vector<Symbol> kBlockSymbols = {
    Predefined("BLOCKID", kCharacter), Predefined("LONGBLOCKID", kCharacter),
    Predefined("PDRIVEN", kInteger)};
const std::vector<Symbol> kStreamSymbols = {
    Predefined("STREAM_ID", kCharacter), Predefined("STREAMTYPE", kCharacter),
    Predefined("PDRIVEN", kInteger)};
const std::vector<Symbol> kReactionsSymbols = {Predefined("REACTIONID", kCharacter),
                                               Predefined("PDRIVEN", kInteger)};

std::int64_t LittleEndian(const std::string &bytes, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t index = width; index-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + index));
    }
    // Sign-extended from its width, as the file's int32 fields are signed.
    const unsigned shift = static_cast<unsigned>(64 - 8 * width);
    return static_cast<std::int64_t>(value << shift) >> shift;
}

void PutLittleEndian(std::string &bytes, std::size_t offset, std::uint64_t value,
                     std::size_t width) {
    for (std::size_t index = 0; index < width; ++index) {
        bytes[offset + index] = static_cast<char>(value >> (8 * index));
    }
}

// The symbol table of a compiled file, read from its bytes; the entries that
// the file is too short to hold are left out.
std::vector<Symbol> SymbolsOf(const std::string &file) {
    std::vector<Symbol> symbols;
    if (file.size() < kHeaderBytes) {
        return symbols;
    }
    const std::int64_t count = LittleEndian(file, 0, 4);
    for (std::int64_t index = 0; index < count; ++index) {
        const std::size_t entry = kHeaderBytes + kEntryBytes * static_cast<std::size_t>(index);
        if (file.size() < entry + kEntryBytes) {
            break;
        }
        const char *name = file.data() + entry;
        symbols.push_back({std::string(name, strnlen(name, kNameBytes)),
                           static_cast<std::int32_t>(LittleEndian(file, entry + 44, 4)),
                           static_cast<std::int32_t>(LittleEndian(file, entry + 48, 4)),
                           LittleEndian(file, entry + 56, 8),
                           static_cast<std::int32_t>(LittleEndian(file, entry + 64, 4))});
    }
    return symbols;
}

// The whole file of a procedure without code or texts: every byte that no
// field sets is zero.
std::string FileOf(const std::vector<Symbol> &symbols) {
    std::string file(kHeaderBytes + kEntryBytes * symbols.size(), '\0');
    PutLittleEndian(file, 0, symbols.size(), 4);
    for (std::size_t index = 0; index < symbols.size(); ++index) {
        const Symbol &symbol = symbols[index];
        const std::size_t entry = kHeaderBytes + kEntryBytes * index;
        file.replace(entry, symbol.name.size(), symbol.name);
        PutLittleEndian(file, entry + 44, static_cast<std::uint32_t>(symbol.kind), 4);
        PutLittleEndian(file, entry + 48, static_cast<std::uint32_t>(symbol.baseType), 4);
        PutLittleEndian(file, entry + 56, static_cast<std::uint64_t>(symbol.record), 8);
        PutLittleEndian(file, entry + 64, static_cast<std::uint32_t>(symbol.dimensions), 4);
    }
    return file;
}

// What a clean procedure prints without -d.
std::string CleanReport(const std::string &name, std::size_t symbolCount) {
    return "\nProcedure name = " + name + "\nSymbol table size = " + std::to_string(symbolCount) +
           "\nPcode size = 0\nCharacter heap size = 0\n"
           "ZEL compilation completed with 0 errors for " +
           name + "\n";
}

// Every compiled file under `root`, its subdirectories included, by its path
// relative to `root`.
std::set<std::string> CompiledFilesUnder(const std::filesystem::path &root) {
    std::set<std::string> found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() == ".tbl") {
            found.insert(std::filesystem::relative(entry.path(), root).string());
        }
    }
    return found;
}

// A fresh directory with a catalogue for each compilation, so that no file of
// an earlier case can stand in for the one expected. Every compilation has
// the option that keeps kBody silent.
class ProcedureKindsTest : public ::testing::Test {
protected:
    ChildResult Compile(const std::string &source, const std::string &catalogue = kCatalogue,
                        const std::vector<std::string> &options = {}) {
        directory = std::make_unique<ScratchDirectory>();
        directory->write("RECDEF.qzr", catalogue);
        directory->write("t.zel", source);
        std::vector<std::string> arguments = options;
        arguments.push_back(kBodyOption);
        arguments.push_back("t");
        return RunZel(*directory, arguments);
    }

    std::set<std::string> CompiledFiles() const { return CompiledFilesUnder(directory->path()); }

    std::unique_ptr<ScratchDirectory> directory;
};

TEST_F(ProcedureKindsTest, EachHeaderSavesItsFileWithItsPredefinedNames) {
    struct Case {
        std::string header;
        std::string shownName;
        std::string fileName;
        const std::vector<Symbol> &symbols;
    };
    const Case cases[] = {
        {"TRANSLATE FEEDSTREAM MATERIAL", "MATERIAL", "feedm.tbl", kStreamSymbols},
        {"TRANSLATE PRODUCTSTREAM HEAT", "HEAT", "prodh.tbl", kStreamSymbols},
        {"TRANSLATE CONNECTIONSTREAM WORK", "WORK", "streamw.tbl", kStreamSymbols},
        {"TRANSLATE MIXER", "MIXER", "mixer.tbl", kBlockSymbols},
        {"TRANSLATE REACTIONS ESTER", "ESTER", "ester.tbl", kReactionsSymbols},
        {"TRANSLATE REACTIONS CHEMISTRY", "CHEMISTRY", "chemistry.tbl", kReactionsSymbols},
        // The scanner upper-cases names; a quoted name keeps its case, and
        // only the file name is lower case.
        {"translate mixer", "MIXER", "mixer.tbl", kBlockSymbols},
        {"TRANSLATE %Mixer%", "Mixer", "mixer.tbl", kBlockSymbols},
        {"TRANSLATE FEEDSTREAM %Material%", "Material", "feedm.tbl", kStreamSymbols},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.header);
        ChildResult result = Compile(each.header + "\n" + kBody);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, CleanReport(each.shownName, each.symbols.size()));
        EXPECT_EQ(result.err, "");
        ASSERT_EQ(CompiledFiles(), std::set<std::string>{each.fileName});
        const std::string file = directory->read(each.fileName);
        EXPECT_EQ(SymbolsOf(file), each.symbols);
        EXPECT_EQ(file, FileOf(each.symbols));
    }
}

TEST_F(ProcedureKindsTest, ChemistryIsNeverLookedForAmongTheReactionsSets) {
    ChildResult result = Compile(std::string("TRANSLATE REACTIONS CHEMISTRY\n") + kBody,
                                 "RECORD TOP REACTIONS CHEMISTRY\nEND\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "\nProcedure name = CHEMISTRY\nFatal error: CHEMISTRY not recognized\n");
    EXPECT_EQ(CompiledFiles(), std::set<std::string>{});
}

TEST_F(ProcedureKindsTest, ATypeTheDataManagerDoesNotKnowIsFatal) {
    struct Case {
        std::string header;
        std::string shownName;
        std::string message;
    };
    const Case cases[] = {
        {"TRANSLATE NOPE", "NOPE", "Block type NOPE not recognized"},
        {"TRANSLATE %nope%", "nope", "Block type nope not recognized"},
        {"TRANSLATE FEEDSTREAM NOPE", "NOPE", "Stream type NOPE not recognized"},
        {"TRANSLATE PRODUCTSTREAM NOPE", "NOPE", "Stream type NOPE not recognized"},
        {"TRANSLATE CONNECTIONSTREAM NOPE", "NOPE", "Stream type NOPE not recognized"},
        {"TRANSLATE REACTIONS NOPE", "NOPE", "NOPE not recognized"},
        // Each kind asks for its own sort of definition only.
        {"TRANSLATE MATERIAL", "MATERIAL", "Block type MATERIAL not recognized"},
        {"TRANSLATE FEEDSTREAM MIXER", "MIXER", "Stream type MIXER not recognized"},
        {"TRANSLATE REACTIONS MIXER", "MIXER", "MIXER not recognized"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.header);
        ChildResult result = Compile(each.header + "\n" + kBody);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out,
                  "\nProcedure name = " + each.shownName + "\nFatal error: " + each.message + "\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(CompiledFiles(), std::set<std::string>{});
    }
}

TEST_F(ProcedureKindsTest, ABlockProcedureNeedsAllThreeStreamTypes) {
    const std::string block = "BLOCK MIXER\nEND\n";
    const std::string material = "STREAM MATERIAL\nEND\n";
    const std::string heat = "STREAM HEAT\nEND\n";
    const std::string work = "STREAM WORK\nEND\n";
    struct Case {
        std::string catalogue;
        std::string message;
    };
    const Case cases[] = {
        {block + heat + work, "Unexpected VA error creating material stream record"},
        {block + material + work, "Unexpected VA error creating heat stream record"},
        {block + material + heat, "Unexpected VA error creating work stream record"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.message);
        ChildResult result = Compile(std::string("TRANSLATE MIXER\n") + kBody, each.catalogue);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "\nProcedure name = MIXER\nFatal error: " + each.message + "\n");
        EXPECT_EQ(CompiledFiles(), std::set<std::string>{});
    }
}

// A quoted name may hold any character; the compiled file must land in the
// current directory or nowhere. The compiler runs in a subdirectory, so that
// a file written one level up would still be found.
TEST_F(ProcedureKindsTest, ANameThatLeavesTheCurrentDirectoryIsAnErrorAndNothingIsSaved) {
    for (const std::string name : {"../X", "A\\B", ".."}) {
        SCOPED_TRACE(name);
        ScratchDirectory root;
        root.write("work/RECDEF.qzr", kCatalogue + "BLOCK " + name + "\nEND\n");
        root.write("work/t.zel", "TRANSLATE %" + name + "%\n" + kBody);
        ChildResult result = RunChild(ZEL_HOST_PATH, {kBodyOption, "t"}, root / "work");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "\nProcedure name = " + name + "\nError: Procedure name " + name +
                                  " does not give a file name in the current directory\n"
                                  "ZEL compilation completed with 1 errors for " +
                                  name + "\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(CompiledFilesUnder(root.path()), std::set<std::string>{});
    }
}

// A stream procedure's file takes only the first character of its name, so
// only that character can lead out of the directory.
TEST_F(ProcedureKindsTest, AStreamProcedureIsRefusedOnlyWhenItsFirstCharacterLeadsOut) {
    struct Case {
        std::string name;
        std::string savedAs; // empty: refused
    };
    const Case cases[] = {{"/X", ""}, {".", "feed..tbl"}, {"X/Y", "feedx.tbl"}};
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        ScratchDirectory root;
        root.write("work/RECDEF.qzr", kCatalogue + "STREAM " + each.name + "\nEND\n");
        root.write("work/t.zel", "TRANSLATE FEEDSTREAM %" + each.name + "%\n" + kBody);
        ChildResult result = RunChild(ZEL_HOST_PATH, {kBodyOption, "t"}, root / "work");
        if (each.savedAs.empty()) {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(CompiledFilesUnder(root.path()), std::set<std::string>{});
        } else {
            EXPECT_EQ(result.exitCode, 0) << result.out;
            EXPECT_EQ(CompiledFilesUnder(root.path()), std::set<std::string>{"work/" + each.savedAs});
        }
    }
}

// No fixed buffer limits the output file name or the check load's base name.
TEST_F(ProcedureKindsTest, ALongBlockNameIsSavedAndLoadedUnderItsWholeName) {
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_ABCDEFGHIJKLMNOPQRSTUVWXYZ_12345678";
    ASSERT_EQ(name.size(), 62u);
    std::string fileName = name + ".tbl";
    for (char &character : fileName) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    ChildResult result = Compile("TRANSLATE " + name + "\n" + kBody,
                                 kCatalogue + "BLOCK " + name + "\nEND\n", {"-d"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(WithoutActionLines(result.out),
              "\nProcedure name = " + name +
                  "\nSaving procedure to file...\n"
                  "Symbol table size = 3\nPcode size = 0\nCharacter heap size = 0\n"
                  "Check load procedure from file...\nSymbol table size = 3\nCheck load ok\n"
                  "ZEL compilation completed with 0 errors for " +
                  name + "\n");
    ASSERT_EQ(CompiledFiles(), std::set<std::string>{fileName});
    EXPECT_EQ(directory->read(fileName), FileOf(kBlockSymbols));
}

// Each procedure of a source starts afresh: a reactions procedure after a
// block procedure has two names, not the block's three.
TEST_F(ProcedureKindsTest, EachProcedureOfASourceSavesItsOwnFile) {
    ChildResult result = Compile(std::string("TRANSLATE MIXER\n") + kBody +
                                 "TRANSLATE REACTIONS ESTER\n" + kBody +
                                 "TRANSLATE FEEDSTREAM MATERIAL\n" + kBody);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, CleanReport("MIXER", 3) + CleanReport("ESTER", 2) +
                              CleanReport("MATERIAL", 3));
    ASSERT_EQ(CompiledFiles(), (std::set<std::string>{"mixer.tbl", "ester.tbl", "feedm.tbl"}));
    EXPECT_EQ(SymbolsOf(directory->read("mixer.tbl")), kBlockSymbols);
    EXPECT_EQ(SymbolsOf(directory->read("ester.tbl")), kReactionsSymbols);
    EXPECT_EQ(SymbolsOf(directory->read("feedm.tbl")), kStreamSymbols);
    EXPECT_EQ(directory->read("ester.tbl"), FileOf(kReactionsSymbols));
    EXPECT_EQ(directory->read("feedm.tbl"), FileOf(kStreamSymbols));
}

} // namespace
} // namespace zel::test
