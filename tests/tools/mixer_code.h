// The end-to-end helpers of the tests of compiled code and of names: a
// procedure MIXER compiled by the zel host, its file listed by zeldump, and
// the sections, rows and outcomes those tests compare. One contract for all:
// a section "Of" a dump is the section's text without its title line, its
// "Rows" are the section's rows without the column titles, with runs of
// blanks made one; a clean compilation saved its file with exactly the sizes
// the listing gives and printed nothing but its messages; a compilation with
// an Error printed its completion line and saved nothing.
#pragma once

#include "procedure_texts.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace zel::test {

inline const char kMixerHeader[] = "TRANSLATE MIXER\n";

// A section of the listing without its title line: its column titles, then
// one line per row.
inline std::string SectionOf(const std::string &dump, const std::string &title) {
    const std::string section = ListingSection(dump, title);
    return section.substr(section.find('\n') + 1);
}
inline std::string PseudocodeOf(const std::string &dump) { return SectionOf(dump, "Pseudocode"); }
inline std::string SymbolsOf(const std::string &dump) { return SectionOf(dump, "Symbols"); }
inline std::string HeapOf(const std::string &dump) { return SectionOf(dump, "Heap"); }

// An IF around `condition` whose THEN part sets I to 0 on the next line: the
// place for a logical result.
inline std::string If(const std::string &condition) {
    return "IF " + condition + " THEN\nI = 0\nENDIF\n";
}

// Saved without a message of any kind (a runtime stack underflow would show
// that a result was not counted where the store takes it): the procedure's
// name, the sizes of its file as the listing's first line gives them
// ("mixer.tbl: S symbols, W pseudocode words, H heap bytes"), its completion.
inline void ExpectSavedWithoutMessages(const DumpedCompilation &compiled) {
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.err, "");
    std::istringstream header(compiled.dump.substr(0, compiled.dump.find('\n')));
    std::string file, symbolsWord, pseudocodeWord, wordsWord;
    int symbols = -1, words = -1, heapBytes = -1;
    header >> file >> symbols >> symbolsWord >> words >> pseudocodeWord >> wordsWord >> heapBytes;
    ASSERT_EQ(file, "mixer.tbl:") << compiled.result.out << compiled.dump;
    EXPECT_EQ(compiled.result.out,
              kMixerStart + SavedSizeLines(symbols, words, heapBytes) + CompletionLine(0, "MIXER"));
}

// Errors are counted and compilation goes on to the completion line; the
// procedure is not saved.
inline void ExpectErrorsAndNoFile(const DumpedCompilation &compiled, const std::string &messages,
                                  int errors) {
    EXPECT_EQ(compiled.result.out, kMixerStart + messages + CompletionLine(errors, "MIXER"));
    EXPECT_EQ(compiled.result.exitCode, 1);
    EXPECT_EQ(compiled.result.err, "");
    EXPECT_EQ(compiled.dump, "");
}

// ---- Names: messages, symbol rows and a table of MIXER procedures ----
// The lines of `text` that the Error, Warning and Fatal error reporters
// wrote, in order, each with its line end.
inline std::string MessageLines(const std::string &text) {
    return LinesStartingWith(text, {"Error: ", "Warning: ", "Fatal error: "});
}

// How many of `messages` are Errors: each one counts for the completion line.
inline int ErrorsIn(const std::string &messages) {
    int errors = 0;
    std::istringstream lines(messages);
    for (std::string line; std::getline(lines, line);) {
        errors += line.rfind("Error: ", 0) == 0 ? 1 : 0;
    }
    return errors;
}

// The rows of one section of a zeldump listing ("Symbols", "Pseudocode" or
// "Heap"), without the column titles, each with its runs of blanks made one
// blank and no leading blank: "4 TEMP ELVOR real 0 2". Columns widen with
// their widest entry, so rows compared this way do not depend on the other
// rows of the file.
inline std::vector<std::string> SectionRows(const std::string &dump, const std::string &title) {
    std::istringstream lines(dump);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(lines, line) && line != title) {
    }
    if (title != "Heap") {
        std::getline(lines, line); // the column titles
    }
    while (std::getline(lines, line) && !line.empty()) {
        std::istringstream words(line);
        std::string row;
        for (std::string word; words >> word;) {
            row += (row.empty() ? "" : " ") + word;
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::string> SymbolRows(const std::string &dump) {
    return SectionRows(dump, "Symbols");
}

inline std::vector<std::string> PseudocodeRows(const std::string &dump) {
    return SectionRows(dump, "Pseudocode");
}

// BLOCKID, LONGBLOCKID and PDRIVEN, which every block procedure holds
// before its own names.
constexpr std::size_t kBlockPredefinedSymbols = 3;

// The symbol rows after a block procedure's predefined names.
inline std::vector<std::string> DeclaredRows(const std::string &dump) {
    const std::vector<std::string> rows = SymbolRows(dump);
    if (rows.size() < kBlockPredefinedSymbols) {
        return rows;
    }
    return std::vector<std::string>(rows.begin() + kBlockPredefinedSymbols, rows.end());
}

// TRANSLATE MIXER followed by `body`, compiled against `catalogue`.
inline DumpedCompilation CompileMixerAgainst(const std::string &catalogue,
                                             const std::string &body,
                                             const std::vector<std::string> &options = {}) {
    return CompileAndDump(kMixerHeader + body + "\n", "mixer.tbl", options, catalogue);
}

// One MIXER procedure: the options, the body after its header, every
// reporter's line in order, and, when no Error was among them, the saved
// symbols after the predefined names and the saved pseudocode.
struct MixerCase {
    std::vector<std::string> options;
    std::string body;
    std::string messages;
    std::vector<std::string> symbols = {};
    std::vector<std::string> code = {};
    int words = 0;
};

// The messages stand in the log and the listing alike. An Error fails the
// call and leaves no file; without one the sizes printed and the file's
// symbols and pseudocode are those of the case.
inline void ExpectMixerCompiled(const std::string &catalogue, const MixerCase &each) {
    SCOPED_TRACE(each.body);
    const DumpedCompilation compiled = CompileMixerAgainst(catalogue, each.body, each.options);
    EXPECT_EQ(compiled.result.err, "");
    EXPECT_EQ(MessageLines(compiled.log), each.messages);
    EXPECT_EQ(MessageLines(compiled.listing), each.messages);
    const int errors = ErrorsIn(each.messages);
    if (errors > 0) {
        EXPECT_EQ(compiled.result.exitCode, 1);
        EXPECT_EQ(compiled.result.out,
                  kMixerStart + each.messages + CompletionLine(errors, "MIXER"));
        EXPECT_EQ(compiled.dump, "");
        return;
    }
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.out,
              kMixerStart + each.messages +
                  SavedSizeLines(static_cast<int>(kBlockPredefinedSymbols + each.symbols.size()),
                                 each.words, 0) +
                  CompletionLine(0, "MIXER"));
    EXPECT_EQ(DeclaredRows(compiled.dump), each.symbols);
    EXPECT_EQ(PseudocodeRows(compiled.dump), each.code);
}

} // namespace zel::test
