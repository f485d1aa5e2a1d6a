#include "parser/construct_span.h"

namespace zel {

namespace {
SourceSpan noConstruct;
} // namespace

SourceSpan *reducedSpan = &noConstruct;

void ForgetReducedSpan() {
    noConstruct = SourceSpan{};
    reducedSpan = &noConstruct;
}

// The start marker is empty and stands just after the header's name.
void PlaceAtProcedureHeader() { reducedSpan->first = translateSpan.first; }

} // namespace zel
