/*
 * zelcomp.h: the entry points of the ZEL compiler library.
 *
 * ZelCompDllMain takes a command line as a console program receives it
 * (argv[0] is ignored), compiles the ZEL sources it names and returns the
 * data manager's result for closing the scratch workspace: 0 after a clean
 * close. It ends the process on usage errors, on files that cannot be opened
 * and on fatal errors. It is not reentrant: call it from one thread, one call
 * at a time.
 */
#ifndef ZELCOMP_H
#define ZELCOMP_H

#if defined(ZELCOMP_BUILDING_LIBRARY)
#define ZELCOMP_API __attribute__((visibility("default")))
#else
#define ZELCOMP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

ZELCOMP_API int ZelCompDllMain(int argc, char **argv);

/* 1 when the last call of ZelCompDllMain reported an Error in any procedure
 * or a source whose parse failed, 0 otherwise. */
ZELCOMP_API int ZelCompLastCallFailed(void);

/* The version of the library, such as "0.1.0": the version of the compiler,
 * of its CMake package and of its pkg-config file. */
ZELCOMP_API const char *ZelCompVersion(void);

#ifdef __cplusplus
}
#endif

#endif /* ZELCOMP_H */
