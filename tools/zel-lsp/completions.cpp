#include "completions.h"

namespace zel::lsp {

std::vector<CompletionCandidate> CompletionsAt(std::string_view, SourcePosition, const trx::Catalogue *,
                                               const LanguageOptions &) {
    return {};
}

} // namespace zel::lsp
