// Running the zeldump tool as a child process, for tests that read what a
// compiled procedure file holds.
#pragma once

#include "child_process.h"
#include "scratch_directory.h"
#include "zel_run.h"

#include <string>
#include <vector>

namespace zel::test {

ChildResult RunZeldump(const ScratchDirectory &directory,
                       const std::vector<std::string> &arguments);

// One source compiled as t.zel, with the zeldump listing of the compiled
// file it was to write.
struct DumpedCompilation {
    ChildResult result; // what zel printed and its exit code
    std::string log;
    std::string listing;
    std::string dump; // zeldump's standard output; empty when the file was not written
};

// Compiles `source` against `catalogue` in a fresh directory, with `options`
// before the file name, and lists `compiledFile` (such as "mixer.tbl").
DumpedCompilation CompileAndDump(const std::string &source, const std::string &compiledFile,
                                 const std::vector<std::string> &options = {},
                                 const std::string &catalogue = kSmallCatalogue);

// One section of a zeldump listing ("Symbols", "Pseudocode" or "Heap"): its
// title line and every line up to the blank line after it, each with its
// line end. A listing without that section gives a text that says so and
// shows the listing.
std::string ListingSection(const std::string &dump, const std::string &title);

} // namespace zel::test
