// The compiler facing input that is no program and an environment that fails
// it: binary sources, line ends of other systems, sources that vanish or
// cannot be read, and logs, listings, compiled files and standard output that
// cannot be written to their end. Whatever happens, a call that did not write
// every file completely must not end with exit code 0, and a compiled file
// from an earlier run is either replaced whole or left as it was.
#include "file_contents.h"
#include "procedure_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <set>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zel::test {
namespace {

namespace fs = std::filesystem;

const char kHeader[] = "TRANSLATE MIXER\n";
const char kNoSpace[] = "No space left on device";

// A procedure file holds a 12-byte header, 112 bytes per symbol and 8 per
// pseudocode word.
std::size_t ProcedureFileBytes(const SavedSizes &sizes) {
    return 12 + 112 * static_cast<std::size_t>(sizes.symbols) +
           8 * static_cast<std::size_t>(sizes.pcodeWords) + static_cast<std::size_t>(sizes.heapBytes);
}

// A MIXER procedure that assigns to `names` undeclared variables X0, X1, ...:
// a warning, a symbol and 6 pseudocode words for each.
struct MixerProgram {
    explicit MixerProgram(int names) : sizes{3 + names, 6 * names, 0} {
        source = kHeader;
        for (int index = 0; index < names; ++index) {
            std::string name = "X";
            name += std::to_string(index);
            source += name + " = 1\n";
            warnings += UndeclaredWarning(name);
        }
    }
    std::string CleanOut() const { return CleanMixerOut(warnings, sizes); }

