/*
 * Prints a fixed table of texts and ends the process, so control never returns to the caller.
 */
#include "driver/usage.h"

#include <cstdio>
#include <cstdlib>

namespace zel {
namespace {

const char *const kUsageText[] = {
    "\n\n\nUsage: zel [ options ] [ filename ] \n\n",
    "where\n\n",
    "filename   is an ZEL source file\n\n",
    "options    is one of:\n\n",
    "-a    compiles all the ZEL source files the current directory\n",
    "-d    writes debug information to standard output and the logfile\n",
    "-ndsm does not default the SUBSTREAM subscript to MIXED\n",
    "-n@   ELVOR variable refs are not prefixed with @\n",
};

constexpr int kUsageExitCode = 1;

} // namespace

void ExitWithUsage() {
    for (const char *line : kUsageText) {
        // fputs adds no line end, so each text carries its own.
        std::fputs(line, stdout);
    }
    // exit flushes standard output, so buffered usage text is written before the process ends.
    std::exit(kUsageExitCode);
}

} // namespace zel
