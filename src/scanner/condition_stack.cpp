#include "scanner/condition_stack.h"

namespace zel {
namespace {

int conditionStack[kConditionStackCapacity] = {kCodeCondition};
int conditionDepth = 1;

} // namespace

// A push onto a full stack is refused and the current condition stays: only
// malformed nesting gets that deep, and the parser reports it as a syntax
// error anyway.
int PushCondition(int condition) {
    if (conditionDepth < kConditionStackCapacity) {
        conditionStack[conditionDepth++] = condition;
    }
    return CurrentCondition();
}

// The bottom entry is never popped: a ']' with no bracketed text open must
// not leave the scanner without a condition, so it stays where it is.
int PopCondition() {
    if (conditionDepth > 1) {
        --conditionDepth;
    }
    return CurrentCondition();
}

int ResetConditions() {
    conditionStack[0] = kCodeCondition;
    conditionDepth = 1;
    return kCodeCondition;
}

int CurrentCondition() {
    return conditionStack[conditionDepth - 1];
}

} // namespace zel
