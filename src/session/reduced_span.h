// Where the construct stands that the parser is reducing, so that a message
// reported by the reduction's actions can say which construct it is about.
// The parser, a room above every reporter, installs its reader when a parse
// starts; the reporters ask through here.
#pragma once

#include "session/source_span.h"

namespace zel {

using ReducedSpanReader = SourceSpan (*)();

void InstallReducedSpanReader(ReducedSpanReader reader);

// The span of the rule being reduced: from the start of its first symbol to
// the end of the last token shifted. Outside a parse, an empty span.
SourceSpan ReducedSpan();

} // namespace zel
