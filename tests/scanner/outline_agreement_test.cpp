// The language server's outline scans documents with a scanner of its own,
// written by hand after the compiler's flex rules. This test holds the two
// to the same tokens: for every input, token by token, the same kind (the
// compiler's token code), the same span (lines and byte columns, hence the
// same text) and the same start condition before and after. The inputs are
// the examples, the fuzzers' seeds and programs from zelgen, well formed and
// broken.
#include "child_process.h"
#include "file_contents.h"
#include "scratch_directory.h"
#include "source_outline.h"

#include "format/symbol_entry.h"
#include "names/qualifiers.h"
#include "scanner/condition_stack.h"
#include "scanner/scanner.h"
#include "scanner/token_codes.h"
#include "scanner/token_texts.h"
#include "session/current_files.h"
#include "session/source_span.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace zel::test {
namespace {

// The limits the outline keeps in its public header are the compiler's.
static_assert(lsp::kLongestName == kSymbolNameCapacity);
static_assert(lsp::kQualifierPathCapacity == kQualifierPathCapacity);

// Generated programs of each mode, well formed and broken.
constexpr std::uint64_t kGeneratedPrograms = 150;

// One token as both scanners see it, in the compiler's terms.
struct SeenToken {
    std::int32_t code = 0;
    SourceSpan span;
    int conditionBefore = 0;
    int conditionAfter = 0;
};

std::string Shown(const SeenToken &token) {
    std::ostringstream shown;
    shown << "code " << token.code << " at " << token.span.first.line << ":"
          << token.span.first.byteColumn << "-" << token.span.last.line << ":"
          << token.span.last.byteColumn << " in condition " << token.conditionBefore << " -> "
          << token.conditionAfter;
    return shown.str();
}

bool operator==(const SourcePosition &a, const SourcePosition &b) {
    return a.line == b.line && a.byteColumn == b.byteColumn;
}

bool operator==(const SeenToken &a, const SeenToken &b) {
    return a.code == b.code && a.span.first == b.span.first && a.span.last == b.span.last &&
           a.conditionBefore == b.conditionBefore && a.conditionAfter == b.conditionAfter;
}

// The compiler's scanner run over the text alone, as one source of a call.
std::vector<SeenToken> CompilerTokens(const std::string &text) {
    std::FILE *source = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), source);
    std::rewind(source);
    MakeCurrentSource(source);
    StartCallPositions();
    StartSourcePositions();
    ResetConditions();
    StartScanning(source);
    std::vector<SeenToken> tokens;
    for (;;) {
        SeenToken token;
        token.conditionBefore = CurrentCondition();
        token.code = ScanToken();
        if (token.code == token::END_OF_INPUT) {
            break;
        }
        token.span = tokenSpan;
        token.conditionAfter = CurrentCondition();
        tokens.push_back(token);
    }
    std::fclose(source);
    currentSource = nullptr;
    ReleaseTokenTexts();
    return tokens;
}

std::int32_t CodeOf(const std::string &text, const lsp::Token &token) {
    switch (token.kind) {
    case lsp::TokenKind::Name: return token::IDENTIFIER;
    case lsp::TokenKind::Keyword: return token.keyword;
    case lsp::TokenKind::Number:
        return text.find_first_of(".Ee", token.begin) < token.end ? token::RELVAL : token::INTVAL;
    case lsp::TokenKind::String: return token::CHRVAL;
    case lsp::TokenKind::Text: return token::TEXT;
    case lsp::TokenKind::Punctuation: return static_cast<unsigned char>(text[token.begin]);
    case lsp::TokenKind::LineEnd: return token::NEWLINE;
    }
    return -1;
}

