// Running the zel host in a scratch directory, the way a user does.
#pragma once

#include "child_process.h"
#include "scratch_directory.h"

#include <string>
#include <vector>

namespace zel::test {

// A small catalogue of record definitions that reads without a bad line.
extern const char kSmallCatalogue[];

// The heat and work stream types that every block procedure needs besides
// MATERIAL, for catalogues that define blocks of their own.
extern const char kHeatAndWorkStreams[];

// What a named source without a procedure prints: the syntax error at its
// end and the failed parse. The driver's tests compile such sources, since
// they are about files, not procedures.
extern const char kEmptySourceReport[];

ChildResult RunZel(const ScratchDirectory &directory, const std::vector<std::string> &arguments,
                   unsigned timeLimitSeconds = kChildTimeLimitSeconds);

// One source compiled on its own: what the host printed, and the log and the
// listing it left (empty when none was written).
struct Compilation {
    ChildResult result;
    std::string log;
    std::string listing;
};

// Compiles `source` as t.zel against the small catalogue in a fresh
// directory, with `options` before the file name.
Compilation CompileSource(const std::string &source, const std::vector<std::string> &options = {});

} // namespace zel::test
