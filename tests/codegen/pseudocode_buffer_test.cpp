// The pseudocode words and the character heap: their last usable places, the
// two words of a real constant, the lines the words carry, patching, and the
// taking back of a character constant.
#include "code_generation_state.h"
#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "fatal_error.h"
#include "format/opcodes.h"
#include "session/diagnostics.h"
#include "session/scanner_state.h"
#include "symbols/symbol_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace zel {
namespace {

// Words compare as (value, line), so that a wrong line shows next to the value.
using Word = std::pair<std::int32_t, std::int32_t>;

// The index is not checked against pcodeTop, which lets tests look at words above the top, such as
// discarded ones.
Word WordAt(std::int32_t index) { return {pcode[index].value, pcode[index].line}; }

class PseudocodeBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetCodeGenerationState();
        lineNumber = 7;
    }
    void TearDown() override { lineNumber = 1; }

    // Reads up to the terminator, so start must be the first byte of a text and not merely any
    // used index.
    static std::string HeapText(std::int32_t start) { return std::string(characterHeap + start); }
};

using PseudocodeBufferDeathTest = PseudocodeBufferTest;

// pcodeTop is the index of the last word used, not a count. From 299998 one Emit fills 299999, the
// last place.
TEST_F(PseudocodeBufferDeathTest, TheLastWordIsAcceptedAndTheNextIsAnOverflow) {
    pcodeTop = 299998;
    Emit(kOpJump);
    EXPECT_EQ(pcodeTop, 299999);
    EXPECT_EQ(WordAt(299999), Word(kOpJump, 7));
    EXPECT_FATAL_ERROR(Emit(kOpJump), "Pseudocode overflow");
}

// With the top at 299998 only one place is left, so the constant is refused. From 299997 it takes
// 299998 and 299999.
TEST_F(PseudocodeBufferDeathTest, ARealConstantNeedsTwoFreeWords) {
    pcodeTop = 299998;
    EXPECT_FATAL_ERROR(EmitReal(1.0), "Pseudocode overflow");
    pcodeTop = 299997;
    EmitReal(1.0);
    EXPECT_EQ(pcodeTop, 299999);
    // 1.0 has the bits 0x3FF0000000000000: the low half, 0, goes into the value and the high half
    // into the line field.
    EXPECT_EQ(WordAt(299998), Word(0, 0x3FF00000));
    EXPECT_EQ(WordAt(299999), Word(0, 0));
}

TEST_F(PseudocodeBufferTest, ARealFillsItsFirstWordLittleEndianAndZeroesTheSecond) {
    struct Case {
        double value;
        Word first;
    };
    // 0.1 is 0x3FB999999999999A, so its value is 0x9999999A and its line field 0x3FB99999. For
    // -2.5 the low half is 0 and the high half has the sign bit set, hence the cast.
    const Case cases[] = {
        {0.1, {static_cast<std::int32_t>(0x9999999AU), 0x3FB99999}},
        {-2.5, {0, static_cast<std::int32_t>(0xC0040000U)}},
    };
    lineOverride = 12; // neither word carries a line
    for (const Case &each : cases) {
        SCOPED_TRACE(each.value);
        ResetPseudocode();
        Emit(kOpPushReal);
        // An earlier procedure's word in the reserved slot does not survive.
        pcode[2] = PcodeWord{123, 45};
        EmitReal(each.value);
        EXPECT_EQ(pcodeTop, 2);
        EXPECT_EQ(WordAt(1), each.first);
        EXPECT_EQ(WordAt(2), Word(0, 0));
    }
}

// Even an empty text uses one heap byte for its terminator. "AB" then occupies 1 to 3, and its
// word holds the start, 1.
TEST_F(PseudocodeBufferTest, ATextTakesItsBytesAndTerminatorAndOneWordWithItsStart) {
    EmitHeapString("");
    EXPECT_EQ(heapTop, 0);
    EXPECT_EQ(characterHeap[0], '\0');
    EXPECT_EQ(pcodeTop, 0);
    EXPECT_EQ(WordAt(0), Word(0, 7));
    EmitHeapString("AB");
    EXPECT_EQ(heapTop, 3);
    EXPECT_EQ(HeapText(1), "AB");
    EXPECT_EQ(WordAt(1), Word(1, 7));
}

