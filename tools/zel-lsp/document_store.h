// The documents the client has open, as it last sent them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace zel::lsp {

struct OpenDocument {
    std::string text;
    std::int64_t version = 0;
};

class DocumentStore {
public:
    void Open(const std::string &uri, std::string text, std::int64_t version);
    // Null for a document that is not open.
    OpenDocument *Find(const std::string &uri);
    void Close(const std::string &uri);

    // Documents whose text changed since they were last compiled, in URI
    // order, so that a burst of changes gives one compilation each.
    void MarkChanged(const std::string &uri) { changed_.insert(uri); }
    bool AnyChanged() const { return !changed_.empty(); }
    std::set<std::string> TakeChanged();

private:
    std::map<std::string, OpenDocument> documents_;
    std::set<std::string> changed_;
};

} // namespace zel::lsp
