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
// link.
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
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

} // namespace

int CreateFreshFile(const char *name) {
    const int descriptor = open(name, kOpenFlags, kNewFileMode);
    if (descriptor < 0) {
        return errno == ELOOP ? ReplaceName(name) : -1;
    }
    const OpenedFile opened = Inspect(descriptor);
    if (opened.sharedWithOtherNames) {
        close(descriptor);
        return ReplaceName(name);
    }
    if (opened.holdsData && ftruncate(descriptor, 0) != 0) {
        return CloseKeepingError(descriptor);
    }
    return descriptor;
}

} // namespace fresh_file
