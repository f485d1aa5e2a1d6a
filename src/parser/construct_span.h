// Where the construct stands that the parser is reducing, so that a message
// reported by the reduction's actions can say which construct it is about
// (the reporters read it through session/reduced_span.h).
#pragma once

#include "parser/parser_value.h"
#include "session/source_span.h"

namespace zel {

// The span of the rule being reduced: from the start of its first symbol to
// the end of the last token shifted. Outside a parse, an empty span. The
// parse installs it as the reporters' ReducedSpan (session/reduced_span.h).
SourceSpan ReadReducedSpan();

// Called when a parse has ended: there is no reduction under way.
void ForgetReducedSpan();

// An empty construct stands where the last token shifted ends. The parser
// gives every other construct the start of its first symbol by itself; an
// empty rule whose actions may report a message, or whose construct may
// begin a longer one, sets its own with this.
void StartEmptyConstruct(ParserValue &value);

// The end of the last token the parser has shifted while a lookahead waits:
// the scanner's token before the lookahead, noted as each token is read.
extern SourcePosition shiftedTokenEnd;

// While a procedure is being started, its messages stand at its whole
// header, from its TRANSLATE (the scanner's last) to the end of its name.
extern bool placedAtProcedureHeader;

// Around the start action of a procedure: its messages stand at the header.
void EnterProcedureHeader();
void LeaveProcedureHeader();

} // namespace zel
