/*
 * Holds the scan position and restarts it for a new source.
 */
#include "scanner/source_span.h"

namespace zel {

SourcePosition scanPosition;
int scanSource = 0;
SourceSpan tokenSpan;

void StartSourcePositions(int source) {
    scanPosition = SourcePosition{};
    scanSource = source;
    // Reset too, since yylex reads tokenSpan.last before it scans the next token.
    tokenSpan = SourceSpan{scanPosition, scanPosition, source};
}

} // namespace zel
