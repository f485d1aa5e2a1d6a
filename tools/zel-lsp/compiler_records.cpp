#include "compiler_records.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace zel::lsp {

namespace {

using Json = nlohmann::json;

// The severities of a record; a fatal error ends the compilation and is an
// error to the editor.
struct SeverityName {
    std::string_view name;
    DiagnosticSeverity severity;
};
constexpr SeverityName kSeverities[] = {
    {"error", DiagnosticSeverity::Error},
    {"fatal error", DiagnosticSeverity::Error},
    {"warning", DiagnosticSeverity::Warning},
};

constexpr std::string_view kSuggestionKind = "suggestion";

// Lines and columns of a record count from 1; a value below 1 would be a
// host's mistake and is taken as the first.
std::size_t FromOne(const Json &number) {
    const auto value = number.get<std::int64_t>();
    return value > 1 ? static_cast<std::size_t>(value - 1) : 0;
}

RecordPosition PositionOf(const Json &position) {
    return RecordPosition{FromOne(position.at("line")), FromOne(position.at("byteColumn"))};
}

RecordSpan SpanOf(const Json &span) { return RecordSpan{PositionOf(span.at("start")), PositionOf(span.at("end"))}; }

std::optional<DiagnosticSeverity> SeverityOf(const std::string &name) {
    for (const SeverityName &entry : kSeverities) {
        if (entry.name == name) {
            return entry.severity;
        }
    }
    return std::nullopt;
}

void AddNote(const Json &note, std::string_view sourceFile, CompilerDiagnostic &diagnostic) {
    if (note.at("file").get<std::string>() != sourceFile) {
        return;
    }
    diagnostic.notes.push_back(DiagnosticNote{note.at("text").get<std::string>(), SpanOf(note.at("span"))});
    if (note.value("kind", "") == kSuggestionKind && note.contains("replacement") &&
        note.at("replacement").is_string()) {
        diagnostic.replacements.push_back(note.at("replacement").get<std::string>());
    }
}

// Takes a record in: kept when it is of the source. False when the object
// is no record; a missing member throws.
bool TakeRecord(const Json &record, std::string_view sourceFile, RecordReading &reading) {
    const std::optional<DiagnosticSeverity> severity = SeverityOf(record.at("severity").get<std::string>());
    if (!severity) {
        return false;
    }
    CompilerDiagnostic diagnostic;
    diagnostic.severity = *severity;
    diagnostic.message = record.at("text").get<std::string>();
    diagnostic.span = SpanOf(record.at("span"));
    diagnostic.line = diagnostic.span->start.line;
    for (const Json &note : record.at("notes")) {
        AddNote(note, sourceFile, diagnostic);
    }
    if (record.at("file").get<std::string>() == sourceFile) {
        reading.diagnostics.push_back(std::move(diagnostic));
    }
    return true;
}

} // namespace

RecordReading ReadRecords(std::string_view standardError, std::string_view sourceFile) {
    RecordReading reading;
    std::size_t start = 0;
    while (start < standardError.size()) {
        std::size_t end = standardError.find('\n', start);
        if (end == std::string_view::npos) {
            end = standardError.size();
        }
        const std::string_view line = standardError.substr(start, end - start);
        start = end + 1;
        // Only a line that begins as an object can be a record; parsing
        // the others would only find that out more slowly.
        if (!line.empty() && line.front() == '{') {
            try {
                if (TakeRecord(Json::parse(line), sourceFile, reading)) {
                    continue;
                }
            } catch (const Json::exception &) {
                // Not a record after all: shown as the text it is.
            }
        }
        reading.otherLines.emplace_back(line);
    }
    return reading;
}

} // namespace zel::lsp
