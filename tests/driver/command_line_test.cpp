// The command line of the zel host: usage text, unknown options, and options
// that apply to every file wherever they stand.
#include "zel_run.h"

#include <gtest/gtest.h>

namespace zel::test {
namespace {

// Compared byte for byte with standard output, down to the three leading line breaks and the blank
// after "[ filename ]".
const char kUsageText[] =
    "\n\n\nUsage: zel [ options ] [ filename ] \n\n"
    "where\n\n"
    "filename   is an ZEL source file\n\n"
    "options    is one of:\n\n"
    "-a    compiles all the ZEL source files the current directory\n"
    "-d    writes debug information to standard output and the logfile\n"
    "-ndsm does not default the SUBSTREAM subscript to MIXED\n"
    "-n@   ELVOR variable refs are not prefixed with @\n";

// Every test starts in a fresh directory with a catalogue and an empty x.zel. The empty source
// fails to parse and gives the fixed kEmptySourceReport, so whatever stands before that report
// comes from the handling of the options.
class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest() {
        directory.write("RECDEF.qzr", kSmallCatalogue);
        directory.write("x.zel", "");
    }
    ScratchDirectory directory;
};

TEST_F(CommandLineTest, NothingToCompilePrintsTheUsageTextAndExitsWithOne) {
    const std::vector<std::vector<std::string>> commandLines = {
        {}, {"-d"}, {"-d", "-n@", "-ne", "-dsm"}, {"-D"}};
    for (const auto &arguments : commandLines) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // A directory per command line, without the fixture's files, so that the emptiness check
        // at the end sees only what this run left behind.
        ScratchDirectory empty;
        ChildResult result = RunZel(empty, arguments);
        EXPECT_EQ(result.exitCode, 1);
        // Case matters: -d is accepted, while -D is reported, and its report comes before the
        // usage text.
        std::string expected = arguments == std::vector<std::string>{"-D"}
                                   ? std::string("\nUnknown option: -D\n") + kUsageText
                                   : std::string(kUsageText);
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.err, "");
        // The compiler was not initialised: no workspace was created.
        EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
    }
}

TEST_F(CommandLineTest, UnknownOptionsAreReportedAndTheFilesStillCompiled) {
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    const Case cases[] = {
        {{"-D", "x"}, "\nUnknown option: -D\n"},
        {{"-", "x"}, "\nUnknown option: -\n"},
        {{"x", "-D", "-A"}, "\nUnknown option: -D\n\nUnknown option: -A\n"},
        {{"--d", "x"}, "\nUnknown option: --d\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(::testing::PrintToString(each.arguments));
        // The cases share one directory, so the log of the previous case must go before its
        // existence can say anything about this run.
        std::filesystem::remove(directory / "x.log");
        ChildResult result = RunZel(directory, each.arguments);
        EXPECT_EQ(result.exitCode, 1);
        // Reports come first, in command line order, even for options after the file name: {"x",
        // "-D", "-A"} reports -D, then -A, then compiles x.
        EXPECT_EQ(result.out, each.out + kEmptySourceReport);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(directory.exists("x.log"));
        EXPECT_TRUE(directory.exists("x.lis"));
    }
}

TEST_F(CommandLineTest, KnownOptionsAreSilentWhereverTheyStand) {
    const std::vector<std::vector<std::string>> commandLines = {
        {"x", "-d"}, {"-d", "x"}, {"-dsm", "x", "-ndsm"}, {"-@", "-n@", "-e", "-ne", "-nd", "x"}};
    for (const auto &arguments : commandLines) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        ChildResult result = RunZel(directory, arguments);
        // The 1 comes from the empty source, as these options are all accepted.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, kEmptySourceReport);
        EXPECT_EQ(result.err, "");
        // Comparing whole files also shows that each run starts its log and listing anew;
        // appending would double the text from the second command line on.
        EXPECT_EQ(directory.read("x.log"), kEmptySourceReport);
        EXPECT_EQ(directory.read("x.lis"), "Error: parse error at line 1\n");
    }
}

TEST_F(CommandLineTest, AnAllFilesOptionAfterAFileNameStillRunsFirst) {
    // The fixture's directory would not do, because -a would find its x.zel.
    ScratchDirectory empty;
    empty.write("RECDEF.qzr", kSmallCatalogue);
    ChildResult result = RunZel(empty, {"missing", "-a"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "There are no ZEL source files in your current directory.\n"
              "Source file missing.zel could not be opened.\n");
}

} // namespace
} // namespace zel::test
