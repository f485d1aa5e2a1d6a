// Port connection variables: INPORT_ or OUTPORT_ followed by the
// abbreviation of one of the block type's ports, looked up in the port table
// that the data manager filled at the start of a block procedure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

enum PortDirection : std::int32_t { kInletPort = 0, kOutletPort = 1 };

struct PortName {
    std::string abbreviation; // 0 to 3 characters
    PortDirection direction;
};

// Whether `name` (already upper case) has the form of a port connection
// variable; fills `port` when it has.
bool SplitPortName(const char *name, PortName &port);

// The number of subscripts the port connection variable takes, with the
// port's stream kind in `streamKind`; -1 when `name` is no port of the block
// type being compiled.
std::int32_t FindPortConnection(const char *name, std::int32_t &streamKind);

// The names of all port connection variables of the block type being
// compiled, inlets first, each in table order.
std::vector<std::string> PortConnectionNames();

} // namespace zel
