#include <trx/text.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace trx {
namespace {

constexpr std::string_view kWordSeparators = " \t\r";

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char &c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// The words point into the storage behind `line`, which must outlive them; a blank or empty line
// gives an empty vector.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t position = line.find_first_not_of(kWordSeparators);
    while (position != std::string_view::npos) {
        std::size_t end = line.find_first_of(kWordSeparators, position);
        std::size_t length =
            end == std::string_view::npos ? line.size() - position : end - position;
        words.push_back(line.substr(position, length));
        position = line.find_first_not_of(kWordSeparators, position + length);
    }
    return words;
}

std::optional<std::int64_t> WholeNumber(std::string_view word) {
    bool negative = !word.empty() && word.front() == '-';
    std::string_view digits = negative ? word.substr(1) : word;
    // std::from_chars stops at the first non-digit, so "12x" would pass as 12 without this check;
    // "-" alone and "+5" are turned away too.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsAsciiDigit)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    // Parsed with its sign, since the lowest 64-bit value has no positive counterpart to negate.
    std::from_chars_result parsed = std::from_chars(word.data(), word.data() + word.size(), value);
    if (parsed.ec == std::errc::result_out_of_range) {
        return negative ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
    }
    return value;
}

void CopyTextCut(std::string_view text, char *buffer, std::size_t bufferBytes) {
    if (buffer == nullptr || bufferBytes < 1) {
        return;
    }
    // One byte stays free for the terminator: "ABCDE" into 4 bytes becomes "ABC".
    std::size_t length = std::min(text.size(), bufferBytes - 1);
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (length > 0) {
        std::memcpy(buffer, text.data(), length);
    }
    buffer[length] = '\0';
}

std::string JoinWords(const std::vector<std::string> &words) {
    std::string joined;
    for (const std::string &word : words) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += word;
    }
    return joined;
}

} // namespace trx
