// Declared names: the declaration state that a type keyword or QUALIFIER
// sets, the entry of each declared name into the symbol table, and the
// action that turns a declared name into the record its dimensions and end
// work on.
#pragma once

#include "format/base_type.h"
#include "host/data_manager.h"
#include "symbols/symbol_table.h"

#include <cstdint>

namespace zel {

// What the names of the declaration being compiled become; they stay until
// the next declaration sets them.
extern SymbolKind declaredKind;
extern BaseType declaredType;
extern TrxHandle declaredRecord;

void SetDeclarationState(SymbolKind kind, BaseType type, TrxHandle record);

// Enters `name` (upper-cased in place) as a variable of the declaration
// state. Returns 0 when it made a new entry, 1 otherwise; foundSymbolIndex
// holds the entry made or the earlier declaration found.
std::int32_t DeclareVariable(char *name);

// Action 75: declares the name on top of the compiler stack and leaves a
// Scalar record for it.
void DeclareNameOnTop();

} // namespace zel
