// The code of type declarations: the type keyword, the dimensions of each
// declared name, and the run-time declaration of arrays and computed names.
#pragma once

#include "format/base_type.h"

namespace zel {

// Actions 1, 2 and 5: INTEGER, REAL and CHARACTER declare procedure
// variables of their type.
void BeginTypedDeclaration(BaseType type);

template <BaseType type>
void BeginTypedDeclarationOf() {
    BeginTypedDeclaration(type);
}

// Action 74: one dimension bound, whose value stays on the run-time stack.
void CountDeclaredDimension();
// Action 84: the end of one declared name.
void EndDeclaredVariable();

} // namespace zel
