// A place in a document as the language server's analyses see it.
#pragma once

#include <cstddef>

namespace zel::lsp {

// 0-based line and 0-based byte offset within that line: the compiler counts
// bytes, and the protocol's UTF-16 columns are converted at the edge.
struct SourcePosition {
    std::size_t line = 0;
    std::size_t byteColumn = 0;
};

// The compiler options that change what a name means.
struct LanguageOptions {
    // Set by default and by -@, cleared by -n@: ELVOR variables are written
    // with a leading '@'.
    bool atPrefix = true;
};

} // namespace zel::lsp
