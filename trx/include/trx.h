/*
 * trx.h: the operations and exported data of the simulator's data manager.
 *
 * The compiler links against this library exactly as it links against the
 * simulator's own data manager. The library here is a small stand-in: it reads
 * the record definitions of a flowsheet from the text file RECDEF.qzr in the
 * current directory and answers the compiler's questions about block types,
 * stream types, records, variables and ports from them.
 *
 * All operations have C linkage. Handles are opaque 8-byte values; 0 is the
 * null handle. Record handles are the numbers 1, 2, 3, ... of the definitions
 * in file order, so they are the same in every run over the same file.
 */
#ifndef TRX_H
#define TRX_H

#include <stdint.h>

#if defined(TRX_BUILDING_LIBRARY)
#define TRX_API __attribute__((visibility("default")))
#else
#define TRX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Records, record types, variables, items and directories. 0 is null. */
typedef int64_t TrxHandle;

/* A file handle points at the file's 8-byte index into `hunks`; null when
 * the file could not be opened or created. */
typedef int64_t *TrxFile;

/* An environment begins with the status word that every VA call sets. The
 * data manager keeps its own fields behind it. */
typedef struct VAenvironment {
    int32_t status;
} VAenvironment;

enum {
    /* The top directory of any file. */
    TRX_TOP_DIRECTORY = -1,

    /* One record of `hunks`, and one entry of a class list. */
    TRX_RECORD_BYTES = 264,
    /* Where a class-list entry (and a file's own record in `hunks`) keeps its
     * 8-byte handle. */
    TRX_HANDLE_OFFSET = 40,
    /* Bytes 0 to 39 of a class-list entry hold the object's name, NUL-padded;
     * an entry with an empty name ends the list. */
    TRX_CLASS_NAME_BYTES = 40,
    /* MDfndkey's key kind for a search by name. */
    TRX_KEY_BY_NAME = 1,

    /* Each open file owns a slot of records in `hunks`: record n (where n is
     * the index its handle points at) is the file's own record, and records
     * n + 1 onwards hold its file-information record, which the workspace
     * setup writes up to byte 1703 (seven records). */
    TRX_FILE_INFO_BYTES = 1704,
    TRX_RECORDS_PER_FILE = 8,
    /* At most this many files are open at once: the record definitions and
     * the scratch workspace, with room to spare. */
    TRX_MAX_OPEN_FILES = 4,
    TRX_HUNK_RECORDS = TRX_RECORDS_PER_FILE * TRX_MAX_OPEN_FILES,

    /* Each of the five text buffers that STopnfil fills must hold this many
     * bytes; the texts are cut to fit and always terminated. */
    TRX_INFO_TEXT_BYTES = 80,

    /* Status words of an environment. */
    VA_STATUS_OK = 0,
    VA_STATUS_FAILED = 1,
    VA_STATUS_NOT_FOUND = 2,

    /* Type codes of VAgetvtp. A definition may also give any other whole
     * number, which VAgetvtp returns as it stands. */
    VA_TYPE_INTEGER = 0,
    VA_TYPE_CHARACTER = 1,
    VA_TYPE_REAL = 2,

    /* Stream kinds of a port. */
    FL_STREAM_MATERIAL = 1,
    FL_STREAM_HEAT = 2,
    FL_STREAM_WORK = 3,

    /* The port table that the compiler owns and FLfilbtp fills. */
    FL_PORT_TABLE_BYTES = 128,
    FL_PORT_COUNTS_OFFSET = 64,   /* pointer to two int32: inlets, outlets */
    FL_INLET_ENTRIES_OFFSET = 72, /* pointer to the inlet port entries */
    FL_OUTLET_ENTRIES_OFFSET = 80,/* pointer to the outlet port entries */

    /* One port entry. Bytes 0 to 3 hold the abbreviation, NUL-terminated. */
    FL_PORT_ENTRY_BYTES = 28,
    FL_PORT_KIND_OFFSET = 13,       /* signed 8-bit stream kind */
    FL_PORT_SUBSCRIPTS_OFFSET = 15, /* signed 8-bit subscript count */
    /* An abbreviation has 1 to 3 characters; with its terminator it fits in
     * the 4-byte buffer that FLgetabv fills. */
    FL_ABBREVIATION_BYTES = 4
};

/* ---- Process and help file ------------------------------------------- */

TRX_API void SetHelpFile(const char *name);
TRX_API void MDinit(void);
TRX_API void RCrstbas(void);
TRX_API void mem_init(void);
/* Flushes standard output and every file open for writing, then ends the
 * process with `code`. */
TRX_API __attribute__((noreturn)) void MDexit(int code);

/* ---- Files ----------------------------------------------------------- */

/* Opens the existing file name + extension of the current directory. For
 * "RECDEF" ".qzr" it reads the record definitions; every bad line is reported
 * on standard error as "RECDEF.qzr:LINE: MESSAGE" and the open then fails.
 * The five buffers (TRX_INFO_TEXT_BYTES each, may be null) receive texts
 * about the file that the caller may ignore. */
TRX_API TrxFile STopnfil(const char *name, const char *extension, int32_t mode,
                         int32_t access, int32_t share, char *info1, char *info2,
                         char *info3, char *info4, char *info5, int32_t flags);
/* Creates the file name + extension in the current directory anew; a link
 * at the name is replaced by the new file, never written through. A file that
 * cannot be created is reported on standard error as "Workspace file NAME
 * could not be created." and "NAME: REASON". */
