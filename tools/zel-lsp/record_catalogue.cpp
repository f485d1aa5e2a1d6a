#include "record_catalogue.h"

#include <trx/catalogue_reader.h>

#include <sstream>

namespace zel::lsp {

// Line by line as the data manager reads the file, so that every report
// names the same lines; they are worded as it prints them, after the file's
// own name ("RECDEF.qzr:2: unknown type FOO"). A file that cannot be read is
// one problem in the form of perror.
CatalogueLoad LoadRecordCatalogue(const std::filesystem::path &file) {
    CatalogueLoad load;
    trx::FileText read = trx::ReadFileText(file.string());
    if (!read.failure.empty()) {
        load.problems.push_back(file.string() + ": " + read.failure);
        return load;
    }
    std::istringstream lines(std::move(read.text));
    trx::ReadOutcome outcome = trx::ReadCatalogue(lines);
    const std::string fileName = file.filename().string();
    for (const trx::LineReport &report : outcome.reports) {
        load.problems.push_back(fileName + ':' + std::to_string(report.line) + ": " + report.message);
    }
    load.catalogue = std::move(outcome.catalogue);
    return load;
}

} // namespace zel::lsp
