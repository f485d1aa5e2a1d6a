// Storage for the texts that tokens carry. A text stays valid until the end
// of the entry point's call, however many tokens follow it, since actions keep
// pointers to names and strings.
#pragma once

#include <cstddef>

namespace zel {

// A NUL-terminated copy of `length` bytes of `text`.
char *KeepTokenText(const char *text, std::size_t length);

// Frees every kept text; called when a call of the entry point ends.
void ReleaseTokenTexts();

} // namespace zel
