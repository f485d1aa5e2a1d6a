// Running the zel host in a scratch directory, the way a user does.
#pragma once

#include "child_process.h"
#include "scratch_directory.h"

#include <string>
#include <vector>

namespace zel::test {

// A small catalogue of record definitions that reads without a bad line.
extern const char kSmallCatalogue[];

// What a named source without a procedure prints: the syntax error at its
// end and the failed parse. The driver's tests compile such sources, since
// they are about files, not procedures.
extern const char kEmptySourceReport[];

ChildResult RunZel(const ScratchDirectory &directory, const std::vector<std::string> &arguments);

} // namespace zel::test
