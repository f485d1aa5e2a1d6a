// zeldump: lists what compiled procedure files hold, for users who want to
// see what a procedure compiled to and for tests that check compiled files.
#include "listing.h"
#include "tbl_file.h"

#include <cstdio>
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

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fputs("usage: zeldump FILE.tbl...\n", stderr);
        return 1;
    }
    bool allGood = true;
    bool listedBefore = false;
    for (int i = 1; i < argc; ++i) {
        allGood = DumpFile(argv[i], listedBefore) && allGood;
    }
    // A listing cut short by a full disk must not pass for a whole one.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("zeldump: error writing standard output\n", stderr);
        return 1;
    }
    return allGood ? 0 : 1;
}
