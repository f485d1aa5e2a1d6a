// Small text helpers shared by the data manager: ASCII case folding, word
// splitting of definition lines, whole numbers and cut-to-fit copies into the
// callers' fixed buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trx {

// ASCII only, so that the result does not depend on the process's locale.
std::string UpperCase(std::string_view text);

// Words separated by blanks, tabs and carriage returns (a line written on a
// system with CR LF line ends then reads like any other).
std::vector<std::string_view> SplitWords(std::string_view line);

// The value of a word written as an optional '-' and decimal digits, or
// nothing for any other word. Values beyond 64 bits are clamped, so that a
// range check on the result still rejects them.
std::optional<std::int64_t> WholeNumber(std::string_view word);

// Copies as much of `text` as fits into `buffer` of `bufferBytes` bytes and
// terminates it; does nothing for a null buffer or a size below one byte.
void CopyTextCut(std::string_view text, char *buffer, std::size_t bufferBytes);

// Joins words with single blanks.
std::string JoinWords(const std::vector<std::string> &words);

} // namespace trx
