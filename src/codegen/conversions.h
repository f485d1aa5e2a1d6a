// What the contexts of an expression require of its value: a value at all,
// an integer, a character value, or a logical one.
#pragma once

namespace zel {

// Action 104: a parenthesised variable becomes a value; a constant stays one.
void EndParenthesisedExpression();
// Action 34.
void MakeTopAValue();
// Action 24: converts the value on top to integer.
void ConvertToInteger();
// Action 173: converts the value on top to character.
void ConvertToCharacter();
// Reports a value on top that is not logical, or a logical constant.
void CheckLogical();
// Action 23: the condition of IF and ELSEIF.
void CheckCondition();

} // namespace zel
