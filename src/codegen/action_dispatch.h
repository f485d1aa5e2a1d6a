// The semantic actions, called by number from the grammar's reductions, and
// the three slots through which a reduction hands its token's value to them.
#pragma once

#include <cstdint>

namespace zel {

// Written by the reduction that carries a value-bearing token, just before
// its actions run; each keeps its value until the next such copy.
extern char *text_argument;
extern double real_argument;
extern std::int32_t integer_argument;

// Performs the behaviour of an action number. Always returns 0; the parser
// ignores it.
std::int32_t DispatchAction(std::int32_t number);

// Whether a number has a behaviour of its own (it does not print "Unknown
// action number").
bool ActionIsKnown(std::int32_t number);

} // namespace zel
