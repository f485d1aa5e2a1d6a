/*
 * Finds the record definitions file for a document and words the message for when there is none. A
 * configured file is the only place tried when one is given; otherwise the document's folder comes
 * first, then the workspace folders, and the first regular file wins. The folders are kept in the
 * result, and MissingRecordDefinitionsMessage joins them into its text.
 */
#include "record_definitions_search.h"

#include <system_error>

namespace zel::lsp {

namespace fs = std::filesystem;

RecordDefinitionsSearch FindRecordDefinitions(const std::optional<fs::path> &document,
                                              const std::vector<fs::path> &workspaceFolders,
                                              const std::optional<fs::path> &configured) {
    RecordDefinitionsSearch search;
    if (configured) {
        search.folders.push_back(configured->parent_path());
        // Asked with an error code, a path that cannot be examined counts as not found instead of
        // throwing.
        std::error_code error;
        if (fs::is_regular_file(*configured, error)) {
            search.found = *configured;
        }
        return search;
    }
    if (document) {
        search.folders.push_back(document->parent_path());
    }
    for (const fs::path &folder : workspaceFolders) {
        // A workspace folder equal to the first one listed, such as the document's own, is not
        // listed again.
        if (search.folders.empty() || search.folders.front() != folder) {
            search.folders.push_back(folder);
        }
    }
    for (const fs::path &folder : search.folders) {
        std::error_code error;
        const fs::path candidate = folder / kRecordDefinitionsName;
        if (fs::is_regular_file(candidate, error)) {
            search.found = candidate;
            break;
        }
    }
    return search;
}

std::string MissingRecordDefinitionsMessage(const RecordDefinitionsSearch &search) {
    std::string places;
    for (std::size_t index = 0; index < search.folders.size(); ++index) {
        if (index > 0) {
            // Three folders read as "/a, /b or /c".
            places += index + 1 == search.folders.size() ? " or " : ", ";
        }
        places += search.folders[index].string();
    }
    if (places.empty()) {
        return std::string("No record definitions: an unsaved document outside a workspace has no folder "
                           "in which to look for ") + kRecordDefinitionsName + ".";
    }
    return std::string("No record definitions: ") + kRecordDefinitionsName + " is not in " + places +
           "; the compiler needs it to know the procedure's type.";
}

} // namespace zel::lsp