    std::string source;
    std::string warnings;
    SavedSizes sizes;
};

// One name makes a file of a few hundred bytes. A thousand make a log, a
// listing and a standard output far larger than a stream's buffer, so that
// writes fail while the compilation runs and not only at its end.
const MixerProgram kSmallProgram(1);
const MixerProgram kLargeProgram(1000);

std::set<std::string> FilesIn(const fs::path &directory) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool HasTemporary(const fs::path &directory) {
    for (const std::string &name : FilesIn(directory)) {
        if (name.find(".partial-") != std::string::npos) {
            return true;
        }
    }
    return false;
}

class FailingEnvironmentTest : public ::testing::Test {
protected:
    FailingEnvironmentTest() { directory.write("RECDEF.qzr", kSmallCatalogue); }
    ScratchDirectory directory;
};

// Binary files and line ends

// An ELF file begins with the byte 0x7F, which belongs to no token, and the
// name ELF, which begins no procedure: the parse is abandoned right there,
// however much follows.
TEST_F(FailingEnvironmentTest, AnElfBinaryAsSourceIsRefusedAtItsFirstBytes) {
    for (const char *binary : {ZEL_HOST_PATH, ZEL_LIBRARY_PATH}) {
        SCOPED_TRACE(binary);
        fs::copy_file(binary, directory / "t.zel", fs::copy_options::overwrite_existing);
        ChildResult result = RunZel(directory, {"t"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, std::string("\ninvalid character at line 1\n") + kEmptySourceReport);
        EXPECT_EQ(result.err, "");
        EXPECT_FALSE(directory.exists("mixer.tbl"));
    }
}

// A carriage return is a blank, so a source with CR LF line ends gives the
// same tokens, log and compiled file as with LF alone. The line entry takes
// the rest of the line as it stands, so the listing shows each line with its
// CR.
TEST_F(FailingEnvironmentTest, ACrLfSourceCompilesLikeItsLfTwin) {
    const std::string lines[] = {"TRANSLATE MIXER", "INTEGER I", "I = 1 # a comment",
                                 "X = I +", "  2"};
    std::string lf;
    std::string crlf;
    std::string listedCrlf;
    for (const std::string &line : lines) {
        lf += line + "\n";
        crlf += line + "\r\n";
    }
    for (int number = 2; number <= 5; ++number) {
        listedCrlf += std::to_string(number) + ": " + lines[number - 1] + "\r\n";
        // X is resolved in the line it begins.
        if (number == 4) {
            listedCrlf += UndeclaredWarning("X");
        }
    }
    ScratchDirectory twin;
    twin.write("RECDEF.qzr", kSmallCatalogue);
    directory.write("t.zel", crlf);
    twin.write("t.zel", lf);
    ChildResult withCr = RunZel(directory, {"t"});
    ChildResult withoutCr = RunZel(twin, {"t"});
    EXPECT_EQ(withoutCr.exitCode, 0);
    EXPECT_EQ(withCr.exitCode, 0);
    EXPECT_EQ(withCr.out, withoutCr.out);
    EXPECT_EQ(directory.read("mixer.tbl"), twin.read("mixer.tbl"));
    EXPECT_EQ(directory.read("t.log"), twin.read("t.log"));
    EXPECT_EQ(directory.read("t.lis"), listedCrlf + "6: \n");
}

TEST_F(FailingEnvironmentTest, ALoneCrEndsNoLineAndTheLastLineNeedsNoLineEnd) {
    const std::string warnX = UndeclaredWarning("X");
    const std::string warnY = UndeclaredWarning("Y");
    struct Case {
        const char *what;
        std::string source;
        int exitCode;
        std::string out;
        std::string listing;
    };
    const Case cases[] = {
        // All of it is line 1, which is never echoed.
        {"statements after lone CRs", "TRANSLATE MIXER\rX = 1\rY = 2\r", 0,
         CleanMixerOut(warnX + warnY, {5, 12, 0}), warnX + warnY},
        // A declaration ends at a line end only: the next statement runs
        // into it. Line 1 has no text to show.
        {"a declaration after a lone CR", "TRANSLATE MIXER\rINTEGER I\rI = 1\r", 1,
         kMixerStart + "\nparse error at line 1\n" + CompletionLine(1, "MIXER"),
         "Error: parse error at line 1\n"},
        // The last line is echoed when the line end before it is reached; no
        // empty numbered line follows it.
        {"a statement without a final line end", "TRANSLATE MIXER\nX = 1", 0,
         CleanMixerOut(warnX, {4, 6, 0}), "2: X = 1\n" + warnX},
        // The end of input is no line end, so the declaration is unfinished.
        {"a declaration without a final line end", "TRANSLATE MIXER\nX = 1\nINTEGER I", 1,
         kMixerStart + warnX + "\nparse error at line 3 on input token: \nINTEGER I\n" +
             std::string(9, ' ') + "^\n" + CompletionLine(1, "MIXER"),
         "2: X = 1\n" + warnX + "3: INTEGER I\nError: parse error at line 3 on input token: \n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        Compilation compilation = CompileSource(each.source);
        EXPECT_EQ(compilation.result.exitCode, each.exitCode);
        EXPECT_EQ(compilation.result.out, each.out);
        EXPECT_EQ(compilation.result.err, "");
        EXPECT_EQ(compilation.listing, each.listing);
    }
}

// Sources that are no files, vanish or cannot be read

TEST_F(FailingEnvironmentTest, ANamedDirectoryIsNoSource) {
    fs::create_directory(directory / "somedir");
    struct Case {
        std::string argument;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        // A name without a '.' stands for a .zel file, not for the directory.
        {"somedir", "Source file somedir.zel could not be opened.\n",
         "somedir.zel: No such file or directory\n"},
        {".", "Source file . could not be opened.\n", ".: Is a directory\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.argument);
        ChildResult result = RunZel(directory, {each.argument});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, each.out);
        EXPECT_EQ(result.err, each.err);
    }
    EXPECT_EQ(FilesIn(directory.path()),
              (std::set<std::string>{"RECDEF.qzr", "ZELBLANK.qzw", "somedir"}));
}

// A source that an -a run found but cannot open ends the run: the sources
// after it are not compiled, so the call has failed. A link whose target is
// gone is a source deleted between the search and its opening.
TEST_F(FailingEnvironmentTest, AFoundSourceThatCannotBeOpenedFailsTheCall) {
    struct Case {
        const char *what;
        void (*block)(const fs::path &);
    };
    const Case cases[] = {
        {"a directory", [](const fs::path &source) { fs::create_directory(source); }},
        {"a vanished file", [](const fs::path &source) { fs::create_symlink("gone", source); }},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        ScratchDirectory here;
        here.write("RECDEF.qzr", kSmallCatalogue);
        here.write("b.zel", kSmallProgram.source);
        each.block(here / "a.zel");
        ChildResult result = RunZel(here, {"-a"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "Source file a.zel could not be opened.\n");
        EXPECT_EQ(result.err, "");
        EXPECT_FALSE(here.exists("b.log"));
        EXPECT_FALSE(here.exists("mixer.tbl"));
    }
}

// The source opens, but reading fails: the memory of the compiler's own
// process, read from address 0, which is never mapped.
TEST_F(FailingEnvironmentTest, ASourceThatOpensButCannotBeReadEndsTheProcess) {
    fs::create_symlink("/proc/self/mem", directory / "t.zel");
    ChildResult result = RunZel(directory, {"t"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "input in flex scanner failed\n");
    EXPECT_EQ(directory.read("t.log"), "");
    EXPECT_EQ(directory.read("t.lis"), "");
}

// Outputs that cannot be written to their end

// A file that takes no byte however often it is written, as a full disk: a
// device node of the full device at the name. A link would not do, since the
// compiler replaces a link at the name of a file it writes. Only the
// superuser may make device nodes.
bool MakeFullDeviceNode(const fs::path &at) {
    constexpr unsigned kMemoryDevices = 1;
    constexpr unsigned kFullDevice = 7;
    return mknod(at.c_str(), S_IFCHR | 0666, makedev(kMemoryDevices, kFullDevice)) == 0;
}

// The reporters ignore write errors, so the compilation runs to its end and
// its compiled file is complete; the failure shows when the file is closed,
// in the form of a file that cannot be created, and fails the call. The
// files named after it are still compiled.
TEST_F(FailingEnvironmentTest, ALogOrListingOnAFullDiskFailsTheCallAndTheRunGoesOn) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a full device node at one file's name needs the superuser";
    }
    struct Case {
        const char *full;
        const char *message;
        const char *kept;
    };
    const Case cases[] = {
        {"x.log", "Log file x.log could not be written.\n", "x.lis"},
        {"x.lis", "Listing file x.lis could not be written.\n", "x.log"},
    };
    for (const Case &each : cases) {
        for (const MixerProgram *program : {&kSmallProgram, &kLargeProgram}) {
            SCOPED_TRACE(std::string(each.full) + " with " +
                         std::to_string(program->sizes.symbols) + " symbols");
            ScratchDirectory here;
            here.write("RECDEF.qzr", kSmallCatalogue);
            here.write("x.zel", program->source);
            here.write("y.zel", kSmallProgram.source);
            if (!MakeFullDeviceNode(here / each.full)) {
                GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
            }
            ChildResult result = RunZel(here, {"x", "y"});
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, program->CleanOut() + each.message + kSmallProgram.CleanOut());
            EXPECT_EQ(result.err, std::string(each.full) + ": " + kNoSpace + "\n");
            EXPECT_TRUE(here.exists(each.kept));
            EXPECT_TRUE(here.read("y.log").ends_with(CompletionLine(0, "MIXER")));
        }
    }
}

TEST_F(FailingEnvironmentTest, StandardOutputOnAFullDiskFailsTheCall) {
    for (const MixerProgram *program : {&kSmallProgram, &kLargeProgram}) {
        SCOPED_TRACE(std::to_string(program->sizes.symbols) + " symbols");
        ScratchDirectory here;
        here.write("RECDEF.qzr", kSmallCatalogue);
        here.write("t.zel", program->source);
        ChildResult result =
            RunChild("/bin/sh", {"-c", "exec \"$0\" \"$@\" >/dev/full", ZEL_HOST_PATH, "t"},
                     here.path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, std::string("Standard output could not be written.\n"
                                          "standard output: ") +
                                  kNoSpace + "\n");
        EXPECT_EQ(here.read("mixer.tbl").size(), ProcedureFileBytes(program->sizes));
        EXPECT_TRUE(here.read("t.log").ends_with(CompletionLine(0, "MIXER")));
    }
}

// The compiled file is written under a name of its own and renamed over the
// final name: whatever stands at the final name is replaced, not written
// through, so a link to a full device becomes the complete file. A directory
// there cannot be replaced: that is the failure to write the file, and it
// leaves the directory and no temporary.
TEST_F(FailingEnvironmentTest, WhatStandsAtTheCompiledFilesNameIsReplacedWholeOrKept) {
    ScratchDirectory reference;
    reference.write("RECDEF.qzr", kSmallCatalogue);
    reference.write("t.zel", kSmallProgram.source);
    ASSERT_EQ(RunZel(reference, {"t"}).exitCode, 0);

    directory.write("t.zel", kSmallProgram.source);
    fs::create_symlink("/dev/full", directory / "mixer.tbl");
    ChildResult linked = RunZel(directory, {"t"});
    EXPECT_EQ(linked.exitCode, 0);
    EXPECT_EQ(linked.out, kSmallProgram.CleanOut());
    EXPECT_FALSE(fs::is_symlink(directory / "mixer.tbl"));
    EXPECT_EQ(directory.read("mixer.tbl"), reference.read("mixer.tbl"));

    ScratchDirectory blocked;
    blocked.write("RECDEF.qzr", kSmallCatalogue);
    blocked.write("t.zel", kSmallProgram.source);
    blocked.write("mixer.tbl/inside", "kept");
    ChildResult refused = RunZel(blocked, {"t"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, kMixerStart + kSmallProgram.warnings +
                               SavedSizeLines(kSmallProgram.sizes) +
                               "Fatal error: Error writing compiled procedure to file\n");
    EXPECT_EQ(refused.err, "mixer.tbl: Is a directory\n");
    EXPECT_EQ(blocked.read("mixer.tbl/inside"), "kept");
    EXPECT_FALSE(HasTemporary(blocked.path()));
}

// Files the compiler writes, with a link in their place: a link to a file
// outside the directory, a link to a name there that does not exist yet, or
// a second name (a hard link) of such a file. The link is replaced by a new
// file with what the run writes, and what it pointed to is left as it was.
TEST_F(FailingEnvironmentTest, ALinkAtTheNameOfAWrittenFileIsReplacedAndItsTargetKept) {
    ScratchDirectory reference;
    reference.write("RECDEF.qzr", kSmallCatalogue);
    reference.write("t.zel", kSmallProgram.source);
    const ChildResult expected = RunZel(reference, {"t"});
    ASSERT_EQ(expected.exitCode, 0);
    enum class Link { ToAFile, ToNothing, Hard };
    struct Case {
        const char *name;
        Link link;
    };
    const Case cases[] = {
        {"t.log", Link::ToAFile},       {"t.lis", Link::ToAFile},
        {"ZELBLANK.qzw", Link::ToAFile}, {"mixer.tbl", Link::ToAFile},
        {"t.log", Link::ToNothing},     {"ZELBLANK.qzw", Link::ToNothing},
        {"t.lis", Link::Hard},          {"ZELBLANK.qzw", Link::Hard},
    };
    const std::string kPrecious = "precious\n";
    for (const Case &each : cases) {
        SCOPED_TRACE(std::string(each.name) + " linked " +
                     std::to_string(static_cast<int>(each.link)));
        ScratchDirectory here;
        ScratchDirectory outside;
        here.write("RECDEF.qzr", kSmallCatalogue);
        here.write("t.zel", kSmallProgram.source);
        if (each.link != Link::ToNothing) {
            outside.write("victim", kPrecious);
        }
        if (each.link == Link::Hard) {
            fs::create_hard_link(outside / "victim", here / each.name);
        } else {
            fs::create_symlink(outside / "victim", here / each.name);
        }
        ChildResult result = RunZel(here, {"t"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, expected.out);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(FilesIn(outside.path()), each.link == Link::ToNothing
                                               ? std::set<std::string>{}
                                               : std::set<std::string>{"victim"});
        if (each.link != Link::ToNothing) {
            EXPECT_EQ(outside.read("victim"), kPrecious);
        }
        EXPECT_EQ(fs::symlink_status(here / each.name).type(), fs::file_type::regular);
        EXPECT_EQ(fs::hard_link_count(here / each.name), 1u);
        EXPECT_EQ(here.read(each.name), reference.read(each.name));
    }
}

// A limit on the size of any file the process writes, with SIGXFSZ ignored
// so that a write beyond it fails with EFBIG as a write to a full disk fails
// with ENOSPC. It needs no right to mount, and binds the superuser too.
ChildSetup FileSizeLimit(rlim_t bytes) {
    return [bytes] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

// The workspace is written when the data manager closes it, after the last
// source; a file that cannot take it, or a directory in its place, fails the
// call with the file's name and the reason. An -a run that finds no source
// writes nothing else, so only the workspace meets the limit.
TEST_F(FailingEnvironmentTest, AWorkspaceThatCannotBeWrittenIsReportedAndFailsTheCall) {
#ifdef ZEL_COVERAGE_BUILD
    GTEST_SKIP() << "the process's coverage counters cannot be written under the limit";
#endif
    const char kNoSources[] = "There are no ZEL source files in your current directory.\n";
    const rlim_t kBelowTheWorkspace = 40;
    ChildResult limited =
        RunChild(ZEL_HOST_PATH, {"-a"}, directory.path(), FileSizeLimit(kBelowTheWorkspace));
    EXPECT_EQ(limited.exitCode, 1);
    EXPECT_EQ(limited.out, kNoSources);
    EXPECT_EQ(limited.err, "Workspace file ZELBLANK.qzw could not be written.\n"
                           "ZELBLANK.qzw: File too large\n");

    fs::remove(directory / "ZELBLANK.qzw");
    fs::create_directory(directory / "ZELBLANK.qzw");
    ChildResult blocked = RunZel(directory, {"-a"});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_EQ(blocked.out, kNoSources);
    EXPECT_EQ(blocked.err, "Workspace file ZELBLANK.qzw could not be created.\n"
                           "ZELBLANK.qzw: Is a directory\n");
    fs::remove(directory / "ZELBLANK.qzw");

    if (geteuid() != 0 || !MakeFullDeviceNode(directory / "ZELBLANK.qzw")) {
        GTEST_SKIP() << "a full device node in the workspace's place needs the superuser";
    }
    directory.write("t.zel", kSmallProgram.source);
    ChildResult full = RunZel(directory, {"t"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.out, kSmallProgram.CleanOut());
    EXPECT_EQ(full.err, std::string("Workspace file ZELBLANK.qzw could not be written.\n"
                                    "ZELBLANK.qzw: ") +
                            kNoSpace + "\n");
}

// A save that the limit stops ends the process with a Fatal error; the log
// and the listing, cut short by the same limit, cannot say so themselves, so
// standard error does, after the compiled file's name and reason.
TEST_F(FailingEnvironmentTest, AFatalErrorSaysWhichFileFailedAndWhichTracesAreIncomplete) {
#ifdef ZEL_COVERAGE_BUILD
    GTEST_SKIP() << "the process's coverage counters cannot be written under the limit";
#endif
    // Far below the log, the listing and the symbol table of the program.
    const rlim_t kLimit = 8192;
    directory.write("t.zel", kLargeProgram.source);
    ChildResult result = RunChild(ZEL_HOST_PATH, {"t"}, directory.path(), FileSizeLimit(kLimit));
    const std::string fatal = "Fatal error: Error saving symbol table\n";
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, kMixerStart + kLargeProgram.warnings +
                              SavedSizeLines(kLargeProgram.sizes) + fatal);
    EXPECT_EQ(result.err, "mixer.tbl: File too large\n"
                          "Log file t.log is incomplete.\nt.log: File too large\n"
                          "Listing file t.lis is incomplete.\nt.lis: File too large\n");
    EXPECT_EQ(directory.read("t.log").size(), kLimit);
    EXPECT_FALSE(directory.read("t.log").ends_with(fatal));
    EXPECT_FALSE(HasTemporary(directory.path()));
    EXPECT_FALSE(directory.exists("mixer.tbl"));
}

// The temporary name is longer than the final one; a name that fits a
// directory entry must still be saved. One too long for an entry cannot be.
TEST_F(FailingEnvironmentTest, ABlockWithTheLongestNameAFileCanHaveIsSaved) {
    constexpr std::size_t kLongestEntryName = 255;
    constexpr std::size_t kTblSuffixLength = 4;
    struct Case {
        std::size_t nameLength;
        int exitCode;
    };
    const Case cases[] = {{kLongestEntryName - kTblSuffixLength, 0},
                          {kLongestEntryName - kTblSuffixLength + 1, 1}};
    for (const Case &each : cases) {
        SCOPED_TRACE(each.nameLength);
        const std::string name(each.nameLength, 'B');
        ScratchDirectory here;
        here.write("RECDEF.qzr", "BLOCK " + name + "\nEND\n" + kSmallCatalogue);
        here.write("t.zel", "TRANSLATE " + name + "\nX = 1\n");
        ChildResult result = RunZel(here, {"t"});
        EXPECT_EQ(result.exitCode, each.exitCode);
        const std::string saved = ProcedureNameLine(name) + UndeclaredWarning("X") +
                                  SavedSizeLines(4, 6, 0);
        const std::string fileName = std::string(each.nameLength, 'b') + ".tbl";
        if (each.exitCode == 0) {
            EXPECT_EQ(result.out, saved + CompletionLine(0, name));
            EXPECT_EQ(here.read(fileName).size(), ProcedureFileBytes({4, 6, 0}));
        } else {
            EXPECT_EQ(result.out, saved + "Fatal error: Error writing compiled procedure to file\n");
            EXPECT_EQ(result.err, fileName + ": File name too long\n");
        }
        EXPECT_FALSE(HasTemporary(here.path()));
    }
}

// A file system of its own, small enough to fill and able to turn read-only:
// a tmpfs mounted for the test, which needs the right to mount. The compiler
// runs in it, so that its compiled files land there, while the source, its
// log and its listing stay on the ordinary disk.
class SmallDiskTest : public ::testing::Test {
protected:
    // 64 KiB: 16 pages, of which the catalogue, the workspace and an earlier
    // compiled file take one each.
    static constexpr const char *kDiskOptions = "size=64k";
    // 18000 pseudocode words, 144000 bytes: more than the whole disk.
    static constexpr int kStatementsBeyondTheDisk = 3000;

    void SetUp() override {
        fs::create_directory(disk);
        if (mount("tmpfs", disk.c_str(), "tmpfs", 0, kDiskOptions) != 0) {
            GTEST_SKIP() << "mounting is not allowed here: " << std::strerror(errno);
        }
        mounted = true;
        WriteFile(disk / "RECDEF.qzr", kSmallCatalogue);
        sources.write("RECDEF.qzr", kSmallCatalogue);
        sources.write("t.zel", kSmallProgram.source);
        ASSERT_EQ(Compile().exitCode, 0);
        earlier = ReadFile(disk / "mixer.tbl");
    }

    // Detached even while the test still holds a file in it, so that a
    // failing test never leaves the mount behind.
    void TearDown() override {
        if (mounted) {
            umount2(disk.c_str(), MNT_DETACH);
        }
    }

    ChildResult Compile() const { return RunChild(ZEL_HOST_PATH, {(sources / "t").string()}, disk); }

    // The earlier run's workspace goes first: the compiler truncates it when
    // it opens its own, which would give a page back to the save.
    void FillDisk() const {
        fs::remove(disk / "ZELBLANK.qzw");
        const int filler = open((disk / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(filler, 0);
        const std::string block(4096, 'f');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        close(filler);
    }

    void MakeReadOnly() const {
        ASSERT_EQ(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }

    // The failed save left the earlier file as it was and nothing beside it.
    void ExpectEarlierFileKept(const std::set<std::string> &others) const {
        EXPECT_EQ(ReadFile(disk / "mixer.tbl"), earlier);
        std::set<std::string> expected = others;
        expected.insert({"RECDEF.qzr", "ZELBLANK.qzw", "mixer.tbl"});
        EXPECT_EQ(FilesIn(disk), expected);
    }

    ScratchDirectory holder;
    const fs::path disk = holder / "disk";
    ScratchDirectory sources;
    bool mounted = false;
    std::string earlier;
};

TEST_F(SmallDiskTest, AFullDiskStopsTheSaveAndLeavesTheEarlierFile) {
    std::string longSource = kHeader;
    for (int statement = 0; statement < kStatementsBeyondTheDisk; ++statement) {
        longSource += "X0 = 1\n";
    }
    struct Case {
        const char *what;
        bool fill;
        std::string source;
        SavedSizes sizes;
        const char *failure;
    };
    const Case cases[] = {
        // Not even the header finds room.
        {"a full disk", true, kSmallProgram.source, kSmallProgram.sizes, "Error saving procedure header"},
        // The header and the symbols fit in the first page.
        {"a disk too small", false, longSource, {4, 6 * kStatementsBeyondTheDisk, 0},
         "Error saving pseudocode"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        if (each.fill) {
            FillDisk();
        }
        sources.write("t.zel", each.source);
        ChildResult result = Compile();
        const std::string fatal = std::string("Fatal error: ") + each.failure + "\n";
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, kMixerStart + kSmallProgram.warnings + SavedSizeLines(each.sizes) + fatal);
        EXPECT_TRUE(sources.read("t.log").ends_with(fatal));
        ExpectEarlierFileKept(each.fill ? std::set<std::string>{"filler"} : std::set<std::string>{});
        fs::remove(disk / "filler");
    }
}

TEST_F(SmallDiskTest, AReadOnlyDirectoryTakesNoCompiledFileNorLogNorListing) {
    WriteFile(disk / "x.zel", kSmallProgram.source);
    MakeReadOnly();
    ChildResult saving = Compile();
    EXPECT_EQ(saving.exitCode, 1);
    EXPECT_EQ(saving.out, kMixerStart + kSmallProgram.warnings +
                              "Fatal error: Error writing compiled procedure to file\n");
    EXPECT_EQ(saving.err, "Workspace file ZELBLANK.qzw could not be created.\n"
                          "ZELBLANK.qzw: Read-only file system\n"
                          "mixer.tbl: Read-only file system\n");
    ExpectEarlierFileKept({"x.zel"});

    // The log is created beside its source, in the read-only directory.
    const std::string log = (disk / "x.log").string();
    ChildResult logging = RunChild(ZEL_HOST_PATH, {(disk / "x").string()}, sources.path());
    EXPECT_EQ(logging.exitCode, 1);
    EXPECT_EQ(logging.out, "Log file " + log + " could not be opened.\n");
    EXPECT_EQ(logging.err, log + ": Read-only file system\n");
}

} // namespace
} // namespace zel::test
