// zel: the console host of the compiler library. It hands its command line to
// the library and turns the outcome into the process's exit code.
#include <zelcomp.h>

int main(int argc, char **argv) {
    int result = ZelCompDllMain(argc, argv);
    // A procedure with errors writes no compiled file; scripts and build tools
    // must see that as a failure even though the library's own result (the
    // workspace close) was clean.
    if (ZelCompLastCallFailed() != 0) {
        return 1;
    }
    return result;
}
