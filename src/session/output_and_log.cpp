/*
 * Formats one message for standard output and then again for currentLog.
 */
#include "session/output_and_log.h"

#include "session/current_files.h"

#include <cstdarg>
#include <cstdio>

namespace zel {

void PrintToOutputAndLog(const char *format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list forLog;
    // vprintf uses up its argument list, so the log needs a copy taken beforehand.
    va_copy(forLog, arguments);
    std::vprintf(format, arguments);
    if (currentLog != nullptr) {
        std::vfprintf(currentLog, format, forLog);
    }
    va_end(forLog);
    va_end(arguments);
}

} // namespace zel
