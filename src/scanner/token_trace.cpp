/*
 * Writes token trace lines to the current log, and nothing while no log is open.
 */
#include "scanner/token_trace.h"

#include "scanner/plain_writes.h"
#include "session/current_files.h"

namespace zel {

void TraceToken(const TraceFormat &format, std::string_view text) {
    if (currentLog != nullptr) {
        WritePieces(currentLog, format.before, text, format.after);
    }
}

void TraceKeyword(std::string_view text, std::int32_t code) {
    if (currentLog != nullptr) {
        char digits[kDecimalCapacity];
        // Text ABS with code 265 gives the line KEYWORD = ABS(265); digits lends the storage for
        // the number.
        WritePieces(currentLog, "KEYWORD = ", text, "(", DecimalText(code, digits), ")\n");
    }
}

void TraceNewline() {
    if (currentLog != nullptr) {
        WritePieces(currentLog, "TOKEN = NEWLINE\n");
    }
}

} // namespace zel
