#include "symbols/symbol_table.h"

#include "driver/diagnostics.h"
#include "driver/options.h"

#include <cstring>

namespace zel {

SymbolEntry symbolTable[kSymbolCapacity];
std::int32_t symbolCount = 0;
std::int32_t foundSymbolIndex = 0;

namespace {

bool NameIs(const SymbolEntry &entry, const char *name) {
    return std::strcmp(entry.name, name) == 0;
}

// With the '@' prefix in force, a prefixed reference means a simulator
// variable of the current qualifier record and an unprefixed one anything
// else; without it, a reference means either.
bool ReferenceMayMean(const SymbolEntry &entry, bool prefixed, TrxHandle record) {
    const bool simulatorVariableHere = entry.kind == kElvorVariable && entry.hostRecord == record;
    if (atPrefixFlag != 0) {
        return prefixed ? simulatorVariableHere : entry.kind != kElvorVariable;
    }
    return entry.kind != kElvorVariable || simulatorVariableHere;
}

} // namespace

SymbolEntry MakeSymbol(const char *name, SymbolKind kind, BaseType baseType, TrxHandle hostRecord,
                       std::int32_t dimensions) {
    SymbolEntry entry{};
    const std::size_t length = name == nullptr ? 0 : strnlen(name, kSymbolNameCapacity);
    if (length > 0) {
        std::memcpy(entry.name, name, length);
    }
    entry.kind = kind;
    entry.baseType = baseType;
    entry.hostRecord = hostRecord;
    entry.dimensions = dimensions;
    return entry;
}

std::int32_t AppendSymbol(const SymbolEntry &entry, const char *overflowMessage) {
    if (symbolCount >= kSymbolCapacity) {
        ReportFatal(overflowMessage);
    }
    symbolTable[symbolCount] = entry;
    return symbolCount++;
}

void TruncateSymbolTable(std::int32_t predefinedCount) { symbolCount = predefinedCount; }

std::int32_t LookUpDeclaration(const char *name) {
    for (std::int32_t index = 0; index < symbolCount; ++index) {
        const SymbolEntry &entry = symbolTable[index];
        if (entry.kind == kProcedureVariable && NameIs(entry, name)) {
            return index;
        }
    }
    return -1;
}

std::int32_t LookUpReference(const char *name, bool prefixed, TrxHandle record) {
    for (std::int32_t index = 0; index < symbolCount; ++index) {
        const SymbolEntry &entry = symbolTable[index];
        if (NameIs(entry, name) && ReferenceMayMean(entry, prefixed, record)) {
            return index;
        }
    }
    return -1;
}

// An index beyond the table cannot come from the table's own routines; it is
// shown like a computed name rather than read from outside the table.
const char *SymbolName(std::int32_t index) {
    if (index < 0 || index >= kSymbolCapacity) {
        return "<runtime>";
    }
    return symbolTable[index].name;
}

} // namespace zel