// The outline's tokens, their byte offsets turned into the compiler's lines
// and byte columns.
std::vector<SeenToken> OutlineTokens(const std::string &text) {
    std::vector<std::size_t> lineStarts{0};
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n') {
            lineStarts.push_back(at + 1);
        }
    }
    const auto positionOf = [&](std::size_t offset) {
        std::size_t line = 0;
        while (line + 1 < lineStarts.size() && lineStarts[line + 1] <= offset) {
            ++line;
        }
        return SourcePosition{static_cast<int>(line + 1),
                              static_cast<int>(offset - lineStarts[line] + 1)};
    };
    const lsp::SourceOutline outline(text);
    std::vector<SeenToken> tokens;
    for (const lsp::Token &token : outline.Tokens()) {
        SeenToken seen;
        seen.code = CodeOf(text, token);
        seen.span = SourceSpan{positionOf(token.begin), positionOf(token.end)};
        seen.conditionBefore = static_cast<int>(token.condition);
        seen.conditionAfter = static_cast<int>(token.conditionAfter);
        tokens.push_back(seen);
    }
    return tokens;
}

// Empty when the two agree; else the first token where they part.
std::string Disagreement(const std::string &text) {
    const std::vector<SeenToken> compiler = CompilerTokens(text);
    const std::vector<SeenToken> outline = OutlineTokens(text);
    for (std::size_t index = 0; index < compiler.size() || index < outline.size(); ++index) {
        if (index >= compiler.size()) {
            return "token " + std::to_string(index) + ": the outline has " + Shown(outline[index]) +
                   " after the compiler's last";
        }
        if (index >= outline.size()) {
            return "token " + std::to_string(index) + ": the compiler has " +
                   Shown(compiler[index]) + " after the outline's last";
        }
        if (!(compiler[index] == outline[index])) {
            return "token " + std::to_string(index) + ": the compiler has " +
                   Shown(compiler[index]) + ", the outline " + Shown(outline[index]);
        }
    }
    return "";
}

void ExpectAgreementOverFiles(const std::filesystem::path &folder, const char *extension) {
    int compared = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (extension != nullptr && entry.path().extension() != extension) {
            continue;
        }
        EXPECT_EQ(Disagreement(ReadFile(entry.path())), "") << entry.path();
        ++compared;
    }
    EXPECT_GT(compared, 0) << folder;
}

TEST(OutlineAgreementTest, TheExamplesScanAlike) {
    ExpectAgreementOverFiles(ZEL_EXAMPLES_DIR, ".zel");
}

TEST(OutlineAgreementTest, TheFuzzSeedsScanAlike) { ExpectAgreementOverFiles(ZEL_SEEDS_DIR, nullptr); }

// Texts the generator does not write: the corners of the token rules.
TEST(OutlineAgreementTest, TheCornersOfTheTokenRulesScanAlike) {
    const char *const cases[] = {
        "",
        "\n",
        "TRANSLATE X\nA = 1.5E+3 + .5 + 1E + 2.\n",
        "TRANSLATE X\nA = \"unterminated\nB = 'also\n",
        "TRANSLATE X\nA = %quoted name% + %unterminated\n",
        "TRANSLATE X\nTEXT [run &A& more\nline] \n",
        "TRANSLATE X\nMACRO SOME TEXT\nWITHIN A.B\n",
        "TRANSLATE X\n$ a comment\nA = 1 $ another\n",
        "TRANSLATE X\nA = 1\tB\r\n",
        "TRANSLATE X\n[ [ & & ] ]\n& [\n",
        "\x01\x80\xff @ # ?\n",
    };
    for (const char *text : cases) {
        EXPECT_EQ(Disagreement(text), "") << text;
    }
}

class GeneratedOutlineAgreementTest : public testing::TestWithParam<bool> {};

TEST_P(GeneratedOutlineAgreementTest, GeneratedProgramsScanAlike) {
    const bool broken = GetParam();
    ScratchDirectory directory;
    std::vector<std::string> arguments{"--seed", "1", "--count",
                                       std::to_string(kGeneratedPrograms), "--output-dir", "."};
    if (broken) {
        arguments.push_back("--broken");
    }
    const ChildResult generated = RunChild(ZELGEN_PATH, arguments, directory.path());
    ASSERT_EQ(generated.exitCode, 0) << generated.err;
    ExpectAgreementOverFiles(directory.path(), ".zel");
}

INSTANTIATE_TEST_SUITE_P(Modes, GeneratedOutlineAgreementTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &mode) {
                             return mode.param ? "Broken" : "WellFormed";
                         });

} // namespace
} // namespace zel::test
