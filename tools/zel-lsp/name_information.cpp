#include "name_information.h"

namespace zel::lsp {

std::optional<std::string> DescribeNameAt(std::string_view, SourcePosition, const trx::Catalogue *,
                                          const LanguageOptions &) {
    return std::nullopt;
}

} // namespace zel::lsp
