// The bundled example flowsheet: its record definitions read without a bad
// line, a run over its procedures sets up and closes the workspace, and every
// procedure is saved under its own name.
#include "zel_run.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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

// Each kind names its file its own way; nine procedures must give nine
// different files, so that none overwrites another.
TEST(ExamplesTest, EveryProcedureCompilesCleanlyIntoItsOwnFile) {
    ScratchDirectory directory;
    CopyExamples(directory);
    ChildResult result = RunZel(directory, {"-a"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    std::set<std::string> compiled;
    for (const auto &entry : std::filesystem::directory_iterator(directory.path())) {
        if (entry.path().extension() == ".tbl") {
            compiled.insert(entry.path().filename().string());
        }
    }
    const std::set<std::string> expected = {"chemistry.tbl", "esterif.tbl", "feedm.tbl",
                                            "flash.tbl",     "heater.tbl",  "mixer.tbl",
                                            "prods.tbl",     "pump.tbl",    "streamm.tbl"};
    EXPECT_EQ(compiled, expected);
    for (const char *name : {"FLASH", "HEATER", "MIXER", "PUMP", "ESTERIF", "CHEMISTRY", "STEAM"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(result.out.find(std::string("ZEL compilation completed with 0 errors for ") + name +
                                  "\n"),
                  std::string::npos);
    }
    EXPECT_EQ(result.out.find("Error: "), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("Warning: "), std::string::npos) << result.out;
}

} // namespace
} // namespace zel::test
