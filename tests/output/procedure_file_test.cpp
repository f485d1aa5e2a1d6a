// The compiled procedure file: what saving writes and prints, what the loader
// reads back and reports, the failures of both, and the end of a procedure
// that decides whether anything is saved.
#include "codegen/pseudocode_buffer.h"
#include "driver/compiler_initialisation.h"
#include "host/scratch_workspace.h"
#include "names/procedure_start.h"
#include "output/procedure_end.h"
#include "output/procedure_file.h"
#include "procedure_texts.h"
#include "scratch_directory.h"
#include "session/diagnostics.h"
#include "session/options.h"
#include "session/procedure_state.h"
#include "session/scanner_state.h"
#include "symbols/symbol_table.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace zel {
namespace {

using test::ScratchDirectory;
using test::WithoutActionLines;

constexpr std::size_t kHeaderBytes = 12;

template <typename T> std::string BytesOf(const T *data, std::size_t count) {
    return std::string(reinterpret_cast<const char *>(data), sizeof(T) * count);
}

std::string Header(std::int32_t symbolCount, std::int32_t heapSize, std::int32_t pcodeCount) {
    const ProcedureHeader header{symbolCount, heapSize, pcodeCount};
    return BytesOf(&header, 1);
}

// `count` entries named S0, S1, ...; none when count is not positive.
std::string Entries(std::int32_t count) {
    std::string bytes;
    for (std::int32_t index = 0; index < count; ++index) {
        std::string name = "S";
        name += std::to_string(index);
        const SymbolEntry entry = MakeSymbol(name.c_str(), kProcedureVariable, kIntegerType);
        bytes += BytesOf(&entry, 1);
    }
    return bytes;
}

std::string Words(std::int32_t count) {
    std::string bytes;
    for (std::int32_t index = 0; index < count; ++index) {
        const PcodeWord word{500 + index, index + 1};
        bytes += BytesOf(&word, 1);
    }
    return bytes;
}

std::string HeapBytes(std::int32_t count) {
    std::string bytes;
    for (std::int32_t index = 0; index < count; ++index) {
        bytes += static_cast<char>('a' + index % 26);
    }
    return bytes;
}

std::set<std::string> FilesIn(const std::filesystem::path &directory) {
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

template <typename Call> std::string StandardOutputOf(Call call) {
    ::testing::internal::CaptureStdout();
    call();
    std::fflush(nullptr);
    return ::testing::internal::GetCapturedStdout();
}

// A pattern that matches `text` and nothing more.
std::string Exactly(const std::string &text) {
    std::string pattern = "^";
    for (char character : text) {
        if (std::strchr("\\^$.|?*+()[]{}", character) != nullptr) {
            pattern += '\\';
        }
        pattern += character;
    }
    return pattern + "$";
}

// A Fatal error ends the process, so `call` runs in a death test; what the
// dying process printed on standard output is sent where the death test
// looks, and must be `expected` exactly.
void ExpectFatal(const std::function<void()> &call, const std::string &expected) {
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            call();
        },
        ::testing::ExitedWithCode(1), Exactly(expected));
}

// The loader's buffers, each filled with a pattern that no file section
// holds, so that a section that was not loaded shows.
struct LoadBuffers {
    LoadBuffers(std::int32_t symbolCapacity, std::int32_t pcodeCapacity, std::int32_t heapCapacity)
        : symbols(static_cast<std::size_t>(symbolCapacity)),
          pcodeWords(static_cast<std::size_t>(pcodeCapacity), PcodeWord{-7, -7}),
          heap(static_cast<std::size_t>(heapCapacity), 'Z') {
        std::memset(static_cast<void *>(symbols.data()), 0x5A,
                    symbols.size() * sizeof(SymbolEntry));
        untouchedSymbols = BytesOf(symbols.data(), symbols.size());
    }

