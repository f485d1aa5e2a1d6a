// Puts the code generator's process-wide state back to that of an empty
// procedure, for in-process tests that drive its tables one operation at a
// time.
#pragma once

#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "session/diagnostics.h"
#include "symbols/symbol_table.h"

namespace zel::test {

inline void ResetCodeGenerationState() {
    EmptyCompilerStack();
    ResetRuntimeDepths();
    ResetPseudocode();
    lineOverride = 0;
    TruncateSymbolTable(0);
    errorCount = 0;
    fatalSeen = 0;
}

} // namespace zel::test
