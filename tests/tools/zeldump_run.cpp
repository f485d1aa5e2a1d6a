/*
 * Runs zel and zeldump in a scratch directory and cuts sections out of the listing for tests to
 * compare. A compilation needs its catalogue and source written first, and its outputs are copied
 * into the returned strings while the directory is still in scope.
 */
#include "zeldump_run.h"

#include <sstream>

namespace zel::test {

namespace {

std::string ReadIfPresent(const ScratchDirectory &directory, const std::string &name) {
    return directory.exists(name) ? directory.read(name) : "";
}

} // namespace

ChildResult RunZeldump(const ScratchDirectory &directory,
                       const std::vector<std::string> &arguments) {
    return RunChild(ZEL_DUMP_PATH, arguments, directory.path());
}

DumpedCompilation CompileAndDump(const std::string &source, const std::string &compiledFile,
                                 const std::vector<std::string> &options,
                                 const std::string &catalogue) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", catalogue);
    directory.write("t.zel", source);
    std::vector<std::string> arguments = options;
    arguments.push_back("t");
    DumpedCompilation compiled;
    compiled.result = RunZel(directory, arguments);
    compiled.log = ReadIfPresent(directory, "t.log");
    compiled.listing = ReadIfPresent(directory, "t.lis");
    // A compilation that wrote no file skips zeldump, which leaves the dump empty.
    if (directory.exists(compiledFile)) {
        compiled.dump = RunZeldump(directory, {compiledFile}).out;
    }
    return compiled;
}

std::string ListingSection(const std::string &dump, const std::string &title) {
    std::istringstream lines(dump);
    std::string line;
    // Stops with the title in line, or at the end of the text with something else there, which the
    // next test tells apart.
    while (std::getline(lines, line) && line != title) {
    }
    if (line != title) {
        return "<no " + title + " section in>\n" + dump;
    }
    std::string section = title + "\n";
    // The end of the text also closes a section, as for Heap, which comes last.
    while (std::getline(lines, line) && !line.empty()) {
        section += line + "\n";
    }
    return section;
}

} // namespace zel::test
