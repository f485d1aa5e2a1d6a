// The scanner: turns the current source into tokens, keeps the line and
// column for messages, echoes each line into the listing and traces each
// token into the log.
#pragma once

#include <cstdio>

namespace zel {

// Makes `source` the scanner's input, as the start of a parse does; the start
// condition and its stack carry over.
void StartScanning(std::FILE *source);

// The next token's code (0 at end of input), its value left in tokenValue.
int ScanToken();

} // namespace zel
