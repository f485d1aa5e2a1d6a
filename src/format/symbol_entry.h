// One entry of a compiled procedure's symbol table. The compiler writes its
// table to the compiled file as it lies in memory, so an entry's layout is a
// file format.
#pragma once

#include "format/base_type.h"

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

// The data manager's record handle as the file holds it: 8 bytes. The
// compiler checks that its data manager's handle type is this one.
using HostRecordHandle = std::int64_t;

// One entry, 112 bytes, little-endian. Every byte the compiler does not set
// is zero, so that the same source gives the same file.
struct SymbolEntry {
    char name[kSymbolNameCapacity + 1]; // upper case, NUL-terminated
    char paddingAfterName[3];
    SymbolKind kind;
    BaseType baseType;
    char paddingBeforeRecord[4];
    HostRecordHandle hostRecord; // the data-manager record kept with the symbol
    std::int32_t dimensions;     // subscripts the symbol takes; 0 for a scalar
    char reserved[44];
};
static_assert(sizeof(SymbolEntry) == 112, "a symbol entry is 112 bytes in compiled files");
static_assert(offsetof(SymbolEntry, kind) == 44, "kind at byte 44");
static_assert(offsetof(SymbolEntry, baseType) == 48, "base type at byte 48");
static_assert(offsetof(SymbolEntry, hostRecord) == 56, "record at byte 56");
static_assert(offsetof(SymbolEntry, dimensions) == 64, "dimensions at byte 64");

// The run time loads symbol tables into a buffer of this many entries, so a
// procedure may not have more.
constexpr std::int32_t kSymbolCapacity = 2000;

} // namespace zel