    int Load(const char *baseName) {
        return LoadProcedure(baseName, pcodeWords.data(),
                             static_cast<std::int32_t>(pcodeWords.size()), heap.data(),
                             static_cast<std::int32_t>(heap.size()), symbols.data(),
                             static_cast<std::int32_t>(symbols.size()));
    }

    std::vector<SymbolEntry> symbols;
    std::vector<PcodeWord> pcodeWords;
    std::vector<char> heap;
    std::string untouchedSymbols;
};

class ProcedureFileTest : public ::testing::Test {
protected:
    ProcedureFileTest() : inScratch(directory.path()) { debugFlag = 0; }
    ~ProcedureFileTest() override { debugFlag = 0; }

    // Three predefined names and ten words, as a block procedure with a
    // short statement leaves them.
    static void StageProcedure() {
        ResetPseudocode();
        lineOverride = 0;
        lineNumber = 2;
        symbolTable[0] = MakeSymbol("BLOCKID", kProcedureVariable, kCharacterType);
        symbolTable[1] = MakeSymbol("LONGBLOCKID", kProcedureVariable, kCharacterType);
        symbolTable[2] = MakeSymbol("PDRIVEN", kProcedureVariable, kIntegerType);
        TruncateSymbolTable(3);
        for (std::int32_t value = 0; value < 10; ++value) {
            Emit(1000 + value);
        }
        procedure.outputFileName = "mixer.tbl";
    }

    ScratchDirectory directory;
    test::CurrentDirectory inScratch;
};

TEST_F(ProcedureFileTest, SavingWritesTheHeaderAndTheSectionsAsTheyLieInMemory) {
    StageProcedure();
    EXPECT_EQ(StandardOutputOf(SaveProcedure),
              "Symbol table size = 3\nPcode size = 10\nCharacter heap size = 0\n");
    // Written under another name first and renamed: nothing else is left.
    EXPECT_EQ(FilesIn(directory.path()), std::set<std::string>{"mixer.tbl"});
    const std::string file = directory.read("mixer.tbl");
    ASSERT_EQ(file.size(), 428u);
    EXPECT_EQ(file.substr(0, kHeaderBytes),
              std::string("\x03\0\0\0\0\0\0\0\x0A\0\0\0", kHeaderBytes));
    EXPECT_EQ(file.substr(kHeaderBytes, 336), BytesOf(symbolTable, 3));
    EXPECT_EQ(file.substr(348), BytesOf(pcode, 10));

    // Buffers of exactly the sections' sizes take them; the empty heap
    // prints no line.
    LoadBuffers loaded(3, 10, 0);
    EXPECT_EQ(StandardOutputOf([&] { EXPECT_EQ(loaded.Load("mixer"), 0); }),
              "Symbol table size = 3\nPcode size = 10\n");
    EXPECT_EQ(BytesOf(loaded.symbols.data(), 3), BytesOf(symbolTable, 3));
    EXPECT_EQ(BytesOf(loaded.pcodeWords.data(), 10), BytesOf(pcode, 10));
}

