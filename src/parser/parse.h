// The parser: one run over the current source (and, in an -a run, the found
// sources after it), compiling the procedures it reads.
#pragma once

namespace zel {

// 0: the input was accepted (it may still have held syntax errors, which
// errorCount shows); 1: parsing was abandoned; 2: the parser's stack limit
// was reached.
int Parse();

} // namespace zel
