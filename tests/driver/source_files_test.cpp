// The files of a compilation: which source a name stands for, the names of
// its log and listing, the files an -a run finds, and every file that cannot
// be opened or created.
#include "zel_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace zel::test {
namespace {

// A relative path of more than 1000 characters.
std::string LongPath() {
    std::string path = "deep";
    for (int level = 0; level < 5; ++level) {
        path += "/" + std::string(200, 'a' + level);
    }
    return path;
}

class SourceFilesTest : public ::testing::Test {
protected:
    SourceFilesTest() { directory.write("RECDEF.qzr", kSmallCatalogue); }
    ScratchDirectory directory;
};

TEST_F(SourceFilesTest, TheLogAndListingAreNamedAfterTheSourceInItsDirectory) {
    struct Case {
        std::string argument;
        std::string source;
        std::string base;
    };
    const Case cases[] = {
        {"x", "x.zel", "x"},
        {"x.src", "x.src", "x"},
        {"./y.zel", "./y.zel", "./y"},
        {"dir.v1/z", "dir.v1/z.zel", "dir.v1/z"},
        {"sub/a.b.zel", "sub/a.b.zel", "sub/a"},
        // Names far beyond any fixed buffer: a long base in a deep path.
        {LongPath() + "/" + std::string(200, 'n'), LongPath() + "/" + std::string(200, 'n') + ".zel",
         LongPath() + "/" + std::string(200, 'n')},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.argument);
        directory.write(each.source, "");
        ChildResult result = RunZel(directory, {each.argument});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, kEmptySourceReport);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(directory.exists(each.base + ".log"));
        EXPECT_TRUE(directory.exists(each.base + ".lis"));
    }
    EXPECT_FALSE(directory.exists(".log"));
    EXPECT_FALSE(directory.exists("dir.log"));
}

TEST_F(SourceFilesTest, ASourceThatCannotBeOpenedEndsTheRunWithItsErrorText) {
    directory.write("d.zel/inside", "");
    struct Case {
        std::string argument;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"nothere", "Source file nothere.zel could not be opened.\n",
         "nothere.zel: No such file or directory\n"},
        {"d.zel", "Source file d.zel could not be opened.\n", "d.zel: Is a directory\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.argument);
        ChildResult result = RunZel(directory, {each.argument, "later"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, each.out);
        EXPECT_EQ(result.err, each.err);
        EXPECT_FALSE(directory.exists("nothere.log"));
        EXPECT_FALSE(directory.exists("d.log"));
    }
}

TEST_F(SourceFilesTest, AnUnreadableSourceIsRefusedWithItsErrorText) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    directory.write("locked.zel", "");
    std::filesystem::permissions(directory / "locked.zel", std::filesystem::perms::none);
    ChildResult result = RunZel(directory, {"locked"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "Source file locked.zel could not be opened.\n");
    EXPECT_EQ(result.err, "locked.zel: Permission denied\n");
}

TEST_F(SourceFilesTest, ALogOrListingThatCannotBeCreatedEndsTheRun) {
    struct Case {
        std::string blocked; // a directory stands where the file must be created
        std::string out;
        std::string err;
        bool emptyLogStays; // otherwise no listing was created either
    };
    const Case cases[] = {
        // The log is created first: the listing is never tried.
        {"x.log", "Log file x.log could not be opened.\n", "x.log: Is a directory\n", false},
        // The log was created before the listing failed and stays, empty.
        {"x.lis", "Listing file x.lis could not be opened.\n", "x.lis: Is a directory\n", true},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.blocked);
        ScratchDirectory here;
        here.write("RECDEF.qzr", kSmallCatalogue);
        here.write("x.zel", "");
        std::filesystem::create_directory(here / each.blocked);
        ChildResult result = RunZel(here, {"x"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, each.out);
        EXPECT_EQ(result.err, each.err);
        if (each.emptyLogStays) {
            EXPECT_EQ(here.read("x.log"), "");
        } else {
            EXPECT_FALSE(here.exists("x.lis"));
        }
    }
}

TEST_F(SourceFilesTest, AnAllFilesRunWithoutSourcesSaysSoAndGoesOnWithNamedFiles) {
    directory.write("named.src", "");
    ChildResult result = RunZel(directory, {"-a", "named.src"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, std::string("There are no ZEL source files in your current directory.\n") +
                              kEmptySourceReport);
    EXPECT_TRUE(directory.exists("named.log"));
}

TEST_F(SourceFilesTest, AFoundSourceThatCannotBeOpenedEndsOnlyTheAllFilesRun) {
    directory.write("a.zel/inside", "");
    directory.write("b.zel", "");
    directory.write("x.zel", "");
    ChildResult result = RunZel(directory, {"-a", "x"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, std::string("Source file a.zel could not be opened.\n") + kEmptySourceReport);
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(directory.exists("b.log"));
    EXPECT_TRUE(directory.exists("x.log"));
}

TEST_F(SourceFilesTest, AnAllFilesRunOpensTheFoundSourcesInByteOrder) {
    for (const char *name : {"b.zel", "B.zel", "a.zel", "notes.txt"}) {
        directory.write(name, "");
    }
    ChildResult result = RunZel(directory, {"-a"});
    EXPECT_EQ(result.exitCode, 1);
    // One parse reads all four files as one empty stream, so its one syntax
    // error comes at the end of the last and goes to that file's log.
    EXPECT_EQ(result.out, "\nparse error at line 1\nZEL compilation failed.\n");
    EXPECT_EQ(directory.read("B.log"), "");
    EXPECT_EQ(directory.read("b.log"), "\nparse error at line 1\nZEL compilation failed.\n");
    EXPECT_FALSE(directory.exists("notes.log"));
}

} // namespace
} // namespace zel::test
