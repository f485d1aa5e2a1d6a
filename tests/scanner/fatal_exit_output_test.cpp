// What a scanner's fatal exit leaves in the log and the listing: every trace
// line, echoed line and report written before it, in the order written, even
// when they filled the streams' buffers several times over and reporters'
// formatted writes came between the plain ones.
#include "procedure_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <string>

namespace zel::test {
namespace {

constexpr int kFillerStatements = 3000;     // a log of well over 64 KB
constexpr std::size_t kTooLongLine = 8191;  // one more than a line may hold
constexpr std::size_t kStreamBufferBytes = 64 * 1024;

bool EndsWith(const std::string &text, const std::string &ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

TEST(FatalExitOutputTest, ALineTooLongLeavesEverythingWrittenBeforeItInTheLogAndListing) {
    std::string statements = "TRANSLATE MIXER\n";
    for (int count = 0; count < kFillerStatements; ++count) {
        statements += "X = 1\n";
    }
    statements += "Y = 2\n";
    const std::string tail = "Z = 3\n";
    const Compilation clean = CompileSource(statements + tail);
    const Compilation ended =
        CompileSource(statements + "# " + std::string(kTooLongLine - 2, 'c') + "\n" + tail);

    ASSERT_EQ(ended.result.exitCode, 2);
    EXPECT_EQ(ended.result.err, "token too large, exceeds YYLMAX\n");
    // The run that ended wrote what the clean run wrote up to the long line:
    // the last statement's trace with the warning in its middle, and the
    // last echoed line with its warning.
    const std::string warnY = UndeclaredWarning("Y");
    EXPECT_GT(ended.log.size(), kStreamBufferBytes);
    EXPECT_EQ(ended.log, clean.log.substr(0, ended.log.size()));
    EXPECT_TRUE(EndsWith(ended.log, "IDENTIFIER = Y\nOPERATOR = =\n" + warnY + "INTVAL = 2\n"))
        << ended.log.substr(ended.log.size() - 200);
    const std::string lastLine = std::to_string(kFillerStatements + 2) + ": Y = 2\n";
    EXPECT_EQ(ended.listing, clean.listing.substr(0, ended.listing.size()));
    EXPECT_TRUE(EndsWith(ended.listing, lastLine + warnY))
        << ended.listing.substr(ended.listing.size() - 200);
}

} // namespace
} // namespace zel::test
