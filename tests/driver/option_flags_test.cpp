// The option flags keep their values from one call of the entry point to the
// next, in one process, until an option changes them.
#include "scratch_directory.h"
#include "session/options.h"

#include <zelcomp.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zel {
namespace {

// The flags are globals of the process, so the fixture saves them before a test and puts them back
// afterwards, keeping one test's options out of the next.
class OptionFlagsTest : public ::testing::Test {
protected:
    OptionFlagsTest()
        : saved{debugFlag, substreamFlag, atPrefixFlag, encryptFlag}, inDirectory(directory.path()) {
        directory.write("x.zel", "");
    }
    ~OptionFlagsTest() override {
        debugFlag = saved[0];
        substreamFlag = saved[1];
        atPrefixFlag = saved[2];
        encryptFlag = saved[3];
    }

    static int Call(std::vector<std::string> arguments) {
        // The program name goes in before any pointer is taken, because inserting may move the
        // strings that argv points into.
        arguments.insert(arguments.begin(), "zel");
        std::vector<char *> argv;
        for (std::string &argument : arguments) {
            argv.push_back(argument.data());
        }
        // The terminator is not counted: {"-d", "x"} gives an argument count of 3 and four
        // pointers.
        argv.push_back(nullptr);
        return ZelCompDllMain(static_cast<int>(arguments.size()), argv.data());
    }

    std::array<int, 4> Flags() const { return {debugFlag, substreamFlag, atPrefixFlag, encryptFlag}; }

    std::array<int, 4> saved;
    test::ScratchDirectory directory;
    // Declared after directory, whose path its initializer uses.
    test::CurrentDirectory inDirectory;
};

TEST_F(OptionFlagsTest, FlagsHaveTheirLoadValuesAndSurviveTheCall) {
    EXPECT_EQ(Flags(), (std::array<int, 4>{0, 1, 1, 1}));
    struct Step {
        std::vector<std::string> arguments;
        std::array<int, 4> flagsAfter; // debug, substream, @ prefix, encrypt
    };
    // The order of the steps matters, since each starts from the flags the previous one left: the
    // second passes no option and still expects debug to be 1. Among repeated options the last
    // wins, so -nd -d -nd ends at 0.
    const Step steps[] = {
        {{"-d", "x"}, {1, 1, 1, 1}},
        {{"x"}, {1, 1, 1, 1}},
        {{"x", "-ndsm", "-n@", "-ne"}, {1, 0, 0, 0}},
        {{"x"}, {1, 0, 0, 0}},
        {{"-nd", "-d", "-nd", "x"}, {0, 0, 0, 0}},
        {{"-dsm", "-@", "-e", "x"}, {0, 1, 1, 1}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(::testing::PrintToString(step.arguments));
        ::testing::internal::CaptureStderr(); // the missing record definitions are reported there
        Call(step.arguments);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Flags(), step.flagsAfter);
    }
}

} // namespace
} // namespace zel
