// The compiler's fixed capacities at their edges, end to end: the last
// source that fits compiles and its saved file has the sizes printed on
// saving; one more word, byte, record or character ends the process with the
// limit's own message and saves nothing. The edges of the symbol table, the
// parser stacks, name lengths, qualifier paths, text runs and the line
// limits of the scanner that other tests reach end to end are not repeated
// here.
#include "key_file.h"
#include "procedure_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zel::test {
namespace {

const char kHeader[] = "TRANSLATE MIXER\n";

// The layout of a compiled procedure file: a header, then 112 bytes per
// symbol, 8 per pseudocode word and 1 per heap byte.
constexpr std::uintmax_t kFileHeaderBytes = 12;
constexpr std::uintmax_t kSymbolBytes = 112;
constexpr std::uintmax_t kWordBytes = 8;

std::uintmax_t FileBytes(const SavedSizes &sizes) {
    return kFileHeaderBytes + kSymbolBytes * static_cast<std::uintmax_t>(sizes.symbols) +
           kWordBytes * static_cast<std::uintmax_t>(sizes.pcodeWords) +
           static_cast<std::uintmax_t>(sizes.heapBytes);
}

// A MIXER procedure compiled in a fresh directory, with what it left there.
struct EdgeRun {
    ChildResult result;
    std::string log;
    std::string listing;
    std::optional<std::uintmax_t> savedBytes; // the size of mixer.tbl, if written
};

EdgeRun CompileMixer(const std::string &source, const std::vector<std::string> &options = {}) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", kSmallCatalogue);
    directory.write("t.zel", source);
    std::vector<std::string> arguments = options;
    arguments.push_back("t");
    EdgeRun run{RunZel(directory, arguments), "", "", std::nullopt};
    if (directory.exists("t.log")) {
        run.log = directory.read("t.log");
    }
    if (directory.exists("t.lis")) {
        run.listing = directory.read("t.lis");
    }
    if (directory.exists("mixer.tbl")) {
        run.savedBytes = std::filesystem::file_size(directory / "mixer.tbl");
    }
    return run;
}

void ExpectSaved(const EdgeRun &run, const SavedSizes &sizes) {
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.err, "");
    EXPECT_EQ(run.result.out, CleanMixerOut("", sizes));
    EXPECT_EQ(run.savedBytes, FileBytes(sizes));
}

// The fatal message is the last thing in all three places, since it ends the
// process.
void ExpectFatal(const EdgeRun &run, const std::string &message) {
    const std::string fatal = "Fatal error: " + message + "\n";
    EXPECT_EQ(run.result.exitCode, 1);
    EXPECT_EQ(run.result.err, "");
    EXPECT_EQ(run.result.out, kMixerStart + fatal);
    EXPECT_TRUE(run.log.ends_with(fatal));
    EXPECT_TRUE(run.listing.ends_with(fatal));
    EXPECT_EQ(run.savedBytes, std::nullopt);
}

// One edge: a source and either the sizes it is saved with or the message
// of the limit it reaches.
struct Edge {
    const char *what;
    std::string source;
    std::optional<SavedSizes> saved;
    const char *fatal;
};

void ExpectEdges(const std::vector<Edge> &edges) {
    for (const Edge &each : edges) {
        SCOPED_TRACE(each.what);
        const EdgeRun run = CompileMixer(each.source);
        if (each.saved) {
            ExpectSaved(run, *each.saved);
        } else {
            ExpectFatal(run, each.fatal);
        }
    }
}

// ------------------------------------------------------------- pseudocode

// The declarations that FillWords needs: two symbols after the three
// predefined ones.
const char kFillDeclarations[] = "INTEGER N\nREAL X\n";
constexpr int kFillSymbols = 5;

// N = 1 is a push of the integer and a store, 2 + 3 words; X = 1 converts
// the integer to a real on the way, a word more.
constexpr int kIntegerStoreWords = 5;
constexpr int kRealStoreWords = 6;

