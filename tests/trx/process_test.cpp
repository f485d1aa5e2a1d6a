// Start-up calls and the end of the process.
#include "trx_test_fixture.h"

#include <cstdio>
#include <string>

namespace trx_test {
namespace {

TEST(ProcessTest, StartUpCallsPrintNothing) {
    // Both streams are captured before the first call, so output from any of the five calls would
    // be seen.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SetHelpFile("trx.hms");
    SetHelpFile(nullptr);
    MDinit();
    RCrstbas();
    mem_init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ProcessDeathTest, ExitFlushesFilesOpenForWritingAndEndsWithTheCode) {
    zel::test::ScratchDirectory scratch;
    const std::string path = (scratch / "pending.txt").string();
    // The statement runs in a child process, so MDexit ends the child and the test goes on to read
    // the file it left.
    EXPECT_EXIT(
        {
            std::FILE *pending = std::fopen(path.c_str(), "w");
            if (pending == nullptr) {
                // Any code other than 3 fails the test, so a file that cannot be opened is not
                // mistaken for a good exit.
                std::exit(99);
            }
            std::fputs("written before the end", pending); // still in the buffer
            MDexit(3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(scratch.read("pending.txt"), "written before the end");
}

// The host sets these; the library only has to export them, cleared.
TEST(ExportedDataTest, HostDataStartsCleared) {
    // These checks hold as long as no earlier test in the same process has set the variables.
    EXPECT_EQ(Typerun, 0);
    EXPECT_EQ(recfile, nullptr);
    EXPECT_EQ(iwpfile, nullptr);
    EXPECT_EQ(classtab, 0);
    EXPECT_EQ(rcgdir, 0);
    EXPECT_EQ(recclass, 0);
    EXPECT_EQ(graphdir, 0);
    EXPECT_EQ(finfo, nullptr);
    EXPECT_EQ(topfinfo, nullptr);
    EXPECT_EQ(sizeof hunks, size_t{TRX_HUNK_RECORDS} * TRX_RECORD_BYTES);
}

} // namespace
} // namespace trx_test
