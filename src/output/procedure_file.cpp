#include "output/procedure_file.h"

#include "driver/diagnostics.h"
#include "symbols/procedure_state.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace zel {

namespace {

const char kWriteFailure[] = "Error writing compiled procedure to file";

// The new file is written beside the old one under a name of its own and
// renamed over it only when complete, so that a failing disk cannot destroy
// the last good compilation.
struct PendingFile {
    std::string temporaryName;
    std::FILE *stream = nullptr;
};

// The longest name a directory entry may have on the file systems the
// compiler writes to.
constexpr std::size_t kLongestEntryName = NAME_MAX;
// ".partial-", a process id of up to 10 digits, '-' and an attempt of up to
// 2 digits.
constexpr std::size_t kLongestTemporarySuffix = 22;

// The compiled file's name, cut where needed so that the temporary name is
// no longer than an entry may be: a name that fits as the final one must not
// fail only because its temporary is longer.
std::string TemporaryStem(const std::string &outputFileName) {
    return outputFileName.substr(0, kLongestEntryName - kLongestTemporarySuffix);
}

// Fails only when the directory refuses a new file; a leftover of a name is
// skipped.
bool CreatePendingFile(const std::string &outputFileName, PendingFile &pending) {
    constexpr int kNameAttempts = 100;
    const std::string stem = TemporaryStem(outputFileName);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        pending.temporaryName = stem + ".partial-" + std::to_string(getpid()) + "-" +
                                std::to_string(attempt);
        const int descriptor =
            open(pending.temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            pending.stream = fdopen(descriptor, "wb");
            if (pending.stream == nullptr) {
                close(descriptor);
                unlink(pending.temporaryName.c_str());
                return false;
            }
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

[[noreturn]] void AbandonPendingFile(PendingFile &pending, const char *message) {
    if (pending.stream != nullptr) {
        std::fclose(pending.stream);
        pending.stream = nullptr;
    }
    unlink(pending.temporaryName.c_str());
    ReportFatal(message);
}

// Each section is flushed as soon as it is written, so that a full disk is
// reported with the section it stopped.
void WriteSection(PendingFile &pending, const void *data, std::size_t size, std::size_t count,
                  const char *failure) {
    if (std::fwrite(data, size, count, pending.stream) != count ||
        std::fflush(pending.stream) != 0) {
        AbandonPendingFile(pending, failure);
    }
}

void CompletePendingFile(PendingFile &pending, const std::string &outputFileName) {
    const int closed = std::fclose(pending.stream);
    pending.stream = nullptr;
    if (closed != 0 || std::rename(pending.temporaryName.c_str(), outputFileName.c_str()) != 0) {
        AbandonPendingFile(pending, kWriteFailure);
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
    if (!CreatePendingFile(procedure.outputFileName, pending)) {
        ReportFatal(kWriteFailure);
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
    CompletePendingFile(pending, procedure.outputFileName);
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
