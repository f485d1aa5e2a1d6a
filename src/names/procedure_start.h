// The start of each procedure: the naming actions of the five headers and
// the start action that resets the compile state for the procedure's kind.
#pragma once

#include "host/data_manager.h"
#include "session/procedure_state.h"

namespace zel {

// Actions 76, 77 and 78: the header's name becomes the procedure's name.
void NameProcedure();

void BeginProcedure(ProcedureKind kind);

// Every procedure compiles from an empty state: no pseudocode, heap, stack
// or run-time depth, no line override, no errors, outside ENCRYPT. The one
// reset, which the start of a procedure calls before it enters the kind's
// predefined names, and the in-process tests before each case.
void ResetProcedureState();

// The record of a reactions set: the chemistry record for CHEMISTRY, else the
// set of that name among the reactions.
TrxHandle FindReactionsRecord(VAenvironment *environment, const char *name);

} // namespace zel
