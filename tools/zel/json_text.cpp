/*
 * Builds the JSON strings, positions and spans that the JSON and SARIF writers join into larger
 * objects. JsonString handles ASCII bytes itself and asks Utf8SequenceLength about the higher
 * ones: a well-formed sequence is copied whole, and otherwise one byte is replaced and the scan
 * goes on at the next.
 */
#include "json_text.h"

#include <cstdio>
#include <cstring>

namespace zel::host {
namespace {

// The length of the well-formed UTF-8 sequence at `text`, or 0 when the
// bytes there are none (a stray continuation byte, a cut or overlong
// sequence, a surrogate or a value beyond U+10FFFF).
std::size_t Utf8SequenceLength(const unsigned char *text) {
    const unsigned char lead = text[0];
    std::size_t length = 0;
    unsigned int value = 0;
    // 0xC0 and 0xC1 could begin only overlong forms, so the range starts at 0xC2 and the overlong
    // test below needs no case for two bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    for (std::size_t index = 1; index < length; ++index) {
        // The terminating null is not a continuation byte, so a sequence cut off by the string's
        // end stops here and nothing past the null is read.
        if ((text[index] & 0xC0u) != 0x80u) {
            return 0;
        }
        value = (value << 6) | (text[index] & 0x3Fu);
    }
    // The bytes E0 80 80 decode to 0, below 0x800, and are overlong; ED A0 80 decode to 0xD800, a
    // surrogate.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF) {
        return 0;
    }
    return length;
}

void AppendEscape(std::string &json, unsigned int value) {
    // Room for the backslash, the "u", four digits and the null, so the value must not exceed
    // 0xFFFF.
    char escape[sizeof "\\u0000"];
    std::snprintf(escape, sizeof escape, "\\u%04x", value);
    json += escape;
}

} // namespace

std::string JsonString(const char *text) {
    std::string json = "\"";
    // A null pointer gives the empty JSON string.
    const auto *at = reinterpret_cast<const unsigned char *>(text != nullptr ? text : "");
    while (*at != '\0') {
        const unsigned char byte = *at;
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += static_cast<char>(byte);
        } else if (byte == '\n') {
            json += "\\n";
        } else if (byte == '\r') {
            json += "\\r";
        } else if (byte == '\t') {
            json += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendEscape(json, byte);
        } else if (byte < 0x80) {
            json += static_cast<char>(byte);
        } else {
            const std::size_t length = Utf8SequenceLength(at);
            if (length == 0) {
                AppendEscape(json, 0xFFFD);
                // Only one byte is skipped, so the bytes after it are judged afresh: E2 82
                // followed by "A" gives two replacement characters and then "A".
                ++at;
                continue;
            }
            json.append(reinterpret_cast<const char *>(at), length);
            at += length;
            continue;
        }
        ++at;
    }
    json += '"';
    return json;
}

std::string JsonPosition(const ZelSourcePosition &position) {
    return "{\"line\":" + std::to_string(position.line) +
           ",\"byteColumn\":" + std::to_string(position.byte_column) +
           ",\"characterColumn\":" + std::to_string(position.character_column) +
           ",\"displayColumn\":" + std::to_string(position.display_column) + "}";
}

std::string JsonSpan(const ZelSourceSpan &span) {
    return "{\"start\":" + JsonPosition(span.start) + ",\"end\":" + JsonPosition(span.end) + "}";
}

} // namespace zel::host
