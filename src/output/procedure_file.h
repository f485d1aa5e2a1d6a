// Writing and reading compiled procedure files (their layout is in format/)
// from and into the compiler's tables.
#pragma once

#include "codegen/pseudocode_buffer.h"
#include "format/procedure_header.h"
#include "symbols/symbol_table.h"

#include <cstdint>

namespace zel {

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
