#include "compiler_report.h"

#include "compiler_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace zel::lsp {

namespace {

// The prefixes the reporters put before every message, and the severity an
// editor shows for each. Fatal errors end the compilation; they are errors.
struct MessagePrefix {
    std::string_view text;
    DiagnosticSeverity severity;
};
constexpr MessagePrefix kMessagePrefixes[] = {
    {"Error: ", DiagnosticSeverity::Error},
    {"Warning: ", DiagnosticSeverity::Warning},
    {"Fatal error: ", DiagnosticSeverity::Error},
};

// The messages that the parse-error reporter takes, which show the position
// with a caret on standard output.
constexpr std::string_view kCaretMessages[] = {"parse error", "parser stack overflow", "invalid character"};
constexpr std::string_view kAtLine = " at line ";
// The scanner's own limits, on standard error: both stop it while it takes
// in a line, before that line is numbered in the listing.
constexpr std::string_view kLineEntryLimits[] = {
    "token too large, exceeds YYLMAX",
    "input buffer overflow, can't enlarge buffer because scanner uses REJECT",
};
constexpr std::string_view kOnInputToken = " on input token: ";

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string TrimmedEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// The number of a numbered listing line "N: text".
std::optional<std::size_t> EchoedLineNumber(std::string_view line) {
    std::size_t digits = 0;
    std::size_t number = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        if (number > (std::size_t{1} << 40)) {
            return std::nullopt;
        }
        number = number * 10 + static_cast<std::size_t>(line[digits] - '0');
        ++digits;
    }
    if (digits == 0 || line.substr(digits, 2) != ": ") {
        return std::nullopt;
    }
    return number;
}

// A parse error's report: its message, the line it names and the token's
// text, or nothing for any other message.
struct CaretReport {
    std::size_t line = 0;
    std::optional<std::string> token;
};

std::optional<CaretReport> ParseCaretHeader(std::string_view text) {
    for (std::string_view message : kCaretMessages) {
        if (!StartsWith(text, message) || !StartsWith(text.substr(message.size()), kAtLine)) {
            continue;
        }
        std::string_view rest = text.substr(message.size() + kAtLine.size());
        std::size_t digits = 0;
        std::size_t number = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' && digits < 18) {
            number = number * 10 + static_cast<std::size_t>(rest[digits] - '0');
            ++digits;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        CaretReport report{number, std::nullopt};
        rest.remove_prefix(digits);
        if (StartsWith(rest, kOnInputToken)) {
            report.token = std::string(rest.substr(kOnInputToken.size()));
        } else if (!rest.empty()) {
            return std::nullopt;
        }
        return report;
    }
    return std::nullopt;
}

// The caret columns of the parse errors on standard output, in order. Each
// report there is: the header with the token, the token's line end when the
// token is one, the source line (never empty in this form) and the caret
// line, "^" right-aligned at the token's first column.
std::vector<std::optional<std::size_t>> CaretColumns(std::string_view standardOutput) {
    std::vector<std::optional<std::size_t>> columns;
    const std::vector<std::string_view> lines = SplitLines(standardOutput);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index == 0 || !lines[index - 1].empty()) {
            continue; // every report begins after a line end of its own
        }
        const std::optional<CaretReport> report = ParseCaretHeader(lines[index]);
        if (!report) {
            continue;
        }
        if (!report->token) {
            columns.emplace_back(std::nullopt);
            continue;
        }
        std::size_t next = index + 1;
        if (next < lines.size() && lines[next].empty()) {
            ++next; // the token was a line end
        }
        const std::size_t caret = next + 1;
        std::optional<std::size_t> column;
        if (caret < lines.size()) {
            const std::string_view caretLine = lines[caret];
            if (!caretLine.empty() && caretLine.back() == '^' &&
                caretLine.find_first_not_of(' ') == caretLine.size() - 1) {
                column = caretLine.size() - 1;
                index = caret;
            }
        }
        columns.push_back(column);
    }
    return columns;
}

std::size_t TokenLengthOnItsLine(const std::optional<std::string> &token) {
    if (!token) {
        return 0;
    }
    const std::size_t lineEnd = token->find('\n');
    return lineEnd == std::string::npos ? token->size() : lineEnd;
}

