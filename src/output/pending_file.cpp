#include "output/pending_file.h"

#include "output/partial_names.h"
#include "output/removal_on_interrupt.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zel {
namespace {

// 0666 less the umask, as for any file the compiler creates.
constexpr mode_t kNewFileMode = 0666;
// An anonymous file is given its name through its entry in /proc.
const char kOwnDescriptors[] = "/proc/self/fd/";

// The errors of a system or file system without anonymous files: an old
// kernel reads O_TMPFILE as a request to open the directory (EISDIR).
bool AnonymousFilesUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Whether /proc is there; it is for the whole life of the process or not at
// all.
bool OwnDescriptorsVisible() {
    static const bool visible = access(kOwnDescriptors, X_OK) == 0;
    return visible;
}

bool staleRemovedThisCall = false;

std::FILE *StreamOrClose(int descriptor) {
    std::FILE *stream = fdopen(descriptor, "wb");
    if (stream == nullptr) {
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return stream;
}

} // namespace

void ResetStalePartialRemoval() { staleRemovedThisCall = false; }

bool PendingFile::Begin(const std::string &finalName, TemporaryKind kind) {
    Abandon();
    finalName_ = finalName;
    if (!staleRemovedThisCall) {
        RemoveStalePartials();
        staleRemovedThisCall = true;
    }
    if (kind == TemporaryKind::Anonymous && OwnDescriptorsVisible()) {
        if (BeginAnonymous()) {
            return true;
        }
        if (!AnonymousFilesUnsupported(errno)) {
            return false;
        }
    }
    return BeginNamed();
}

bool PendingFile::BeginAnonymous() {
    const int descriptor = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0) {
        return false;
    }
    stream_ = StreamOrClose(descriptor);
    return stream_ != nullptr;
}

// The name is marked before the file exists, so that no moment is left in
// which a signal could leave it behind. A name taken by a leftover is
// skipped.
bool PendingFile::BeginNamed() {
    for (int attempt = 0; attempt < kPartialNameAttempts; ++attempt) {
        KeepOnInterrupt();
        temporaryName_ = PartialNameOf(finalName_, attempt);
        RemoveOnInterrupt(temporaryName_.c_str());
        const int descriptor =
            open(temporaryName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (descriptor >= 0) {
            named_ = true;
            stream_ = StreamOrClose(descriptor);
            return stream_ != nullptr || FailKeepingError();
        }
        if (errno != EEXIST) {
            return FailKeepingError();
        }
    }
    errno = EEXIST;
    return FailKeepingError();
}

// A new name cannot replace an entry (linkat refuses an existing one), so the
// complete file is given a temporary name and renamed over the final one.
bool PendingFile::NameAnonymousFile() {
    const std::string descriptorPath = kOwnDescriptors + std::to_string(fileno(stream_));
    for (int attempt = 0; attempt < kPartialNameAttempts; ++attempt) {
        KeepOnInterrupt();
        temporaryName_ = PartialNameOf(finalName_, attempt);
        RemoveOnInterrupt(temporaryName_.c_str());
        if (linkat(AT_FDCWD, descriptorPath.c_str(), AT_FDCWD, temporaryName_.c_str(),
                   AT_SYMLINK_FOLLOW) == 0) {
            named_ = true;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

bool PendingFile::Complete() {
    if (stream_ == nullptr) {
        errno = EBADF;
        return false;
    }
    if (std::fflush(stream_) != 0 || (!named_ && !NameAnonymousFile())) {
        return FailKeepingError();
    }
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0 || std::rename(temporaryName_.c_str(), finalName_.c_str()) != 0) {
        return FailKeepingError();
    }
    named_ = false;
    KeepOnInterrupt();
    return true;
}

void PendingFile::Abandon() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (named_) {
        unlink(temporaryName_.c_str());
        named_ = false;
    }
    KeepOnInterrupt();
}

bool PendingFile::FailKeepingError() {
    const int error = errno;
    Abandon();
    errno = error;
    return false;
}

} // namespace zel
