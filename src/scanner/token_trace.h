// The log's trace of every token the scanner returns, written whatever the
// debug flag.
#pragma once

#include <cstdint>

namespace zel {

// `format` holds one "%s", filled with `text`.
void TraceToken(const char *format, const char *text);
void TraceKeyword(const char *text, std::int32_t code);
void TraceNewline();

} // namespace zel
