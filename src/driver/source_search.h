// The search for the source files of the current directory ("*.zel") that an
// -a run compiles. The names are taken in byte order, so that a run over the
// same directory is the same every time.
#pragma once

#include <string>
#include <vector>

namespace zel {

class SourceSearch {
public:
    static constexpr int kNoFurtherFile = -1;

    // Starts the search; false when the directory holds no source file.
    bool Start();
    // The name found by the last step.
    const std::string &Found() const { return names_[position_]; }
    // Takes the next step: 0 when another name was found, kNoFurtherFile
    // when there is none.
    int Next();

private:
    std::vector<std::string> names_;
    std::size_t position_ = 0;
};

} // namespace zel
