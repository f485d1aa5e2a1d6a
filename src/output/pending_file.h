// A file written beside its final name and put in its place only when
// complete, so that an earlier file of that name stays as it was until then,
// whatever stops the writing: a full disk, a Fatal error, a signal. What
// stands at the final name is replaced, never written through.
#pragma once

#include <cstdio>
#include <string>

namespace zel {

enum class TemporaryKind {
    // A file without a name (O_TMPFILE) that is given one only to be renamed
    // into place: nothing of it can be left behind, whatever ends the
    // process. Where the file system cannot make one, a named one is used.
    Anonymous,
    // A file named NAME.partial-PID-N from the start, removed when the save
    // fails or a signal interrupts it.
    Named,
};

// The next Begin removes the stale temporaries of its directory again. The
// driver calls it at the start of each call of the compiler, so that a call
// reads its directory once, however many files it saves there.
void ResetStalePartialRemoval();

class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;
    ~PendingFile() { Abandon(); }

    // Begins the new file for `finalName` in the current directory, after
    // removing the temporaries that ended processes left there (at the first
    // save of a call). False, with
    // errno set, when the directory takes no new file.
    bool Begin(const std::string &finalName, TemporaryKind kind = TemporaryKind::Anonymous);

    std::FILE *Stream() const { return stream_; }

    // Closes the file and puts it in place of the final name. False, with
    // errno set, when it cannot be; the earlier file then stays and nothing
    // of the new one is left.
    bool Complete();

    // Drops the new file: nothing of it is left, the earlier file stays.
    void Abandon();

private:
    bool BeginAnonymous();
    bool BeginNamed();
    bool NameAnonymousFile();
    bool FailKeepingError();

    std::string finalName_;
    std::string temporaryName_;
    std::FILE *stream_ = nullptr;
    bool named_ = false; // temporaryName_ stands in the directory
};

} // namespace zel
