// The stack of start conditions through which bracketed text, substitutions
// and line statements nest. Each operation returns the condition that is
// current afterwards; the scanner switches to it.
#pragma once

namespace zel {

// The number of the condition CODE, the scanner's initial one; the scanner
// numbers the others.
constexpr int kCodeCondition = 0;

// Deep enough for CODE, LINE_STATEMENT, BRACKETED_TEXT and SUBSTITUTION on
// top of each other, the deepest nesting the language has.
constexpr int kConditionStackCapacity = 4;

int PushCondition(int condition);
int PopCondition();
// Empties the stack down to CODE alone, as every procedure header does.
int ResetConditions();
int CurrentCondition();

} // namespace zel
