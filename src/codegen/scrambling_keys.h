// The keys that scramble the texts of ENCRYPT sections. The run time that
// reads compiled files unscrambles with the same seven keys in the same
// order, so they are a setting shared with it: built-in defaults, which the
// environment variable ZEL_SCRAMBLE_KEYS may replace with the keys of a
// text file (key i on line i + 1). Keys are never printed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zel {

constexpr std::size_t kScramblingKeyCount = 7;
// The run time expects keys of exactly these lengths, in this order.
constexpr std::size_t kScramblingKeyLengths[kScramblingKeyCount] = {10, 14, 14, 10, 15, 14, 15};

constexpr const char kScramblingKeysVariable[] = "ZEL_SCRAMBLE_KEYS";

std::string_view ScramblingKey(std::size_t number);

// Sets the keys for a call of the entry point: the file named by
// ZEL_SCRAMBLE_KEYS when it is set and not empty, the defaults otherwise.
// Returns an empty text on success, else what is wrong with the file; the
// keys are then the defaults.
std::string LoadScramblingKeys();

} // namespace zel
