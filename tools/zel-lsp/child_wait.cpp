#include "child_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace zel::lsp {

namespace {

// poll takes its timeout as an int of milliseconds, so one poll waits at
// most this long (about 12 days); a later deadline takes more than one.
constexpr int kLongestPollMilliseconds = 1 << 30;

// The pipe the SIGCHLD handler writes a byte to; both ends non-blocking,
// so that the handler never waits and a full pipe loses only bytes that
// say the same.
int childSignalPipe[2] = {-1, -1};

void OnChildSignal(int) {
    const int saved = errno;
    const char byte = 0;
    (void)!write(childSignalPipe[1], &byte, 1);
    errno = saved;
}

// False when no handler could be installed.
bool InstallChildSignalPipe() {
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        if (pipe2(childSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            return;
        }
        struct sigaction action {};
        action.sa_handler = OnChildSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
        installed = sigaction(SIGCHLD, &action, nullptr) == 0;
    });
    return installed;
}

void DrainChildSignalPipe() {
    char bytes[64];
    while (read(childSignalPipe[0], bytes, sizeof bytes) > 0) {
    }
}

int OpenProcessDescriptor(pid_t child) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, child, 0));
#else
    (void)child;
    errno = ENOSYS;
    return -1;
#endif
}

int Reap(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

ChildWait Killed(pid_t child, ChildEnd end, std::string failure = {}) {
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    return ChildWait{end, Reap(child), std::move(failure)};
}

// Milliseconds until `deadline`, rounded up so that the wait never ends
// before it; 0 once it has passed.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
        return 0;
    }
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return milliseconds > kLongestPollMilliseconds ? kLongestPollMilliseconds : static_cast<int>(milliseconds);
}

class ChildWatch {
public:
    ChildWatch(pid_t child, WaitMethod method) : child_(child) {
        if (method == WaitMethod::ProcessDescriptor) {
            processDescriptor_ = OpenProcessDescriptor(child);
        }
        if (processDescriptor_ < 0 && InstallChildSignalPipe()) {
            descriptor_ = childSignalPipe[0];
        } else {
            descriptor_ = processDescriptor_;
        }
    }
    ~ChildWatch() {
        if (processDescriptor_ >= 0) {
            close(processDescriptor_);
        }
    }
    ChildWatch(const ChildWatch &) = delete;
    ChildWatch &operator=(const ChildWatch &) = delete;

    // -1 when the child cannot be watched at all.
    int Descriptor() const { return descriptor_; }

    // Whether the child has ended, with its status; the child signal's pipe
    // is emptied first, so that a signal that comes after the look wakes
    // the next wait.
    bool Ended(int &status) {
        if (processDescriptor_ < 0) {
            DrainChildSignalPipe();
        }
        pid_t ended;
        while ((ended = waitpid(child_, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        return ended == child_;
    }

private:
    pid_t child_;
    int processDescriptor_ = -1;
    int descriptor_ = -1;
};

} // namespace

ChildWait AwaitChild(pid_t child, std::chrono::steady_clock::time_point deadline, int callOff, WaitMethod method) {
    ChildWatch watch(child, method);
    if (watch.Descriptor() < 0) {
        return Killed(child, ChildEnd::Failed, std::string("the compiler cannot be watched: ") + std::strerror(errno));
    }
    for (;;) {
        int status = 0;
        if (watch.Ended(status)) {
            return ChildWait{ChildEnd::Ended, status, {}};
        }
        const int timeout = MillisecondsUntil(deadline);
        if (timeout == 0) {
            return Killed(child, ChildEnd::TimedOut);
        }
        pollfd watched[2] = {{watch.Descriptor(), POLLIN, 0}, {callOff, POLLIN, 0}};
        const int ready = poll(watched, callOff >= 0 ? 2 : 1, timeout);
        if (ready < 0 && errno != EINTR) {
            return Killed(child, ChildEnd::Failed, std::string("waiting for the compiler failed: ") + std::strerror(errno));
        }
        if (ready > 0 && (watched[1].revents & POLLIN) != 0) {
            return Killed(child, ChildEnd::CalledOff);
        }
    }
}

} // namespace zel::lsp
