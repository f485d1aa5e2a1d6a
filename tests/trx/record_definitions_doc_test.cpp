// docs/record-definitions.md shows whole record-definition files in fenced
// blocks marked `qzr`; each must be read by the stand-in without a bad line,
// so that a user who copies one gets a file that works.
#include "file_contents.h"
#include "trx_test_fixture.h"

#include <string>
#include <vector>

namespace trx_test {
namespace {

const char kDocument[] = ZEL_DOCS_DIR "/record-definitions.md";
const char kCompleteFileFence[] = "```qzr\n";
const char kFenceEnd[] = "\n```\n";

std::vector<std::string> CompleteFilesShown(const std::string &document) {
    std::vector<std::string> files;
    const std::string opening = kCompleteFileFence;
    for (std::size_t at = document.find(opening); at != std::string::npos;
         at = document.find(opening, at)) {
        const std::size_t first = at + opening.size();
        const std::size_t end = document.find(kFenceEnd, first);
        if (end == std::string::npos) {
            files.push_back("<a qzr block without its closing fence>");
            break;
        }
        files.push_back(document.substr(first, end - first + 1));
        at = end;
    }
    return files;
}

class RecordDefinitionsDocTest : public DataManagerTest {};

TEST_F(RecordDefinitionsDocTest, EveryCompleteFileReadsWithoutABadLine) {
    const std::vector<std::string> files = CompleteFilesShown(zel::test::ReadFile(kDocument));
    ASSERT_FALSE(files.empty()) << kDocument << " shows no complete file";
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        testing::internal::CaptureStderr();
        const TrxFile opened = OpenDefinitions(file);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(opened, nullptr);
    }
}

} // namespace
} // namespace trx_test
