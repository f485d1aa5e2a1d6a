#include "parser/construct_span.h"

namespace zel {

SourceSpan reducedSpan;

namespace {
SourceSpan procedureKeyword;
}

void NoteProcedureKeyword(const SourceSpan &keyword) { procedureKeyword = keyword; }

// The start marker is empty and stands just after the header's name.
void PlaceAtProcedureHeader() {
    reducedSpan.first = procedureKeyword.first;
    reducedSpan.source = procedureKeyword.source;
}

} // namespace zel
