// The compiled procedure file: a 12-byte header giving three sizes, then the
// procedure's symbol table, its pseudocode and its character heap, each as it
// lies in the compiler's memory. The simulator's run time loads these files.
#pragma once

#include "codegen/pseudocode_buffer.h"
#include "symbols/symbol_table.h"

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

// Writes the procedure's output file from the compiler's tables. The file
// appears whole or not at all: an earlier file of that name stays as it was
// until the new one is complete.
void SaveProcedure();

// Reads baseName + ".tbl" into the three buffers (capacities in words, bytes
// and entries). A section larger than its buffer is reported and not loaded.
// Returns 0; a failure to open or read is a Fatal error.
int LoadProcedure(const char *baseName, PcodeWord *pcodeBuffer, std::int32_t pcodeCapacity,
                  char *heapBuffer, std::int32_t heapCapacity, SymbolEntry *symbolBuffer,
                  std::int32_t symbolCapacity);

} // namespace zel
