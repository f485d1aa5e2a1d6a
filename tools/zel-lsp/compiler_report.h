// The compiler's messages, read back from the located records, listing and
// outputs of a compilation, as diagnostics placed in the document.
#pragma once

#include "compile_runner.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zel::lsp {

enum class DiagnosticSeverity { Error = 1, Warning = 2 };

// A place in the document as a located record gives it: a 0-based line and
// the 0-based byte of that line.
struct RecordPosition {
    std::size_t line = 0;
    std::size_t byte = 0;
    bool operator==(const RecordPosition &) const = default;
};

// From the first byte of a construct to the byte just after its last one.
struct RecordSpan {
    RecordPosition start;
    RecordPosition end;
    bool operator==(const RecordSpan &) const = default;
};

// A note of a record: an open construct or a name that could have been
// meant, with its own span.
struct DiagnosticNote {
    std::string message;
    RecordSpan span;
    bool operator==(const DiagnosticNote &) const = default;
};

struct CompilerDiagnostic {
    std::size_t line = 0; // 0-based line of the document
    // 0-based byte of the line where the compiler's caret stands: parse
    // errors and invalid characters only.
    std::optional<std::size_t> byteColumn;
    // Bytes of the token the caret points at, on its line.
    std::size_t byteLength = 0;
    // The construct the message is about, when a located record gave it;
    // it then stands for line, byteColumn and byteLength.
    std::optional<RecordSpan> span;
    DiagnosticSeverity severity = DiagnosticSeverity::Error;
    std::string message;
    std::vector<DiagnosticNote> notes;
    // The texts that could stand in the span instead, best first.
    std::vector<std::string> replacements;
};

// The messages beyond this many are summed up in one last diagnostic: a
// source of garbage gives one per character, and an editor's list of
// thousands helps nobody.
inline constexpr std::size_t kMaxDiagnostics = 1000;

// Every message of the compilation. From a host that gave located records
// on standard error, each record about the compiled buffer at its span;
// from an older host, every Error, Warning, Fatal error and parse error of
// the listing at the numbered line it stands below (line 1 before the
// first), with the caret's column from standard output. Then what else the
// compiler or the data manager wrote on standard error, and how the host
// ended when it did not end by itself.
std::vector<CompilerDiagnostic> DiagnosticsOf(const CompileOutcome &outcome);

} // namespace zel::lsp
