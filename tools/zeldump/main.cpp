// zeldump: lists what compiled procedure files hold, for users who want to
// see what a procedure compiled to and for tests that check compiled files;
// with --check it says instead whether each file is well formed, with --dot
// it draws each procedure's control flow as a Graphviz graph, and with
// --opcode-table it prints the opcode table of the file format in markdown.
#include "control_flow_graph.h"
#include "listing.h"
#include "opcode_table.h"
#include "tbl_file.h"
#include "well_formed.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Lists one file on standard output, preceded by a blank line when another
// listing came before it; a bad file is reported on standard error only, so
// that standard output never holds part of a listing.
bool DumpFile(const std::string &path, bool &listedBefore) {
    const zeldump::TblReadResult read = zeldump::ReadTblFile(path);
    if (!read.error.empty()) {
        std::fprintf(stderr, "zeldump: %s: %s\n", path.c_str(), read.error.c_str());
        return false;
    }
    const std::string listing = zeldump::FormatListing(path, read.file);
    if (listedBefore) {
        std::fputs("\n", stdout);
    }
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    listedBefore = true;
    return true;
}

// Every problem of one file on standard error, one line each, or the
// verdict on standard output when there is none.
bool CheckFile(const std::string &path) {
    const zeldump::TblReadResult read = zeldump::ReadTblFile(path);
    if (!read.error.empty()) {
        std::fprintf(stderr, "zeldump: %s: %s\n", path.c_str(), read.error.c_str());
        return false;
    }
    const auto problems = zeldump::FindWellFormednessProblems(read.file);
    for (const zeldump::WellFormednessProblem &each : problems) {
        std::fprintf(stderr, "zeldump: %s: word %zu: %s\n", path.c_str(), each.word,
                     each.problem.c_str());
    }
    if (problems.empty()) {
        std::printf("%s: well formed\n", path.c_str());
    }
    return problems.empty();
}

// One graph per file, in the dot language; several files make several graphs
// in one stream, which dot draws one after the other.
bool DrawFile(const std::string &path) {
    const zeldump::TblReadResult read = zeldump::ReadTblFile(path);
    if (!read.error.empty()) {
        std::fprintf(stderr, "zeldump: %s: %s\n", path.c_str(), read.error.c_str());
        return false;
    }
    const std::string graph = zeldump::FormatControlFlowGraph(path, read.file);
    std::fwrite(graph.data(), 1, graph.size(), stdout);
    return true;
}

const char kUsage[] = "usage: zeldump [--check | --dot] FILE.tbl...\n"
                      "       zeldump --opcode-table\n";

// Standard output cut short by a full disk must not pass for a whole one.
int FinishStandardOutput(bool allGood) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("zeldump: error writing standard output\n", stderr);
        return 1;
    }
    return allGood ? 0 : 1;
}

// The table does not depend on any file, so a file name after the option
// is refused rather than silently ignored.
int PrintOpcodeTable(int argc) {
    if (argc > 2) {
        std::fputs("zeldump: --opcode-table takes no file names\n", stderr);
        return 1;
    }
    const std::string table = zeldump::FormatOpcodeTable();
    std::fwrite(table.data(), 1, table.size(), stdout);
    return FinishStandardOutput(true);
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "--opcode-table") == 0) {
        return PrintOpcodeTable(argc);
    }
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const bool draw = argc > 1 && std::strcmp(argv[1], "--dot") == 0;
    const int firstFile = check || draw ? 2 : 1;
    if (argc <= firstFile) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    bool allGood = true;
    bool listedBefore = false;
    for (int i = firstFile; i < argc; ++i) {
        const bool good = check  ? CheckFile(argv[i])
                          : draw ? DrawFile(argv[i])
                                 : DumpFile(argv[i], listedBefore);
        allGood = good && allGood;
    }
    return FinishStandardOutput(allGood);
}
