// The compiler's diagnostics in the protocol's form, and the quick fixes
// that their suggestions give.
#pragma once

#include "compiler_report.h"
#include "text_positions.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zel::lsp {

using Json = nlohmann::json;

// The diagnostics of a document whose text was `text`: each at its span,
// its notes as related information in the same document, and its
// replacements kept in `data` for the quick fixes.
Json DiagnosticsJson(const std::vector<CompilerDiagnostic> &diagnostics, const std::string &text,
                     const std::string &uri, PositionEncoding encoding);

// A problem of the whole compilation, shown on the first line.
Json OneDiagnostic(const std::string &message, const std::string &text, PositionEncoding encoding);

// The answer to textDocument/codeAction: a quick fix for every replacement
// of the diagnostics the client sent back, each replacing its diagnostic's
// range.
Json QuickFixes(const Json &params);

} // namespace zel::lsp
