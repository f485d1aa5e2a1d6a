// Every example of the language reference, docs/language.md, and of the
// README, compiled the way a reader would compile it: each ```zel block on its own, as t.zel, against
// the example flowsheet's RECDEF.qzr in a scratch directory. A block that is
// followed by an ```output block must print exactly that on standard output;
// any other block must compile every procedure with 0 errors. Options for zel
// stand after the info string's `zel` (```zel -n@).
#include "file_contents.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace zel::test {
namespace {

const char kFence[] = "```";
const char kExampleInfo[] = "zel";
const char kOutputInfo[] = "output";
const char kCompletedWithoutErrors[] = "ZEL compilation completed with 0 errors for ";
const char kProcedureStart[] = "Procedure name = ";

struct FencedBlock {
    std::size_t line = 0;      // 1-based line of the opening fence
    std::string info;          // the text after the opening fence
    std::string body;          // the lines between the fences, each with its line end
    bool afterProse = false;   // whether text other than blank lines precedes it
};

// The fenced blocks of a Markdown text in order. A fence left open is
// reported as a block whose info is empty and whose body says so, so that the
// test fails at its line instead of losing the examples after it.
std::vector<FencedBlock> FencedBlocksOf(const std::string &markdown, const std::string &document) {
    std::vector<FencedBlock> blocks;
    std::istringstream stream(markdown);
    std::optional<FencedBlock> open;
    std::size_t lineNumber = 0;
    bool proseSinceLastBlock = true;
    for (std::string line; std::getline(stream, line);) {
        ++lineNumber;
        const bool isFence = line.compare(0, sizeof kFence - 1, kFence) == 0;
        if (open) {
            if (isFence && line == kFence) {
                blocks.push_back(*open);
                open.reset();
                proseSinceLastBlock = false;
            } else {
                open->body += line + "\n";
            }
        } else if (isFence) {
            open = FencedBlock{lineNumber, line.substr(sizeof kFence - 1), "", proseSinceLastBlock};
        } else if (line.find_first_not_of(" \t\r") != std::string::npos) {
            proseSinceLastBlock = true;
        }
    }
    if (open) {
        ADD_FAILURE() << document << " line " << open->line << ": fence never closed";
    }
    return blocks;
}

// The words of an info string: "zel -n@" gives {"zel", "-n@"}.
std::vector<std::string> WordsOf(const std::string &text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

struct Example {
    std::string document; // where it stands, as a reader names the file
    std::size_t line = 0;
    std::string source;
    std::vector<std::string> options;
    std::optional<std::string> expectedOutput;
};

// The examples of the document: every ```zel block, with the ```output block
// that follows it with nothing but blank lines between, if any.
std::vector<Example> ExamplesOf(const std::string &markdown, const std::string &document) {
    const std::vector<FencedBlock> blocks = FencedBlocksOf(markdown, document);
    std::vector<Example> examples;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        std::vector<std::string> words = WordsOf(blocks[i].info);
        if (words.empty() || words.front() != kExampleInfo) {
            continue;
        }
        Example example{document, blocks[i].line, blocks[i].body,
                        std::vector<std::string>(words.begin() + 1, words.end()), std::nullopt};
        if (i + 1 < blocks.size() && blocks[i + 1].info == kOutputInfo &&
            !blocks[i + 1].afterProse) {
            example.expectedOutput = blocks[i + 1].body;
        }
        examples.push_back(example);
    }
    return examples;
}

// Names an example by where it stands, in test listings and failures.
void PrintTo(const Example &example, std::ostream *stream) {
    *stream << example.document << " line " << example.line;
}

// The documents whose examples are checked, by the names the tests show.
struct Document {
    const char *name;
    const char *path;
};
const Document kDocuments[] = {
    {"docs/language.md", ZEL_LANGUAGE_DOC},
    {"README.md", ZEL_README},
};

std::vector<Example> DocumentExamples() {
    std::vector<Example> examples;
    for (const Document &document : kDocuments) {
        const std::vector<Example> found = ExamplesOf(ReadFile(document.path), document.name);
        examples.insert(examples.end(), found.begin(), found.end());
    }
    return examples;
}

std::size_t CountOf(const std::string &text, const std::string &part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

ChildResult Compile(const Example &example) {
    ScratchDirectory directory;
    WriteFile(directory / "RECDEF.qzr", ReadFile(ZEL_EXAMPLES_DIR "/RECDEF.qzr"));
    directory.write("t.zel", example.source);
    std::vector<std::string> arguments = example.options;
    arguments.push_back("t.zel");
    return RunZel(directory, arguments);
}

class DocsExampleTest : public ::testing::TestWithParam<Example> {};

TEST_P(DocsExampleTest, CompilesAsDocumented) {
    const Example &example = GetParam();
    SCOPED_TRACE("the ```zel block at " + example.document + " line " +
                 std::to_string(example.line));
    const ChildResult result = Compile(example);
    if (example.expectedOutput) {
        EXPECT_EQ(result.out, *example.expectedOutput);
        return;
    }
    const std::size_t started = CountOf(result.out, kProcedureStart);
    EXPECT_GT(started, 0u) << result.out;
    EXPECT_EQ(CountOf(result.out, kCompletedWithoutErrors), started) << result.out;
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

// "docs/language.md" line 60 is language_line_60; README.md line 12,
// README_line_12.
std::string NameOf(const ::testing::TestParamInfo<Example> &info) {
    const std::string &document = info.param.document;
    const std::size_t nameStart = document.rfind('/') + 1;
    const std::string name = document.substr(nameStart, document.find('.', nameStart) - nameStart);
    return name + "_line_" + std::to_string(info.param.line);
}

INSTANTIATE_TEST_SUITE_P(LanguageReference, DocsExampleTest,
                         ::testing::ValuesIn(DocumentExamples()), NameOf);

// The extraction itself: options, the output block that belongs to an
// example, and blocks of other languages, which are no examples.
TEST(DocsExampleExtraction, PairsExamplesWithTheirOutput) {
    const std::string markdown = "Text\n"
                                 "```zel\nX = 1\n```\n"
                                 "```output\nshown\n```\n"
                                 "```sh\nzel t\n```\n"
                                 "```zel -n@ -ne\nY = 2\n```\n"
                                 "Some prose.\n"
                                 "```output\nnot directly after a block\n```\n"
                                 "```zel\nZ = 3\n```\n"
                                 "\n"
                                 "```output\nafter a blank line\n```\n";
    const std::vector<Example> examples = ExamplesOf(markdown, "test.md");
    ASSERT_EQ(examples.size(), 3u);
    EXPECT_EQ(examples[0].line, 2u);
    EXPECT_EQ(examples[0].source, "X = 1\n");
    ASSERT_TRUE(examples[0].expectedOutput.has_value());
    EXPECT_EQ(*examples[0].expectedOutput, "shown\n");
    EXPECT_TRUE(examples[0].options.empty());
    EXPECT_EQ(examples[1].line, 11u);
    EXPECT_EQ(examples[1].options, (std::vector<std::string>{"-n@", "-ne"}));
    EXPECT_FALSE(examples[1].expectedOutput.has_value());
    ASSERT_TRUE(examples[2].expectedOutput.has_value());
    EXPECT_EQ(*examples[2].expectedOutput, "after a blank line\n");
}

// The document holds examples of both sorts, so that an extraction that
// finds nothing cannot pass.
TEST(DocsExampleExtraction, DocumentHasCheckedExamples) {
    const std::vector<Example> examples = DocumentExamples();
    std::size_t withOutput = 0;
    for (const Example &example : examples) {
        withOutput += example.expectedOutput ? 1 : 0;
    }
    EXPECT_GT(withOutput, 0u);
    EXPECT_GT(examples.size(), withOutput);
}

} // namespace
} // namespace zel::test
