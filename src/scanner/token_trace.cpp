#include "scanner/token_trace.h"

#include "driver/current_files.h"

#include <cstdio>

namespace zel {

void TraceToken(const char *format, const char *text) {
    if (currentLog != nullptr) {
        std::fprintf(currentLog, format, text);
    }
}

void TraceKeyword(const char *text, std::int32_t code) {
    if (currentLog != nullptr) {
        std::fprintf(currentLog, "KEYWORD = %s(%d)\n", text, static_cast<int>(code));
    }
}

void TraceNewline() {
    if (currentLog != nullptr) {
        std::fputs("TOKEN = NEWLINE\n", currentLog);
    }
}

} // namespace zel
