// The log's trace of every token the scanner returns, written whatever the
// debug flag.
#pragma once

#include <cstdint>
#include <string_view>

namespace zel {

// The text that stands before and after a token's text in its trace line.
struct TraceFormat {
    std::string_view before;
    std::string_view after;
};

// Writes `before`, the text and `after`; `text` is what "%s" would write.
void TraceToken(const TraceFormat &format, std::string_view text);
void TraceKeyword(std::string_view text, std::int32_t code);
void TraceNewline();

} // namespace zel
