// The names under which a compiled file is written before it is complete,
// NAME.partial-PID-N beside its final NAME, and the removal of those that an
// ended process left behind.
#pragma once

#include <string>
#include <sys/types.h>

namespace zel {

// The temporary name of `finalName` for this process's attempt `attempt`
// (0 to kPartialNameAttempts - 1). The final name is cut where needed, so
// that any name that fits a directory entry has a temporary that fits too.
std::string PartialNameOf(const std::string &finalName, int attempt);

// Attempts at a free temporary name before the save gives up.
constexpr int kPartialNameAttempts = 100;

// The process that a temporary name belongs to, or 0 for a name of any other
// form.
pid_t OwnerOfPartialName(const std::string &name);

// Removes the temporaries of the current directory whose process no longer
// exists (killed in the middle of a save) or is this one (a process with the
// same id before it). Those of running processes stay: they may be saving.
void RemoveStalePartials();

} // namespace zel
