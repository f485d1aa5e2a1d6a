/*
 * Turns compiler diagnostics into the JSON an editor shows, and turns diagnostics the editor sends
 * back into quick fixes. DiagnosticsJson picks a range for each message, fits it to the given text
 * and stores any replacements in the diagnostic's data member. QuickFixes works from the request
 * alone: it reads that data again and offers one edit per replacement, so nothing has to be
 * remembered between the two calls.
 */
#include "diagnostic_json.h"

#include <algorithm>
#include <string_view>

namespace zel::lsp {

namespace {

constexpr const char kDiagnosticSource[] = "zel";
constexpr const char kQuickFixKind[] = "quickfix";
// Where a diagnostic keeps its replacements; the client sends the
// diagnostic back, data included, when it asks for code actions.
constexpr const char kReplacementsKey[] = "replacements";

Json PositionJson(std::size_t line, std::size_t character) { return Json{{"line", line}, {"character", character}}; }

// A record's position on the document as the server has it: a line past
// the last is the last, a byte past the line's end is its end.
Json PositionOf(const RecordPosition &position, const LineIndex &lines, PositionEncoding encoding) {
    // Relies on LineCount() being at least 1, since the subtraction is unsigned.
    const std::size_t line = std::min(position.line, lines.LineCount() - 1);
    const std::string_view text = lines.Line(line);
    return PositionJson(line, ColumnOfByte(text, std::min(position.byte, text.size()), encoding));
}

Json SpanRange(const RecordSpan &span, const LineIndex &lines, PositionEncoding encoding) {
    return Json{{"start", PositionOf(span.start, lines, encoding)}, {"end", PositionOf(span.end, lines, encoding)}};
}

// A message without a record stands on its line: at the caret's token when
// standard output showed one, else from the first written character to the
// line's end.
Json LineRange(const CompilerDiagnostic &diagnostic, const LineIndex &lines, PositionEncoding encoding) {
    const std::size_t line = std::min(diagnostic.line, lines.LineCount() - 1);
    const std::string_view text = lines.Line(line);
    std::size_t startByte = 0;
    std::size_t endByte = text.size();
    // With a caret at byte 4 of a 12-byte line, a 5-byte token gives bytes 4 to 9. A length of 0,
    // as for a token that is a line end, is widened to 1 so that something is marked, unless the
    // caret is already at the line's end.
    if (diagnostic.byteColumn) {
        startByte = std::min(*diagnostic.byteColumn, text.size());
        endByte = std::min(text.size(), startByte + std::max<std::size_t>(diagnostic.byteLength, 1));
    } else {
        // A line of only blanks has no written character and is marked from byte 0.
        const std::size_t firstWritten = text.find_first_not_of(" \t");
        startByte = firstWritten == std::string_view::npos ? 0 : firstWritten;
    }
    return Json{{"start", PositionJson(line, ColumnOfByte(text, startByte, encoding))},
                {"end", PositionJson(line, ColumnOfByte(text, endByte, encoding))}};
}

// Every note can carry the document's own URI because ReadRecords drops notes that point into
// other files.
Json RelatedInformation(const CompilerDiagnostic &diagnostic, const std::string &uri, const LineIndex &lines,
                        PositionEncoding encoding) {
    Json related = Json::array();
    for (const DiagnosticNote &note : diagnostic.notes) {
        related.push_back(Json{{"location", {{"uri", uri}, {"range", SpanRange(note.span, lines, encoding)}}},
                               {"message", note.message}});
    }
    return related;
}

// The order of the tests matters: each contains() guards the at() after it, which would throw on a
// missing member. The range is required because QuickFixes copies it into the edit.
bool IsOurs(const Json &diagnostic) {
    return diagnostic.is_object() && diagnostic.value("source", "") == kDiagnosticSource &&
           diagnostic.contains("range") && diagnostic.contains("data") && diagnostic.at("data").is_object() &&
           diagnostic.at("data").contains(kReplacementsKey) && diagnostic.at("data").at(kReplacementsKey).is_array();
}

// A client that names the kinds it wants gets quick fixes only when it
// asks for them.
bool WantsQuickFixes(const Json &context) {
    if (!context.contains("only") || !context.at("only").is_array()) {
        return true;
    }
    const Json &only = context.at("only");
    // Kinds are compared whole, and an empty list matches nothing, so it yields no fixes.
    return std::any_of(only.begin(), only.end(), [](const Json &kind) { return kind == kQuickFixKind; });
}

} // namespace

Json DiagnosticsJson(const std::vector<CompilerDiagnostic> &diagnostics, const std::string &text,
                     const std::string &uri, PositionEncoding encoding) {
    const LineIndex lines(text);
    Json list = Json::array();
    for (const CompilerDiagnostic &diagnostic : diagnostics) {
        // A span takes precedence over line and caret. The severity is sent as the enum's number,
        // so the enum's values must stay those of the protocol: 1 for error, 2 for warning.
        Json shown{{"range", diagnostic.span ? SpanRange(*diagnostic.span, lines, encoding)
                                             : LineRange(diagnostic, lines, encoding)},
                   {"severity", static_cast<int>(diagnostic.severity)},
                   {"source", kDiagnosticSource},
                   {"message", diagnostic.message}};
        if (!diagnostic.notes.empty()) {
            shown["relatedInformation"] = RelatedInformation(diagnostic, uri, lines, encoding);
        }
        // Without replacements there is no data member, and IsOurs then passes over the diagnostic
        // when it comes back.
        if (!diagnostic.replacements.empty()) {
            shown["data"] = Json{{kReplacementsKey, diagnostic.replacements}};
        }
        list.push_back(std::move(shown));
    }
    return list;
}

Json OneDiagnostic(const std::string &message, const std::string &text, PositionEncoding encoding) {
    CompilerDiagnostic diagnostic;
    diagnostic.message = message;
    return DiagnosticsJson({diagnostic}, text, std::string(), encoding);
}

// A request without the text document, its URI or the context makes at() throw a JSON exception,
// which is left to the caller.
Json QuickFixes(const Json &params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const Json &context = params.at("context");
    Json actions = Json::array();
    if (!WantsQuickFixes(context)) {
        return actions;
    }
    for (const Json &diagnostic : context.at("diagnostics")) {
        if (!IsOurs(diagnostic)) {
            continue;
        }
        // Replacements come best first, so the first usable one of each diagnostic is preferred:
        // for "count" and "counter", "Change to count" gets true and "Change to counter" false. An
        // entry that is no string is skipped without using up the flag.
        bool first = true;
        for (const Json &replacement : diagnostic.at("data").at(kReplacementsKey)) {
            if (!replacement.is_string()) {
                continue;
            }
            const Json edit{{"range", diagnostic.at("range")}, {"newText", replacement}};
            // Json::array is spelled out because braces around a single JSON value may be taken as
            // a copy of it instead of a list of one.
            actions.push_back(Json{{"title", "Change to " + replacement.get<std::string>()},
                                   {"kind", kQuickFixKind},
                                   {"diagnostics", Json::array({diagnostic})},
                                   {"isPreferred", first},
                                   {"edit", {{"changes", {{uri, Json::array({edit})}}}}}});
            first = false;
        }
    }
    return actions;
}

} // namespace zel::lsp
