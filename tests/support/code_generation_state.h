// Puts the code generator's process-wide state back to that of an empty
// procedure, for in-process tests that drive its tables one operation at a
// time.
#pragma once

#include "names/procedure_start.h"
#include "symbols/symbol_table.h"

namespace zel::test {

// The procedure's own reset, and a symbol table without even the names a
// procedure's kind predefines.
inline void ResetCodeGenerationState() {
    ResetProcedureState();
    TruncateSymbolTable(0);
}

} // namespace zel::test
