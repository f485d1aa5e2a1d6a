#pragma once

namespace zel {

// Prints the usage text on standard output and ends the process with exit
// code 1: the command line named nothing to compile.
[[noreturn]] void ExitWithUsage();

} // namespace zel
