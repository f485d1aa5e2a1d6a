// The three slots through which a reduction hands its token's value to the
// semantic actions.
#pragma once

#include <cstdint>

namespace zel {

// Written by the reduction that carries a value-bearing token, just before
// its actions run; each keeps its value until the next such copy.
extern char *text_argument;
extern double real_argument;
extern std::int32_t integer_argument;

} // namespace zel