// Walks the listing: numbered lines move the current line, messages are
// placed on it, and lines that are neither continue the message before them
// (a message whose text held a line end).
std::vector<CompilerDiagnostic> ListedDiagnostics(std::string_view listing,
                                                  const std::vector<std::optional<std::size_t>> &carets,
                                                  std::optional<std::size_t> &lastEchoedLine) {
    std::vector<CompilerDiagnostic> diagnostics;
    std::size_t caretReports = 0;
    std::size_t currentLine = 0;
    bool continuing = false;
    for (std::string_view line : SplitLines(listing)) {
        if (std::optional<std::size_t> number = EchoedLineNumber(line)) {
            currentLine = *number > 0 ? *number - 1 : 0;
            lastEchoedLine = currentLine;
            continuing = false;
            continue;
        }
        const MessagePrefix *prefix = nullptr;
        for (const MessagePrefix &candidate : kMessagePrefixes) {
            if (StartsWith(line, candidate.text)) {
                prefix = &candidate;
            }
        }
        if (prefix == nullptr) {
            if (continuing) {
                diagnostics.back().message += '\n';
                diagnostics.back().message += line;
            }
            continue;
        }
        CompilerDiagnostic diagnostic;
        diagnostic.line = currentLine;
        diagnostic.severity = prefix->severity;
        diagnostic.message = std::string(line.substr(prefix->text.size()));
        if (prefix->severity == DiagnosticSeverity::Error) {
            if (std::optional<CaretReport> report = ParseCaretHeader(diagnostic.message)) {
                diagnostic.line = report->line > 0 ? report->line - 1 : 0;
                if (caretReports < carets.size() && carets[caretReports] && report->token) {
                    diagnostic.byteColumn = *carets[caretReports];
                    diagnostic.byteLength = TokenLengthOnItsLine(report->token);
                }
                ++caretReports;
            }
        }
        diagnostics.push_back(std::move(diagnostic));
        continuing = true;
    }
    for (CompilerDiagnostic &diagnostic : diagnostics) {
        diagnostic.message = TrimmedEnd(std::move(diagnostic.message));
    }
    return diagnostics;
}

CompilerDiagnostic Whole(std::size_t line, std::string message) {
    CompilerDiagnostic diagnostic;
    diagnostic.line = line;
    diagnostic.message = std::move(message);
    return diagnostic;
}

std::string SignalName(int signal) {
    const char *description = strsignal(signal);
    return "signal " + std::to_string(signal) + (description ? std::string(" (") + description + ")" : "");
}

// How the host ended, when that is news: it did not start, it was stopped,
// a signal ended it, or it ended without writing a listing.
std::optional<std::string> EndingNote(const CompileOutcome &outcome) {
    if (!outcome.startFailure.empty()) {
        return "The compilation could not run: " + outcome.startFailure + ".";
    }
    if (outcome.timedOut) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(outcome.timeLimit).count();
        return "The compiler did not finish within " + std::to_string(seconds) + " seconds and was stopped.";
    }
    if (outcome.signal != 0) {
        return "The compiler ended by " + SignalName(outcome.signal) + ".";
    }
    if (!outcome.listingWritten) {
        return "The compiler wrote no listing (exit code " + std::to_string(outcome.exitCode) + ").";
    }
    return std::nullopt;
}

// An older host takes the records option for one it does not know, says
// so on standard output and writes no records.
bool HostWroteRecords(const CompileOutcome &outcome) {
    return outcome.standardOutput.find(std::string("\nUnknown option: ") + kRecordsOption + "\n") ==
           std::string::npos;
}

} // namespace

std::vector<CompilerDiagnostic> DiagnosticsOf(const CompileOutcome &outcome) {
    // The listing is walked whatever the host: its last numbered line
    // places what has no record.
    std::optional<std::size_t> lastEchoedLine;
    std::vector<CompilerDiagnostic> diagnostics =
        ListedDiagnostics(outcome.listing, CaretColumns(outcome.standardOutput), lastEchoedLine);
    std::vector<std::string> otherErrorLines;
    if (HostWroteRecords(outcome)) {
        RecordReading records = ReadRecords(outcome.standardError, kSourceFileName);
        diagnostics = std::move(records.diagnostics);
        otherErrorLines = std::move(records.otherLines);
    } else {
        for (std::string_view line : SplitLines(outcome.standardError)) {
            otherErrorLines.emplace_back(line);
        }
    }
    const std::size_t scannerLine = lastEchoedLine.value_or(0);
    // The scanner's limits and the data manager's complaints have no
    // record; they concern the line the scanner was in, or was taking in.
    for (const std::string &line : otherErrorLines) {
        std::string message = TrimmedEnd(line);
        if (message.empty()) {
            continue;
        }
        const bool atLineEntry = std::find(std::begin(kLineEntryLimits), std::end(kLineEntryLimits), message) !=
                                 std::end(kLineEntryLimits);
        const std::size_t placed = atLineEntry && lastEchoedLine ? *lastEchoedLine + 1 : scannerLine;
        diagnostics.push_back(Whole(placed, std::move(message)));
    }
    if (std::optional<std::string> note = EndingNote(outcome)) {
        diagnostics.push_back(Whole(scannerLine, *note));
    }
    if (diagnostics.size() > kMaxDiagnostics) {
        const std::size_t left = diagnostics.size() - (kMaxDiagnostics - 1);
        const std::size_t line = diagnostics[kMaxDiagnostics - 1].line;
        diagnostics.resize(kMaxDiagnostics - 1);
        diagnostics.push_back(Whole(line, std::to_string(left) + " more messages are in the compiler's listing."));
    }
    return diagnostics;
}

} // namespace zel::lsp
