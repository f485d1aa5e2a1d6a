// The semantic actions, called by number from the grammar's reductions. The
// table knows every semantic room; the slots that carry a token's value to
// the actions are codegen's (action_arguments.h).
#pragma once

#include "codegen/action_arguments.h"

#include <cstdint>

namespace zel {

// Performs the behaviour of an action number. Always returns 0; the parser
// ignores it.
std::int32_t DispatchAction(std::int32_t number);

// Whether a number has a behaviour of its own (it does not print "Unknown
// action number").
bool ActionIsKnown(std::int32_t number);

} // namespace zel
