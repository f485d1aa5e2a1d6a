// Where the record definitions of a document are: the data manager reads
// RECDEF.qzr from the folder the compiler runs in, and users keep it beside
// their procedures or at the root of their workspace.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zel::lsp {

inline constexpr const char kRecordDefinitionsName[] = "RECDEF.qzr";

struct RecordDefinitionsSearch {
    std::optional<std::filesystem::path> found;
    // The folders looked in, in order, for the message when none has it.
    std::vector<std::filesystem::path> folders;
};

// Looks beside the document (when it is a file), then in each workspace
// folder; an explicitly configured file is taken as it is.
RecordDefinitionsSearch FindRecordDefinitions(const std::optional<std::filesystem::path> &document,
                                              const std::vector<std::filesystem::path> &workspaceFolders,
                                              const std::optional<std::filesystem::path> &configured);

// "RECDEF.qzr was found neither beside the document (in /a) nor in the
// workspace folder /b; the compiler needs it to know the block types."
std::string MissingRecordDefinitionsMessage(const RecordDefinitionsSearch &search);

} // namespace zel::lsp
