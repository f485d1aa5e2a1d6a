// An -a run parses all found sources as one token stream: whatever the parser
// does once it has read a file's first token is written to that file's log,
// even when it finishes something the previous file began.
#include "action_sequences.h"
#include "debug_log_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

namespace zel::test {
namespace {

class AllFilesStreamTest : public ::testing::Test {
protected:
    // b.zel is written first: the run takes the sources in the byte order of
    // their names, not in the order they were made.
    void WriteSources(const std::string &a, const std::string &b) {
        directory.write("RECDEF.qzr", kSmallCatalogue);
        directory.write("b.zel", b);
        directory.write("a.zel", a);
    }
    ScratchDirectory directory;
};

TEST_F(AllFilesStreamTest, AProcedureOfOneFileEndsInTheLogOfTheNext) {
    WriteSources("TRANSLATE MIXER\nX = 1\n", "TRANSLATE FEEDSTREAM MATERIAL\nY = 2\n");
    ChildResult result = RunZel(directory, {"-a", "-d"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    // X = 1 and Y = 2, each with its name undeclared, are 6 words each.
    EXPECT_EQ(result.out,
              CleanProcedureDebugOut("MIXER", kBlockHeader, AssignOneTo(ResolveUndeclared("X")),
                                     {4, 6, 0}) +
                  CleanProcedureDebugOut("MATERIAL", kFeedStreamHeader,
                                         AssignOneTo(ResolveUndeclared("Y")), {4, 6, 0}));
    // a.zel's last assignment and its procedure need the next token to end,
    // and that token is b.zel's TRANSLATE: the completion line of a.zel's
    // procedure is in b.log.
    EXPECT_EQ(directory.read("a.log"), kMixerSetsXToOneLog);
    const std::string &firstEndsSecondBegins = kMixerEndsFeedStreamBeginsLog;
    EXPECT_EQ(directory.read("b.log"), firstEndsSecondBegins + kYSetToTwoEndsTheProcedureLog +
                                           CompletionLine(0, "MATERIAL"));
    // Each file counts its own lines from 1.
    EXPECT_EQ(directory.read("a.lis"), "2: X = 1\n" + UndeclaredWarning("X") + "3: \n");
    EXPECT_EQ(directory.read("b.lis"), "2: Y = 2\n" + UndeclaredWarning("Y") + "3: \n");
}

// The THEN part left open at the end of a.zel can still be continued by the
// next file, so the error comes with b.zel's TRANSLATE, on b.zel's line 3.
// Recovery then drops TRANSLATE and FEEDSTREAM, takes MATERIAL Y = 2 as an
// assignment inside the THEN part, and end of input in the still open IF is
// reported (four tokens have been shifted since the first error) and fails
// the run. The MIXER procedure has started but never ends, and the feed
// stream one never starts. X is an undeclared real, so the condition is
// not logical; the target's two names join into MATERIALY.
TEST_F(AllFilesStreamTest, AnErrorAtTheEndOfAFileIsReportedWithTheNextFilesFirstToken) {
    WriteSources("TRANSLATE MIXER\nIF X THEN\n",
                 "# a feed stream\n\nTRANSLATE FEEDSTREAM MATERIAL\nY = 2\n");
    ChildResult result = RunZel(directory, {"-a"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "");
    const std::string report = "\nparse error at line 3 on input token: TRANSLATE\n"
                               "TRANSLATE FEEDSTREAM MATERIAL\n"
                               "^\n";
    const std::string endReport = "\nparse error at line 5\nZEL compilation failed.\n";
    const std::string warnX = UndeclaredWarning("X");
    const std::string notLogical = "Error: Logical expression expected\n";
    const std::string warnMaterialY = UndeclaredWarning("MATERIALY");
    EXPECT_EQ(result.out, kMixerStart + warnX + notLogical + report + warnMaterialY + endReport);
    EXPECT_EQ(directory.read("a.log"), "KEYWORD = TRANSLATE(352)\n"
                                       "IDENTIFIER = MIXER\n" +
                                       kMixerStart +
                                       "KEYWORD = IF(311)\n"
                                       "IDENTIFIER = X\n" +
                                       warnX + "KEYWORD = THEN(350)\n" + notLogical);
    EXPECT_EQ(directory.read("a.lis"), "2: IF X THEN\n" + warnX + notLogical + "3: \n");
    EXPECT_EQ(directory.read("b.log"), std::string("KEYWORD = TRANSLATE(352)\n") + report +
                                           "KEYWORD = FEEDSTREAM(304)\n"
                                           "IDENTIFIER = MATERIAL\n"
                                           "IDENTIFIER = Y\n"
                                           "OPERATOR = =\n" +
                                           warnMaterialY + "INTVAL = 2\n" + endReport);
    EXPECT_EQ(directory.read("b.lis"), "2: \n"
                                       "3: TRANSLATE FEEDSTREAM MATERIAL\n"
                                       "Error: parse error at line 3 on input token: TRANSLATE\n"
                                       "4: Y = 2\n" +
                                           warnMaterialY +
                                           "5: \n"
                                           "Error: parse error at line 5\n");
}

} // namespace
} // namespace zel::test
