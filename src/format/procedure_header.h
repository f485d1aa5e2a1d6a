// The compiled procedure file: a 12-byte header giving three sizes, then the
// procedure's symbol table, its pseudocode and its character heap, each as it
// lies in the compiler's memory. The simulator's run time loads these files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zel {

// The header's order (symbols, heap, pseudocode) is not the sections' order
// (symbols, pseudocode, heap).
struct ProcedureHeader {
    std::int32_t symbolCount;
    std::int32_t heapSize;
    std::int32_t pcodeCount;
};
static_assert(sizeof(ProcedureHeader) == 12, "the header is 12 bytes in compiled files");
static_assert(offsetof(ProcedureHeader, symbolCount) == 0, "symbol count at byte 0");
static_assert(offsetof(ProcedureHeader, heapSize) == 4, "heap size at byte 4");
static_assert(offsetof(ProcedureHeader, pcodeCount) == 8, "pseudocode count at byte 8");

} // namespace zel
