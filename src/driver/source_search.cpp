/*
 * Reads the current directory once into a sorted list, then steps an index through it. Found needs
 * a Start that returned true, since an empty list has no entry to give.
 */
#include "driver/source_search.h"

#include <algorithm>
#include <filesystem>

namespace zel {
namespace {

const std::string kSourceSuffix = ".zel";

bool IsSourceName(const std::string &name) {
    // The size test comes first so that the subtraction cannot wrap for names shorter than the
    // suffix.
    return name.size() >= kSourceSuffix.size() &&
           name.compare(name.size() - kSourceSuffix.size(), kSourceSuffix.size(), kSourceSuffix) ==
               0;
}

} // namespace

bool SourceSearch::Start() {
    names_.clear();
    position_ = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(".", error);
    // A directory that cannot be read holds no source file that could be
    // compiled.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().string();
        if (IsSourceName(name)) {
            names_.push_back(name);
        }
    }
    std::sort(names_.begin(), names_.end());
    return !names_.empty();
}

int SourceSearch::Next() {
    // With two names, the first call moves to index 1 and the second returns -1, leaving Found on
    // the last name.
    if (position_ + 1 >= names_.size()) {
        return kNoFurtherFile;
    }
    ++position_;
    return 0;
}

} // namespace zel
