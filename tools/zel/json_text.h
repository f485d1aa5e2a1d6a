// JSON texts for the located diagnostics that zel writes on standard error:
// a string with its escapes, and the spans and positions of the records.
#pragma once

#include <zelcomp.h>

#include <string>

namespace zel::host {

// `text` as a JSON string, quotes included. The text is UTF-8 as the source
// had it; control characters are escaped, and so is any byte that is no
// part of a well-formed UTF-8 sequence (as U+FFFD), so that the result is
// always valid JSON.
std::string JsonString(const char *text);

// {"line":..,"byteColumn":..,"characterColumn":..,"displayColumn":..}
std::string JsonPosition(const ZelSourcePosition &position);

// {"start":<position>,"end":<position>}
std::string JsonSpan(const ZelSourceSpan &span);

} // namespace zel::host
