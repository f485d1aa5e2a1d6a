// A compiled procedure file as zeldump sees it: the three sections decoded
// field by field from the file's little-endian bytes, after the sizes the
// header gives have been checked against the file itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeldump {

struct SymbolRecord {
    std::string name;       // the bytes before the terminator
    bool nameTerminated;    // false: no NUL within the name field; `name` is cut
    std::int32_t kind;
    std::int32_t baseType;
    std::int64_t hostRecord;
    std::int32_t dimensions;
};

struct PseudocodeWord {
    std::int32_t value;
    std::int32_t line;
};

struct TblFile {
    std::vector<SymbolRecord> symbols;
    std::vector<PseudocodeWord> words;
    std::string heap;
};

// Either the decoded file or why it is not a compiled procedure file.
struct TblReadResult {
    TblFile file;
    std::string error; // empty when `file` holds the contents
};

// Decodes a whole file image.
TblReadResult DecodeTblImage(const std::string &bytes);

// Reads and decodes the file at `path`; a file that cannot be opened or read
// gives the system's reason as the error.
TblReadResult ReadTblFile(const std::string &path);

} // namespace zeldump