// A section that does not fit is reported and passed over; the sections
// after it are read from their own place in the file.
TEST_F(ProcedureFileTest, ASectionTooLargeForItsBufferIsReportedAndTheRestStillLoads) {
    struct Case {
        const char *what;
        std::int32_t symbolCount, pcodeCount, heapSize;
        std::int32_t symbolCapacity, pcodeCapacity, heapCapacity;
        std::string out;
    };
    const Case cases[] = {
        {"symbols", 2001, 2, 3, 2000, 10, 10,
         "Buffer size 2000 too small for symbol tablesize 2001\nPcode size = 2\n"
         "Character heap size = 3\n"},
        {"pseudocode", 1, 3, 3, 2000, 2, 10,
         "Symbol table size = 1\nBuffer size 2 too small for pseudocode size 3\n"
         "Character heap size = 3\n"},
        {"heap", 1, 2, 3, 2000, 10, 2,
         "Symbol table size = 1\nPcode size = 2\n"
         "Buffer size 2 too small for character heap size 3\n"},
        // Counts are signed: a negative one is an absent section.
        {"negative symbol count", -1, 2, 3, 2000, 10, 10,
         "Pcode size = 2\nCharacter heap size = 3\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        const std::string symbols = Entries(each.symbolCount);
        const std::string words = Words(each.pcodeCount);
        const std::string heap = HeapBytes(each.heapSize);
        directory.write("big.tbl", Header(each.symbolCount, each.heapSize, each.pcodeCount) +
                                        symbols + words + heap);
        LoadBuffers loaded(each.symbolCapacity, each.pcodeCapacity, each.heapCapacity);
        EXPECT_EQ(StandardOutputOf([&] { EXPECT_EQ(loaded.Load("big"), 0); }), each.out);

        const std::string loadedSymbols = BytesOf(loaded.symbols.data(), loaded.symbols.size());
        const std::string loadedWords = BytesOf(loaded.pcodeWords.data(), loaded.pcodeWords.size());
        const std::string loadedHeap(loaded.heap.begin(), loaded.heap.end());
        if (each.symbolCount > each.symbolCapacity) {
            EXPECT_EQ(loadedSymbols, loaded.untouchedSymbols);
        } else {
            EXPECT_EQ(loadedSymbols.substr(0, symbols.size()), symbols);
        }
        if (each.pcodeCount > each.pcodeCapacity) {
            const std::vector<PcodeWord> untouched(loaded.pcodeWords.size(), PcodeWord{-7, -7});
            EXPECT_EQ(loadedWords, BytesOf(untouched.data(), untouched.size()));
        } else {
            EXPECT_EQ(loadedWords.substr(0, words.size()), words);
        }
        if (each.heapSize > each.heapCapacity) {
            EXPECT_EQ(loadedHeap, std::string(loaded.heap.size(), 'Z'));
        } else {
            EXPECT_EQ(loadedHeap.substr(0, heap.size()), heap);
        }
    }
}

TEST_F(ProcedureFileTest, AFileThatCannotBeOpenedOrIsCutShortIsFatal) {
    directory.write("header.tbl", Header(3, 4, 10).substr(0, 11));
    struct Case {
        const char *what;
        std::string file;
        std::string out;
    };
    const Case cases[] = {
        {"symbol table", Header(3, 4, 10) + Entries(2),
         "Fatal error: Error loading symbol table\n"},
        {"pseudocode", Header(3, 4, 10) + Entries(3) + Words(9),
         "Symbol table size = 3\nFatal error: Error loading pseudocode\n"},
        {"heap", Header(3, 4, 10) + Entries(3) + Words(10) + HeapBytes(3),
         "Symbol table size = 3\nPcode size = 10\nFatal error: Error loading character heap\n"},
    };
    LoadBuffers loaded(2000, 10, 10);
    ExpectFatal([&] { loaded.Load("nope"); },
                "Fatal error: Error opening file for nope procedure\n");
    ExpectFatal([&] { loaded.Load("header"); }, "Fatal error: Error reading procedure header\n");
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        directory.write("cut.tbl", each.file);
        ExpectFatal([&] { loaded.Load("cut"); }, each.out);
    }
}

TEST_F(ProcedureFileTest, ADirectoryThatRefusesNewFilesIsAFatalErrorAndTheEarlierFileStays) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into read-only directories";
    }
    directory.write("mixer.tbl", "earlier");
    StageProcedure();
    std::filesystem::permissions(directory.path(), std::filesystem::perms(0555));
    ExpectFatal(SaveProcedure, "mixer.tbl: Permission denied\n"
                               "Fatal error: Error writing compiled procedure to file\n");
    std::filesystem::permissions(directory.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(directory.read("mixer.tbl"), "earlier");
    EXPECT_EQ(FilesIn(directory.path()), std::set<std::string>{"mixer.tbl"});
}

