// Running the zeldump tool as a child process, for tests that read what a
// compiled procedure file holds.
#pragma once

#include "child_process.h"
#include "scratch_directory.h"
#include "zel_run.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::test {

ChildResult RunZeldump(const ScratchDirectory &directory,
                       const std::vector<std::string> &arguments);

// One source compiled as t.zel, with the zeldump listing of the compiled
// file it was to write.
struct DumpedCompilation {
    ChildResult result; // what zel printed and its exit code
    std::string log;
    std::string listing;
    std::string dump; // zeldump's standard output; empty when the file was not written
};

// Compiles `source` against `catalogue` in a fresh directory, with `options`
// before the file name, and lists `compiledFile` (such as "mixer.tbl").
DumpedCompilation CompileAndDump(const std::string &source, const std::string &compiledFile,
                                 const std::vector<std::string> &options = {},
                                 const std::string &catalogue = kSmallCatalogue);

// One section of a zeldump listing ("Symbols", "Pseudocode" or "Heap"): its
// title line and every line up to the blank line after it, each with its
// line end. A listing without that section gives a text that says so and
// shows the listing.
std::string ListingSection(const std::string &dump, const std::string &title);

// Where the fields of a compiled file lie, for tests that read or damage its
// bytes: the header's counts, then the symbol entries, then the pseudocode
// words of 8 bytes, value first.
constexpr std::size_t kSymbolCountAt = 0;
constexpr std::size_t kWordCountAt = 8;
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kSymbolEntryBytes = 112;
constexpr std::size_t kWordBytes = 8;

inline std::uint32_t LoadUint32(const std::string &bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t byte = 4; byte-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + byte]);
    }
    return value;
}

inline void StoreUint32(std::string &bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t byte = 0; byte < 4; ++byte) {
        bytes[at + byte] = static_cast<char>(value >> (8 * byte));
    }
}

inline std::size_t WordsStart(const std::string &file) {
    return kHeaderBytes + kSymbolEntryBytes * LoadUint32(file, kSymbolCountAt);
}

inline void SetWordValue(std::string &file, std::size_t word, std::int32_t value) {
    StoreUint32(file, WordsStart(file) + kWordBytes * word, static_cast<std::uint32_t>(value));
}

// One half of pseudocode word `word` in the bytes of a compiled file whose
// words begin at `wordsStart`: half 0 is the word's value, half 1 its line,
// each four bytes with the lowest first.
inline std::uint32_t WordHalf(const std::string &file, std::size_t wordsStart, std::size_t word,
                              std::size_t half) {
    return LoadUint32(file, wordsStart + kWordBytes * word + 4 * half);
}

} // namespace zel::test