// The terminator lands at heapTop + length + 1. From 299990 seven characters reach 299998 and fit,
// while eight reach 299999 and do not.
TEST_F(PseudocodeBufferDeathTest, ATextsTerminatorMustLandAtIndex299998OrBelow) {
    struct Case {
        std::int32_t heapTop;
        const char *text;
        bool fits;
    };
    const Case cases[] = {
        {299996, "X", true},
        {299997, "X", false},
        {299997, "", true},
        {299998, "", false},
        {299990, "ABCDEFG", true},
        {299990, "ABCDEFGH", false},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(std::to_string(each.heapTop) + " \"" + each.text + "\"");
        ResetPseudocode();
        // Set after the reset, which returns the heap to its start and would undo it.
        heapTop = each.heapTop;
        if (!each.fits) {
            EXPECT_FATAL_ERROR(EmitHeapString(each.text), "Character heap overflow");
            continue;
        }
        EmitHeapString(each.text);
        EXPECT_EQ(heapTop, 299998);
        EXPECT_EQ(HeapText(each.heapTop + 1), each.text);
        EXPECT_EQ(pcode[0].value, each.heapTop + 1);
    }
}

// The heap has ample room here, so the expected message can come only from the missing pseudocode
// word.
TEST_F(PseudocodeBufferDeathTest, ATextWhoseWordFindsNoRoomIsAPseudocodeOverflow) {
    pcodeTop = 299999;
    EXPECT_FATAL_ERROR(EmitHeapString("X"), "Pseudocode overflow");
}

// The kept part ends at word 3 and heap byte 4. The discarded constant takes words 4 and 5 and
// bytes 5 to 9, all of which must read zero afterwards.
TEST_F(PseudocodeBufferTest, DiscardingACharacterConstantRestoresBothTopsAndClearsWhatItTook) {
    Emit(kOpPushCharacter);
    EmitHeapString("KEEP");
    Emit(kOpPushInteger);
    Emit(5);
    const std::int32_t pcodeBefore = pcodeTop;
    const std::int32_t heapBefore = heapTop;
    Emit(kOpPushCharacter);
    EmitHeapString("NAME");
    DiscardConstant();
    EXPECT_EQ(pcodeTop, pcodeBefore);
    EXPECT_EQ(heapTop, heapBefore);
    EXPECT_EQ(WordAt(pcodeBefore + 1), Word(0, 0));
    EXPECT_EQ(WordAt(pcodeBefore + 2), Word(0, 0));
    // Five bytes are checked: the four letters of NAME and their terminator.
    for (std::int32_t index = heapBefore + 1; index <= heapBefore + 5; ++index) {
        EXPECT_EQ(characterHeap[index], '\0') << index;
    }
    // What came before the constant is untouched.
    EXPECT_EQ(WordAt(pcodeBefore), Word(5, 7));
    EXPECT_EQ(HeapText(0), "KEEP");
}

// An override of 0 means there is none, and the word then takes lineNumber, here 13. The opcode
// and the heap word follow the same rule.
TEST_F(PseudocodeBufferTest, AWordCarriesTheOverridingLineWhenThereIsOne) {
    struct Case {
        std::int32_t overridingLine;
        std::int32_t line;
    };
    const Case cases[] = {{12, 12}, {0, 13}};
    lineNumber = 13;
    for (const Case &each : cases) {
        SCOPED_TRACE(each.overridingLine);
        ResetPseudocode();
        lineOverride = each.overridingLine;
        Emit(kOpPushCharacter);
        EmitHeapString("T");
        EXPECT_EQ(WordAt(0), Word(kOpPushCharacter, each.line));
        EXPECT_EQ(WordAt(1), Word(0, each.line));
    }
}

TEST_F(PseudocodeBufferTest, PatchChangesTheValueOnlyAndOnlyOfEmittedWords) {
    Emit(kOpJump);
    Emit(0);
    // Moving the scanner on after emitting shows whether a patch restamps the word: its line must
    // stay 7 and not become 9.
    lineNumber = 9;
    pcode[2] = PcodeWord{-4, -4}; // beyond the top
    Patch(1, 30);
    EXPECT_EQ(WordAt(1), Word(30, 7));
    // An index above the top or below zero is ignored without an error, and the marker word at 2
    // keeps its -4.
    Patch(2, 31);
    Patch(-1, 32);
    EXPECT_EQ(WordAt(0), Word(kOpJump, 7));
    EXPECT_EQ(WordAt(1), Word(30, 7));
    EXPECT_EQ(WordAt(2), Word(-4, -4));
    EXPECT_EQ(pcodeTop, 1);
}

} // namespace
} // namespace zel
