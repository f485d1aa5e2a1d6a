// The dispatcher: the debug trace of every call, the stop after a Fatal
// error, and the report of numbers without a behaviour.
#include "actions/action_dispatch.h"
#include "file_contents.h"
#include "scratch_directory.h"
#include "session/current_files.h"
#include "session/diagnostics.h"
#include "session/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zel {
namespace {

class ActionDispatchTest : public ::testing::Test {
protected:
    ActionDispatchTest() {
        currentLog = std::fopen((directory / "t.log").c_str(), "w");
        fatalSeen = 0;
        errorCount = 0;
        debugFlag = 0;
    }
    ~ActionDispatchTest() override {
        CloseCurrentFiles();
        fatalSeen = 0;
        debugFlag = 0;
    }

    // Standard output and the log written by one call.
    std::pair<std::string, std::string> Dispatched(std::int32_t number) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(DispatchAction(number), 0);
        std::fflush(nullptr);
        std::string out = ::testing::internal::GetCapturedStdout();
        std::string log = test::ReadFile(directory / "t.log");
        std::string added = log.substr(logSeen);
        logSeen = log.size();
        return {out, added};
    }

    static std::pair<std::string, std::string> Both(const std::string &text) { return {text, text}; }

    test::ScratchDirectory directory;
    std::size_t logSeen = 0;
};

TEST_F(ActionDispatchTest, NumbersWithoutBehaviourAreReportedAndCountNoError) {
    for (std::int32_t number : {0, 3, 26, 103, 388, -1, 100000}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Dispatched(number),
                  Both("Unknown action number: " + std::to_string(number) + "\n"));
    }
    EXPECT_EQ(errorCount, 0);
}

// The numbers of the procedure's start and end (76 to 78, 330 to 333, 376
// and 90) have behaviours that need a data manager and a named procedure,
// and most others need the records of their construct on the compiler
// stack. These need neither: they set the type of a declaration or of a
// constant, or append a word that takes no operand.
TEST_F(ActionDispatchTest, KnownNumbersAreSilentWithoutDebug) {
    for (std::int32_t number : {1, 5, 301, 303, 345, 364}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Dispatched(number), Both(""));
    }
}

TEST_F(ActionDispatchTest, DebugTracesEveryCallEvenAfterAFatalError) {
    debugFlag = 1;
    EXPECT_EQ(Dispatched(2), Both("Action number: 2\n"));
    EXPECT_EQ(Dispatched(26), Both("Action number: 26\nUnknown action number: 26\n"));
    fatalSeen = 1;
    EXPECT_EQ(Dispatched(2), Both("Action number: 2\n"));
    // After a Fatal error not even the unknown number is reported.
    EXPECT_EQ(Dispatched(26), Both("Action number: 26\n"));
}

} // namespace
} // namespace zel
