/* tinyhost SOURCE: compiles one ZEL source through the installed compiler
 * library, as a simulator that loads the library does. It hands the library a
 * command line of its own and turns a procedure with errors into exit code
 * 3, a code the library itself never ends the process with, so that a caller
 * sees that the host read the outcome through ZelCompLastCallFailed. */
#include <stdio.h>
#include <string.h>

#include <zelcomp.h>

enum { kProcedureFailedExitCode = 3 };

int main(int argc, char **argv) {
    char programName[] = "tinyhost";
    char *commandLine[3];
    int result;

    if (argc != 2) {
        fprintf(stderr, "usage: tinyhost SOURCE | --version\n");
        return 2;
    }
    if (strcmp(argv[1], "--version") == 0) {
        printf("%s\n", ZelCompVersion());
        return 0;
    }
    commandLine[0] = programName;
    commandLine[1] = argv[1];
    commandLine[2] = NULL;
    result = ZelCompDllMain(2, commandLine);
    if (ZelCompLastCallFailed() != 0) {
        return kProcedureFailedExitCode;
    }
    return result;
}
