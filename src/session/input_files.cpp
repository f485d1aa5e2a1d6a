#include "session/input_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {
namespace {

const char kNotRegularFile[] = "Not a regular file";

std::FILE *Refuse(int descriptor, std::string &reason, const char *text) {
    reason = text;
    close(descriptor);
    return nullptr;
}

} // namespace

std::FILE *OpenRegularInput(const char *path, std::string &reason) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return nullptr;
    }
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        return Refuse(descriptor, reason, std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return Refuse(descriptor, reason, std::strerror(EISDIR));
    }
    if (!S_ISREG(status.st_mode)) {
        return Refuse(descriptor, reason, kNotRegularFile);
    }
    // Reads of a regular file never wait; the flag goes all the same, so that
    // the stream is one like any other.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return Refuse(descriptor, reason, std::strerror(errno));
    }
    std::FILE *stream = fdopen(descriptor, "r");
    if (stream == nullptr) {
        return Refuse(descriptor, reason, std::strerror(errno));
    }
    return stream;
}

} // namespace zel
