// Saves that are interrupted: by a signal that ends the process, by one that
// cannot be caught, or by a process that ended in the middle of a save long
// ago. The earlier compiled file stays as it was until the new one is
// complete, and no temporary is left behind for long: none at all after a
// signal that can be caught, and none after the next save in the directory
// when it could not.
#include "output/partial_names.h"
#include "output/pending_file.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zel {
namespace {

namespace fs = std::filesystem;
using test::ScratchDirectory;

std::set<std::string> FilesIn(const fs::path &directory) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::set<std::string> PartialsIn(const fs::path &directory) {
    std::set<std::string> partials;
    for (const std::string &name : FilesIn(directory)) {
        if (name.find(".partial-") != std::string::npos) {
            partials.insert(name);
        }
    }
    return partials;
}

// The id of a process that has ended and been reaped.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

class PendingFileTest : public ::testing::Test {
protected:
    PendingFileTest() {
        directory.write("mixer.tbl", "earlier");
        ResetStalePartialRemoval();
    }

    // Begins the new file in the directory and writes its text, in a death
    // test's child.
    void BeginAndWrite(PendingFile &pending, TemporaryKind kind) const {
        if (chdir(directory.path().c_str()) != 0 || !pending.Begin("mixer.tbl", kind)) {
            std::_Exit(3);
        }
        std::fputs("new", pending.Stream());
        std::fflush(pending.Stream());
    }

