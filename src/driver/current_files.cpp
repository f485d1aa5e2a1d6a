#include "driver/current_files.h"

#include "driver/file_names.h"
#include "scanner/scanner_state.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace zel {

std::FILE *currentSource = nullptr;
std::FILE *currentLog = nullptr;
std::FILE *currentListing = nullptr;

namespace {

constexpr int kUnopenedFileExitCode = 1;

// The message on standard output, then the system's error text in the form
// of perror (the name, a colon and the message) on standard error.
[[noreturn]] void ExitWithUnopenedFile(const char *messageFormat, const std::string &name,
                                       int error) {
    std::printf(messageFormat, name.c_str());
    std::fprintf(stderr, "%s: %s\n", name.c_str(), std::strerror(error));
    std::exit(kUnopenedFileExitCode);
}

std::FILE *CreateOrExit(const char *messageFormat, const std::string &name) {
    std::FILE *file = std::fopen(name.c_str(), "w");
    if (file == nullptr) {
        ExitWithUnopenedFile(messageFormat, name, errno);
    }
    return file;
}

void CloseIfOpen(std::FILE *&file) {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

} // namespace

std::FILE *OpenSourceFile(const std::string &path) {
    std::FILE *source = std::fopen(path.c_str(), "r");
    if (source == nullptr) {
        return nullptr;
    }
    struct stat status;
    if (fstat(fileno(source), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(source);
        errno = EISDIR;
        return nullptr;
    }
    return source;
}

void OpenLogAndListing(const std::string &sourceName) {
    currentLog = CreateOrExit("Log file %s could not be opened.\n", LogNameFor(sourceName));
    currentListing =
        CreateOrExit("Listing file %s could not be opened.\n", ListingNameFor(sourceName));
}

void ExitWithUnopenedSource(const std::string &path, int error) {
    ExitWithUnopenedFile("Source file %s could not be opened.\n", path, error);
}

void ReportUnopenedSource(const std::string &path) {
    std::printf("Source file %s could not be opened.\n", path.c_str());
}

// The previous source's last line is forgotten too, so that a parse error in
// the first line of a source never shows a line of another file.
void MakeCurrentSource(std::FILE *source) {
    currentSource = source;
    lineNumber = 1;
    currentLine.clear();
    column = 0;
}

void CloseCurrentFiles() {
    CloseIfOpen(currentSource);
    CloseIfOpen(currentLog);
    CloseIfOpen(currentListing);
}

} // namespace zel
