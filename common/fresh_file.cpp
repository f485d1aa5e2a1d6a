#include "fresh_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fresh_file {
namespace {

// O_NOFOLLOW makes a symbolic link at the name fail the open with ELOOP
// instead of opening its target. The file is emptied only once it is known
// to be the name's own, so that O_TRUNC cannot empty a file shared by a hard
// link. O_NONBLOCK keeps a FIFO at the name from holding the open until a
// reader comes, which may be never: without a reader the open fails at once
// (ENXIO); the flag is cleared again once the file is open.
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
constexpr mode_t kNewFileMode = 0666;

int CloseKeepingError(int descriptor) {
    const int error = errno;
    close(descriptor);
    errno = error;
    return -1;
}

struct OpenedFile {
    bool sharedWithOtherNames = false; // a regular file with hard links
    bool holdsData = false;            // a regular file, not yet empty
};

OpenedFile Inspect(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    return {status.st_nlink > 1, status.st_size > 0};
}

// O_EXCL fails rather than follow a link that appeared at the name since it
// was removed.
int ReplaceName(const char *name) {
    if (unlink(name) != 0) {
        return -1;
    }
    return open(name, kOpenFlags | O_EXCL, kNewFileMode);
}

// Passes a failed open's -1 and its errno through.
int Blocking(int descriptor) {
    if (descriptor < 0) {
        return descriptor;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return CloseKeepingError(descriptor);
    }
    return descriptor;
}

} // namespace

int CreateFreshFile(const char *name) {
    const int descriptor = open(name, kOpenFlags, kNewFileMode);
    if (descriptor < 0) {
        return errno == ELOOP ? Blocking(ReplaceName(name)) : -1;
    }
    const OpenedFile opened = Inspect(descriptor);
    if (opened.sharedWithOtherNames) {
        close(descriptor);
        return Blocking(ReplaceName(name));
    }
    if (opened.holdsData && ftruncate(descriptor, 0) != 0) {
        return CloseKeepingError(descriptor);
    }
    return Blocking(descriptor);
}

} // namespace fresh_file
