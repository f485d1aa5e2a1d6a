// Qualifiers: a QUALIFIER declaration names a record type of the data
// manager by a path, and a qualified reference q.x looks x up in the record
// that q stands for. A port connection variable can serve as a qualifier
// too; it stands for the stream record of its port.
#pragma once

#include <cstddef>

namespace zel {

// The data manager's record paths are short; a longer path is refused with
// an Error rather than cut, since a cut path could name another record.
constexpr std::size_t kQualifierPathCapacity = 9;

// Action 357, after QUALIFIER: the names that follow become qualifier
// variables, and the path starts empty.
void BeginQualifierDeclaration();
// Action 358: appends the path text just read.
void AddQualifierPathText();
// Action 359: the record type of the path becomes the declared record.
void EndQualifierPath();

// Action 310, at the '.' of a qualified reference: checks the qualifier on
// top of the compiler stack and makes its record the lookup context.
void BeginQualifiedReference();
// Action 311: merges the qualified variable's record into the qualifier's
// and returns the lookup context to the procedure record.
void EndQualifiedReference();

} // namespace zel
