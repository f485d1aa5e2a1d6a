// zeldump: lists what compiled procedure files hold, for users who want to
// see what a procedure compiled to and for tests that check compiled files;
// with --check it says instead whether each file is well formed.
#include "listing.h"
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

} // namespace

int main(int argc, char **argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const int firstFile = check ? 2 : 1;
    if (argc <= firstFile) {
        std::fputs("usage: zeldump [--check] FILE.tbl...\n", stderr);
        return 1;
    }
    bool allGood = true;
    bool listedBefore = false;
    for (int i = firstFile; i < argc; ++i) {
        allGood = (check ? CheckFile(argv[i]) : DumpFile(argv[i], listedBefore)) && allGood;
    }
    // Output cut short by a full disk must not pass for a whole one.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("zeldump: error writing standard output\n", stderr);
        return 1;
    }
    return allGood ? 0 : 1;
}
