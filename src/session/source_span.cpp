/*
 * Holds the shared positions and numbers lines through a call: StartCallPositions runs first, then
 * StartSourcePositions for each source.
 */
#include "session/source_span.h"

namespace zel {

SourcePosition scanPosition;
SourceSpan tokenSpan;
SourceSpan translateSpan;

namespace {
bool sourceStartedInCall = false;
} // namespace

void StartCallPositions() {
    sourceStartedInCall = false;
    scanPosition = SourcePosition{};
    tokenSpan = SourceSpan{};
}

int StartSourcePositions() {
    const int firstLine = sourceStartedInCall ? scanPosition.line + 1 : 1;
    sourceStartedInCall = true;
    scanPosition = SourcePosition{firstLine, 1};
    tokenSpan = SourceSpan{scanPosition, scanPosition};
    return scanPosition.line;
}

} // namespace zel
