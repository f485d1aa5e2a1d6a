// The keyword table and the lookup that turns names into keyword tokens.
#include "scanner/keyword_table.h"
#include "scanner/token_codes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

namespace zel {
namespace {

TEST(KeywordTableTest, NamesAreUpperCasedInPlaceAndComparedWhole) {
    struct Case {
        std::string name;
        std::int32_t code;
        std::string afterLookup;
    };
    const Case cases[] = {
        {"sets", token::SET, "SETS"},
        {"Sets", token::SET, "SETS"},
        {"SET", token::SET, "SET"},
        {"SETSX", 0, "SETSX"},
        {"char", token::CHAR, "CHAR"},
        {"character", token::CHARACTER, "CHARACTER"},
        {"zel_water", token::ZEL_WATER, "ZEL_WATER"},
        {"x1", 0, "X1"},
        {"initials", token::INITIAL, "INITIALS"},
        {"Parameters", token::PARAMETER, "PARAMETERS"},
        {"end", token::END, "END"},
        {"EN", 0, "EN"},
        // Only a to z change case: '@', '$' and digits stay as they are.
        {"@temp$1", 0, "@TEMP$1"},
        {"", 0, ""},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        std::string text = each.name;
        EXPECT_EQ(LookupKeyword(text.data()), each.code);
        EXPECT_EQ(text, each.afterLookup);
    }
}

TEST(KeywordTableTest, NinetyFiveTextsForNinetyTwoCodesInTheKeywordRange) {
    std::set<std::string> texts;
    std::map<std::int32_t, int> textsPerCode;
    int entries = 0;
    for (const KeywordEntry *entry = keywordTable; entry->text != nullptr; ++entry) {
        ++entries;
        texts.insert(entry->text);
        ++textsPerCode[entry->code];
        EXPECT_GE(entry->code, token::kFirstKeywordCode) << entry->text;
        EXPECT_LE(entry->code, token::kLastKeywordCode) << entry->text;
    }
    EXPECT_EQ(entries, 95);
    EXPECT_EQ(texts.size(), 95u) << "a keyword text is listed twice";
    EXPECT_EQ(textsPerCode.size(), 92u);
    for (std::int32_t shared : {token::INITIAL, token::PARAMETER, token::SET}) {
        EXPECT_EQ(textsPerCode[shared], 2) << shared;
    }
    // Declared codes that no keyword has.
    EXPECT_EQ(textsPerCode.count(token::RESERVED_341), 0u);
    EXPECT_EQ(textsPerCode.count(token::RESERVED_342), 0u);
}

// The fuzzer's dictionary offers it every keyword, so that mutations reach
// the statements a keyword opens; a keyword added to the table must be added
// there too.
TEST(KeywordTableTest, TheFuzzDictionaryOffersEveryKeyword) {
    std::ifstream dictionary(ZEL_FUZZ_DICTIONARY);
    ASSERT_TRUE(dictionary) << ZEL_FUZZ_DICTIONARY;
    std::set<std::string> offered;
    std::string line;
    while (std::getline(dictionary, line)) {
        const std::size_t open = line.find('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos) {
            continue;
        }
        offered.insert(line.substr(open + 1, line.rfind('"') - open - 1));
    }
    for (const KeywordEntry *entry = keywordTable; entry->text != nullptr; ++entry) {
        EXPECT_TRUE(offered.count(entry->text) == 1) << entry->text;
    }
}

} // namespace
} // namespace zel
