/*
 * Keeps the text of lines whose byte columns can differ from their character or display columns,
 * and converts a byte column into both. NoteLineText stores into one map keyed by line number, and
 * KeptLineText's result, null included, can go straight to ColumnsInText. That pointer is valid
 * only until ForgetLineTexts clears the map.
 */
#include "session/line_texts.h"

#include <map>

namespace zel {

bool lineTextsKept = false;

namespace {

std::map<int, std::string> keptLines;

bool IsPlain(const char *text, std::size_t length) {
    for (std::size_t index = 0; index < length; ++index) {
        const unsigned char byte = static_cast<unsigned char>(text[index]);
        if (byte == '\t' || byte >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

void NoteLineText(int line, const char *text, std::size_t length) {
    if (!IsPlain(text, length)) {
        keptLines[line].assign(text, length);
    }
}

const std::string *KeptLineText(int line) {
    const auto found = keptLines.find(line);
    return found != keptLines.end() ? &found->second : nullptr;
}

void ForgetLineTexts() { keptLines.clear(); }

TextColumns ColumnsInText(const std::string *text, int byteColumn) {
    if (text == nullptr) {
        return TextColumns{byteColumn, byteColumn};
    }
    TextColumns columns{1, 1};
    // Only the bytes before byteColumn are walked, so byte column 1 gives 1 and 1 whatever the
    // text holds.
    for (int index = 0; index + 1 < byteColumn; ++index) {
        if (static_cast<std::size_t>(index) >= text->size()) {
            // Past the line's end (its line end, the end of input).
            ++columns.characterColumn;
            ++columns.displayColumn;
            continue;
        }
        const unsigned char byte = static_cast<unsigned char>((*text)[static_cast<std::size_t>(index)]);
        // A continuation byte of a UTF-8 sequence adds no character.
        if ((byte & 0xC0u) == 0x80u) {
            continue;
        }
        ++columns.characterColumn;
        if (byte == '\t') {
            // Rounds down to the start of the current tab stop, then goes one stop on: display
            // column 3 gives 0 + 8 + 1 = 9, and 9 gives 8 + 8 + 1 = 17.
            columns.displayColumn =
                (columns.displayColumn - 1) / kTabStopWidth * kTabStopWidth + kTabStopWidth + 1;
        } else {
            ++columns.displayColumn;
        }
    }
    return columns;
}

} // namespace zel
