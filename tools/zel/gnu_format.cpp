#include "diagnostic_formats.h"

namespace zel::host {
namespace {

std::string GnuLine(const char *file, const ZelSourcePosition &position, const char *severity,
                    const char *text) {
    return std::string(file) + ":" + std::to_string(position.line) + ":" +
           std::to_string(position.display_column) + ": " + severity + ": " + text + "\n";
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
