// The scrambling of texts in process: the permutation walk, the shift by the
// key of the text's length, the cut to 80 characters, and the keys that a
// key file named by ZEL_SCRAMBLE_KEYS puts in place of the defaults.
//
// Only the low three bits of a key character count, so the test keys are
// made of characters whose low bits are known: each key of kZeroShiftKeys
// shifts nothing, which leaves the walk alone; the keys of kCountingKeys
// shift the place l by the low bits of their character (l + 1) mod length,
// '0' to '7' standing for 0 to 7; key k of kNumberedKeys shifts every
// character by k.
#include "codegen/scrambling_keys.h"
#include "codegen/text_scrambling.h"
#include "key_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zel {
namespace {

using test::kCountingKeys;
using test::KeyFile;
using test::KeysVariable;

// Characters whose low three bits are 0, though their other bits vary.
const char kZeroShiftKeys[] = "@HPX`hpx08\n"
                              "@HPX`hpx08(@HP\n"
                              "@HPX`hpx08(@HP\n"
                              "@HPX`hpx08\n"
                              "@HPX`hpx08(@HPX\n"
                              "@HPX`hpx08(@HP\n"
                              "@HPX`hpx08(@HPX\n";

const char kNumberedKeys[] = "0000000000\n"
                             "11111111111111\n"
                             "22222222222222\n"
                             "3333333333\n"
                             "444444444444444\n"
                             "55555555555555\n"
                             "666666666666666\n";

// Loads the keys of a key file holding `contents`, as a call of the entry
// point does; what is wrong with the file, or an empty text.
std::string LoadKeyFile(const std::string &contents) {
    const KeyFile file(contents);
    return LoadScramblingKeys();
}

void UseKeys(const std::string &contents) { ASSERT_EQ(LoadKeyFile(contents), ""); }

void UseDefaultKeys() {
    KeysVariable variable(std::nullopt);
    ASSERT_EQ(LoadScramblingKeys(), "");
}

// Scramble on a copy of `text` in a buffer with room for its terminator;
// the result is what stands before the terminator afterwards.
std::string Scrambled(const std::string &text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    Scramble(buffer.data());
    return std::string(buffer.data());
}

struct ScrambleCase {
    const char *why;
    const char *keys;
    std::string text;
    std::string scrambled;
};

// Each case's text, scrambled with the case's keys in place.
void ExpectScrambled(std::span<const ScrambleCase> cases) {
    for (const ScrambleCase &each : cases) {
        SCOPED_TRACE(each.why);
        UseKeys(each.keys);
        EXPECT_EQ(Scrambled(each.text), each.scrambled);
    }
}

// The walk starts at n / 2, moves on by each character's value taken as a
// signed byte, and takes the next free place, going round past the end.
TEST(ScrambleTest, TheWalkAloneWithKeysThatShiftNothing) {
    const ScrambleCase cases[] = {
        {"abc: a at 1, b at 98 mod 3 = 2, c at 100 mod 3 = 1, taken, so 0", kZeroShiftKeys, "abc",
         "cab"},
        {"a single character stays", kZeroShiftKeys, "a", "a"},
        {"hello: the second l and the o go round the taken places", kZeroShiftKeys, "hello",
         "oehll"},
        {"the empty text stays empty", kZeroShiftKeys, "", ""},
        {"a tab moves the walk on by 9 and keeps its code", kZeroShiftKeys, "\tabcd", "da\tbc"},
        {"the byte 255 moves the walk on by 1 and is kept", kZeroShiftKeys, "\xFF" "abc",
         "bc\xFF" "a"},
        {"a ? is stored as ~ even without a shift", kZeroShiftKeys, "?", "~"},
        {"126 is above 125 with a shift of 0 and wraps to 33", kZeroShiftKeys, "~", "!"},
    };
    ExpectScrambled(cases);
}

// A text of one character takes key 1, whose character at position 1 shifts
// by 1.
TEST(ScrambleTest, TheShiftUsesTheKeyFromItsSecondCharacterAndStaysPrintable) {
    const ScrambleCase cases[] = {
        {"abc walks to cab, then takes shifts 1, 2 and 3 of key 3", kCountingKeys, "abc", "dce"},
        {"14 characters take key 0 of 10, whose position goes round after place 8",
         kCountingKeys, std::string(14, 'a'), "bcdefghababcde"},
        {"a tab keeps its code but uses up the key's character 3", kCountingKeys, "\tabcd",
         "ec\tfh"},
        {"the byte 255 is kept but uses up the key's character 3", kCountingKeys, "\xFF" "abc",
         "ce\xFF" "e"},
        {"124 with a shift of 1 gives 125, which does not wrap", kCountingKeys, "|", "}"},
        {"125 with a shift of 1 wraps to 33", kCountingKeys, "}", "!"},
        {"126 with a shift of 1 wraps to 34", kCountingKeys, "~", "\""},
        {"62 with a shift of 1 would be ?, which is stored as ~", kCountingKeys, ">", "~"},
    };
    ExpectScrambled(cases);
}

// Texts of one character only are walked alike, so the shift shows which key
// served.
TEST(ScrambleTest, TheKeyIsChosenByTheLengthModSevenAfterTheCutToEighty) {
    std::string eightyOneCharacters(80, 'a');
    eightyOneCharacters += 'z';
    const ScrambleCase cases[] = {
        {"length 1, key 1", kNumberedKeys, "a", "b"},
        {"length 2, key 2", kNumberedKeys, "aa", "cc"},
        {"length 3, key 3", kNumberedKeys, "aaa", "ddd"},
        {"length 4, key 4", kNumberedKeys, "aaaa", "eeee"},
        {"length 5, key 5", kNumberedKeys, "aaaaa", "fffff"},
        {"length 6, key 6", kNumberedKeys, "aaaaaa", "gggggg"},
        {"length 7, key 0", kNumberedKeys, "aaaaaaa", "aaaaaaa"},
        {"length 8, key 1 again", kNumberedKeys, "aaaaaaaa", "bbbbbbbb"},
        {"81 characters: the first 80, with key 3, not key 4", kNumberedKeys,
         eightyOneCharacters, std::string(80, 'd')},
    };
    ExpectScrambled(cases);
}

TEST(ScramblingKeysTest, AKeyFileNeedsNoFinalLineEnd) {
    std::string withoutFinalLineEnd = kCountingKeys;
    withoutFinalLineEnd.pop_back();
    UseKeys(withoutFinalLineEnd);
    EXPECT_EQ(Scrambled("abc"), "dce");
}

// Every load starts from the defaults, so keys of an earlier load do not
// outlive a load without a file or with a file that is refused.
TEST(ScramblingKeysTest, EachLoadWithoutASoundFileGoesBackToTheDefaults) {
    const std::string text = "hello world";
    UseDefaultKeys();
    const std::string byDefault = Scrambled(text);
    EXPECT_NE(byDefault, text);
    EXPECT_EQ(byDefault.size(), text.size());

    UseKeys(kCountingKeys);
    EXPECT_NE(Scrambled(text), byDefault);
    {
        KeysVariable empty("");
        EXPECT_EQ(LoadScramblingKeys(), "");
    }
    EXPECT_EQ(Scrambled(text), byDefault);

    UseKeys(kCountingKeys);
    const std::string sixLines = "0123456701\n01234567012345\n01234567012345\n"
                                 "0123456701\n012345670123456\n01234567012345\n";
    EXPECT_TRUE(LoadKeyFile(sixLines).starts_with("ZEL_SCRAMBLE_KEYS: "));
    EXPECT_EQ(Scrambled(text), byDefault);
}

} // namespace
} // namespace zel
