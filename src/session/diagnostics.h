// The reporters through which every message about the source passes. Each
// message goes to standard output, the current log and the current listing,
// in that order, and as a located record to the host's handler (see
// diagnostic_records.h). A format holds at most one "%s", filled with `text`; callers
// whose format has none pass no text.
#pragma once

namespace zel {

extern int errorCount; // errors of the current procedure; it is saved only when 0
extern int fatalSeen;  // set by a fatal error; no further action runs

void ReportError(const char *format, const char *text = nullptr);
// An Error about the scanner's current token rather than about the construct
// being reduced.
void ReportTokenError(const char *format, const char *text = nullptr);
void ReportWarning(const char *format, const char *text = nullptr);
// Counts the error, reports it and ends the process through the data manager.
[[noreturn]] void ReportFatal(const char *format, const char *text = nullptr);
// Reports a syntax error or an invalid character with its line, its token and
// a caret under the token, and counts it.
void ReportParseError(const char *message);

} // namespace zel
