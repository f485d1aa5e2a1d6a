// The end-to-end helpers of the tests of compiled code: a procedure MIXER
// compiled by the zel host, its file listed by zeldump, and the sections and
// outcomes those tests compare. One contract for all: a section "Of" a dump
// is the section without its title line; a clean compilation saved its file
// with exactly the sizes the listing gives and printed nothing else.
#pragma once

#include "procedure_texts.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

} // namespace zel::test
