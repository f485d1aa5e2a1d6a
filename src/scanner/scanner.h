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

// Called at the end of each source: 0 when it has made a further source
// current (see currentSource), so that scanning goes on there in the same
// condition; 1 when the input has ended. The driver, which knows the call's
// sources, installs its own; until then every source is the last.
using SourceEndHandler = int (*)();
void InstallSourceEndHandler(SourceEndHandler handler);

} // namespace zel
