/*
 * An eventfd counter carries the signal: a write adds one, a read resets it to zero, and neither
 * blocks.
 */
#include "call_off.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace zel::lsp {

CallOff::CallOff() : descriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (descriptor_ < 0) {
        throw std::runtime_error("no event descriptor for calling off a compilation");
    }
}

CallOff::~CallOff() { close(descriptor_); }

void CallOff::Raise() {
    const std::uint64_t one = 1;
    (void)!write(descriptor_, &one, sizeof one);
}

void CallOff::Clear() {
    // With nothing raised the read fails at once, which is harmless.
    std::uint64_t count = 0;
    (void)!read(descriptor_, &count, sizeof count);
}

} // namespace zel::lsp
