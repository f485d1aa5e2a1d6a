// Where the construct stands that the parser is reducing, so that a message
// reported by the reduction's actions can say which construct it is about.
#pragma once

#include "scanner/source_span.h"

namespace zel {

// The span of the rule being reduced, set before its actions run; it points
// into the parser while a parse runs and at an empty span otherwise.
extern SourceSpan *reducedSpan;

// Points reducedSpan at an empty span, as after a parse.
void ForgetReducedSpan();

// Makes the reduced span the whole header of the procedure being started,
// from its TRANSLATE (the scanner's last) to the end of its name, for the
// messages of its start.
void PlaceAtProcedureHeader();

} // namespace zel
