// The compiler's messages, read back from what a compilation printed and
// listed, as diagnostics placed on the lines of the document.
#pragma once

#include "compile_runner.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zel::lsp {

enum class DiagnosticSeverity { Error = 1, Warning = 2 };

struct CompilerDiagnostic {
    std::size_t line = 0; // 0-based line of the document
    // 0-based byte of the line where the compiler's caret stands: parse
    // errors and invalid characters only.
    std::optional<std::size_t> byteColumn;
    // Bytes of the token the caret points at, on its line.
    std::size_t byteLength = 0;
    DiagnosticSeverity severity = DiagnosticSeverity::Error;
    std::string message;
};

// The messages beyond this many are summed up in one last diagnostic: a
// source of garbage gives one per character, and an editor's list of
// thousands helps nobody.
inline constexpr std::size_t kMaxDiagnostics = 1000;

// Every Error, Warning, Fatal error and parse error of the listing, at the
// numbered line it stands below (line 1 before the first), with the caret's
// column from standard output; then what the compiler or the data manager
// wrote on standard error, and how the host ended when it did not end by
// itself.
std::vector<CompilerDiagnostic> DiagnosticsOf(const CompileOutcome &outcome);

} // namespace zel::lsp
