// What a name under the cursor is, for hover.
#pragma once

#include <trx/catalogue.h>
#include "source_position.h"

#include <optional>
#include <string>
#include <string_view>

namespace zel::lsp {

// A short Markdown text saying what the name at `position` is: a procedure
// variable with its type and dimensions, an ELVOR variable with its record
// and type, a port connection variable, a qualifier variable; nothing when
// no name stands there. `catalogue` may be null (no record definitions).
std::optional<std::string> DescribeNameAt(std::string_view documentText, SourcePosition position,
                                          const trx::Catalogue *catalogue,
                                          const LanguageOptions &options);

} // namespace zel::lsp
