// The words the listing uses for the numbers a compiled file stores: symbol
// kinds, base types and message levels. A number without a word is shown as
// itself, so that a damaged or newer file still lists completely.
#pragma once

#include "tbl_file.h"

#include <cstdint>
#include <string>

namespace zeldump {

std::string KindName(std::int32_t kind);
std::string TypeName(std::int32_t baseType);
// A message level with its name, "3 (ERROR)"; an unknown level as its number.
std::string LevelText(std::int32_t level);

// A symbol's name escaped like a heap text; a name that fills its field
// without a terminator is marked " <unterminated>".
std::string SymbolNameText(const SymbolRecord &symbol);

} // namespace zeldump
