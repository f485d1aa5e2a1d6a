/*
 * Turns a file URI into a local path. The scheme is checked first, then the host, then the query
 * and fragment are cut off, and only the remaining path is decoded; a step that fails ends the
 * conversion with no path. Cutting before decoding matters, because an escaped "%3F" or "%23" is a
 * character of the file name, not a delimiter.
 */
#include "uri.h"

#include <cctype>

namespace zel::lsp {

namespace {

constexpr std::string_view kFileScheme = "file://";

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    // std::tolower is undefined for negative values other than EOF, hence the unsigned cast.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(digit)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        if (text[offset] != '%') {
            decoded += text[offset];
            continue;
        }
        // Both digits must lie within the text, so "%4" at the end is refused.
        if (offset + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexValue(text[offset + 1]);
        const int low = HexValue(text[offset + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // One escape gives one byte: "%C3" is 12 * 16 + 3 = 195. A multi-byte character is rebuilt
        // from successive escapes.
        decoded += static_cast<char>(high * 16 + low);
        offset += 2;
    }
    return decoded;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t offset = 0; offset < prefix.size(); ++offset) {
        // Only the text is lowered, so the prefix must be given in lower case.
        if (std::tolower(static_cast<unsigned char>(text[offset])) != prefix[offset]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> PathOfFileUri(std::string_view uri) {
    if (!StartsWithIgnoringCase(uri, kFileScheme)) {
        return std::nullopt;
    }
    std::string_view rest = uri.substr(kFileScheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") {
        return std::nullopt;
    }
    std::string_view path = rest.substr(slash);
    const std::size_t query = path.find_first_of("?#");
    path = path.substr(0, query);
    std::optional<std::string> decoded = PercentDecoded(path);
    // "%00" decodes to a zero byte, which would end the path early in system calls that take C
    // strings.
    if (!decoded || decoded->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return std::filesystem::path(*decoded);
}

} // namespace zel::lsp
