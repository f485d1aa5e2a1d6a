#pragma once

#include <filesystem>
#include <string>

namespace zel::test {

// The whole file as bytes; throws when it cannot be read, so that a missing
// file fails the test with a clear message instead of comparing as empty.
std::string ReadFile(const std::filesystem::path &file);
void WriteFile(const std::filesystem::path &file, const std::string &contents);

} // namespace zel::test
