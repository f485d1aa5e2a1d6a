// The options of zel itself. They begin with "--" and are taken out of the
// command line before the library sees it; every other argument, an unknown
// "--" option included, goes to the library as it stands.
#pragma once

#include "diagnostic_formats.h"

#include <string>
#include <vector>

namespace zel::host {

enum class HostAction { Compile, ShowVersion, ShowHelp, RefuseFormat };

struct HostCommandLine {
    HostAction action = HostAction::Compile;
    DiagnosticsFormat format = DiagnosticsFormat::None;
    std::string refusedFormat;       // the value of a --diagnostics-format that is none
    std::vector<char *> libraryArguments; // argv for the library, program name first
};

HostCommandLine ReadHostOptions(int argc, char **argv);

// The library's usage text followed by the host's own options.
void PrintHelp();

} // namespace zel::host
