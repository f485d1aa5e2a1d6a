/*
 * Whole files move through binary streams, so bytes pass unchanged, and a file that cannot be
 * opened throws.
 */
#include "file_contents.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zel::test {

std::string ReadFile(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // Stream-buffer iterators skip no whitespace; an empty file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path &file, const std::string &contents) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    out << contents;
}

} // namespace zel::test
