#include "session/diagnostics.h"

#include "host/data_manager.h"
#include "session/call_outcome.h"
#include "session/current_files.h"
#include "session/diagnostic_records.h"
#include "session/reduced_span.h"
#include "session/scanner_state.h"
#include "session/source_span.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace zel {

int errorCount = 0;
int fatalSeen = 0;

namespace {

const char kErrorPrefix[] = "Error: ";
const char kWarningPrefix[] = "Warning: ";
const char kFatalPrefix[] = "Fatal error: ";
constexpr int kFatalExitCode = 1;

// The format with its "%s" replaced by the text. The text is inserted as it
// stands, so a '%' in a user's name is never read as a conversion.
std::string FillFormat(const char *format, const char *text) {
    const char *hole = std::strstr(format, "%s");
    if (hole == nullptr) {
        return format;
    }
    std::string message(format, hole);
    message += text != nullptr ? text : "";
    message += hole + 2;
    return message;
}

void WriteMessage(std::FILE *destination, const char *prefix, const std::string &message) {
    if (destination == nullptr) {
        return;
    }
    std::fputs(prefix, destination);
    std::fwrite(message.data(), 1, message.size(), destination);
    std::fputc('\n', destination);
}

// Writes the message to its three places, then hands its record to the
// host's handler.
void WriteEverywhere(ZelSeverity severity, const char *prefix, const char *format,
                     const char *text, const SourceSpan &span) {
    std::string message = FillFormat(format, text);
    WriteMessage(stdout, prefix, message);
    WriteMessage(currentLog, prefix, message);
    WriteMessage(currentListing, prefix, message);
    DeliverRecord(severity, message, span);
}

void WriteParseErrorWithLine(std::FILE *destination, const char *message) {
    if (destination == nullptr) {
        return;
    }
    const std::string shownLine = currentLine.substr(0, kReportedLineCapacity);
    std::fprintf(destination, "\n%s at line %d on input token: %s\n%s\n", message, lineNumber,
                 tokenText, shownLine.c_str());
    // The caret stands under the token's first character: column counts the
    // characters consumed through the end of the token.
    std::fprintf(destination, "%*s\n", column - tokenLength + 1, "^");
}

void WriteParseErrorWithoutLine(std::FILE *destination, const char *message) {
    if (destination != nullptr) {
        std::fprintf(destination, "\n%s at line %d\n", message, lineNumber);
    }
}

} // namespace

// Messages given by the code generator are about the construct being
// reduced; the scanner's own are about its token.
// Every Error fails the call, even one that a procedure's start clears from
// its count (an Error in the line of its TRANSLATE header).
void ReportError(const char *format, const char *text) {
    ++errorCount;
    NoteReportedError();
    WriteEverywhere(ZEL_SEVERITY_ERROR, kErrorPrefix, format, text, ReducedSpan());
}

void ReportTokenError(const char *format, const char *text) {
    ++errorCount;
    NoteReportedError();
    WriteEverywhere(ZEL_SEVERITY_ERROR, kErrorPrefix, format, text, tokenSpan);
}

void ReportWarning(const char *format, const char *text) {
    WriteEverywhere(ZEL_SEVERITY_WARNING, kWarningPrefix, format, text, ReducedSpan());
}

void ReportFatal(const char *format, const char *text) {
    ++errorCount;
    fatalSeen = 1;
    WriteEverywhere(ZEL_SEVERITY_FATAL, kFatalPrefix, format, text, ReducedSpan());
    ReportFilesCutShort();
    MDexit(kFatalExitCode);
}

void ReportParseError(const char *message) {
    // Before the scanner has entered a line (the first line of a source is
    // never stored) there is no line text to show.
    if (currentLine.c_str()[0] != '\0') {
        WriteParseErrorWithLine(stdout, message);
        WriteParseErrorWithLine(currentLog, message);
        if (currentListing != nullptr) {
            std::fprintf(currentListing, "Error: %s at line %d on input token: %s\n", message,
                         lineNumber, tokenText);
        }
    } else {
        WriteParseErrorWithoutLine(stdout, message);
        WriteParseErrorWithoutLine(currentLog, message);
        if (currentListing != nullptr) {
            std::fprintf(currentListing, "Error: %s at line %d\n", message, lineNumber);
        }
    }
    ++errorCount;
    NoteReportedError();
    // The token the parser or the scanner stopped at: at the end of input,
    // the empty span after the last character.
    DeliverRecord(ZEL_SEVERITY_ERROR, message, tokenSpan);
}

} // namespace zel
