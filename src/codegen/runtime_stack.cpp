#include "codegen/runtime_stack.h"

#include "session/diagnostics.h"

namespace zel {

std::int32_t runtimeDepth[kRuntimeCounterCount] = {};

namespace {

// Which counter a base type is counted in: each type has its own.
constexpr std::int32_t kRuntimeClass[kRuntimeCounterCount] = {0, 1, 2, 3, 4, 5};

std::int32_t &CounterOf(BaseType type) {
    if (type < 0 || type >= kRuntimeCounterCount) {
        ReportFatal("Invalid stack type");
    }
    return runtimeDepth[kRuntimeClass[type]];
}

} // namespace

void ResetRuntimeDepths() {
    for (std::int32_t &depth : runtimeDepth) {
        depth = 0;
    }
}

void RuntimePush(BaseType type) { ++CounterOf(type); }

// A count that would drop below zero is reported and left as it is.
void RuntimePop(BaseType type) {
    std::int32_t &depth = CounterOf(type);
    if (depth <= 0) {
        ReportError("Runtime stack underflow");
        return;
    }
    --depth;
}

void RuntimePopSubscripts(std::int32_t count) {
    for (std::int32_t index = 0; index < count; ++index) {
        RuntimePop(kIntegerType);
    }
}

} // namespace zel
