// Waiting for a child process within a deadline, or until the wait is
// called off, without sleeping between looks: on a process descriptor where
// the kernel gives one, else on a pipe that SIGCHLD writes to.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace zel::lsp {

enum class WaitMethod {
    ProcessDescriptor, // pidfd_open, Linux 5.3 on; the child signal where it fails
    ChildSignal,       // a SIGCHLD handler that writes to a pipe
};

enum class ChildEnd {
    Ended,     // by itself: `status` is waitpid's
    TimedOut,  // the deadline passed: killed
    CalledOff, // the descriptor became readable: killed
    Failed,    // the wait itself failed: `failure` says why; killed
};

struct ChildWait {
    ChildEnd end = ChildEnd::Failed;
    int status = 0;
    std::string failure;
};

// Waits for `child` (the leader of its own process group) until it ends,
// `deadline` passes or `callOff` becomes readable (-1 for never). A child
// that does not end by itself is killed with its whole group; every child
// is reaped before this returns.
ChildWait AwaitChild(pid_t child, std::chrono::steady_clock::time_point deadline, int callOff,
                     WaitMethod method = WaitMethod::ProcessDescriptor);

} // namespace zel::lsp
