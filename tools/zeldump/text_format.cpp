/*
 * Formats counts as prose and raw bytes as printable ASCII: the escaper walks its input byte by
 * byte and hands what has no short form to a file-local hexadecimal formatter.
 */
#include "text_format.h"

#include <cstdio>

namespace zeldump {

std::string CountOf(std::int64_t count, const char *singularNoun) {
    std::string text = std::to_string(count) + " " + singularNoun;
    // Zero takes the plural too: 0 gives "0 symbols".
    if (count != 1) {
        text += "s";
    }
    return text;
}

namespace {

std::string HexEscape(unsigned char byte) {
    // Four characters and the terminating zero have to fit: byte 7 gives \x07.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(byte));
    return buffer;
}

} // namespace

std::string EscapeText(const std::string &bytes) {
    std::string escaped;
    for (const char each : bytes) {
        const auto byte = static_cast<unsigned char>(each);
        switch (byte) {
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '"': escaped += "\\\""; break;
        case '\\': escaped += "\\\\"; break;
        default:
            if (byte < 32 || byte > 126) {
                escaped += HexEscape(byte);
            } else {
                escaped += each;
            }
        }
    }
    return escaped;
}

} // namespace zeldump
