/* tinyhost SOURCE: compiles one ZEL source through the installed compiler
 * library, as a simulator that loads the library does. It hands the library a
 * command line of its own and turns a procedure with errors into exit code
 * 3, a code the library itself never ends the process with, so that a caller
 * sees that the host read the outcome through ZelCompLastCallFailed.
 *
 * It registers a diagnostic handler that writes each record it receives on
 * standard error in the GNU form, "file:line:column: severity: text", and its
 * notes the same way, so that a caller can compare them with what zel
 * --diagnostics-format=gnu writes. */
#include <stdio.h>
#include <string.h>

#include <zelcomp.h>

enum { kProcedureFailedExitCode = 3 };

/* A member is read only when the library's record holds it. */
#define ZEL_HAS_MEMBER(record, type, member) \
    ((record)->struct_size >= offsetof(type, member) + sizeof((record)->member))

static const char *SeverityName(int severity) {
    switch (severity) {
    case ZEL_SEVERITY_WARNING:
        return "warning";
    case ZEL_SEVERITY_FATAL:
        return "fatal error";
    default:
        return "error";
    }
}

static void PrintLocated(const char *file, const ZelSourcePosition *position,
                         const char *severity, const char *text) {
    const char *at;
    fprintf(stderr, "%s:%d:%d: %s: ", file, position->line, position->display_column, severity);
    /* A line end inside a text is shown escaped, as zel shows it. */
    for (at = text; *at != '\0'; ++at) {
        if (*at == '\n') {
            fputs("\\n", stderr);
        } else if (*at == '\r') {
            fputs("\\r", stderr);
        } else {
            fputc(*at, stderr);
        }
    }
    fputc('\n', stderr);
}

static void WriteRecord(const ZelDiagnostic *record, void *user) {
    size_t index;
    int *count = (int *)user;
    ++*count;
    if (!ZEL_HAS_MEMBER(record, ZelDiagnostic, notes)) {
        return;
    }
    PrintLocated(record->file, &record->span.start, SeverityName(record->severity), record->text);
    for (index = 0; index < record->note_count; ++index) {
        const ZelDiagnosticNote *note = record->notes[index];
        if (ZEL_HAS_MEMBER(note, ZelDiagnosticNote, span)) {
            PrintLocated(note->file, &note->span.start, "note", note->text);
        }
    }
}

int main(int argc, char **argv) {
    char programName[] = "tinyhost";
    char *commandLine[3];
    int result;
    int records = 0;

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
    ZelCompSetDiagnosticHandler(WriteRecord, &records);
    result = ZelCompDllMain(2, commandLine);
    ZelCompSetDiagnosticHandler(NULL, NULL);
    if (ZelCompLastCallFailed() != 0) {
        return kProcedureFailedExitCode;
    }
    return result;
}
