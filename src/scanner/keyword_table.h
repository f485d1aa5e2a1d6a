// The keywords of the language and the lookup through which the scanner turns
// a name into a keyword token.
#pragma once

#include <cstdint>

namespace zel {

struct KeywordEntry {
    const char *text; // upper case; null ends the table
    std::int32_t code;
};

// The one list of the keywords; no two texts are equal. Three codes have two
// texts each (INITIAL/INITIALS, PARAMETER/PARAMETERS, SET/SETS).
extern const KeywordEntry keywordTable[];

// Upper-cases `text` in place (a to z only) and returns its keyword code, or
// 0 when it is no keyword. The caller goes on using the upper-cased text.
std::int32_t LookupKeyword(char *text);

} // namespace zel
