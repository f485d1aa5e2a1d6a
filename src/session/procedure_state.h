// What the compiler knows about the procedure being compiled, from its
// header to its end: its name, the file it is saved as, and the data
// manager's environment and records in which its names are looked up.
#pragma once

#include "host/data_manager.h"

#include <string>

namespace zel {

enum class ProcedureKind { Block = 0, FeedStream = 1, ProductStream = 2, ConnectionStream = 3, Reactions = 4 };

struct ProcedureState {
    std::string name;           // as written in the header
    std::string outputFileName; // lower case, ending in ".tbl"
    VAenvironment *environment = nullptr; // created at the start, freed at the end
    TrxHandle procedureRecord = 0;
    // A block procedure's records of the three stream kinds of its ports.
    TrxHandle materialStreamRecord = 0;
    TrxHandle heatStreamRecord = 0;
    TrxHandle workStreamRecord = 0;
    // The record in which unqualified names are looked up.
    TrxHandle currentQualifierRecord = 0;
};

extern ProcedureState procedure;

// The ports of a block procedure's block type, as FLfilbtp fills them;
// cleared for procedures of the other kinds, which have no ports.
alignas(8) extern unsigned char portTable[FL_PORT_TABLE_BYTES];

} // namespace zel