// Statements of exactly `words` pseudocode words (at least 24): as many
// 6-word stores as make the rest a multiple of 5, then 5-word stores.
std::string FillWords(int words) {
    const int realStores = words % kIntegerStoreWords;
    const int integerStores = (words - kRealStoreWords * realStores) / kIntegerStoreWords;
    std::string statements;
    for (int index = 0; index < integerStores; ++index) {
        statements += "N = 1\n";
    }
    for (int index = 0; index < realStores; ++index) {
        statements += "X = 1\n";
    }
    return statements;
}

std::string WordsSource(int words, const std::string &after = "") {
    return kHeader + std::string(kFillDeclarations) + FillWords(words) + after;
}

constexpr int kPcodeCapacity = 300000;

// Every name is first pushed as a character constant and taken back once it
// turns out to name a variable, so even a declaration, which leaves no code,
// needs two free words while its name is read.
TEST(CapacityEdgesTest, ThePseudocodeHoldsThreeHundredThousandWords) {
    ExpectEdges({
        {"300000 words", WordsSource(kPcodeCapacity), SavedSizes{kFillSymbols, kPcodeCapacity, 0},
         nullptr},
        {"a statement more", WordsSource(kPcodeCapacity, "N = 1\n"), std::nullopt,
         "Pseudocode overflow"},
        {"a declaration with two words free", WordsSource(kPcodeCapacity - 2, "INTEGER M\n"),
         SavedSizes{kFillSymbols + 1, kPcodeCapacity - 2, 0}, nullptr},
        {"a declaration with one word free", WordsSource(kPcodeCapacity - 1, "INTEGER M\n"),
         std::nullopt, "Pseudocode overflow"},
    });
}

// A real constant is its opcode and two words. No statement ends with a
// constant, so the procedure whose constant fills the last two words is cut
// short by a syntax error after it: the parenthesis never closes, end of
// input is the error and the procedure completes without another word. With
// one word less free the constant itself does not fit.
TEST(CapacityEdgesTest, ARealConstantTakesTheLastTwoWordsOrNone) {
    const int fitting = kPcodeCapacity - 3;
    const std::string source = WordsSource(fitting, "X = (1.5\n");
    // End of input is on the empty line after the last line end.
    const auto endOfInputLine = std::count(source.begin(), source.end(), '\n') + 1;
    const EdgeRun lastTwo = CompileMixer(source);
    EXPECT_EQ(lastTwo.result.exitCode, 1);
    EXPECT_EQ(lastTwo.result.err, "");
    EXPECT_EQ(lastTwo.result.out, kMixerStart + "\nparse error at line " +
                                      std::to_string(endOfInputLine) + "\n" +
                                      CompletionLine(1, "MIXER"));
    EXPECT_EQ(lastTwo.savedBytes, std::nullopt);

    ExpectFatal(CompileMixer(WordsSource(fitting + 1, "X = (1.5\n")), "Pseudocode overflow");
}

// ---------------------------------------------------------- character heap

// The heap's last byte is never used: 299999 bytes of texts and their
// terminators fit.
constexpr int kUsableHeapBytes = 299999;

// A string of 8000 characters and its terminator, well within a line.
constexpr int kStringBytes = 8001;
constexpr int kStringStoreWords = 5; // push of the text, store into BLOCKID

// Stores into BLOCKID of strings that take exactly `bytes` heap bytes with
// their terminators, and the words they compile to.
std::string FillHeap(int bytes) {
    std::string statements;
    for (int left = bytes; left > 0; left -= kStringBytes) {
        const int taken = std::min(left, kStringBytes);
        statements += "BLOCKID = \"" + std::string(static_cast<std::size_t>(taken - 1), 'b') + "\"\n";
    }
    return statements;
}

int FillHeapWords(int bytes) {
    return kStringStoreWords * ((bytes + kStringBytes - 1) / kStringBytes);
}

constexpr int kPredefinedSymbols = 3; // BLOCKID, LONGBLOCKID, PDRIVEN

// A bracketed text of 80 characters, the longest run, is 2 words and 81
// bytes, and no name is read on the way.
const std::string kLongestRun = "[" + std::string(80, 'a') + "]\n";
constexpr int kLongestRunBytes = 81;
constexpr int kTextRunWords = 2;