TRX_API TrxFile STcrefil(const char *name, const char *extension, int32_t mode,
                         int32_t blockBytes, int32_t replace);
/* Closes a file that STcrefil created and writes it out: 0 when it closed a
 * file, 1 when there was none to close (a null handle) or when the file could
 * not be written out, which is reported on standard error as "Workspace file
 * NAME could not be written." and "NAME: REASON". */
TRX_API int32_t STclsfil(TrxFile file, int32_t mode, int32_t flags);

/* ---- Items, directories and class lists ------------------------------- */

TRX_API TrxHandle MDgetitm(TrxFile file, TrxHandle directory, const char *name);
TRX_API TrxHandle MDfnddir(TrxFile file, TrxHandle directory, const char *name);
/* Index of the named object in the directory's class list, -1 when absent. */
TRX_API int32_t MDfndkey(TrxFile file, TrxHandle directory, int32_t keyKind,
                         const char *name);
/* The directory's class list: entries of TRX_RECORD_BYTES bytes, the last
 * with an empty name. It stays valid until MDrelcls or the next change of the
 * directory. Null for an unknown file or directory. */
TRX_API const unsigned char *MDrslcls(TrxFile file, TrxHandle directory);
TRX_API void MDrelcls(TrxFile file, TrxHandle directory);
/* Length, data and unlock of the item at a class-list index; -1 and null for
 * an index that is no item. */
TRX_API int32_t MDlenito(TrxFile file, TrxHandle directory, int32_t index);
TRX_API const unsigned char *MDgetito(TrxFile file, TrxHandle directory,
                                      int32_t index);
TRX_API void MDunlito(TrxFile file, TrxHandle directory, int32_t index);
/* Creates an item of `length` bytes (zeroed) and returns its writable data,
 * null when it cannot. */
TRX_API unsigned char *MDcreitm(TrxFile file, TrxHandle directory,
                                const char *name, int32_t length, int32_t flags);
TRX_API void MDunlitm(TrxFile file, TrxHandle directory, const char *name);
/* Creates a tree and returns its index in the directory's class list, -1
 * when it cannot. The ten layout options are kept as given. */
TRX_API int32_t MDcretre(TrxFile file, TrxHandle directory, const char *name,
                         int32_t treeKind, int32_t levels, int32_t flags,
                         int32_t owner, int32_t reserved1, int32_t reserved2,
                         int32_t reserved3, int32_t reserved4, int32_t keyBytes,
                         int32_t nodeEntries);
/* Adds the object at a class-list index to the directory's contents. */
TRX_API void MDaddobj(TrxFile file, TrxHandle directory, int32_t index,
                      int32_t position, int32_t flags);

/* ---- Environments, records and variables ------------------------------ */

TRX_API VAenvironment *VAcreenv(void);
TRX_API void VAfreenv(VAenvironment *environment);
/* Block type and stream type by name: status 0, or 2 and null. */
TRX_API TrxHandle VAgetbtp(VAenvironment *environment, const char *name);
TRX_API TrxHandle VAgetstp(VAenvironment *environment, const char *name);
/* Record and record type by path, a null-terminated list of names: status 0,
 * or 2 and null. */
TRX_API TrxHandle VAgetrec(VAenvironment *environment, const char *const *path);
TRX_API TrxHandle VAgetrtp(VAenvironment *environment, const char *const *path);
/* Makes a record the environment's own: status 0, or 1 for no such record. */
TRX_API void VAdefrec(VAenvironment *environment, TrxHandle record);
/* Variable by name in a record, or in the environment's own record when
 * `record` is null: status 0, or 2 and null. */
TRX_API TrxHandle VAgetvar(VAenvironment *environment, const char *name,
                           TrxHandle record);
/* Type code and number of dimensions of a variable: status 0, or 1 and -1
 * for a handle that is no variable. */
TRX_API int32_t VAgetvtp(VAenvironment *environment, TrxHandle variable);
TRX_API int32_t VAgetdim(VAenvironment *environment, TrxHandle variable);

/* ---- Ports ------------------------------------------------------------ */

/* Fills the FL_PORT_TABLE_BYTES-byte table with the ports of a block type:
 * 0, or 2 for an unknown type, whose table then has no ports. The entries
 * stay valid for the rest of the process. */
TRX_API int32_t FLfilbtp(void *portTable, const char *blockTypeName);
/* Copies the abbreviation of a port entry into `buffer` (of `bufferBytes`
 * bytes), cut to fit and terminated. */
TRX_API void FLgetabv(const void *portEntry, const char *unused, int32_t flags,
                      char *buffer, int32_t bufferBytes);

/* ---- Exported data ---------------------------------------------------- */

TRX_API extern int32_t Typerun;
TRX_API extern TrxFile recfile;
TRX_API extern TrxFile iwpfile;
TRX_API extern TrxHandle classtab;
TRX_API extern TrxHandle rcgdir;
TRX_API extern TrxHandle recclass;
TRX_API extern TrxHandle graphdir;
TRX_API extern unsigned char hunks[TRX_HUNK_RECORDS][TRX_RECORD_BYTES];
TRX_API extern unsigned char *finfo;
TRX_API extern unsigned char *topfinfo;

#ifdef __cplusplus
}
#endif

#endif /* TRX_H */
