/*
 * zelcomp.h: the entry points of the ZEL compiler library.
 *
 * ZelCompDllMain takes a command line as a console program receives it
 * (argv[0] is ignored), compiles the ZEL sources it names and returns the
 * data manager's result for closing the scratch workspace: 0 after a clean
 * close. It ends the process on usage errors, on files that cannot be opened
 * and on fatal errors. It is not reentrant: call it from one thread, one call
 * at a time.
 *
 * ZelCompSetDiagnosticHandler lets a host receive every message with the
 * place in the source it is about (see below).
 */
#ifndef ZELCOMP_H
#define ZELCOMP_H

#if defined(ZELCOMP_BUILDING_LIBRARY)
#define ZELCOMP_API __attribute__((visibility("default")))
#else
#define ZELCOMP_API
#endif

#include <stddef.h>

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

/* ---- Located diagnostics ----------------------------------------------
 *
 * Every message that ZelCompDllMain prints about a source (an Error, a
 * Warning, a Fatal error, a parse error or an invalid character) is also
 * handed, as it is reported, to the handler a host has registered, as a
 * record that says where in the source the message belongs. Registering a
 * handler changes nothing of what the library prints or writes.
 *
 * Positions count lines and columns from 1. Each column is given three ways:
 * in bytes, in characters (a UTF-8 sequence counts one) and as the display
 * column with tab stops every 8. A span runs from the position of its first
 * character to the position just after its last one; an empty span (the end
 * of input) has both at the same place.
 *
 * The records can grow in later releases: every struct begins with its size
 * in bytes as the library filled it, and a host reads a member only when
 * struct_size covers it. Notes are reached through pointers, so that a note
 * that grows does not move the next one. All texts are UTF-8 as written in
 * the source, NUL-terminated, and all pointers are valid only during the
 * handler's call: a host copies what it keeps. */

typedef enum ZelSeverity {
    ZEL_SEVERITY_ERROR = 1,   /* an Error, a parse error, an invalid character */
    ZEL_SEVERITY_WARNING = 2, /* a Warning: the procedure is still saved */
    ZEL_SEVERITY_FATAL = 3    /* a Fatal error: the process ends after the record */
} ZelSeverity;

typedef enum ZelNoteKind {
    /* At a parse error: a construct still open (IF, ELSEIF, ELSE, FOR,
     * WITHIN, BEGIN CONTROLLER, a bracketed text, a substitution), at its
     * opening keyword. */
    ZEL_NOTE_OPEN_CONSTRUCT = 1,
    /* For an undeclared or unknown name: a close name the procedure knows;
     * its replacement is the text that could stand in the record's span. */
    ZEL_NOTE_SUGGESTION = 2
} ZelNoteKind;

typedef struct ZelSourcePosition {
    int line;
    int byte_column;
    int character_column;
    int display_column;
} ZelSourcePosition;

typedef struct ZelSourceSpan {
    ZelSourcePosition start;
    ZelSourcePosition end; /* just after the last character */
} ZelSourceSpan;

typedef struct ZelDiagnosticNote {
    size_t struct_size;
    int kind;                /* a ZelNoteKind */
    const char *text;        /* e.g. "did you mean FLOW?" */
    const char *file;        /* the source the span is in, as it was named */
    ZelSourceSpan span;
    const char *replacement; /* a suggestion's replacement text, else NULL */
} ZelDiagnosticNote;

typedef struct ZelDiagnostic {
    size_t struct_size;
    int severity;          /* a ZelSeverity */
    const char *text;      /* the message as printed, without "Error: " and the like */
    const char *file;      /* the source, as named on the command line or found by -a */
    const char *procedure; /* the procedure being compiled, "" before the first */
    ZelSourceSpan span;    /* the smallest construct the message is about */
    size_t note_count;
    const ZelDiagnosticNote *const *notes;
} ZelDiagnostic;

typedef void (*ZelDiagnosticHandler)(const ZelDiagnostic *diagnostic, void *user);

/* Registers the handler that receives every record, with `user` passed back
 * to it unchanged; NULL clears it. The handler stays registered from one call
 * of ZelCompDllMain to the next. It runs on the compiler's thread, inside the
 * call, and must not call ZelCompDllMain. */
ZELCOMP_API void ZelCompSetDiagnosticHandler(ZelDiagnosticHandler handler, void *user);

#ifdef __cplusplus
}
#endif

#endif /* ZELCOMP_H */