// A file size limit stops the save in each section in turn, as a full disk
// would, and applies to the superuser too. The limit must leave room for what
// the dying process prints, which the death test also keeps in a file; so it
// cannot stop the 12-byte header.
TEST_F(ProcedureFileTest, AWriteThatFailsIsFatalAndLeavesTheEarlierFileAndNoTemporary) {
#ifdef ZEL_COVERAGE_BUILD
    GTEST_SKIP() << "the dying process's coverage counters cannot be written under the limit";
#endif
    directory.write("mixer.tbl", "earlier");
    StageProcedure();
    EmitHeapString("abc");
    const std::string sizes = "Symbol table size = 3\nPcode size = 11\nCharacter heap size = 4\n";
    // The sections end at bytes 348, 436 and 440.
    struct Case {
        rlim_t limit;
        const char *message;
    };
    const Case cases[] = {
        {200, "Error saving symbol table"},
        {400, "Error saving pseudocode"},
        {438, "Error saving character heap"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.message);
        ExpectFatal(
            [&] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{each.limit, each.limit};
                setrlimit(RLIMIT_FSIZE, &limit);
                SaveProcedure();
            },
            sizes + "mixer.tbl: File too large\nFatal error: " + each.message + "\n");
        EXPECT_EQ(directory.read("mixer.tbl"), "earlier");
        EXPECT_EQ(FilesIn(directory.path()), std::set<std::string>{"mixer.tbl"});
    }
}

TEST_F(ProcedureFileTest, AProcedureWithAnErrorIsNotSavedAndItsEarlierFileStays) {
    directory.write("RECDEF.qzr", test::kSmallCatalogue);
    const std::string earlier = Header(1, 0, 0) + Entries(1);
    directory.write("mixer.tbl", earlier);
    InitialiseCompiler();
    // With -d too: no saving line and no check load.
    debugFlag = 1;
    procedure.name = "MIXER";
    const std::string out = StandardOutputOf([] {
        BeginProcedure(ProcedureKind::Block);
        ReportError("Unterminated character string %s", "ABC");
        ReportWarning("Nested ENCRYPT statement");
        ReportWarning("Nested ENCRYPT statement");
        EndProcedure();
    });
    EXPECT_EQ(out, "\nProcedure name = MIXER\n"
                   "Error: Unterminated character string ABC\n"
                   "Warning: Nested ENCRYPT statement\n"
                   "Warning: Nested ENCRYPT statement\n"
                   "ZEL compilation completed with 1 errors for MIXER\n");
    EXPECT_EQ(directory.read("mixer.tbl"), earlier);
    EXPECT_EQ(FilesIn(directory.path()),
              (std::set<std::string>{"RECDEF.qzr", "ZELBLANK.qzw", "mixer.tbl"}));
    EXPECT_EQ(CloseScratchWorkspace(), 0);
}

// Through the built host.

const std::string kCatalogue =
    std::string(test::kSmallCatalogue) + "RECORD TOP REACTIONS ESTER\nEND\n";

// A procedure needs one statement. X is undeclared, a real: its symbol
// follows the three predefined ones, and X = 1 is the integer's push (2
// words), its conversion to real (1) and the store (3).
const char kBody[] = "X = 1\n";
constexpr std::int32_t kBodySymbols = 4;
constexpr std::int32_t kBodyWords = 6;

std::string DebugReport(const std::string &name) {
    return test::ProcedureNameLine(name) + test::UndeclaredWarning("X") +
           test::DebugSaveLines(kBodySymbols, kBodyWords, 0) + test::CompletionLine(0, name);
}

class CompiledFileTest : public ::testing::Test {
protected:
    static test::ChildResult Compile(const ScratchDirectory &in, const std::string &source,
                                     const std::vector<std::string> &options = {}) {
        in.write("RECDEF.qzr", kCatalogue);
        in.write("t.zel", source);
        std::vector<std::string> arguments = options;
        arguments.push_back("t");
        return test::RunZel(in, arguments);
    }

    ScratchDirectory directory;
};

