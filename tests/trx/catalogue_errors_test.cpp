// Record-definition files that cannot be used: every bad line is reported,
// and the open fails with no catalogue left behind.
#include "file_contents.h"
#include "trx_test_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace trx_test {
namespace {

// Feeds unusable record definitions to the open call and compares its exact standard error text
// and its null handle. A table of texts drives the line-by-line checks, while the last two tests
// put something other than a regular file in its place. The fixture opens a good sample before
// each test, so a lookup that still succeeds after a failed open shows that old data survived. A
// failed open uses that sample up, so a loop that wants the same proof in its next round has to
// open it again. One test accepts values at the limits, the counterpart to the table's
// out-of-range ones.
struct BadFile {
    const char *what;
    const char *text;
    const char *reports;
};

const BadFile kBadFiles[] = {
    {"unknown keyword", "BLOCK A\nFOO bar\nEND\n", "RECDEF.qzr:2: unknown keyword FOO\n"},
    {"port at top level", "\n\nIN F MATERIAL\n", "RECDEF.qzr:3: IN outside a BLOCK\n"},
    {"port in a stream", "STREAM S\n  out P HEAT\nEND\n", "RECDEF.qzr:2: OUT outside a BLOCK\n"},
    {"port in a record", "RECORD TOP X\n  IN P HEAT\nEND\n", "RECDEF.qzr:2: IN outside a BLOCK\n"},
    {"variable at top level", "VAR T REAL\n", "RECDEF.qzr:1: VAR outside a definition\n"},
    {"end at top level", "BLOCK A\nEND\nEND\n", "RECDEF.qzr:3: END outside a definition\n"},
    {"definition in a definition", "BLOCK A\n  VAR T REAL\nSTREAM S\n  VAR T REAL\nEND\n",
     "RECDEF.qzr:3: STREAM S inside BLOCK A, which has no END\n"},
    {"block without name", "BLOCK\nEND\n", "RECDEF.qzr:1: BLOCK without a name\n"},
    {"stream without name", "stream # S\nEND\n", "RECDEF.qzr:1: STREAM without a name\n"},
    {"record without path", "RECORD\nEND\n", "RECDEF.qzr:1: RECORD without a path\n"},
    {"two block names", "BLOCK A B\nEND\n", "RECDEF.qzr:1: extra word B after BLOCK A\n"},
    {"variable without type", "BLOCK A\n  VAR T\nEND\n",
     "RECDEF.qzr:2: VAR needs a name and a type\n"},
    {"variable with extra word", "BLOCK A\n  VAR T REAL 1 2\nEND\n",
     "RECDEF.qzr:2: extra word 2 after VAR T REAL 1\n"},
    {"port without kind", "BLOCK A\n  IN F\nEND\n",
     "RECDEF.qzr:2: IN needs a port abbreviation and a stream kind\n"},
    {"port with extra word", "BLOCK A\n  OUT P HEAT 0 x\nEND\n",
     "RECDEF.qzr:2: extra word x after OUT P HEAT 0\n"},
    {"end with extra word", "BLOCK A\nEND A\n", "RECDEF.qzr:2: extra word A after END\n"},
    {"unknown type", "BLOCK A\n  VAR T DOUBLE\nEND\n", "RECDEF.qzr:2: unknown type DOUBLE\n"},
    {"type code beyond 32 bits", "BLOCK A\n  VAR T 2147483648\nEND\n",
     "RECDEF.qzr:2: unknown type 2147483648\n"},
    {"negative dimensions", "BLOCK A\n  VAR T REAL -1\nEND\n",
     "RECDEF.qzr:2: dimension count -1 is not a whole number of 0 or more\n"},
    {"fractional dimensions", "BLOCK A\n  VAR T REAL 1.5\nEND\n",
     "RECDEF.qzr:2: dimension count 1.5 is not a whole number of 0 or more\n"},
    {"long abbreviation", "BLOCK A\n  IN ABCD MATERIAL\nEND\n",
     "RECDEF.qzr:2: port abbreviation ABCD longer than 3 characters\n"},
    {"unknown stream kind", "BLOCK A\n  IN F STEAM\nEND\n",
     "RECDEF.qzr:2: unknown stream kind STEAM\n"},
    {"stream kind too large", "BLOCK A\n  IN F 128\nEND\n",
     "RECDEF.qzr:2: stream kind 128 outside -128..127\n"},
    {"stream kind too small", "BLOCK A\n  IN F -99999999999999999999999\nEND\n",
     "RECDEF.qzr:2: stream kind -99999999999999999999999 outside -128..127\n"},
    {"too many subscripts", "BLOCK A\n  IN F HEAT 128\nEND\n",
     "RECDEF.qzr:2: subscript count 128 is not a whole number from 0 to 127\n"},
    {"negative subscripts", "BLOCK A\n  OUT P HEAT -1\nEND\n",
     "RECDEF.qzr:2: subscript count -1 is not a whole number from 0 to 127\n"},
    {"duplicate block", "BLOCK A\nEND\nblock a\nEND\n",
     "RECDEF.qzr:3: BLOCK a defined twice (first at line 1)\n"},
    {"duplicate record path", "RECORD TOP X\nEND\nRECORD top x\nEND\n",
     "RECDEF.qzr:3: RECORD top x defined twice (first at line 1)\n"},
    {"duplicate variable", "STREAM S\n  VAR T REAL\n  VAR t INTEGER\nEND\n",
     "RECDEF.qzr:3: variable t named twice in STREAM S (first at line 2)\n"},
    {"no end", "BLOCK A\nEND\nRECORD TOP X\n  VAR T REAL\n",
     "RECDEF.qzr:3: RECORD TOP X has no END\n"},
    // Read as one line, the first comment would hide the whole file.
    {"carriage returns alone end the lines", "# types\rBLOCK A\rEND\r",
     "RECDEF.qzr:1: carriage return without a line feed: lines must end with LF or CR LF\n"},
    {"one line ended by a carriage return alone", "BLOCK A\r\n  VAR T REAL\r  VAR U REAL\r\nEND\r\n",
     "RECDEF.qzr:2: carriage return without a line feed: lines must end with LF or CR LF\n"},
    {"byte-order mark", "\xEF\xBB\xBF# types\nBLOCK A\nEND\n",
     "RECDEF.qzr:1: UTF-8 byte-order mark at the start of the file; save it without one\n"},
    {"byte-order mark, and the rest of the line is still read", "\xEF\xBB\xBF" "FOO\n",
     "RECDEF.qzr:1: UTF-8 byte-order mark at the start of the file; save it without one\n"
     "RECDEF.qzr:1: unknown keyword FOO\n"},
    {"byte-order mark on a later line is a word", "BLOCK A\n\xEF\xBB\xBFVAR T REAL\nEND\n",
     "RECDEF.qzr:2: unknown keyword \xEF\xBB\xBFVAR\n"},
};

class BadDefinitionsTest : public DataManagerTest {
protected:
    // The failed open must also drop what an earlier good open read.
    void SetUp() override { ASSERT_NE(OpenDefinitions(kSampleDefinitions), nullptr); }

