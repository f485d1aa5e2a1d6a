// "Did you mean ...?" for a name that the procedure does not know: the names
// it could have meant, within a small edit distance, attached as notes to the
// Warning about it.
#pragma once

#include "host/data_manager.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zel {

// The edit distance of two names with transpositions counted as one edit
// (the optimal string alignment distance); above `limit` it gives limit + 1.
std::size_t NameDistance(std::string_view left, std::string_view right, std::size_t limit);

// Attaches one suggestion note for each of the closest names to `name` (upper
// case, without its '@'): the procedure's symbols (its declared and
// predefined names and the ELVOR variables it used), the ports of its block
// type, and the ELVOR variables of `record` that the data manager knows.
// `prefixed` tells whether the name was written with '@'.
void SuggestCloseNames(const char *name, bool prefixed, VAenvironment *environment,
                       TrxHandle record);

} // namespace zel
