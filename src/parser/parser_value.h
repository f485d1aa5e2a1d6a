// What the parser keeps for each symbol on its stack: the token value, and
// where the symbol starts in the source. A nonterminal takes both from its
// first symbol, which the parser does by itself for every reduction, so the
// start of every construct is known at no cost beyond a wider copy; where a
// construct ends is the end of the last token shifted (see construct_span.h).
#pragma once

#include "scanner/token_codes.h"
#include "session/source_span.h"

#include <type_traits>

namespace zel {

struct ParserValue {
    TokenValue token;
    SourcePosition start;
};

static_assert(std::is_trivially_copyable_v<ParserValue>,
              "the parser moves its stack of values byte for byte");

} // namespace zel
