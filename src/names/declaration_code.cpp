#include "names/declaration_code.h"

#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "format/opcodes.h"
#include "names/declarations.h"
#include "symbols/symbol_table.h"

namespace zel {

void BeginTypedDeclaration(BaseType type) { SetDeclarationState(kProcedureVariable, type, 0); }

// The declared name's record lies under the bound just compiled.
void CountDeclaredDimension() {
    PopRecords(1);
    ++TopRecord().subscripts;
}

// An array takes its bounds from the run-time stack, and a computed name is
// only known there, so both are declared when the procedure runs. A scalar
// with a name known now needs no code.
void EndDeclaredVariable() {
    const StackRecord &declared = TopRecord();
    if (declared.subscripts > 0 || declared.symbol < 0) {
        Emit(kOpDeclareAtRunTime);
        Emit(declared.symbol);
        Emit(declared.type);
        Emit(declared.subscripts);
    }
    if (declared.symbol >= 0 && declared.symbol < symbolCount) {
        symbolTable[declared.symbol].dimensions = declared.subscripts;
    }
    PopRecords(1);
}

} // namespace zel