TEST(CapacityEdgesTest, TheCharacterHeapHoldsTextsUpToItsLastByteButOne) {
    const int fullBeforeRun = kUsableHeapBytes - kLongestRunBytes;
    // M's text and terminator need two bytes while M is read.
    const int roomForM = kUsableHeapBytes - 2;
    ExpectEdges({
        {"299999 bytes", kHeader + FillHeap(fullBeforeRun) + kLongestRun,
         SavedSizes{kPredefinedSymbols, FillHeapWords(fullBeforeRun) + kTextRunWords,
                    kUsableHeapBytes},
         nullptr},
        {"a byte more", kHeader + FillHeap(fullBeforeRun + 1) + kLongestRun, std::nullopt,
         "Character heap overflow"},
        {"a declaration with two bytes free", kHeader + FillHeap(roomForM) + "INTEGER M\n",
         SavedSizes{kPredefinedSymbols + 1, FillHeapWords(roomForM), roomForM}, nullptr},
        {"a declaration with one byte free", kHeader + FillHeap(roomForM + 1) + "INTEGER M\n",
         std::nullopt, "Character heap overflow"},
    });
}

// ----------------------------------------------------------- compiler stack

constexpr int kCompilerStackCapacity = 500;

// PARAMETER P1, P2, ...: each name stays on the stack below the list's count
// until the list ends, so n names hold n + 1 records. The statement is its
// opcode, the count and a word per name.
std::string ParameterList(int names) {
    constexpr int kNamesPerLine = 50;
    std::string declarations;
    std::string list = "PARAMETER";
    for (int index = 1; index <= names; ++index) {
        std::string name = "P";
        name += std::to_string(index);
        const bool lineStart = (index - 1) % kNamesPerLine == 0;
        declarations += (lineStart ? (index > 1 ? "\nREAL " : "REAL ") : ", ") + name;
        list += (lineStart ? (index > 1 ? ",\n" : " ") : ", ") + name;
    }
    return kHeader + declarations + "\n" + list + "\n";
}

// IF N > 0 THEN, nested: each open IF keeps its jump on the stack, and the
// innermost condition holds two operands above them, so `depth` IFs peak at
// depth + 1 records. A test is 7 words (two pushes, the comparison and the
// jump with its operand); the innermost text run [a] needs no record.
std::string NestedIfs(int depth) {
    std::string source = kHeader + std::string("INTEGER N\n");
    for (int level = 0; level < depth; ++level) {
        source += "IF N > 0 THEN\n";
    }
    source += "[a]\n";
    for (int level = 0; level < depth; ++level) {
        source += "ENDIF\n";
    }
    return source;
}
constexpr int kIfTestWords = 7;

// N = 1 + (1 + ( ... (1) ... )): the target, the assignment and every left
// operand wait for the innermost 1, so `depth` additions peak at depth + 3
// records. The store, a push per constant and an addition per level:
// 3 + 2 (depth + 1) + depth words.
std::string NestedSums(int depth) {
    constexpr int kLevelsPerLine = 50;
    std::string source = kHeader + std::string("INTEGER N\nN =\n");
    for (int level = 0; level < depth; ++level) {
        source += (level % kLevelsPerLine == kLevelsPerLine - 1) ? "1 + (\n" : "1 + (";
    }
    source += "\n1\n" + std::string(static_cast<std::size_t>(depth), ')') + "\n";
    return source;
}

TEST(CapacityEdgesTest, TheCompilerStackHoldsFiveHundredRecords) {
    const int names = kCompilerStackCapacity - 1;
    const int ifs = kCompilerStackCapacity - 1;
    const int sums = kCompilerStackCapacity - 3;
    ExpectEdges({
        {"a PARAMETER list of 499 names", ParameterList(names),
         SavedSizes{kPredefinedSymbols + names, 2 + names, 0}, nullptr},
        {"a PARAMETER list of 500 names", ParameterList(names + 1), std::nullopt,
         "Compiler stack overflow"},
        {"499 nested IFs", NestedIfs(ifs),
         SavedSizes{kPredefinedSymbols + 1, kIfTestWords * ifs + kTextRunWords, 2}, nullptr},
        {"500 nested IFs", NestedIfs(ifs + 1), std::nullopt, "Compiler stack overflow"},
        {"497 nested additions", NestedSums(sums),
         SavedSizes{kPredefinedSymbols + 1, 3 + 2 * (sums + 1) + sums, 0}, nullptr},
        {"498 nested additions", NestedSums(sums + 1), std::nullopt, "Compiler stack overflow"},
    });
}

