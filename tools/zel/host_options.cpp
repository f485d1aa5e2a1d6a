/*
 * Divides the command line in one pass into options the host handles itself and arguments for the
 * library. The latter are passed on as the same pointers in the same order, so the strings of argv
 * must outlive their use.
 */
#include "host_options.h"

#include <cstdio>
#include <cstring>

namespace zel::host {
namespace {

constexpr char kFormatOption[] = "--diagnostics-format=";

// The library's own usage text, which zel prints when it has nothing to
// compile; --help shows it unchanged before the host's options.
const char *const kLibraryUsage[] = {
    "\n\n\nUsage: zel [ options ] [ filename ] \n\n",
    "where\n\n",
    "filename   is an ZEL source file\n\n",
    "options    is one of:\n\n",
    "-a    compiles all the ZEL source files the current directory\n",
    "-d    writes debug information to standard output and the logfile\n",
    "-ndsm does not default the SUBSTREAM subscript to MIXED\n",
    "-n@   ELVOR variable refs are not prefixed with @\n",
};

const char *const kHostUsage[] = {
    "\noptions of zel itself, taken out before the compiler sees the others:\n\n",
    "--diagnostics-format=gnu    also writes each message on standard error as\n",
    "                            file:line:column: error: text, then its notes\n",
    "--diagnostics-format=json   also writes each message on standard error as one\n",
    "                            line of JSON, with its span, procedure and notes\n",
    "--diagnostics-format=sarif  also writes one SARIF 2.1.0 log of the run on\n",
    "                            standard error when the run ends\n",
    "--version                   prints the version of zel and exits\n",
    "--help                      prints this text and exits\n",
};

} // namespace

// The last of --version and --help wins, and either one beats a refused format wherever it stands,
// because a refusal is recorded only while the action is still Compile. For the same reason the
// first refused value is the one reported.
HostCommandLine ReadHostOptions(int argc, char **argv) {
    HostCommandLine line;
    for (int index = 0; index < argc; ++index) {
        char *argument = argv[index];
        // The program name is kept without being examined, and a null entry must not reach strcmp.
        if (index == 0 || argument == nullptr) {
            line.libraryArguments.push_back(argument);
        } else if (std::strcmp(argument, "--version") == 0) {
            line.action = HostAction::ShowVersion;
        } else if (std::strcmp(argument, "--help") == 0) {
            line.action = HostAction::ShowHelp;
        } else if (std::strncmp(argument, kFormatOption, sizeof kFormatOption - 1) == 0) {
            // The array's size includes its terminating null, so one less is the prefix length.
            // "--diagnostics-format=json" leaves "json"; with nothing after the "=" the value is
            // empty and is refused.
            const std::string value = argument + sizeof kFormatOption - 1;
            if (!ParseDiagnosticsFormat(value, line.format) &&
                line.action == HostAction::Compile) {
                line.action = HostAction::RefuseFormat;
                line.refusedFormat = value;
            }
        } else {
            line.libraryArguments.push_back(argument);
        }
    }
    // The list ends with a null as argv does. The null is not an argument, so main passes the size
    // less one as the count.
    line.libraryArguments.push_back(nullptr);
    return line;
}

void PrintHelp() {
    for (const char *text : kLibraryUsage) {
        std::fputs(text, stdout);
    }
    for (const char *text : kHostUsage) {
        std::fputs(text, stdout);
    }
}

} // namespace zel::host
