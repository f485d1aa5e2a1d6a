/*
 * Builds one JSON object per record, with its notes as nested objects in their given order. Texts
 * from the record pass through JsonString, while the severity and kind names are fixed words that
 * need no escapes.
 */
#include "diagnostic_formats.h"
#include "json_text.h"

namespace zel::host {
namespace {

const char *NoteKindName(int kind) {
    return kind == ZEL_NOTE_SUGGESTION ? "suggestion" : "open-construct";
}

std::string JsonNote(const ZelDiagnosticNote &note) {
    std::string json = "{\"kind\":\"" + std::string(NoteKindName(note.kind)) + "\"";
    json += ",\"text\":" + JsonString(note.text);
    json += ",\"file\":" + JsonString(note.file);
    json += ",\"span\":" + JsonSpan(note.span);
    // The key is left out when there is no replacement, so a reader must test for its presence.
    if (note.replacement != nullptr) {
        json += ",\"replacement\":" + JsonString(note.replacement);
    }
    return json + "}";
}

} // namespace

std::string JsonLine(const ZelDiagnostic &record) {
    std::string json = "{\"severity\":\"" + std::string(SeverityName(record.severity)) + "\"";
    json += ",\"text\":" + JsonString(record.text);
    json += ",\"file\":" + JsonString(record.file);
    json += ",\"procedure\":" + JsonString(record.procedure);
    json += ",\"span\":" + JsonSpan(record.span);
    json += ",\"notes\":[";
    for (std::size_t index = 0; index < record.note_count; ++index) {
        if (index != 0) {
            json += ",";
        }
        json += JsonNote(*record.notes[index]);
    }
    // Line ends inside texts are escaped, so this is the only one in the record.
    return json + "]}\n";
}

} // namespace zel::host
