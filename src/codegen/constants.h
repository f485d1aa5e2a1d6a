// Constants: the type of the constant just read, and its push.
#pragma once

#include "format/base_type.h"

namespace zel {

// Set by the constant's own rule, read by the push that follows it.
extern BaseType currentConstantType;

// Actions 300, 301, 303.
template <BaseType type>
void SetConstantType() {
    currentConstantType = type;
}

// Action 25: emits the push of the constant in the action-argument slot of
// the current constant type and leaves a Constant record for it.
void PushConstant();

} // namespace zel
