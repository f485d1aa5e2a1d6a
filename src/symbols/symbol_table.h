// The symbol table of the procedure being compiled: its predefined names,
// its declared and qualifier variables, the simulator variables and port
// connection variables it refers to, and the names it uses undeclared. The
// table is written to the compiled procedure file as it lies in memory; the
// entry's layout is in format/symbol_entry.h.
#pragma once

#include "format/symbol_entry.h"
#include "host/data_manager.h"

#include <cstdint>
#include <type_traits>

namespace zel {

static_assert(std::is_same_v<TrxHandle, HostRecordHandle>,
              "the data manager's handle is the 8 bytes a symbol entry keeps");

extern SymbolEntry symbolTable[kSymbolCapacity];
extern std::int32_t symbolCount;
// The index found or made by the last declaration or resolution.
extern std::int32_t foundSymbolIndex;

// An entry with every byte zero but the fields given; the name is cut to
// kSymbolNameCapacity characters.
SymbolEntry MakeSymbol(const char *name, SymbolKind kind, BaseType baseType,
                       TrxHandle hostRecord = 0, std::int32_t dimensions = 0);

// The messages of a full table: a declaration's and a reference's.
constexpr const char kDeclarationOverflow[] = "Symbol table overflow";
constexpr const char kReferenceOverflow[] = "Compiler symbol table overflow";

// Stores the entry at the next index and returns that index; a full table is
// a Fatal error with the given message.
std::int32_t AppendSymbol(const SymbolEntry &entry, const char *overflowMessage);

// Empties the table down to `predefinedCount` entries, which the caller has
// written in place before the call: the lookups' index is built afresh from
// them. Entries' names must not change otherwise once stored.
void TruncateSymbolTable(std::int32_t predefinedCount);

// The first procedure variable of that name; -1 when there is none.
std::int32_t LookUpDeclaration(const char *name);
// The first entry of that name that a reference, written with or without the
// '@' prefix in the current qualifier record, may mean; -1 when none.
std::int32_t LookUpReference(const char *name, bool prefixed, TrxHandle record);

// How messages name a symbol: "<runtime>" for a name computed at run time.
const char *SymbolName(std::int32_t index);

} // namespace zel
