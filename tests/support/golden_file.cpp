/*
 * Compares a test's output with a stored file, or overwrites that file with the output when the
 * environment asks for it.
 */
#include "golden_file.h"

#include "file_contents.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zel::test {

namespace {

bool UpdatingGoldenFiles() {
    const char *setting = std::getenv("ZEL_UPDATE_GOLDEN");
    // Only the exact value "1" switches to writing; unset, empty or "true" still compares.
    return setting != nullptr && std::string_view(setting) == "1";
}

} // namespace

void ExpectMatchesGoldenFile(const std::string &actual, const std::filesystem::path &directory,
                             const std::string &name) {
    const std::filesystem::path golden = directory / name;
    if (UpdatingGoldenFiles()) {
        WriteFile(golden, actual);
        std::printf("rewrote %s\n", golden.c_str());
        return;
    }
    // A failed ASSERT_TRUE returns from this function, so a missing file never reaches ReadFile,
    // which would throw.
    ASSERT_TRUE(std::filesystem::exists(golden))
        << golden << " is missing: run the test with ZEL_UPDATE_GOLDEN=1 to write it";
    EXPECT_EQ(actual, ReadFile(golden))
        << "the output differs from " << golden
        << "; if the change is meant, run the test with ZEL_UPDATE_GOLDEN=1 and review the file";
}

} // namespace zel::test
