#include "record_catalogue.h"

#include "catalogue_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

namespace zel::lsp {
namespace {

// The data manager reads its file in chunks of the same size.
constexpr std::size_t kReadChunkBytes = 65536;

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// What perror would print for the file: its name and the system's text.
std::string SystemProblem(const std::filesystem::path &file, int error) {
    return file.string() + ": " + std::strerror(error);
}

} // namespace

// Read whole, then line by line as the data manager does, so that every
// report names the same lines; they are worded as it prints them, after the
// file's own name ("RECDEF.qzr:2: unknown type FOO").
CatalogueLoad LoadRecordCatalogue(const std::filesystem::path &file) {
    CatalogueLoad load;
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
    if (!in) {
        load.problems.push_back(SystemProblem(file, errno));
        return load;
    }
    std::string text;
    std::vector<char> chunk(kReadChunkBytes);
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), in.get())) > 0) {
        text.append(chunk.data(), got);
    }
    if (std::ferror(in.get())) {
        load.problems.push_back(SystemProblem(file, errno));
        return load;
    }
    std::istringstream lines(std::move(text));
    trx::ReadOutcome outcome = trx::ReadCatalogue(lines);
    const std::string fileName = file.filename().string();
    for (const trx::LineReport &report : outcome.reports) {
        load.problems.push_back(fileName + ':' + std::to_string(report.line) + ": " + report.message);
    }
    load.catalogue = std::move(outcome.catalogue);
    return load;
}

} // namespace zel::lsp