// -------------------------------------------------------------- all at once

// 2000 symbols, 300000 words and 299999 heap bytes in one procedure: the
// check load of -d reads every section back into tables of the same
// capacities. The heap is filled last, since every name read needs room in
// it.
TEST(CapacityEdgesTest, AProcedureThatFillsEveryTableIsSavedAndLoadsBack) {
    constexpr int kSymbolCapacity = 2000;
    std::string source = kHeader + std::string(kFillDeclarations);
    for (int index = kFillSymbols; index < kSymbolCapacity; ++index) {
        source += "INTEGER V" + std::to_string(index) + "\n";
    }
    const int stringBytes = kUsableHeapBytes - kLongestRunBytes;
    source += FillWords(kPcodeCapacity - FillHeapWords(stringBytes) - kTextRunWords) +
              FillHeap(stringBytes) + kLongestRun;
    const EdgeRun run = CompileMixer(source, {"-d"});
    const SavedSizes full{kSymbolCapacity, kPcodeCapacity, kUsableHeapBytes};
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.err, "");
    // The procedure's end, action 90, saves it and reads it back.
    EXPECT_TRUE(run.result.out.ends_with("Action number: 90\n" + DebugSaveLines(full) +
                                         CompletionLine(0, "MIXER")));
    EXPECT_EQ(run.savedBytes, FileBytes(full));
}

// ------------------------------------------------------------------ scanner

const char kTokenTooLarge[] = "token too large, exceeds YYLMAX\n";
const char kBufferOverflow[] =
    "input buffer overflow, can't enlarge buffer because scanner uses REJECT\n";

// The first line of a source has no line end before it, so only there is a
// single token the longest match: a comment of 8191 characters is the
// longest token; one of 8192 ends the process before any procedure starts.
TEST(CapacityEdgesTest, OnTheFirstLineATokenOf8191CharactersIsTheLongest) {
    const auto commentFirst = [](std::size_t length) {
        std::string comment = "# ";
        comment.resize(length, 'c');
        return comment + "\n" + kHeader + "N = 1\n";
    };
    const EdgeRun longest = CompileMixer(commentFirst(8191));
    EXPECT_EQ(longest.result.exitCode, 0);
    EXPECT_EQ(longest.result.err, "");
    EXPECT_EQ(longest.result.out,
              CleanMixerOut(UndeclaredWarning("N"), {kPredefinedSymbols + 1, 6, 0}));

    const EdgeRun tooLong = CompileMixer(commentFirst(8192));
    EXPECT_EQ(tooLong.result.exitCode, 2);
    EXPECT_EQ(tooLong.result.err, kTokenTooLarge);
    EXPECT_EQ(tooLong.result.out, "");
    EXPECT_EQ(tooLong.savedBytes, std::nullopt);
}

// A later line is matched with the line end before it and needs the line end
// after it to end the match; the three must fit in the 16384-byte input
// buffer less its last byte, wherever the line starts. A line that fits in
// the buffer but exceeds the token limit gets the token message.
TEST(CapacityEdgesTest, TheLongestLineTheInputBufferHoldsIs16381Characters) {
    const auto padded = [](std::size_t length) {
        std::string line = "X = 1";
        line.resize(length, ' ');
        return line + "\nY = 2\n";
    };
    // Z is read, and warned about, before the long line is scanned.
    const std::string longLine = "Z = 3" + std::string(5000, ' ') + "\n";
    struct Case {
        const char *what;
        std::string body;
        std::string out;
        const char *err;
    };
    const Case cases[] = {
        {"16381 characters", padded(16381), kMixerStart, kTokenTooLarge},
        {"16382 characters", padded(16382), kMixerStart, kBufferOverflow},
        {"16381 characters after a long line", longLine + padded(16381),
         kMixerStart + UndeclaredWarning("Z"), kTokenTooLarge},
        {"16382 characters after a long line", longLine + padded(16382),
         kMixerStart + UndeclaredWarning("Z"), kBufferOverflow},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        const EdgeRun run = CompileMixer(kHeader + each.body);
        EXPECT_EQ(run.result.exitCode, 2);
        EXPECT_EQ(run.result.err, each.err);
        EXPECT_EQ(run.result.out, each.out);
        EXPECT_EQ(run.savedBytes, std::nullopt);
    }
}

