// The resolution of a referred name: against the procedure's symbols, then
// as a simulator (ELVOR) variable, then as a port connection variable, and
// otherwise as an undeclared real scalar.
#pragma once

#include "host/data_manager.h"

#include <cstdint>
#include <string_view>

namespace zel {

// Resolves the written name (its '@' dropped, then upper-cased) in the
// current qualifier `record`. Returns 0 with foundSymbolIndex and the
// symbol's host record in `symbolRecord`, or 1 when the name is refused.
std::int32_t ResolveVariable(std::string_view writtenName, VAenvironment *environment,
                             TrxHandle record, TrxHandle &symbolRecord);

// Action 28: turns the name record on top of the compiler stack into a
// variable reference.
void ResolveNameOnTop();

} // namespace zel
