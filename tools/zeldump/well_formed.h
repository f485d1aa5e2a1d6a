// Whether a compiled procedure file that reads is also one the run time can
// interpret: its pseudocode walked instruction by instruction, every operand
// checked against the symbol table, the heap and the code itself.
#pragma once

#include "tbl_file.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zeldump {

struct WellFormednessProblem {
    std::size_t word;    // index of the offending pseudocode word
    std::string problem; // what is wrong with it, in prose
};

// Every problem in word order; empty for a well-formed file. The words are
// split into instructions as the listing splits them, so a word the problem
// names is the one the listing shows at that index.
std::vector<WellFormednessProblem> FindWellFormednessProblems(const TblFile &file);

} // namespace zeldump
