#pragma once

namespace zel {

// Prepares the compiler for one call of the entry point, before its first
// source: the data manager's scratch workspace, then the code generator's
// tables.
void InitialiseCompiler();

} // namespace zel
