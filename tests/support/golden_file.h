// Expected outputs kept as files beside the tests (tests/*/golden/), for
// outputs too long to read well as a string in the test. Set the environment
// variable ZEL_UPDATE_GOLDEN=1 to have each test write what it got into its
// golden file instead, then review the difference with git.
#pragma once

#include <filesystem>
#include <string>

namespace zel::test {

// Expects `actual` to be the contents of `directory / name`; writes them
// there instead, and says so, while ZEL_UPDATE_GOLDEN is 1.
void ExpectMatchesGoldenFile(const std::string &actual, const std::filesystem::path &directory,
                             const std::string &name);

} // namespace zel::test
