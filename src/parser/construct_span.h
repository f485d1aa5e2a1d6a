// Where the construct stands that the parser is reducing, so that a message
// reported by the reduction's actions can say which construct it is about.
#pragma once

#include "scanner/source_span.h"

namespace zel {

// The span of the rule being reduced; set before its actions run.
extern SourceSpan reducedSpan;

// Notes the span of a TRANSLATE token as the parser receives it: the header
// of the procedure that the token begins.
void NoteProcedureKeyword(const SourceSpan &keyword);

// Makes the reduced span the whole header of the procedure being started,
// from its TRANSLATE to the end of its name, for the messages of its start.
void PlaceAtProcedureHeader();

} // namespace zel
