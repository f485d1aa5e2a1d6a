// The compiler's announcements and its own messages appear on standard
// output first, then in the log of the source being compiled when one is
// open: one writer keeps that order for all of them.
#pragma once

namespace zel {

[[gnu::format(printf, 1, 2)]] void PrintToOutputAndLog(const char *format, ...);

} // namespace zel
