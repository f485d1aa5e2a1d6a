// Where a token or a construct stands in its source: the position of its
// first character and the position just after its last one. Positions are
// counted from 1 and in three ways, since each reader of a message wants its
// own: bytes, characters (a UTF-8 sequence is one character) and display
// columns (tab stops every 8, as editors and the GNU message form count).
// The scanner keeps them with integers only, so that tracking them costs a
// few additions per character.
#pragma once

#include <type_traits>

namespace zel {

// Tab stops stand every this many display columns, the convention of the
// GNU Coding Standards and of the editors that read its message form.
constexpr int kTabStopWidth = 8;

struct SourcePosition {
    int line = 1;
    int byteColumn = 1;
    int characterColumn = 1;
    int displayColumn = 1;
};

struct SourceSpan {
    SourcePosition first;
    SourcePosition last; // just after the last character; first when empty
    int source = 0;      // the ordinal of the source in the call (see NoteSourceName)
};

static_assert(std::is_trivially_copyable_v<SourceSpan>,
              "the parser moves its stack of spans byte for byte");

// Moves `position` over `length` bytes of source text.
inline void AdvancePosition(SourcePosition &position, const char *text, int length) {
    for (int index = 0; index < length; ++index) {
        const unsigned char byte = static_cast<unsigned char>(text[index]);
        if (byte == '\n') {
            position = SourcePosition{position.line + 1, 1, 1, 1};
            continue;
        }
        ++position.byteColumn;
        // A continuation byte of a UTF-8 sequence adds no character.
        if ((byte & 0xC0u) == 0x80u) {
            continue;
        }
        ++position.characterColumn;
        if (byte == '\t') {
            position.displayColumn =
                (position.displayColumn - 1) / kTabStopWidth * kTabStopWidth + kTabStopWidth + 1;
        } else {
            ++position.displayColumn;
        }
    }
}

// The span of `length` bytes of text that begins at `first`.
inline SourceSpan SpanOfText(const SourcePosition &first, int source, const char *text,
                             int length) {
    SourceSpan span{first, first, source};
    AdvancePosition(span.last, text, length);
    return span;
}

// Where the scanner stands, and the span of the last text it matched: a
// token, or at the end of input the empty span after the last character.
extern SourcePosition scanPosition;
extern int scanSource;
extern SourceSpan tokenSpan;

// Back to the first line of the source with ordinal `source`, as the start of
// each source file needs.
void StartSourcePositions(int source);

} // namespace zel
