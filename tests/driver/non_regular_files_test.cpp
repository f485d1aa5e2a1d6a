// Inputs that are not regular files: a FIFO would block the open or the first
// read until another process writes to it, so every input the compiler reads
// (a named source, a source found by -a, the key file) is refused at once,
// with the reason, as a directory is.
#include "key_file.h"
#include "zel_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zel::test {
namespace {

// Far longer than a refusal takes, far shorter than a hang would last: a
// child still running then has blocked on the FIFO.
constexpr unsigned kRefusalTimeLimitSeconds = 10;

void MakeFifo(const ScratchDirectory &directory, const std::string &name) {
    ASSERT_EQ(mkfifo((directory / name).c_str(), 0600), 0);
}

TEST(NonRegularFilesTest, AFifoNamedAsASourceIsRefusedAtOnce) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", kSmallCatalogue);
    MakeFifo(directory, "p.zel");
    ChildResult result = RunZel(directory, {"p"}, kRefusalTimeLimitSeconds);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "Source file p.zel could not be opened.\n");
    EXPECT_EQ(result.err, "p.zel: Not a regular file\n");
    EXPECT_FALSE(directory.exists("p.log"));
}

// As for a directory found by -a: the message without the reason, and the
// sources after it are not compiled.
TEST(NonRegularFilesTest, AFifoFoundByAllFilesEndsTheAllFilesRun) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", kSmallCatalogue);
    MakeFifo(directory, "a.zel");
    directory.write("b.zel", "");
    ChildResult result = RunZel(directory, {"-a"}, kRefusalTimeLimitSeconds);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "Source file a.zel could not be opened.\n");
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(directory.exists("b.log"));
}

// The key file is read before anything is compiled, even when no source has
// an ENCRYPT section.
TEST(NonRegularFilesTest, AFifoAsTheKeyFileStopsTheCallAtOnce) {
    ScratchDirectory keyDirectory;
    MakeFifo(keyDirectory, "keys");
    const std::string path = (keyDirectory / "keys").string();
    KeysVariable variable(path);
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", kSmallCatalogue);
    directory.write("t.zel", "TRANSLATE MIXER\n");
    ChildResult result = RunZel(directory, {"t"}, kRefusalTimeLimitSeconds);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "ZEL_SCRAMBLE_KEYS: cannot read " + path + ": Not a regular file\n");
}

// The files the compiler writes: a FIFO with no reader at the name of the
// log, the listing or the workspace fails its open at once.
TEST(NonRegularFilesTest, AFifoWithoutAReaderWhereAFileIsWrittenFailsAtOnce) {
    struct Case {
        const char *fifo;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"t.log", "Log file t.log could not be opened.\n", "t.log: No such device or address\n"},
        {"t.lis", "Listing file t.lis could not be opened.\n",
         "t.lis: No such device or address\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.fifo);
        ScratchDirectory directory;
        directory.write("RECDEF.qzr", kSmallCatalogue);
        directory.write("t.zel", "TRANSLATE MIXER\n");
        MakeFifo(directory, each.fifo);
        ChildResult result = RunZel(directory, {"t"}, kRefusalTimeLimitSeconds);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, each.out);
        EXPECT_EQ(result.err, each.err);
    }
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", kSmallCatalogue);
    directory.write("t.zel", "TRANSLATE MIXER\n");
    MakeFifo(directory, "ZELBLANK.qzw");
    ChildResult result = RunZel(directory, {"t"}, kRefusalTimeLimitSeconds);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("ZELBLANK.qzw: No such device or address\n"), std::string::npos)
        << result.err;
}

} // namespace
} // namespace zel::test
