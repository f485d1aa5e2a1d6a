// The built-in functions that ask the run time about the simulation, with
// value arguments or none, and the data-structure functions that have no
// run-time operation yet.
#pragma once

#include "format/opcodes.h"

namespace zel {

void CompileZelWater();  // action 346
void CompileZelUomset(); // action 347
void CompileZelCompno(); // action 348

// ZEL_STYPE and USER name the type of each argument after their count, so
// that the run time can take values of any type; OBJTYPE's are characters.
enum class ArgumentTypes { Listed, Unlisted };

// Actions 320 (ZEL_STYPE), 335 (USER) and 361 (OBJTYPE), on a counted list.
void CompileListQuery(Opcode opcode, ArgumentTypes types);

template <Opcode opcode, ArgumentTypes types>
void CompileListQueryOf() {
    CompileListQuery(opcode, types);
}

// Actions 384 (KVB_GETCVAL) and 385 (KVB_NELEM): Fatal errors.
void RefuseKvbGetCval();
void RefuseKvbNelem();

} // namespace zel
