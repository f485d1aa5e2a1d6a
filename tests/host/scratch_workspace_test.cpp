// The scratch workspace that each call sets up in the data manager before its
// first source and closes after its last.
#include "zel_run.h"

#include <gtest/gtest.h>

namespace zel::test {
namespace {

TEST(ScratchWorkspaceTest, StaleFilesGoAndTheWorkspaceIsCreatedAndClosed) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", kSmallCatalogue);
    directory.write("x.zel", "");
    directory.write("ZELBLANK.iwb", "stale");
    directory.write("ZELBLANK.iwd", "stale");
    ChildResult result = RunZel(directory, {"x"});
    EXPECT_EQ(result.out, kEmptySourceReport);
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(directory.exists("ZELBLANK.iwb"));
    EXPECT_FALSE(directory.exists("ZELBLANK.iwd"));
    ASSERT_TRUE(directory.exists("ZELBLANK.qzw"));
    std::string workspace = directory.read("ZELBLANK.qzw");
    EXPECT_NE(workspace.find("GRAPHICS"), std::string::npos) << workspace;
    EXPECT_NE(workspace.find("RESTTAB"), std::string::npos) << workspace;
    // The same command gives the same workspace, byte for byte.
    ASSERT_EQ(RunZel(directory, {"x"}).err, "");
    EXPECT_EQ(directory.read("ZELBLANK.qzw"), workspace);
}

TEST(ScratchWorkspaceTest, MissingRecordDefinitionsLeaveNoWorkspaceAndTheCloseFails) {
    ScratchDirectory directory;
    directory.write("x.zel", "");
    ChildResult result = RunZel(directory, {"x"});
    // The workspace close has nothing to close: the data manager's 1.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, kEmptySourceReport);
    EXPECT_EQ(result.err, "RECDEF.qzr: No such file or directory\n");
    EXPECT_FALSE(directory.exists("ZELBLANK.qzw"));
    EXPECT_TRUE(directory.exists("x.log"));
}

TEST(ScratchWorkspaceTest, BadRecordDefinitionsAreReportedAndLeaveNoWorkspace) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", "BLOCK MIXER\n  FOO BAR\n  VAR T REAL\nEND\nIN F MATERIAL\n");
    directory.write("x.zel", "");
    ChildResult result = RunZel(directory, {"x"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "RECDEF.qzr:2: unknown keyword FOO\n"
              "RECDEF.qzr:5: IN outside a BLOCK\n");
    EXPECT_FALSE(directory.exists("ZELBLANK.qzw"));
}

} // namespace
} // namespace zel::test
