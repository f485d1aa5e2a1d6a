#include "record_catalogue.h"

namespace zel::lsp {

CatalogueLoad LoadRecordCatalogue(const std::filesystem::path &) { return {}; }

} // namespace zel::lsp
