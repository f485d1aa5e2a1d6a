// A procedure's control flow as a Graphviz graph: its pseudocode cut into
// blocks of straight-line instructions, joined by the ways the run time can
// go from one to the next.
#pragma once

#include "tbl_file.h"

#include <string>

namespace zeldump {

// The graph in the dot language, named after `path`. A block starts at word
// 0, at every jump target and after every jump; each lists its instructions
// as the listing shows them. The end of the code is a node of its own, and a
// jump that lands on no instruction goes to a node saying so.
std::string FormatControlFlowGraph(const std::string &path, const TblFile &file);

} // namespace zeldump
