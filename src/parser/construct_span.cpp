/*
 * Holds parse-position state shared between files; the header flag is a plain bool, so Enter/Leave
 * pairs do not nest.
 */
#include "parser/construct_span.h"

namespace zel {

SourcePosition shiftedTokenEnd;
bool placedAtProcedureHeader = false;

void EnterProcedureHeader() { placedAtProcedureHeader = true; }

void LeaveProcedureHeader() { placedAtProcedureHeader = false; }

} // namespace zel
