#include "output/removal_on_interrupt.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <unistd.h>

namespace zel {
namespace {

// The signals that end a process from outside by request; SIGKILL cannot be
// caught, and its leftovers go at the next save (RemoveStalePartials).
constexpr int kInterruptions[] = {SIGHUP, SIGINT, SIGTERM};
constexpr std::size_t kInterruptionCount = std::size(kInterruptions);

// Read by the handler, so only a lock-free atomic will do.
std::atomic<const char *> markedName{nullptr};
static_assert(std::atomic<const char *>::is_always_lock_free);

struct sigaction earlierActions[kInterruptionCount];
bool handlerInstalled[kInterruptionCount] = {};

// Only async-signal-safe calls: unlink, sigaction and raise. The raised
// signal waits until the handler returns, and then meets the earlier action.
void RemoveMarkedAndPassOn(int signalNumber) {
    const char *name = markedName.exchange(nullptr);
    if (name != nullptr) {
        unlink(name);
    }
    for (std::size_t index = 0; index < kInterruptionCount; ++index) {
        if (kInterruptions[index] == signalNumber) {
            sigaction(signalNumber, &earlierActions[index], nullptr);
        }
    }
    raise(signalNumber);
}

void InstallHandlers() {
    struct sigaction action = {};
    action.sa_handler = RemoveMarkedAndPassOn;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kInterruptions) {
        sigaddset(&action.sa_mask, signalNumber);
    }
    for (std::size_t index = 0; index < kInterruptionCount; ++index) {
        if (handlerInstalled[index] ||
            sigaction(kInterruptions[index], nullptr, &earlierActions[index]) != 0 ||
            earlierActions[index].sa_handler == SIG_IGN) {
            continue;
        }
        handlerInstalled[index] = sigaction(kInterruptions[index], &action, nullptr) == 0;
    }
}

void RestoreHandlers() {
    for (std::size_t index = 0; index < kInterruptionCount; ++index) {
        if (handlerInstalled[index]) {
            sigaction(kInterruptions[index], &earlierActions[index], nullptr);
            handlerInstalled[index] = false;
        }
    }
}

} // namespace

void RemoveOnInterrupt(const char *name) {
    markedName.store(name);
    InstallHandlers();
}

void KeepOnInterrupt() {
    markedName.store(nullptr);
    RestoreHandlers();
}

} // namespace zel