// CODE, a line statement, a substitution and a bracketed text inside it are
// the four conditions the scanner's stack holds. The '&' inside the
// brackets would be a fifth and is refused, so B stays text; each closing
// character then pops one of the four, and the line end leaves the scanner
// in CODE for the next statement.
TEST(CapacityEdgesTest, TheScannerNestsFourConditionsAndRefusesAFifth) {
    const std::string line = "REAL A&[&B&]&";
    const EdgeRun run = CompileMixer(kHeader + std::string("N = 1\n") + line + "\nN = 2\n");
    const std::string warning = UndeclaredWarning("N");
    const std::string report = "\nparse error at line 3 on input token: [\n" + line + "\n" +
                               std::string(7, ' ') + "^\n";
    EXPECT_EQ(run.result.exitCode, 1);
    EXPECT_EQ(run.result.err, "");
    EXPECT_EQ(run.result.out, kMixerStart + warning + report + CompletionLine(1, "MIXER"));
    EXPECT_EQ(run.log, "KEYWORD = TRANSLATE(352)\nIDENTIFIER = MIXER\n" + kMixerStart +
                           "IDENTIFIER = N\nOPERATOR = =\n" + warning +
                           "INTVAL = 1\n"
                           "KEYWORD = REAL(339)\n"
                           "IDENTIFIER = A\n"
                           "BEGIN SUBSTITUTION = &\n"
                           "BEGIN BRACKETED TEXT=[\n" +
                           report +
                           "BEGIN SUBSTITUTION = &\n"
                           "TEXT=\"B\"\n"
                           "BEGIN SUBSTITUTION = &\n"
                           "END BRACKETED TEXT=]\n"
                           "END SUBSTITUTION = &\n"
                           "TOKEN = NEWLINE\n"
                           "IDENTIFIER = N\nOPERATOR = =\nINTVAL = 2\n" +
                           CompletionLine(1, "MIXER"));
}

// ----------------------------------------------------------------- key file

// The counting keys are 99 bytes; an eighth line pads the file. A file of
// 1024 bytes is read and refused for its lines; one byte more is not read
// at all.
TEST(CapacityEdgesTest, AKeyFileIsReadUpTo1024Bytes) {
    constexpr std::size_t kKeyFileByteLimit = 1024;
    const std::string keys = kCountingKeys;
    struct Case {
        const char *what;
        std::size_t bytes;
        const char *problem; // after the file's path
    };
    const Case cases[] = {
        {"1024 bytes", kKeyFileByteLimit, " must hold exactly 7 lines, one key each, not 8"},
        {"1025 bytes", kKeyFileByteLimit + 1, " is too long to be a file of 7 keys"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        ScratchDirectory keyDirectory;
        keyDirectory.write("keys", keys + std::string(each.bytes - keys.size(), 'x'));
        const std::string path = (keyDirectory / "keys").string();
        KeysVariable variable(path);
        const EdgeRun run = CompileMixer(kHeader + std::string("ENCRYPT\n[abc]\n"));
        EXPECT_EQ(run.result.exitCode, 1);
        EXPECT_EQ(run.result.out, "");
        EXPECT_EQ(run.result.err, std::string(kKeysVariable) + ": " + path + each.problem + "\n");
        EXPECT_EQ(run.savedBytes, std::nullopt);
    }
}

} // namespace
} // namespace zel::test
