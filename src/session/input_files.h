// Opening the files the compiler reads: its sources and the key file.
#pragma once

#include <cstdio>
#include <string>

namespace zel {

// Opens `path` for reading when it is a regular file. Anything else is
// refused at once, without waiting on it: a FIFO or a device would block the
// open or the first read until some other process wrote to it, which may be
// never, and a directory would fail only at the first read. Returns null and
// sets `reason` (the system's error text, or "Is a directory" or "Not a
// regular file") when the file is refused.
std::FILE *OpenRegularInput(const char *path, std::string &reason);

} // namespace zel