    ScratchDirectory directory;
};

// A named temporary exists from the start of the save, so a signal that
// interrupts it finds one to remove; the signal then ends the process as it
// would have. An ignored signal stays ignored, and a handler of the host's
// own still runs.
TEST_F(PendingFileTest, ASignalDuringASaveRemovesTheTemporaryAndHasItsUsualEffect) {
    for (int signalNumber : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        EXPECT_EXIT(
            {
                PendingFile pending;
                BeginAndWrite(pending, TemporaryKind::Named);
                if (PartialsIn(".").size() != 1) {
                    std::_Exit(4);
                }
                raise(signalNumber);
                std::_Exit(5);
            },
            ::testing::KilledBySignal(signalNumber), "");
        EXPECT_EQ(FilesIn(directory.path()), std::set<std::string>{"mixer.tbl"});
        EXPECT_EQ(directory.read("mixer.tbl"), "earlier");
    }
    EXPECT_EXIT(
        {
            std::signal(SIGTERM, SIG_IGN);
            PendingFile pending;
            BeginAndWrite(pending, TemporaryKind::Named);
            raise(SIGTERM);
            std::_Exit(pending.Complete() ? 0 : 6);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(directory.read("mixer.tbl"), "new");
    EXPECT_EXIT(
        {
            std::signal(SIGINT, [](int) { _exit(42); });
            PendingFile pending;
            BeginAndWrite(pending, TemporaryKind::Named);
            raise(SIGINT);
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_EQ(FilesIn(directory.path()), std::set<std::string>{"mixer.tbl"});
}

// The handlers are there only while a temporary name is: before and after a
// save the signals are handled as the host set them.
TEST_F(PendingFileTest, TheSignalsAreHandledAsBeforeOnceTheSaveIsOver) {
    test::CurrentDirectory inside(directory.path());
    for (TemporaryKind kind : {TemporaryKind::Anonymous, TemporaryKind::Named}) {
        PendingFile pending;
        ASSERT_TRUE(pending.Begin("mixer.tbl", kind));
        ASSERT_TRUE(pending.Complete());
        for (int signalNumber : {SIGHUP, SIGINT, SIGTERM}) {
            struct sigaction action = {};
            sigaction(signalNumber, nullptr, &action);
            EXPECT_EQ(action.sa_handler, SIG_DFL) << signalNumber;
        }
    }
}

// Both kinds give the file the permissions any new file gets: 0666 less the
// umask. An anonymous temporary has no name in the directory until the file
// is complete.
TEST_F(PendingFileTest, TheNewFileHasTheUsualPermissionsAndAnAnonymousOneNoEarlyName) {
    test::CurrentDirectory inside(directory.path());
    const mode_t earlierMask = umask(027);
    for (TemporaryKind kind : {TemporaryKind::Anonymous, TemporaryKind::Named}) {
        SCOPED_TRACE(static_cast<int>(kind));
        PendingFile pending;
        ASSERT_TRUE(pending.Begin("mixer.tbl", kind));
        EXPECT_EQ(PartialsIn(".").size(), kind == TemporaryKind::Named ? 1u : 0u);
        std::fputs("new", pending.Stream());
        ASSERT_TRUE(pending.Complete());
        EXPECT_EQ(FilesIn("."), std::set<std::string>{"mixer.tbl"});
        struct stat status;
        ASSERT_EQ(stat("mixer.tbl", &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0640u);
        EXPECT_EQ(directory.read("mixer.tbl"), "new");
        directory.write("mixer.tbl", "earlier");
    }
    umask(earlierMask);
}

// A save removes the temporaries of processes that ended, and of an earlier
// process with its own id, but not those of running processes, which may be
// saving, nor files that only look like temporaries.
TEST_F(PendingFileTest, ASaveRemovesTheTemporariesThatEndedProcessesLeft) {
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    const std::string longestStem(233, 'b');
    const std::set<std::string> stale = {
        "mixer.tbl.partial-" + ended + "-0", "other.tbl.partial-" + ended + "-99",
        longestStem + ".partial-" + ended + "-3", "mixer.tbl.partial-" + own + "-0"};
    const std::set<std::string> kept = {
        "mixer.tbl.partial-" + running + "-0", "notes.txt.partial-" + ended + "-0",
        "mixer.tbl.partial-" + ended + "-100", "mixer.tbl.partial-" + ended + "-x",
        "mixer.tbl.partial-0-0", "mixer.tbl.partial-" + ended, "mixer.tbl"};
    for (const std::string &name : stale) {
        directory.write(name, "left over");
    }
    for (const std::string &name : kept) {
        directory.write(name, "left over");
    }
    test::CurrentDirectory inside(directory.path());
    PendingFile pending;
    ASSERT_TRUE(pending.Begin("mixer.tbl"));
    pending.Abandon();
    EXPECT_EQ(FilesIn("."), kept);
}

// Through the built host: a procedure whose file is about 2 MB, so that its
// save takes long enough to be interrupted often. Its 40000 statements of 6
// pseudocode words each give 240000 of them.
class InterruptedHostSaveTest : public ::testing::Test {
protected:
    InterruptedHostSaveTest() {
        std::string source = "TRANSLATE MIXER\nREAL X\n";
        for (int statement = 0; statement < 40000; ++statement) {
            source += "X = 1\n";
        }
        directory.write("RECDEF.qzr", test::kSmallCatalogue);
        directory.write("t.zel", source);
        EXPECT_EQ(test::RunZel(directory, {"t"}).exitCode, 0);
        complete = directory.read("mixer.tbl");
        directory.write("e.zel", "TRANSLATE MIXER\nY = 2\n");
        EXPECT_EQ(test::RunZel(directory, {"e"}).exitCode, 0);
        earlier = directory.read("mixer.tbl");
        home = fs::canonical(directory.path()).string() + "/";
    }

    // Whether the process holds its new compiled file open: a file of the
    // directory without a name (deleted, or never named) or under a
    // temporary name.
    bool IsSaving(pid_t process) const {
        std::error_code error;
        fs::directory_iterator descriptors("/proc/" + std::to_string(process) + "/fd", error);
        for (; !error && descriptors != fs::directory_iterator(); descriptors.increment(error)) {
            std::error_code unread;
            const std::string target = fs::read_symlink(descriptors->path(), unread).string();
            if (target.starts_with(home) && (target.ends_with(" (deleted)") ||
                                             target.find(".partial-") != std::string::npos)) {
                return true;
            }
        }
        return false;
    }

    // Compiles the large procedure and sends the signal as soon as its save
    // shows, or never when the run ends first. True when the signal ended
    // the process in the middle of its save.
    bool InterruptASave(int signalNumber) const {
        const pid_t zel = test::StartQuietChild(ZEL_HOST_PATH, {"t"}, directory.path());
        bool sent = false;
        while (!sent) {
            int status = 0;
            if (waitpid(zel, &status, WNOHANG) == zel) {
                return false;
            }
            if (IsSaving(zel)) {
                kill(zel, signalNumber);
                sent = true;
            }
        }
        return test::WaitForChild(zel) == 128 + signalNumber;
    }

    // The compiled file is the earlier one or the new one, whole.
    void ExpectOneWholeFile() const {
        const std::string file = directory.read("mixer.tbl");
        EXPECT_TRUE(file == earlier || file == complete) << file.size() << " bytes";
    }

    ScratchDirectory directory;
    std::string complete;
    std::string earlier;
    std::string home;
};

TEST_F(InterruptedHostSaveTest, ASignalDuringTheSaveLeavesNoTemporaryAndAWholeFile) {
    constexpr int kTrials = 50;
    for (int signalNumber : {SIGINT, SIGTERM}) {
        int interrupted = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            SCOPED_TRACE(std::to_string(signalNumber) + " trial " + std::to_string(trial));
            directory.write("mixer.tbl", earlier);
            interrupted += InterruptASave(signalNumber) ? 1 : 0;
            EXPECT_EQ(PartialsIn(directory.path()), std::set<std::string>{});
            ExpectOneWholeFile();
        }
        RecordProperty(signalNumber == SIGINT ? "interruptedBySigint" : "interruptedBySigterm",
                       interrupted);
    }
}

// SIGKILL leaves no chance to clean up: at most the short moment between
// naming the complete file and renaming it leaves a temporary, which the
// next save in the directory removes.
TEST_F(InterruptedHostSaveTest, TheSaveAfterAKilledOneLeavesNoTemporary) {
    constexpr int kTrials = 20;
    int killed = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(trial);
        directory.write("mixer.tbl", earlier);
        killed += InterruptASave(SIGKILL) ? 1 : 0;
        ExpectOneWholeFile();
    }
    RecordProperty("killed", killed);
    const std::string leftover = "mixer.tbl.partial-" + std::to_string(EndedProcess()) + "-0";
    directory.write(leftover, complete.substr(0, complete.size() / 2));
    ASSERT_EQ(test::RunZel(directory, {"e"}).exitCode, 0);
    EXPECT_EQ(PartialsIn(directory.path()), std::set<std::string>{});
    EXPECT_EQ(directory.read("mixer.tbl"), earlier);
}

} // namespace
} // namespace zel
