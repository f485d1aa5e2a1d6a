#include "symbols/symbol_table.h"

#include "session/diagnostics.h"
#include "session/options.h"

#include <array>
#include <cstring>

namespace zel {

SymbolEntry symbolTable[kSymbolCapacity];
std::int32_t symbolCount = 0;
std::int32_t foundSymbolIndex = 0;

namespace {

bool NameIs(const SymbolEntry &entry, const char *name) {
    return std::strcmp(entry.name, name) == 0;
}

// An index from each name in the table to its entries, so that a lookup
// costs the same whatever the table holds. Each distinct name has a slot in
// an open-addressing hash table, holding the first and the last entry of
// that name; the entries of one name are linked in ascending index order.
// A lookup walks that chain with the same filters as a walk of the whole
// table, and so finds the same first entry. Entries are only ever appended,
// and their names never change once stored: the predefined names are
// rewritten in place only before the truncation, which indexes them afresh,
// and the check load of -d reads back the very entries it saved.
constexpr std::int32_t kNoEntry = -1;
// A power of two at least twice the table's capacity: the hash table is at
// most half full, and its probe runs stay short.
constexpr std::size_t kNameSlots = 4096;
constexpr std::size_t kNameSlotMask = kNameSlots - 1;
static_assert((kNameSlots & kNameSlotMask) == 0, "the slot count is a power of two");
static_assert(kNameSlots >= 2 * static_cast<std::size_t>(kSymbolCapacity),
              "the name index stays at most half full");

// The hash is kept so that a probe passes other names without comparing them.
struct NameSlot {
    std::int32_t first = kNoEntry;
    std::int32_t last = kNoEntry;
    std::uint32_t hash = 0;
};

struct NameIndex {
    std::array<NameSlot, kNameSlots> slots{};
    std::array<std::int32_t, kSymbolCapacity> nextOfSameName{};
};

NameIndex nameIndex;

std::uint32_t HashOfName(const char *name) {
    constexpr std::uint32_t kHashStart = 2166136261u;
    constexpr std::uint32_t kHashPrime = 16777619u;
    std::uint32_t hash = kHashStart;
    for (const char *character = name; *character != '\0'; ++character) {
        hash = (hash ^ static_cast<unsigned char>(*character)) * kHashPrime;
    }
    return hash ^ (hash >> 16);
}

// The slot of that name, or the empty slot where it would go.
NameSlot &SlotOfName(const char *name, std::uint32_t hash) {
    for (std::size_t slot = hash & kNameSlotMask;; slot = (slot + 1) & kNameSlotMask) {
        NameSlot &candidate = nameIndex.slots[slot];
        if (candidate.first == kNoEntry ||
            (candidate.hash == hash && NameIs(symbolTable[candidate.first], name))) {
            return candidate;
        }
    }
}

void IndexEntry(std::int32_t index) {
    const char *name = symbolTable[index].name;
    const std::uint32_t hash = HashOfName(name);
    NameSlot &slot = SlotOfName(name, hash);
    nameIndex.nextOfSameName[index] = kNoEntry;
    if (slot.first == kNoEntry) {
        slot.first = index;
        slot.hash = hash;
    } else {
        nameIndex.nextOfSameName[slot.last] = index;
    }
    slot.last = index;
}

// The first entry of that name, in index order; kNoEntry when none.
std::int32_t FirstEntryNamed(const char *name) { return SlotOfName(name, HashOfName(name)).first; }

std::int32_t NextEntryOfSameName(std::int32_t index) { return nameIndex.nextOfSameName[index]; }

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
    IndexEntry(symbolCount);
    return symbolCount++;
}

void TruncateSymbolTable(std::int32_t predefinedCount) {
    symbolCount = predefinedCount;
    nameIndex.slots.fill(NameSlot{});
    for (std::int32_t index = 0; index < symbolCount; ++index) {
        IndexEntry(index);
    }
}

std::int32_t LookUpDeclaration(const char *name) {
    for (std::int32_t index = FirstEntryNamed(name); index != kNoEntry;
         index = NextEntryOfSameName(index)) {
        if (symbolTable[index].kind == kProcedureVariable) {
            return index;
        }
    }
    return -1;
}

std::int32_t LookUpReference(const char *name, bool prefixed, TrxHandle record) {
    for (std::int32_t index = FirstEntryNamed(name); index != kNoEntry;
         index = NextEntryOfSameName(index)) {
        if (ReferenceMayMean(symbolTable[index], prefixed, record)) {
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
