// Port tables of block types and the abbreviations of their entries.
#include <trx/catalogue.h>
#include <trx/text.h>

#include <trx.h>

#include <cstring>
#include <string_view>

namespace trx {
namespace {

// What a table of a type without ports points its counts at.
const std::int32_t kNoPortCounts[kPortDirections] = {0, 0};

// The table is the caller's bytes with no alignment promised, so pointers go
// in by copy.
void StorePointer(void *table, int offset, const void *pointer) {
    std::memcpy(static_cast<unsigned char *>(table) + offset, &pointer, sizeof pointer);
}

const void *EntriesOrNull(const std::vector<PortEntry> &entries) {
    return entries.empty() ? nullptr : entries.data();
}

const Definition *BlockNamed(const char *name) {
    return name == nullptr ? nullptr
                           : CurrentCatalogue().Find(DefinitionKind::Block, {UpperCase(name)});
}

// Reads no further than the abbreviation's bytes, terminated or not.
std::string_view AbbreviationOf(const void *portEntry) {
    constexpr std::size_t kMaxLength = FL_ABBREVIATION_BYTES - 1;
    const char *text = static_cast<const char *>(portEntry);
    std::size_t length = 0;
    while (length < kMaxLength && text[length] != '\0') {
        ++length;
    }
    return {text, length};
}

} // namespace
} // namespace trx

extern "C" {

int32_t FLfilbtp(void *portTable, const char *blockTypeName) {
    constexpr int32_t kFilled = 0;
    constexpr int32_t kUnknownType = 2;
    if (portTable == nullptr) {
        return kUnknownType;
    }
    std::memset(portTable, 0, FL_PORT_TABLE_BYTES);
    const trx::Definition *block = trx::BlockNamed(blockTypeName);
    if (block == nullptr) {
        trx::StorePointer(portTable, FL_PORT_COUNTS_OFFSET, trx::kNoPortCounts);
        return kUnknownType;
    }
    trx::StorePointer(portTable, FL_PORT_COUNTS_OFFSET, block->portCounts.data());
    trx::StorePointer(portTable, FL_INLET_ENTRIES_OFFSET,
                      trx::EntriesOrNull(block->ports[trx::kInlet]));
    trx::StorePointer(portTable, FL_OUTLET_ENTRIES_OFFSET,
                      trx::EntriesOrNull(block->ports[trx::kOutlet]));
    return kFilled;
}

void FLgetabv(const void *portEntry, const char * /*unused*/, int32_t /*flags*/, char *buffer,
              int32_t bufferBytes) {
    if (buffer == nullptr || bufferBytes < 1) {
        return;
    }
    std::string_view abbreviation = portEntry == nullptr ? "" : trx::AbbreviationOf(portEntry);
    trx::CopyTextCut(abbreviation, buffer, static_cast<std::size_t>(bufferBytes));
}

} // extern "C"
