#include "session/reduced_span.h"

namespace zel {

namespace {

ReducedSpanReader installedReader = nullptr;

} // namespace

void InstallReducedSpanReader(ReducedSpanReader reader) { installedReader = reader; }

SourceSpan ReducedSpan() { return installedReader != nullptr ? installedReader() : SourceSpan{}; }

} // namespace zel