    // The handle goes out through the parameter because the return value is the captured text.
    // Only the open runs between starting and ending the capture, so no other output can mix with
    // the reports.
    std::string OpenReporting(const std::string &text, TrxFile &opened) {
        testing::internal::CaptureStderr();
        opened = OpenDefinitions(text);
        return testing::internal::GetCapturedStderr();
    }

    // Asks through both lookup interfaces, which signal a miss differently: VAgetbtp returns 0 and
    // leaves its reason in the environment's status, FLfilbtp returns 2 where a block that is
    // found gives 0. The status has to be read right after the call that set it.
    void ExpectNoCatalogue() {
        EXPECT_EQ(VAgetbtp(environment_.get(), "MIXER"), 0);
        EXPECT_EQ(environment_->status, VA_STATUS_NOT_FOUND);
        unsigned char table[FL_PORT_TABLE_BYTES];
        EXPECT_EQ(FLfilbtp(table, "MIXER"), 2);
    }
};

TEST_F(BadDefinitionsTest, EachBadLineIsReportedAndTheOpenFails) {
    for (const BadFile &bad : kBadFiles) {
        TrxFile opened = nullptr;
        EXPECT_EQ(OpenReporting(bad.text, opened), bad.reports) << bad.what;
        EXPECT_EQ(opened, nullptr) << bad.what;
        ExpectNoCatalogue();
        // Puts a catalogue back for the next case to drop. Without it, from the second case on,
        // the lookups would fail whatever the open did.
        ASSERT_NE(OpenDefinitions(kSampleDefinitions), nullptr);
    }
}

// Kept out of the table because its texts are plain C strings, which would end at the first NUL.
TEST_F(BadDefinitionsTest, NulByteMakesALineBad) {
    TrxFile opened = nullptr;
    using namespace std::string_literals;
    EXPECT_EQ(OpenReporting("BLOCK A\n  VAR T\0 REAL\n# \0 in a comment\nEND\n"s, opened),
              "RECDEF.qzr:2: NUL byte in the line\n");
    EXPECT_EQ(opened, nullptr);
}

TEST_F(BadDefinitionsTest, AllBadLinesAreReportedInLineOrder) {
    TrxFile opened = nullptr;
    EXPECT_EQ(OpenReporting("BLOCK A\n"
                            "  VAR T WHAT\n"
                            "  IN LONG HEAT\n"
                            "END\n"
                            "FOO\n"
                            "STREAM S\n" // never ended
                            "  VAR X REAL -2\n"
                            "  VAR X REAL\n" // not a duplicate: the bad one was not kept
                            "  VAR X REAL\n",
                            opened),
              "RECDEF.qzr:2: unknown type WHAT\n"
              "RECDEF.qzr:3: port abbreviation LONG longer than 3 characters\n"
              "RECDEF.qzr:5: unknown keyword FOO\n"
              "RECDEF.qzr:6: STREAM S has no END\n"
              "RECDEF.qzr:7: dimension count -2 is not a whole number of 0 or more\n"
              "RECDEF.qzr:9: variable X named twice in STREAM S (first at line 8)\n");
    EXPECT_EQ(opened, nullptr);
    ExpectNoCatalogue();
}

TEST_F(BadDefinitionsTest, BodyOfABadHeaderIsStillChecked) {
    TrxFile opened = nullptr;
    EXPECT_EQ(OpenReporting("BLOCK A\nEND\nBLOCK A\n  IN F WATER\nEND\nBLOCK B\nEND\n", opened),
              "RECDEF.qzr:3: BLOCK A defined twice (first at line 1)\n"
              "RECDEF.qzr:4: unknown stream kind WATER\n");
    EXPECT_EQ(opened, nullptr);
}

TEST_F(BadDefinitionsTest, LimitsOfNumbersAreAccepted) {
    ASSERT_NE(OpenDefinitions("BLOCK A\n"
                              "  IN  F -128 127\n"
                              "  OUT P 127 0\n"
                              "  VAR T -2147483648 2147483647\n"
                              "END\n"),
              nullptr);
    TrxHandle variable = VAgetvar(environment_.get(), "T", 1);
    EXPECT_EQ(VAgetvtp(environment_.get(), variable), INT32_MIN);
    EXPECT_EQ(VAgetdim(environment_.get(), variable), INT32_MAX);
    unsigned char table[FL_PORT_TABLE_BYTES];
    // Has to stop the test on failure, since the inlet pointer below is taken from the table this
    // call fills.
    ASSERT_EQ(FLfilbtp(table, "A"), 0);
    const unsigned char *inlets = nullptr;
    // The table is a plain byte array with no promise of pointer alignment, so the pointer is
    // copied out instead of being read through a cast.
    std::memcpy(&inlets, table + FL_INLET_ENTRIES_OFFSET, sizeof inlets);
    // The entry is read as unsigned bytes, where -128 would show as 128; the cast brings the sign
    // back.
    EXPECT_EQ(static_cast<int8_t>(inlets[FL_PORT_KIND_OFFSET]), -128);
    EXPECT_EQ(static_cast<int8_t>(inlets[FL_PORT_SUBSCRIPTS_OFFSET]), 127);
}

// The make function receives the path the open will look at and puts the unusable thing there, or
// nothing for the missing file.
struct UnusableFile {
    const char *what;
    std::function<void(const std::filesystem::path &)> make;
    const char *report;
};

TEST_F(BadDefinitionsTest, OnlyARegularFileIsRead) {
    const UnusableFile kUnusableFiles[] = {
        {"missing", [](const std::filesystem::path &) {}, "RECDEF.qzr: No such file or directory\n"},
        {"directory", [](const std::filesystem::path &at) { std::filesystem::create_directory(at); },
         "RECDEF.qzr: Is a directory\n"},
        // It would read as an empty file, and so an empty catalogue.
        {"link to a device",
         [](const std::filesystem::path &at) { std::filesystem::create_symlink("/dev/null", at); },
         "RECDEF.qzr: not a regular file (a character device)\n"},
    };
    const std::filesystem::path file = scratch_ / "RECDEF.qzr";
    for (const UnusableFile &unusable : kUnusableFiles) {
        // Clears what the previous round left, as creating a link fails where something already
        // exists. Removing a link takes away the link itself, not the device it points to.
        std::filesystem::remove(file);
        unusable.make(file);
        testing::internal::CaptureStderr();
        EXPECT_EQ(
            STopnfil("RECDEF", ".qzr", 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0),
            nullptr)
            << unusable.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), unusable.report) << unusable.what;
        ExpectNoCatalogue();
    }
}

