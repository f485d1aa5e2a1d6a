// zel: the console host of the compiler library. It takes out its own
// options, hands the rest of its command line to the library and turns the
// outcome into the process's exit code.
#include "host_options.h"

#include <zelcomp.h>

#include <cstdio>

namespace {

// A usage error, as the library's own.
constexpr int kUsageExitCode = 1;

} // namespace

int main(int argc, char **argv) {
    zel::host::HostCommandLine line = zel::host::ReadHostOptions(argc, argv);
    switch (line.action) {
    case zel::host::HostAction::ShowVersion:
        // The library's version, which its packages carry too.
        std::printf("zel %s\n", ZelCompVersion());
        return 0;
    case zel::host::HostAction::ShowHelp:
        zel::host::PrintHelp();
        return 0;
    case zel::host::HostAction::RefuseFormat:
        std::fprintf(stderr, "zel: unknown diagnostics format \"%s\" (gnu, json or sarif)\n",
                     line.refusedFormat.c_str());
        return kUsageExitCode;
    case zel::host::HostAction::Compile:
        break;
    }
    zel::host::StartDiagnosticsOutput(line.format);
    const int libraryArgc = static_cast<int>(line.libraryArguments.size()) - 1;
    int result = ZelCompDllMain(libraryArgc, line.libraryArguments.data());
    // A procedure with errors writes no compiled file; scripts and build tools
    // must see that as a failure even though the library's own result (the
    // workspace close) was clean.
    if (ZelCompLastCallFailed() != 0) {
        return 1;
    }
    return result;
}
