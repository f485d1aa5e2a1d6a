// The record definitions that a document is compiled against, read the way
// the data manager reads them, for hover and completion.
#pragma once

#include <trx/catalogue.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zel::lsp {

struct CatalogueLoad {
    // Null when the file could not be read or a line did not fit the format.
    std::unique_ptr<trx::Catalogue> catalogue;
    // One line each, as the data manager words them: "RECDEF.qzr:2: unknown
    // type FOO", or why the file could not be opened.
    std::vector<std::string> problems;
};

CatalogueLoad LoadRecordCatalogue(const std::filesystem::path &file);

} // namespace zel::lsp
