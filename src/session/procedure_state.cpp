/*
 * Defines the shared procedure record and the port table, initially all zero.
 */
#include "session/procedure_state.h"

namespace zel {

ProcedureState procedure;
alignas(8) unsigned char portTable[FL_PORT_TABLE_BYTES] = {};

} // namespace zel
