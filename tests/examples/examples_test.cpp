// The bundled example flowsheet: its record definitions read without a bad
// line, and a run over its procedures sets up and closes the workspace.
#include "zel_run.h"

#include <gtest/gtest.h>

namespace zel::test {
namespace {

void CopyExamples(const ScratchDirectory &directory) {
    for (const auto &entry : std::filesystem::directory_iterator(ZEL_EXAMPLES_DIR)) {
        std::string extension = entry.path().extension().string();
        if (extension == ".zel" || extension == ".qzr") {
            std::filesystem::copy_file(entry.path(), directory / entry.path().filename().string());
        }
    }
}

TEST(ExamplesTest, TheExampleFlowsheetReadsCleanly) {
    ScratchDirectory directory;
    CopyExamples(directory);
    ChildResult result = RunZel(directory, {"-a"});
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_TRUE(directory.exists("ZELBLANK.qzw"));
}

} // namespace
} // namespace zel::test
