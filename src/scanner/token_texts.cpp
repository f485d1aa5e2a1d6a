#include "scanner/token_texts.h"

#include <cstring>
#include <memory>
#include <vector>

namespace zel {
namespace {

// Texts are carved out of blocks of this size, so that a source of many short
// names costs few allocations; a longer text gets a block of its own.
constexpr std::size_t kTextBlockBytes = 64 * 1024;

struct TextStore {
    std::vector<std::unique_ptr<char[]>> blocks;
    std::size_t freeInLastBlock = 0;
    char *nextFree = nullptr;
};

TextStore store;

char *Allocate(std::size_t bytes) {
    if (bytes > kTextBlockBytes / 4) {
        store.blocks.push_back(std::make_unique<char[]>(bytes));
        return store.blocks.back().get();
    }
    if (bytes > store.freeInLastBlock) {
        store.blocks.push_back(std::make_unique<char[]>(kTextBlockBytes));
        store.nextFree = store.blocks.back().get();
        store.freeInLastBlock = kTextBlockBytes;
    }
    char *place = store.nextFree;
    store.nextFree += bytes;
    store.freeInLastBlock -= bytes;
    return place;
}

} // namespace

char *KeepTokenText(const char *text, std::size_t length) {
    char *copy = Allocate(length + 1);
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void ReleaseTokenTexts() {
    store = TextStore();
}

} // namespace zel
