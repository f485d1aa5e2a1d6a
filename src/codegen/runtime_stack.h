// The runtime-stack accounting: per base type, how many values the code
// emitted so far leaves on the interpreter's evaluation stack. It only serves
// as a consistency check of the code generator.
#pragma once

#include "format/base_type.h"

#include <cstdint>

namespace zel {

// One counter per base type, qualifier values included.
constexpr std::int32_t kRuntimeCounterCount = 6;

extern std::int32_t runtimeDepth[kRuntimeCounterCount];

void ResetRuntimeDepths();
void RuntimePush(BaseType type);
void RuntimePop(BaseType type);
// Subscripts are integers; an instruction that takes them pops each.
void RuntimePopSubscripts(std::int32_t count);

} // namespace zel
