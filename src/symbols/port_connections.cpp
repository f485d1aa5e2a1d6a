#include "symbols/port_connections.h"

#include "session/procedure_state.h"

#include <cstring>

namespace zel {

namespace {

constexpr char kInletPrefix[] = "INPORT_";
constexpr char kOutletPrefix[] = "OUTPORT_";
// FLgetabv gives at most three characters and their terminator.
constexpr std::size_t kAbbreviationCapacity = FL_ABBREVIATION_BYTES - 1;

bool StartsWith(const char *name, const char *prefix) {
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// The port table holds pointers that the data manager set; they are read
// byte-wise since the table is a plain byte area.
const void *PointerAt(std::size_t offset) {
    const void *pointer = nullptr;
    std::memcpy(&pointer, portTable + offset, sizeof pointer);
    return pointer;
}

std::int32_t PortCount(PortDirection direction) {
    const void *counts = PointerAt(FL_PORT_COUNTS_OFFSET);
    if (counts == nullptr) {
        return 0; // no block procedure filled the table: there are no ports
    }
    std::int32_t count = 0;
    std::memcpy(&count, static_cast<const unsigned char *>(counts) + sizeof(std::int32_t) * direction,
                sizeof count);
    return count;
}

const unsigned char *PortEntries(PortDirection direction) {
    const std::size_t offset =
        direction == kInletPort ? FL_INLET_ENTRIES_OFFSET : FL_OUTLET_ENTRIES_OFFSET;
    return static_cast<const unsigned char *>(PointerAt(offset));
}

std::int32_t SignedByte(const unsigned char *entry, std::size_t offset) {
    return static_cast<signed char>(entry[offset]);
}

} // namespace

// A name beginning with I can only be an inlet's; any other must be an
// outlet's. The rest is the abbreviation.
bool SplitPortName(const char *name, PortName &port) {
    const char *prefix = name[0] == 'I' ? kInletPrefix : kOutletPrefix;
    if (!StartsWith(name, prefix)) {
        return false;
    }
    const char *abbreviation = name + std::strlen(prefix);
    if (std::strlen(abbreviation) > kAbbreviationCapacity) {
        return false;
    }
    port.abbreviation = abbreviation;
    port.direction = name[0] == 'I' ? kInletPort : kOutletPort;
    return true;
}

// The ports of the direction are tried in table order; the first whose
// abbreviation equals the name's wins.
std::int32_t FindPortConnection(const char *name, std::int32_t &streamKind) {
    PortName port;
    if (!SplitPortName(name, port)) {
        return -1;
    }
    const std::int32_t count = PortCount(port.direction);
    const unsigned char *entries = PortEntries(port.direction);
    if (count <= 0 || entries == nullptr) {
        return -1;
    }
    for (std::int32_t index = 0; index < count; ++index) {
        const unsigned char *entry = entries + FL_PORT_ENTRY_BYTES * static_cast<std::size_t>(index);
        char abbreviation[FL_ABBREVIATION_BYTES] = {};
        FLgetabv(entry, nullptr, 0, abbreviation, FL_ABBREVIATION_BYTES);
        if (port.abbreviation == abbreviation) {
            streamKind = SignedByte(entry, FL_PORT_KIND_OFFSET);
            return SignedByte(entry, FL_PORT_SUBSCRIPTS_OFFSET);
        }
    }
    return -1;
}

std::vector<std::string> PortConnectionNames() {
    std::vector<std::string> names;
    for (const PortDirection direction : {kInletPort, kOutletPort}) {
        const std::int32_t count = PortCount(direction);
        const unsigned char *entries = PortEntries(direction);
        for (std::int32_t index = 0; entries != nullptr && index < count; ++index) {
            const unsigned char *entry =
                entries + FL_PORT_ENTRY_BYTES * static_cast<std::size_t>(index);
            char abbreviation[FL_ABBREVIATION_BYTES] = {};
            FLgetabv(entry, nullptr, 0, abbreviation, FL_ABBREVIATION_BYTES);
            names.push_back(std::string(direction == kInletPort ? kInletPrefix : kOutletPrefix) +
                            abbreviation);
        }
    }
    return names;
}

} // namespace zel
