// Creating a file to be written from its start, at a name where a file of an
// earlier run, or a link planted in its place, may stand.
#pragma once

namespace fresh_file {

// Opens `name` for writing as an empty regular file and returns its
// descriptor (close-on-exec), or -1 with errno set. What the name stood for
// is never written: a symbolic link there, or a file that other names share
// (a hard link), is removed and a new file takes the name, so the link's
// target and the other names keep their contents. A file of that name alone
// is emptied and reused, keeping its permissions; a new one gets 0666 less
// the umask. Anything else (a directory, a device) is opened as it stands
// and fails or not as the system decides; a FIFO without a reader fails at
// once (ENXIO) instead of waiting for one.
int CreateFreshFile(const char *name);

} // namespace fresh_file
