// A file that must not outlive an interrupted process: while a name is
// marked, SIGHUP, SIGINT and SIGTERM remove that file before the signal has
// its usual effect (ending the process, or the host's own handler). A signal
// that the process ignores stays ignored.
#pragma once

namespace zel {

// Marks `name` for removal; the text must stay unchanged until the mark is
// cleared. One name is marked at a time: a new mark replaces the old one.
void RemoveOnInterrupt(const char *name);

// Clears the mark and gives the signals back their earlier handling.
void KeepOnInterrupt();

} // namespace zel
