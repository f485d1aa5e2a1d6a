// The grammar as the parser generator built it, checked against the token
// codes, the keyword table and the action dispatcher, so that a slip in any
// one of them shows here rather than as a strange parse.
#include "actions/action_dispatch.h"
#include "file_contents.h"
#include "parser/grammar_facts.h"
#include "scanner/keyword_table.h"
#include "scanner/token_codes.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zel {
namespace {

const char kEndOfInputName[] = "\"end of file\"";
const char kUndefinedName[] = "\"invalid token\"";

TEST(GrammarAgreementTest, TheAutomatonHasTheLanguagesFigures) {
    const GrammarFacts facts = DescribeGrammar();
    EXPECT_EQ(facts.stateCount, 470);
    EXPECT_EQ(facts.ruleCount, 227);
    EXPECT_EQ(facts.terminalCount, 116);
    EXPECT_EQ(facts.nonterminalCount, 99);
}

// A code with two keyword texts is one terminal, named by the shorter text.
TEST(GrammarAgreementTest, EveryKeywordIsTheTerminalOfItsName) {
    std::map<std::int32_t, std::string> nameOfCode;
    for (const KeywordEntry *entry = keywordTable; entry->text != nullptr; ++entry) {
        std::string &name = nameOfCode[entry->code];
        if (name.empty() || std::string(entry->text).size() < name.size()) {
            name = entry->text;
        }
    }
    for (const auto &[code, name] : nameOfCode) {
        EXPECT_EQ(TerminalNameOfCode(code), name) << code;
    }
}

TEST(GrammarAgreementTest, EveryTokenCodeIsATerminalOfItsOwn) {
    const std::map<std::int32_t, std::string> valueTokens = {
        {token::INTVAL, "INTVAL"},         {token::RELVAL, "RELVAL"},
        {token::CHRVAL, "CHRVAL"},         {token::IDENTIFIER, "IDENTIFIER"},
        {token::TEXT, "TEXT"},             {token::NEWLINE, "NEWLINE"},
        {token::RESERVED_264, "RESERVED_264"}, {token::RESERVED_341, "RESERVED_341"},
        {token::RESERVED_342, "RESERVED_342"},
    };
    for (const auto &[code, name] : valueTokens) {
        EXPECT_EQ(TerminalNameOfCode(code), name) << code;
    }
    std::set<std::string> names;
    for (std::int32_t code = token::INTVAL; code <= token::kLastKeywordCode; ++code) {
        const std::string name = TerminalNameOfCode(code);
        EXPECT_NE(name, kUndefinedName) << code;
        EXPECT_TRUE(names.insert(name).second) << "two codes share " << name;
    }
    EXPECT_EQ(names.size(), 101u);
}

// The fifteen characters that rules use are terminals; every other code is
// the one undefined terminal, and every code of zero or below is end of input.
TEST(GrammarAgreementTest, OnlyTheCharactersOfTheRulesAreTerminals) {
    const std::string ruleCharacters = "&()*+,-./<=>[]^";
    for (int code = 1; code < 256; ++code) {
        SCOPED_TRACE(code);
        const bool used = ruleCharacters.find(static_cast<char>(code)) != std::string::npos;
        const std::string expected =
            used ? std::string("'") + static_cast<char>(code) + "'" : std::string(kUndefinedName);
        EXPECT_EQ(TerminalNameOfCode(code), expected);
    }
    for (int code : {0, -1, INT_MIN}) {
        EXPECT_EQ(TerminalNameOfCode(code), std::string(kEndOfInputName)) << code;
    }
    for (int code : {257, token::kLastKeywordCode + 1, 1000, INT_MAX}) {
        EXPECT_EQ(TerminalNameOfCode(code), std::string(kUndefinedName)) << code;
    }
}

std::string GrammarText() {
    return test::ReadFile(ZEL_GRAMMAR_FILE);
}

// The numbers written between `opening` and `closing` anywhere in the text,
// with blanks allowed around them; other uses of the opening are skipped.
std::vector<int> NumbersBetween(const std::string &text, const std::string &opening,
                                const std::string &closing) {
    std::vector<int> numbers;
    for (std::size_t at = text.find(opening); at != std::string::npos;
         at = text.find(opening, at + 1)) {
        std::size_t digits = text.find_first_not_of(' ', at + opening.size());
        std::size_t end = text.find_first_not_of("0123456789", digits);
        if (digits == std::string::npos || end == std::string::npos || end == digits) {
            continue;
        }
        std::size_t after = text.find_first_not_of(' ', end);
        if (after != std::string::npos && text.compare(after, closing.size(), closing) == 0) {
            numbers.push_back(std::stoi(text.substr(digits, end - digits)));
        }
    }
    return numbers;
}

// The generator numbers rules in the order of the file; the comment on each
// alternative says which rule of the language it is.
TEST(GrammarAgreementTest, TheRulesStandInTheOrderOfTheirNumbers) {
    const std::vector<int> ruleNumbers = NumbersBetween(GrammarText(), "/*", "*/");
    std::vector<int> expected;
    for (int rule = 1; rule <= 227; ++rule) {
        expected.push_back(rule);
    }
    EXPECT_EQ(ruleNumbers, expected);
}

// Every number a rule calls has a behaviour, but for DBLE's 103, which the
// language leaves without one; and every number with a behaviour is called.
TEST(GrammarAgreementTest, TheRulesCallExactlyTheActionsTheDispatcherKnows) {
    const std::vector<int> called =
        NumbersBetween(GrammarText(), "zel::DispatchAction(", ")");
    const std::set<int> calledNumbers(called.begin(), called.end());
    ASSERT_FALSE(calledNumbers.empty());
    constexpr int kDbleAction = 103;
    EXPECT_EQ(calledNumbers.count(kDbleAction), 1u);
    EXPECT_FALSE(ActionIsKnown(kDbleAction));
    for (int number : calledNumbers) {
        if (number != kDbleAction) {
            EXPECT_TRUE(ActionIsKnown(number)) << number;
        }
    }
    for (int number = -10; number < 1000; ++number) {
        if (ActionIsKnown(number)) {
            EXPECT_EQ(calledNumbers.count(number), 1u) << number << " is called by no rule";
        }
    }
    EXPECT_EQ(calledNumbers.size(), 127u);
}

} // namespace
} // namespace zel
