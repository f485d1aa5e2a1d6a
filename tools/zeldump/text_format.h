// Small text helpers shared by the listing and the file checks.
#pragma once

#include <cstdint>
#include <string>

namespace zeldump {

// "1 symbol", "3 symbols": the header line and the messages read as prose.
std::string CountOf(std::int64_t count, const char *singularNoun);

// The bytes as a C string literal's body: \n, \t, \", \\ and \xNN for the
// other bytes outside 32..126, so that no byte of a file can disturb the
// listing's layout or the terminal.
std::string EscapeText(const std::string &bytes);

} // namespace zeldump
