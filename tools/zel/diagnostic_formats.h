// The forms in which zel writes the compiler's located diagnostics on
// standard error, beside the messages the library prints as always.
#pragma once

#include <zelcomp.h>

#include <string>

namespace zel::host {

enum class DiagnosticsFormat { None, Gnu, Json, Sarif };

// The format a --diagnostics-format value names; false for an unknown one.
bool ParseDiagnosticsFormat(const std::string &value, DiagnosticsFormat &format);

// Registers the library's handler for `format`. The SARIF log is one document
// for the whole run, so it is written when the process ends, however it ends
// (a Fatal error ends it inside the library).
void StartDiagnosticsOutput(DiagnosticsFormat format);

// One record and its notes in the GNU form, "file:line:column: error: text",
// one line each, with display columns (tab stops every 8); a line end inside
// a text is shown as \n or \r.
std::string GnuLines(const ZelDiagnostic &record);

// One record as one line of JSON.
std::string JsonLine(const ZelDiagnostic &record);

// The SARIF 2.1.0 log of the records given so far.
void AddSarifResult(const ZelDiagnostic &record);
std::string SarifLog();

// The name a record's severity is printed with: "error", "warning" or
// "fatal error".
const char *SeverityName(int severity);

} // namespace zel::host
