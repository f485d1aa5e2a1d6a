/*
 * Holds each open text by its URI beside a set of URIs waiting to be compiled; opening adds to
 * both, closing removes from both, and taking the set empties it.
 */
#include "document_store.h"

#include <utility>

namespace zel::lsp {

void DocumentStore::Open(const std::string &uri, std::string text, std::int64_t version) {
    documents_[uri] = OpenDocument{std::move(text), version};
    changed_.insert(uri);
}

OpenDocument *DocumentStore::Find(const std::string &uri) {
    auto found = documents_.find(uri);
    return found == documents_.end() ? nullptr : &found->second;
}

void DocumentStore::Close(const std::string &uri) {
    documents_.erase(uri);
    changed_.erase(uri);
}

std::set<std::string> DocumentStore::TakeChanged() { return std::exchange(changed_, {}); }

} // namespace zel::lsp
