/*
 * Keeps each diagnostic of the run as a finished SARIF result and joins them into one log on
 * request. AddSarifResult turns the record into text at once, so nothing here refers to the record
 * after the call. SarifLog leaves the stored results in place, so a second call would repeat them.
 * The store is shared without a lock, so calls must not overlap between threads.
 */
#include "diagnostic_formats.h"
#include "json_text.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace zel::host {
namespace {

// The results of the run so far, each already in its JSON form.
std::vector<std::string> results;

// A file name as a relative URI reference: the characters that may stand
// unescaped in a path stay, every other byte is percent-encoded.
std::string FileUri(const char *file) {
    // The percent sign is not in the list, so a "%" in a name becomes "%25" and cannot be taken
    // for an escape: "a b%.x" gives "a%20b%25.x". The "/" is in it, so directories stay separate.
    static constexpr char kPlainPunctuation[] = "-._~/!$&'()*+,;=:@";
    std::string uri;
    for (const char *at = file; *at != '\0'; ++at) {
        // The conversion keeps bytes from 0x80 up positive where char is signed, so 0xE9 prints as
        // "%E9" and fits the four-byte buffer below.
        const unsigned char byte = static_cast<unsigned char>(*at);
        const bool alphanumeric = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                  (byte >= '0' && byte <= '9');
        bool plain = alphanumeric;
        for (const char *mark = kPlainPunctuation; !plain && *mark != '\0'; ++mark) {
            plain = byte == static_cast<unsigned char>(*mark);
        }
        if (plain) {
            uri += static_cast<char>(byte);
        } else {
            char escape[sizeof "%00"];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            uri += escape;
        }
    }
    return uri;
}

// Columns are counted in characters, as the run's columnKind says.
std::string Region(const ZelSourceSpan &span) {
    return "{\"startLine\":" + std::to_string(span.start.line) +
           ",\"startColumn\":" + std::to_string(span.start.character_column) +
           ",\"endLine\":" + std::to_string(span.end.line) +
           ",\"endColumn\":" + std::to_string(span.end.character_column) + "}";
}

std::string PhysicalLocation(const char *file, const ZelSourceSpan &span) {
    return "{\"artifactLocation\":{\"uri\":" + JsonString(FileUri(file).c_str()) +
           "},\"region\":" + Region(span) + "}";
}

std::string Message(const char *text) { return "{\"text\":" + JsonString(text) + "}"; }

// SARIF has no level for a fatal error, so it shares "error" here; AddSarifResult keeps the exact
// name in the result's properties.
const char *Level(int severity) { return severity == ZEL_SEVERITY_WARNING ? "warning" : "error"; }

std::string Location(const ZelDiagnostic &record) {
    std::string location = "{\"physicalLocation\":" + PhysicalLocation(record.file, record.span);
    // An empty name adds no logical location. The pointer itself must not be null, since its first
    // character is read.
    if (record.procedure[0] != '\0') {
        location += ",\"logicalLocations\":[{\"name\":" + JsonString(record.procedure) +
                    ",\"kind\":\"function\"}]";
    }
    return location + "}";
}

// The open constructs and the suggestions, as related locations.
std::string RelatedLocations(const ZelDiagnostic &record) {
    std::string related;
    for (std::size_t index = 0; index < record.note_count; ++index) {
        const ZelDiagnosticNote &note = *record.notes[index];
        // The first note opens the array and later ones add a comma. Without notes the text stays
        // empty, which tells AddSarifResult to leave the property out.
        related += related.empty() ? "[" : ",";
        // The id is the note's index, so it is unique only within its own result.
        related += "{\"id\":" + std::to_string(index) +
                   ",\"physicalLocation\":" + PhysicalLocation(note.file, note.span) +
                   ",\"message\":" + Message(note.text) + "}";
    }
    return related.empty() ? related : related + "]";
}

// A suggestion is a fix: its name replaces the record's span.
std::string Fixes(const ZelDiagnostic &record) {
    std::string fixes;
    for (std::size_t index = 0; index < record.note_count; ++index) {
        const ZelDiagnosticNote &note = *record.notes[index];
        // A note without a replacement appears only among the related locations; one with a
        // replacement appears there and here.
        if (note.replacement == nullptr) {
            continue;
        }
        fixes += fixes.empty() ? "[" : ",";
        // Each suggestion becomes a fix of its own, since they are alternatives: two suggestions
        // give two fixes that delete the same region. That region and its file come from the
        // record, not from the note.
        fixes += "{\"description\":" + Message(note.text) +
                 ",\"artifactChanges\":[{\"artifactLocation\":{\"uri\":" +
                 JsonString(FileUri(record.file).c_str()) + "},\"replacements\":[{" +
                 "\"deletedRegion\":" + Region(record.span) +
                 ",\"insertedContent\":{\"text\":" + JsonString(note.replacement) + "}}]}]}";
    }
    return fixes.empty() ? fixes : fixes + "]";
}

} // namespace

void AddSarifResult(const ZelDiagnostic &record) {
    std::string result = "{\"level\":\"" + std::string(Level(record.severity)) + "\"";
    result += ",\"message\":" + Message(record.text);
    result += ",\"locations\":[" + Location(record) + "]";
    const std::string related = RelatedLocations(record);
    if (!related.empty()) {
        result += ",\"relatedLocations\":" + related;
    }
    const std::string fixes = Fixes(record);
    if (!fixes.empty()) {
        result += ",\"fixes\":" + fixes;
    }
    result += ",\"properties\":{\"severity\":\"" + std::string(SeverityName(record.severity)) +
              "\"}}";
    results.push_back(std::move(result));
}

std::string SarifLog() {
    // ZEL_VERSION is joined to the text by the preprocessor's string literals, so it must be a
    // literal itself, and one with no characters that JSON would need escaped.
    std::string log =
        "{\"$schema\":\"https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/"
        "sarif-schema-2.1.0.json\",\"version\":\"2.1.0\",\"runs\":[{\"tool\":{\"driver\":{"
        "\"name\":\"zel\",\"version\":\"" ZEL_VERSION "\"}},\"columnKind\":\"unicodeCodePoints\","
        "\"results\":[";
    for (std::size_t index = 0; index < results.size(); ++index) {
        // Each result starts on a new line, with the comma before every one but the first; without
        // results the array is written as "[]".
        log += index == 0 ? "\n" : ",\n";
        log += results[index];
    }
    return log + "]}]}\n";
}

} // namespace zel::host
