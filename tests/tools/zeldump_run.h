// Running the zeldump tool as a child process, for tests that read what a
// compiled procedure file holds.
#pragma once

#include "child_process.h"
#include "scratch_directory.h"

#include <string>
#include <vector>

namespace zel::test {

ChildResult RunZeldump(const ScratchDirectory &directory,
                       const std::vector<std::string> &arguments);

} // namespace zel::test
