// The symbol table of the procedure being compiled: its predefined names,
// its declared and qualifier variables, the simulator variables and port
// connection variables it refers to, and the names it uses undeclared. The
// table is written to the compiled procedure file as it lies in memory, so
// an entry's layout is a file format.
#pragma once

#include "codegen/base_type.h"
#include "host/data_manager.h"

#include <cstddef>
#include <cstdint>

namespace zel {

using SymbolKind = std::int32_t;

enum : SymbolKind {
    kElvorVariable = 0,      // a simulator variable found through the data manager
    kProcedureVariable = 1,  // predefined, declared, or used undeclared
    kPortConnection = 2,     // INPORT_ or OUTPORT_ and a port abbreviation
    kQualifierVariable = 4,  // declared with QUALIFIER
};

// Names are cut to this many characters by the routines that enter them.
constexpr std::size_t kSymbolNameCapacity = 40;

// One entry, 112 bytes, little-endian. Every byte the compiler does not set
// is zero, so that the same source gives the same file.
struct SymbolEntry {
    char name[kSymbolNameCapacity + 1]; // upper case, NUL-terminated
    char paddingAfterName[3];
    SymbolKind kind;
    BaseType baseType;
    char paddingBeforeRecord[4];
    TrxHandle hostRecord;     // the data-manager record kept with the symbol
    std::int32_t dimensions;  // subscripts the symbol takes; 0 for a scalar
    char reserved[44];
};
static_assert(sizeof(SymbolEntry) == 112, "a symbol entry is 112 bytes in compiled files");
static_assert(offsetof(SymbolEntry, kind) == 44, "kind at byte 44");
static_assert(offsetof(SymbolEntry, baseType) == 48, "base type at byte 48");
static_assert(offsetof(SymbolEntry, hostRecord) == 56, "record at byte 56");
static_assert(offsetof(SymbolEntry, dimensions) == 64, "dimensions at byte 64");

// The run time loads symbol tables into a buffer of this many entries.
constexpr std::int32_t kSymbolCapacity = 2000;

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
