#include "diagnostic_formats.h"

namespace zel::host {
namespace {

// A text that took a line end into it (an unterminated string's value) shows
// it as an escape, so that each message stays on one line for the tools that
// read them.
std::string OnOneLine(const char *text) {
    std::string shown;
    for (const char *at = text; *at != '\0'; ++at) {
        if (*at == '\n') {
            shown += "\\n";
        } else if (*at == '\r') {
            shown += "\\r";
        } else {
            shown += *at;
        }
    }
    return shown;
}

std::string GnuLine(const char *file, const ZelSourcePosition &position, const char *severity,
                    const char *text) {
    return std::string(file) + ":" + std::to_string(position.line) + ":" +
           std::to_string(position.display_column) + ": " + severity + ": " + OnOneLine(text) +
           "\n";
}

} // namespace

std::string GnuLines(const ZelDiagnostic &record) {
    std::string lines =
        GnuLine(record.file, record.span.start, SeverityName(record.severity), record.text);
    for (std::size_t index = 0; index < record.note_count; ++index) {
        const ZelDiagnosticNote &note = *record.notes[index];
        lines += GnuLine(note.file, note.span.start, "note", note.text);
    }
    return lines;
}

} // namespace zel::host
