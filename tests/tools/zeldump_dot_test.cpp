// zeldump --dot: a procedure's control flow as a Graphviz graph. The blocks
// and edges follow from the pseudocode that the listing shows: a block
// starts at word 0, at every jump target and after every jump.
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <string>

namespace zel::test {
namespace {

// A branch with both arms, then a loop: JUMPF at 15 to the ELSE arm at 29,
// the THEN arm's JUMP at 27 over it to 34, FORTEST at 42 out of the loop to
// the end (54) and the loop's JUMP at 52 back to the test.
const char kBranchAndLoop[] = "TRANSLATE MIXER\n"
                              "REAL FLOW\n"
                              "INTEGER I, N\n"
                              "FLOW = 2 * 50\n"
                              "IF FLOW > 10.0 THEN\n"
                              "   INFORMATION \"Feed \" // BLOCKID // \" is large\"\n"
                              "ELSE\n"
                              "   N = 1\n"
                              "ENDIF\n"
                              "FOR I = 1 TO 3\n"
                              "   N = N + I\n"
                              "ENDFOR\n";

const char kBranchAndLoopGraph[] =
    "digraph \"mixer.tbl\" {\n"
    "  node [shape=box, fontname=\"monospace\"];\n"
    "  b0 [label=\"0: PUSH.I 2\\l2: PUSH.I 50\\l4: MUL.I\\l5: I2R\\l"
    "6: STORE.R 3 (FLOW), mode 0\\l9: LOAD.R 3 (FLOW)\\l11: PUSH.R 10\\l14: GT.R\\l"
    "15: JUMPF +12 -> 29\\l\"];\n"
    "  b17 [label=\"17: PUSH.C 0 \\\"Feed \\\"\\l19: LOAD.C 0 (BLOCKID)\\l21: CONCAT\\l"
    "22: PUSH.C 6 \\\" is large\\\"\\l24: CONCAT\\l25: MESSAGE 1 (INFORMATION)\\l"
    "27: JUMP +5 -> 34\\l\"];\n"
    "  b29 [label=\"29: PUSH.I 1\\l31: STORE.I 5 (N), mode 0\\l\"];\n"
    "  b34 [label=\"34: PUSH.I 1\\l36: PUSH.I 3\\l38: PUSH.I 1\\l40: FORINIT 4 (I)\\l\"];\n"
    "  b42 [label=\"42: FORTEST +10 -> 54\\l\"];\n"
    "  b44 [label=\"44: LOAD.I 5 (N)\\l46: LOAD.I 4 (I)\\l48: ADD.I\\l"
    "49: STORE.I 5 (N), mode 0\\l52: JUMP -12 -> 42\\l\"];\n"
    "  end [shape=oval, label=\"end\"];\n"
    "  b0 -> b29 [label=\"false\"];\n"
    "  b0 -> b17 [label=\"true\"];\n"
    "  b17 -> b34;\n"
    "  b29 -> b34;\n"
    "  b34 -> b42;\n"
    "  b42 -> end [label=\"done\"];\n"
    "  b42 -> b44 [label=\"next\"];\n"
    "  b44 -> b42 [style=bold];\n"
    "}\n";

class ZeldumpDotTest : public ::testing::Test {
protected:
    void SetUp() override { directory.write("RECDEF.qzr", kSmallCatalogue); }

    std::string CompileMixer(const std::string &source) {
        directory.write("t.zel", source);
        const ChildResult compiled = RunZel(directory, {"t"});
        EXPECT_EQ(compiled.exitCode, 0) << compiled.out;
        return directory.exists("mixer.tbl") ? directory.read("mixer.tbl") : "";
    }

    ScratchDirectory directory;
};

TEST_F(ZeldumpDotTest, BranchesAndLoopsBecomeBlocksJoinedByTheirExits) {
    ASSERT_FALSE(CompileMixer(kBranchAndLoop).empty());
    const ChildResult result = RunZeldump(directory, {"--dot", "mixer.tbl"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, kBranchAndLoopGraph);
}

// Straight-line code is one block that runs into the end; the short-circuit
// jumps of OR and AND leave on the value that decides.
TEST_F(ZeldumpDotTest, StraightCodeIsOneBlockAndShortCircuitsNameTheirValue) {
    ASSERT_FALSE(CompileMixer("TRANSLATE MIXER\nINTEGER N\nN = 1\n").empty());
    EXPECT_EQ(RunZeldump(directory, {"--dot", "mixer.tbl"}).out,
              "digraph \"mixer.tbl\" {\n"
              "  node [shape=box, fontname=\"monospace\"];\n"
              "  b0 [label=\"0: PUSH.I 1\\l2: STORE.I 3 (N), mode 0\\l\"];\n"
              "  end [shape=oval, label=\"end\"];\n"
              "  b0 -> end;\n"
              "}\n");

    ASSERT_FALSE(CompileMixer("TRANSLATE MIXER\nINTEGER N\n"
                              "IF N > 1 OR N < 0 AND N == 5 THEN\nN = 1\nENDIF\n")
                     .empty());
    const std::string graph = RunZeldump(directory, {"--dot", "mixer.tbl"}).out;
    EXPECT_NE(graph.find("ORJUMP"), std::string::npos) << graph;
    EXPECT_NE(graph.find("ANDJUMP"), std::string::npos) << graph;
    EXPECT_NE(graph.find("[label=\"true\"]"), std::string::npos) << graph;
    EXPECT_NE(graph.find("[label=\"false\"]"), std::string::npos) << graph;
}

// A damaged file whose jump lands inside an instruction still draws: the
// edge goes to a node that says there is no instruction there. A file that
// cannot be read gives its reason and fails the run, after the others.
TEST_F(ZeldumpDotTest, AJumpToNoInstructionAndAnUnreadableFileAreShown) {
    std::string file = CompileMixer(kBranchAndLoop);
    ASSERT_FALSE(file.empty());
    // A jump at word i with offset v at word i + 1 lands on word i + v + 2.
    SetWordValue(file, 16, 0); // JUMPF at 15: on 17, the instruction after it
    SetWordValue(file, 43, 1); // FORTEST at 42: on 45, the operand of LOAD.I at 44
    directory.write("damaged.tbl", file);

    const ChildResult result = RunZeldump(directory, {"--dot", "damaged.tbl", "missing.tbl"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "zeldump: missing.tbl: No such file or directory\n");
    EXPECT_NE(result.out.find("  outside [shape=octagon, label=\"no instruction there\"];\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("  b42 -> outside [label=\"done\"];\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("  b0 -> b17 [label=\"false\"];\n"), std::string::npos)
        << result.out;
}

} // namespace
} // namespace zel::test