// Opening a FIFO for reading waits for a writer. The open runs in a child
// that is killed when it outlives the limit, so that a regression fails this
// test instead of hanging the suite.
TEST_F(BadDefinitionsTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    constexpr auto kRefusalLimit = std::chrono::seconds(1);
    constexpr auto kPollInterval = std::chrono::milliseconds(5);
    std::filesystem::remove(scratch_ / "RECDEF.qzr");
    ASSERT_EQ(mkfifo((scratch_ / "RECDEF.qzr").c_str(), 0600), 0);
    // Empties the stdio buffers before the fork, so the child inherits no pending output that
    // could be written twice.
    std::fflush(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    // A failed fork gives -1, which waitpid reads as any child and kill as every process it may
    // signal, so the test must not go on with it.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's messages go to a file that the parent can read once the child has ended.
        const int report = open("refusal.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(report, STDERR_FILENO);
        TrxFile opened =
            STopnfil("RECDEF", ".qzr", 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        // The exit code carries the result, because a failed expectation in the child would not be
        // counted in the parent. _exit also keeps the child from running the parent's exit
        // handlers or the rest of the suite.
        _exit(opened == nullptr ? 0 : 1);
    }
    int status = 0;
    pid_t ended = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs. It is asked before the clock, so a
    // child that ended during the last sleep is still collected rather than taken for a hanging
    // one.
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - started < kRefusalLimit) {
        std::this_thread::sleep_for(kPollInterval);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        // Waits without WNOHANG, so the killed child is reaped and does not stay behind as a
        // zombie.
        waitpid(child, &status, 0);
        FAIL() << "the open of a FIFO was still waiting after " << kRefusalLimit.count() << " s";
    }
    // WEXITSTATUS means something only for a child that exited by itself; one ended by a signal
    // stops the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the open of a FIFO did not fail";
    EXPECT_EQ(zel::test::ReadFile(scratch_ / "refusal.txt"),
              "RECDEF.qzr: not a regular file (a FIFO)\n");
}

} // namespace
} // namespace trx_test
