#include "codegen/variable_references.h"

#include "codegen/compiler_stack.h"
#include "codegen/operator_lookup.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "session/diagnostics.h"
#include "symbols/symbol_table.h"

namespace zel {

// The variable's record lies under the subscript just compiled.
void CountSubscript() {
    PopRecords(1);
    StackRecord &variable = TopRecord();
    variable.kind = kUnsubscriptedArray;
    ++variable.subscripts;
}

// An array named without subscripts and a scalar given some both end here
// as element references with the error; a name computed at run time has no
// declaration to check against.
void EndVariable() {
    StackRecord &variable = TopRecord();
    if (variable.kind != kUnsubscriptedArray) {
        return;
    }
    variable.kind = kElement;
    if (variable.symbol >= 0 && variable.symbol < symbolCount &&
        symbolTable[variable.symbol].dimensions != variable.subscripts) {
        ReportError("Subscripts of variable %s do not match variable declaration",
                    SymbolName(variable.symbol));
    }
}

// The load takes the subscripts and the qualifier's subscripts off the
// run-time stack and leaves the variable's value there. An unresolved name
// (type 0) gets the table's -1 as its opcode.
void LoadVariable() {
    StackRecord &variable = TopRecord();
    const bool qualified = variable.qualifier >= 0;
    if (variable.kind == kScalar) {
        Emit(OpcodeOf(qualified ? kRowLoadQualifiedScalar : kRowLoadScalar, variable.type));
    } else if (variable.kind == kElement) {
        Emit(OpcodeOf(qualified ? kRowLoadQualifiedElement : kRowLoadElement, variable.type));
        RuntimePopSubscripts(variable.subscripts);
    } else {
        return;
    }
    if (qualified) {
        Emit(variable.qualifier);
        RuntimePopSubscripts(variable.qualifierSubscripts);
    }
    Emit(variable.symbol);
    RuntimePush(variable.type);
}

} // namespace zel
