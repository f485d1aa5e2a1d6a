#include "output/procedure_file.h"

#include "output/pending_file.h"
#include "session/diagnostics.h"
#include "session/procedure_state.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace zel {

namespace {

const char kWriteFailure[] = "Error writing compiled procedure to file";

// The Fatal error's text says what failed; the file's name and the system's
// reason go to standard error, in the form of perror, just before it.
[[noreturn]] void ReportSaveFailure(PendingFile &pending, const char *message, int error) {
    pending.Abandon();
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", procedure.outputFileName.c_str(), std::strerror(error));
    ReportFatal(message);
}

// Each section is flushed as soon as it is written, so that a full disk is
// reported with the section it stopped.
void WriteSection(PendingFile &pending, const void *data, std::size_t size, std::size_t count,
                  const char *failure) {
    errno = 0;
    if (std::fwrite(data, size, count, pending.Stream()) != count ||
        std::fflush(pending.Stream()) != 0) {
        ReportSaveFailure(pending, failure, errno != 0 ? errno : EIO);
    }
}

void PrintSizes(const ProcedureHeader &header) {
    std::printf("Symbol table size = %d\n", header.symbolCount);
    std::printf("Pcode size = %d\n", header.pcodeCount);
    std::printf("Character heap size = %d\n", header.heapSize);
}

// One section of a compiled file as the loader reads it. The three are read
// in file order: symbols, pseudocode, heap.
struct LoadedSection {
    std::int32_t count;
    std::int32_t capacity;
    std::size_t elementSize;
    void *buffer;
    const char *tooSmall;  // capacity, count
    const char *readFailure;
    const char *loaded;    // count
};

void LoadSection(std::FILE *file, const LoadedSection &section) {
    if (section.count > section.capacity) {
        std::printf(section.tooSmall, section.capacity, section.count);
        // The sections after it are read from their own place in the file.
        std::fseek(file, static_cast<long>(section.count) * static_cast<long>(section.elementSize),
                   SEEK_CUR);
        return;
    }
    if (section.count <= 0) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(section.count);
    if (std::fread(section.buffer, section.elementSize, count, file) != count) {
        std::fclose(file);
        ReportFatal(section.readFailure);
    }
    std::printf(section.loaded, section.count);
}

} // namespace

void SaveProcedure() {
    PendingFile pending;
    if (!pending.Begin(procedure.outputFileName)) {
        ReportSaveFailure(pending, kWriteFailure, errno);
    }
    const ProcedureHeader header{symbolCount, heapTop + 1, pcodeTop + 1};
    PrintSizes(header);
    WriteSection(pending, &header, sizeof header, 1, "Error saving procedure header");
    if (header.symbolCount > 0) {
        WriteSection(pending, symbolTable, sizeof(SymbolEntry),
                     static_cast<std::size_t>(header.symbolCount), "Error saving symbol table");
    }
    if (header.pcodeCount > 0) {
        WriteSection(pending, pcode, sizeof(PcodeWord), static_cast<std::size_t>(header.pcodeCount),
                     "Error saving pseudocode");
    }
    if (header.heapSize > 0) {
        WriteSection(pending, characterHeap, 1, static_cast<std::size_t>(header.heapSize),
                     "Error saving character heap");
    }
    if (!pending.Complete()) {
        ReportSaveFailure(pending, kWriteFailure, errno);
    }
}

int LoadProcedure(const char *baseName, PcodeWord *pcodeBuffer, std::int32_t pcodeCapacity,
                  char *heapBuffer, std::int32_t heapCapacity, SymbolEntry *symbolBuffer,
                  std::int32_t symbolCapacity) {
    const std::string fileName = std::string(baseName) + ".tbl";
    std::FILE *file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr) {
        ReportFatal("Error opening file for %s procedure", baseName);
    }
    ProcedureHeader header{};
    if (std::fread(&header, sizeof header, 1, file) != 1) {
        std::fclose(file);
        ReportFatal("Error reading procedure header");
    }
    const LoadedSection sections[] = {
        {header.symbolCount, symbolCapacity, sizeof(SymbolEntry), symbolBuffer,
         "Buffer size %d too small for symbol tablesize %d\n", "Error loading symbol table",
         "Symbol table size = %d\n"},
        {header.pcodeCount, pcodeCapacity, sizeof(PcodeWord), pcodeBuffer,
         "Buffer size %d too small for pseudocode size %d\n", "Error loading pseudocode",
         "Pcode size = %d\n"},
        {header.heapSize, heapCapacity, 1, heapBuffer,
         "Buffer size %d too small for character heap size %d\n", "Error loading character heap",
         "Character heap size = %d\n"},
    };
    for (const LoadedSection &section : sections) {
        LoadSection(file, section);
    }
    std::fclose(file);
    return 0;
}

} // namespace zel
