// Waiting for a compiler: it ends by itself, runs past its deadline or is
// called off, and a stopped one takes its whole process group with it;
// both ways of watching a child behave alike.
#include "child_wait.h"
#include "call_off.h"
#include "lsp_session.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace zel::lsp {
namespace {

using test::NumberWrittenTo;
using test::ProcessEnds;
using test::ProcessRunning;
using test::ScratchDirectory;

// `script` run by the shell as the leader of a process group of its own.
pid_t StartGroup(const std::string &script) {
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    setpgid(child, child);
    return child;
}

class ChildWaitTest : public ::testing::TestWithParam<WaitMethod> {};

TEST_P(ChildWaitTest, AChildThatEndsGivesItsStatus) {
    const pid_t child = StartGroup("exit 3");
    const ChildWait wait = AwaitChild(child, std::chrono::steady_clock::now() + std::chrono::seconds(20), -1, GetParam());
    EXPECT_EQ(wait.end, ChildEnd::Ended);
    EXPECT_TRUE(WIFEXITED(wait.status));
    EXPECT_EQ(WEXITSTATUS(wait.status), 3);
    EXPECT_FALSE(ProcessRunning(child));
}

TEST_P(ChildWaitTest, AChildStoppedByTheDeadlineOrACallOffTakesItsGroupAlong) {
    struct Case {
        const char *what;
        bool callOff;
        ChildEnd end;
    };
    const Case cases[] = {
        {"the deadline", false, ChildEnd::TimedOut},
        {"a call-off", true, ChildEnd::CalledOff},
    };
    for (const Case &each : cases) {
        ScratchDirectory folder;
        // A process of the group that is not the child itself.
        const pid_t child = StartGroup("sleep 60 & echo $! > " + (folder / "sleeper").string() + "; wait");
        const long sleeper = NumberWrittenTo(folder / "sleeper");
        ASSERT_GT(sleeper, 0) << each.what;
        CallOff callOff;
        const auto deadline = std::chrono::steady_clock::now() + (each.callOff ? std::chrono::seconds(60)
                                                                               : std::chrono::milliseconds(50));
        std::thread caller;
        if (each.callOff) {
            caller = std::thread([&callOff] { callOff.Raise(); });
        }
        const ChildWait wait = AwaitChild(child, deadline, callOff.Descriptor(), GetParam());
        if (caller.joinable()) {
            caller.join();
        }
        EXPECT_EQ(wait.end, each.end) << each.what;
        EXPECT_FALSE(ProcessRunning(child)) << each.what;
        // The group was killed with the child; the orphan's end follows
        // the signal, and whoever took it in reaps it.
        EXPECT_TRUE(ProcessEnds(static_cast<pid_t>(sleeper))) << each.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, ChildWaitTest,
                         ::testing::Values(WaitMethod::ProcessDescriptor, WaitMethod::ChildSignal),
                         [](const ::testing::TestParamInfo<WaitMethod> &method) {
                             return std::string(method.param == WaitMethod::ProcessDescriptor ? "ProcessDescriptor"
                                                                                            : "ChildSignal");
                         });

} // namespace
} // namespace zel::lsp
