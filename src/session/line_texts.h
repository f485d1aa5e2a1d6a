// The texts of the source lines on which a byte column is not also the
// character and the display column: those holding a tab or a byte of a UTF-8
// sequence. They are kept only while located messages are wanted, so that a
// message about an earlier line can still give its columns in characters and
// on screen; every other line is plain and needs nothing kept.
#pragma once

#include <cstddef>
#include <string>

namespace zel {

// Tab stops stand every this many display columns, the convention of the
// GNU Coding Standards and of the editors that read its message form.
constexpr int kTabStopWidth = 8;

// Whether the scanner keeps line texts; set at the start of each call.
extern bool lineTextsKept;

// Keeps the text of line `line` (counted through the call) if it is not
// plain. The first line of a source is never entered, so it is not kept.
void NoteLineText(int line, const char *text, std::size_t length);

// The kept text of a line; null for a plain line and for a source's first.
const std::string *KeptLineText(int line);

// Forgets all kept texts.
void ForgetLineTexts();

struct TextColumns {
    int characterColumn;
    int displayColumn;
};

// The character and display columns of byte column `byteColumn` (from 1) of
// a line's text: a UTF-8 sequence is one character and one display column, a
// tab goes on to the next tab stop. Null text is a plain line.
TextColumns ColumnsInText(const std::string *text, int byteColumn);

} // namespace zel
