// Start-up and end of the process as the host sees them.
#include <trx.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace trx {
namespace {

// Kept for a host that asks; this stand-in shows no help.
std::string &HelpFileName() {
    static std::string name;
    return name;
}

} // namespace
} // namespace trx

extern "C" {

void SetHelpFile(const char *name) { trx::HelpFileName() = name == nullptr ? "" : name; }

void MDinit(void) {}

void RCrstbas(void) {}

void mem_init(void) {}

void MDexit(int code) {
    // Flushed before std::exit runs the atexit handlers and destructors, so
    // that what was written so far is out even if one of them fails.
    std::fflush(nullptr);
    std::exit(code);
}

} // extern "C"