TEST_F(CompiledFileTest, DebugShowsTheSaveAndTheCheckLoadInOrder) {
    test::ChildResult result = Compile(directory, std::string("TRANSLATE MIXER\n") + kBody, {"-d"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(WithoutActionLines(result.out), DebugReport("MIXER"));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(directory.read("mixer.tbl").size(),
              kHeaderBytes + kBodySymbols * sizeof(SymbolEntry) + kBodyWords * sizeof(PcodeWord));
}

// A check load of any other file would print other sizes or fail: the old
// feedm.tbl and the files named after the whole stream type have 7 and 5
// symbols and no pseudocode.
TEST_F(CompiledFileTest, TheCheckLoadReadsTheFileJustWritten) {
    const std::string decoy = Header(5, 0, 0) + Entries(5);
    directory.write("feedm.tbl", Header(7, 0, 0) + Entries(7));
    directory.write("material.tbl", decoy);
    directory.write("feedmaterial.tbl", decoy);
    test::ChildResult result =
        Compile(directory, std::string("TRANSLATE FEEDSTREAM MATERIAL\n") + kBody, {"-d"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(WithoutActionLines(result.out), DebugReport("MATERIAL"));
    const std::string file = directory.read("feedm.tbl");
    ASSERT_EQ(file.size(),
              kHeaderBytes + kBodySymbols * sizeof(SymbolEntry) + kBodyWords * sizeof(PcodeWord));
    EXPECT_EQ(file.substr(0, kHeaderBytes), Header(kBodySymbols, 0, kBodyWords));
    EXPECT_STREQ(file.c_str() + kHeaderBytes, "STREAM_ID");
    EXPECT_EQ(directory.read("material.tbl"), decoy);
    EXPECT_EQ(directory.read("feedmaterial.tbl"), decoy);
}

TEST_F(CompiledFileTest, AProcedureWithAParseErrorLeavesTheEarlierFile) {
    const std::string earlier = Header(1, 0, 0) + Entries(1);
    directory.write("mixer.tbl", earlier);
    test::ChildResult result = Compile(directory, "TRANSLATE MIXER\nX = = 1\n", {"-d"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(WithoutActionLines(result.out),
              "\nProcedure name = MIXER\n" + test::UndeclaredWarning("X") +
              "\nparse error at line 2 on input token: =\n"
              "X = = 1\n"
              "    ^\n"
              "ZEL compilation completed with 1 errors for MIXER\n");
    EXPECT_EQ(directory.read("mixer.tbl"), earlier);
}

// No byte of a file depends on the run or on the procedure before it: the
// reactions procedure after two with four symbols each is the same file as
// the reactions procedure alone. Its X takes the entry that PDRIVEN held in
// the procedures before, and its words carry their source line, which the
// empty lines before the lone procedure keep the same.
TEST_F(CompiledFileTest, TheSameSourceGivesTheSameBytesWhateverCameBefore) {
    const std::string source = std::string("TRANSLATE MIXER\n") + kBody +
                               "TRANSLATE FEEDSTREAM MATERIAL\n" + kBody +
                               "TRANSLATE REACTIONS ESTER\n" + kBody;
    ScratchDirectory again;
    ScratchDirectory alone;
    ASSERT_EQ(Compile(directory, source).exitCode, 0);
    ASSERT_EQ(Compile(again, source).exitCode, 0);
    ASSERT_EQ(Compile(alone, std::string("\n\n\n\nTRANSLATE REACTIONS ESTER\n") + kBody).exitCode,
              0);
    for (const char *name : {"mixer.tbl", "feedm.tbl", "ester.tbl"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(again.read(name), directory.read(name));
    }
    EXPECT_EQ(alone.read("ester.tbl"), directory.read("ester.tbl"));
    // A reactions procedure has one predefined name less.
    EXPECT_EQ(directory.read("ester.tbl").size(), kHeaderBytes +
                                                      (kBodySymbols - 1) * sizeof(SymbolEntry) +
                                                      kBodyWords * sizeof(PcodeWord));
}

} // namespace
} // namespace zel
