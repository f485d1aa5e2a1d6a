// Where a token or a construct stands in its source: the position of its
// first character and the position just after its last one, as a line and a
// byte column counted from 1. The scanner keeps them with a few integer
// stores per token; the columns in characters and on screen, which only a
// located message needs, are worked out from the line's text when a message
// is reported (see line_texts.h).
//
// Lines are counted through the whole call: each source starts on a line of
// its own after the last line of the source before it, so that a line also
// tells which source it is in (the driver keeps where each source starts)
// and a span needs no more than four integers.
#pragma once

#include <type_traits>

namespace zel {

struct SourcePosition {
    int line = 1;
    int byteColumn = 1;
};

struct SourceSpan {
    SourcePosition first;
    SourcePosition last; // just after the last character; first when empty
};

static_assert(std::is_trivially_copyable_v<SourceSpan>,
              "the parser moves its stack of spans byte for byte");

// The span of `length` bytes of one line that begins at `first`.
inline SourceSpan SpanOfBytes(const SourcePosition &first, int length) {
    return SourceSpan{first, SourcePosition{first.line, first.byteColumn + length}};
}

// Where the scanner stands, and the span of the last text it matched: a
// token, or at the end of input the empty span after the last character.
extern SourcePosition scanPosition;
extern SourceSpan tokenSpan;

// The span of the last TRANSLATE scanned: where the procedure being started
// has its header.
extern SourceSpan translateSpan;

// At the start of each call: the first source will start on line 1.
void StartCallPositions();

// Moves the scanner to the first line of a new source, after every line of
// the sources before it; returns that line.
int StartSourcePositions();

} // namespace zel
