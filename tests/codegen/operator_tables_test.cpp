// The typing tables and the opcode descriptions, checked number by number:
// the numbers are shared with the run time, so the expectations are written
// as numbers and not through the names the code gives them.
#include "code_generation_state.h"
#include "codegen/compiler_stack.h"
#include "codegen/operator_tables.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "format/opcodes.h"
#include "session/diagnostics.h"
#include "symbols/symbol_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace zel {
namespace {

// Fills the typing tables over a dirty pattern and compares their entries with literal numbers,
// then checks the opcode descriptions both through DescribeOpcode and by walking
// kOpcodeDescriptions. Tests on this fixture get freshly filled tables each time. The description
// tests need no set-up and stand outside it. They share two lists, the emitted and the reserved
// opcodes, so an opcode added to the descriptions must also be added to one of these.
class OperatorTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the pattern is written, so nothing it does to the tables can hide
        // an entry that the fill leaves out.
        test::ResetCodeGenerationState();
        // Filling must set every entry, not rely on the tables starting zeroed.
        std::memset(operatorTable, 0x5A, sizeof(operatorTable));
        // A 32-bit entry that the fill skips reads 0x5A5A5A5A, which is 1515870810. No test here
        // expects that number, while a leftover 0 would pass for many entries.
        std::memset(resultType, 0x5A, sizeof(resultType));
        std::memset(assignConversion, 0x5A, sizeof(assignConversion));
        std::memset(kindPromotion, 0x5A, sizeof(kindPromotion));
        FillOperatorTables();
    }
};

// Column 0 belongs to an operand without a type. Its -1 is distinct from the 0 that the other
// columns hold where a row has no opcode for a type.
TEST_F(OperatorTablesTest, AnUndeclaredOperandGivesNoCodeInEveryRow) {
    for (std::int32_t row = 0; row < kOperatorRowCount; ++row) {
        EXPECT_EQ(operatorTable[row][0], -1) << "row " << row;
    }
}

// Columns 1 to 4 stand for integer, real, logical and character, and the result uses the same
// numbers. Row 35, for example, holds 57 for a real and 63 for a character, nothing for the other
// two, and gives 1, an integer.
TEST_F(OperatorTablesTest, EveryRowHoldsItsOpcodesAndResultType) {
    // The enumerator and its number are both kept, so that the enumerator itself is checked and
    // not only the table behind it.
    struct Row {
        OperatorRow name;
        std::int32_t number;
        std::int32_t integer, real, logical, character;
        std::int32_t result;
    };
    // The rows are grouped by use and not sorted. Their order does not matter, because each is
    // looked up by its number.
    const Row rows[] = {
        // operators and functions
        {kRowAdd, 2, 1, 10, 0, 0, 0},
        {kRowSubtract, 51, 2, 11, 0, 0, 0},
        {kRowMultiply, 39, 3, 12, 0, 0, 0},
        {kRowDivide, 11, 4, 13, 0, 0, 0},
        {kRowPower, 13, 6, 14, 0, 0, 0},
        {kRowPowerByInteger, 47, 7, 15, 0, 0, 0},
        {kRowConcatenate, 6, 0, 0, 0, 30, 0},
        {kRowEqual, 12, 31, 0, 0, 46, 3},
        {kRowNotEqual, 40, 32, 0, 0, 47, 3},
        {kRowLess, 38, 33, 38, 0, 0, 3},
        {kRowGreater, 34, 34, 39, 0, 0, 3},
        {kRowLessOrEqual, 36, 35, 40, 0, 0, 3},
        {kRowGreaterOrEqual, 15, 36, 41, 0, 0, 3},
        {kRowXor, 55, 0, 0, 28, 0, 0},
        {kRowXnor, 54, 0, 0, 75, 0, 0},
        {kRowKvbGetChild, 28, 0, 0, 0, 179, 4},
        {kRowKvbIsChild, 29, 0, 0, 0, 180, 1},
        {kRowNegate, 41, 8, 16, 0, 0, 0},
        {kRowNot, 42, 0, 0, 29, 0, 0},
        {kRowAbs, 0, 9, 17, 0, 0, 0},
        {kRowSqrt, 50, 0, 52, 0, 0, 0},
        {kRowExp, 46, 0, 86, 0, 0, 0},
        {kRowLog, 37, 0, 53, 0, 0, 0},
        {kRowSin, 48, 0, 137, 0, 0, 0},
        {kRowCos, 8, 0, 138, 0, 0, 0},
        {kRowTan, 52, 0, 139, 0, 0, 0},
        {kRowAsin, 4, 0, 140, 0, 0, 0},
        {kRowAcos, 1, 0, 141, 0, 0, 0},
        {kRowAtan, 5, 0, 142, 0, 0, 0},
        {kRowSinh, 49, 0, 143, 0, 0, 0},
        {kRowCosh, 9, 0, 144, 0, 0, 0},
        {kRowTanh, 53, 0, 145, 0, 0, 0},
        {kRowInt, 35, 0, 57, 0, 63, 1},
        {kRowFloat, 14, 54, 0, 0, 64, 2},
        {kRowChar, 7, 56, 59, 0, 0, 4},
        {kRowKvbGetIval, 30, 0, 0, 0, 181, 1},
        {kRowKvbGetRval, 31, 0, 0, 0, 182, 2},
        // variable loads, GETBASIS and stores
        {kRowLoadScalar, 17, 87, 88, 91, 92, 0},
        {kRowLoadElement, 16, 93, 94, 97, 98, 0},
        {kRowLoadQualifiedScalar, 19, 99, 100, 103, 104, 0},
        {kRowLoadQualifiedElement, 18, 105, 106, 109, 110, 0},
        {kRowGetBasisScalar, 21, 0, 89, 0, 0, 0},
        {kRowGetBasisElement, 20, 0, 95, 0, 0, 0},
        {kRowGetBasisQualifiedScalar, 23, 0, 101, 0, 0, 0},
        {kRowGetBasisQualifiedElement, 22, 0, 107, 0, 0, 0},
        {kRowStoreScalar, 45, 111, 112, 114, 115, 0},
        {kRowStoreElement, 44, 116, 117, 119, 120, 0},
        // rows no construct reaches; the run time still knows their numbers
        {kRowUnused3, 3, 0, 0, 26, 0, 0},
        {kRowUnused43, 43, 0, 0, 27, 0, 0},
        {kRowUnused10, 10, 55, 58, 0, 65, 0},
        {kRowUnused24, 24, 0, 0, 0, 175, 0},
        {kRowUnused25, 25, 0, 0, 0, 176, 0},
        {kRowUnused26, 26, 0, 0, 0, 177, 0},
        {kRowUnused27, 27, 0, 0, 0, 178, 0},
        {kRowUnused32, 32, 0, 0, 0, 183, 4},
        {kRowUnused33, 33, 0, 0, 0, 184, 1},
    };
    // A set counts a repeated number once, so listing one row twice in place of another leaves the
    // size below kOperatorRowCount and fails the last check.
    std::set<std::int32_t> covered;
    for (const Row &row : rows) {
        SCOPED_TRACE("row " + std::to_string(row.number));
        // The lookups below go by the literal number and would still pass if an enumerator were
        // renumbered; this comparison is what catches that.
        EXPECT_EQ(row.name, row.number);
        const std::int32_t *entries = operatorTable[row.number];
        // The four columns are compared as one array, so a failure prints the whole row. The extra
        // parentheses keep the preprocessor from splitting the macro's arguments at the commas
        // inside the template arguments and braces.
        EXPECT_EQ((std::array<std::int32_t, 4>{entries[1], entries[2], entries[3], entries[4]}),
                  (std::array<std::int32_t, 4>{row.integer, row.real, row.logical, row.character}));
        // The result type depends on the row alone, whichever operand column supplied the opcode.
        EXPECT_EQ(resultType[row.number], row.result);
        covered.insert(row.number);
    }
    // The rows above are all 56.
    EXPECT_EQ(covered.size(), static_cast<std::size_t>(kOperatorRowCount));
}

// The first index is the type of the value and the second that of the variable. Equal types and
// the untyped index 0 need no conversion and give 0.
TEST_F(OperatorTablesTest, AssignmentsConvertOnlyBetweenIntegerAndReal) {
    for (std::int32_t value = 0; value < 3; ++value) {
        for (std::int32_t variable = 0; variable < 3; ++variable) {
            SCOPED_TRACE(std::to_string(value) + " into " + std::to_string(variable));
            // These are the opcodes that rows 14 and 35 hold for explicit conversions: 54 takes an
            // integer to a real, 57 a real to an integer. Swapping the two indexes would exchange
            // them.
            const std::int32_t expected = value == 1 && variable == 2   ? 54
                                          : value == 2 && variable == 1 ? 57
                                                                        : 0;
            EXPECT_EQ(assignConversion[value][variable], expected);
        }
    }
}

// Kind 3 is the constant and alone keeps its value; the four other kinds become 4.
TEST_F(OperatorTablesTest, OnlyConstantOperandsGiveAConstant) {
    EXPECT_EQ((std::array<std::int32_t, 5>{kindPromotion[0], kindPromotion[1], kindPromotion[2],
                                           kindPromotion[3], kindPromotion[4]}),
              (std::array<std::int32_t, 5>{4, 4, 4, 3, 4}));
}

using L = OperandLayout;

struct ExpectedOpcode {
    std::int32_t number;
    OperandLayout operands;
};

// Every opcode the compiler emits, with the operand words that follow it.
constexpr ExpectedOpcode kEmittedOpcodes[] = {
    {1, L::None}, {2, L::None}, {3, L::None}, {4, L::None}, {6, L::None}, {8, L::None},
    {9, L::None}, {10, L::None}, {11, L::None}, {12, L::None}, {13, L::None}, {14, L::None},
    {15, L::None}, {16, L::None}, {17, L::None}, {28, L::None}, {29, L::None}, {30, L::None},
    {31, L::None}, {32, L::None}, {33, L::None}, {34, L::None}, {35, L::None}, {36, L::None},
    {37, L::SymbolTypeCount},
    {38, L::None}, {39, L::None}, {40, L::None}, {41, L::None}, {46, L::None}, {47, L::None},
    {52, L::None}, {53, L::None}, {54, L::None}, {56, L::None}, {57, L::None}, {59, L::None},
    {63, L::None}, {64, L::None},
    {66, L::Integer}, {67, L::Real}, {70, L::Heap},
    {71, L::Symbol}, {72, L::QualifierSymbol}, {73, L::Symbol}, {74, L::QualifierSymbol},
    {75, L::None},
    {76, L::Offset}, {77, L::Offset}, {78, L::Offset}, {79, L::Offset},
    {80, L::Symbol}, {81, L::SymbolQualifier}, {82, L::Symbol}, {83, L::QualifierSymbol},
    {84, L::Symbol}, {85, L::Offset}, {86, L::None},
    {87, L::Symbol}, {88, L::Symbol}, {89, L::Symbol}, {91, L::Symbol}, {92, L::Symbol},
    {93, L::Symbol}, {94, L::Symbol}, {95, L::Symbol}, {97, L::Symbol}, {98, L::Symbol},
    {99, L::QualifierSymbol}, {100, L::QualifierSymbol}, {101, L::QualifierSymbol},
    {103, L::QualifierSymbol}, {104, L::QualifierSymbol},
    {105, L::QualifierSymbol}, {106, L::QualifierSymbol}, {107, L::QualifierSymbol},
    {109, L::QualifierSymbol}, {110, L::QualifierSymbol},
    {111, L::SymbolMode}, {112, L::SymbolMode}, {114, L::SymbolMode}, {115, L::SymbolMode},
    {116, L::SymbolMode}, {117, L::SymbolMode}, {119, L::SymbolMode}, {120, L::SymbolMode},
    {124, L::None}, {125, L::None}, {126, L::CountTypes}, {127, L::CountTypes}, {128, L::None},
    {129, L::CountSymbols}, {130, L::Heap}, {131, L::None}, {132, L::None}, {133, L::Level},
    {134, L::None}, {135, L::None}, {136, L::None},
    {137, L::None}, {138, L::None}, {139, L::None}, {140, L::None}, {141, L::None},
    {142, L::None}, {143, L::None}, {144, L::None}, {145, L::None},
    {155, L::Count}, {156, L::CountSymbol}, {157, L::None}, {158, L::None}, {159, L::None},
    {160, L::None}, {161, L::None}, {162, L::None}, {163, L::None}, {164, L::None},
    {165, L::Symbol}, {166, L::Symbol}, {169, L::Symbol}, {170, L::Symbol}, {171, L::Symbol},
    {172, L::Symbol}, {173, L::None}, {174, L::Symbol}, {175, L::Symbol}, {176, L::Symbol},
    {177, L::SymbolQualifier}, {178, L::SymbolQualifier},
    {179, L::None}, {180, L::None}, {181, L::None}, {182, L::None},
};

// Numbers that only the operator table holds, and the one reserved for a
// logical constant: no source produces them, but they are opcodes.
constexpr std::int32_t kReservedOpcodes[] = {7, 26, 27, 55, 58, 65, 69, 183, 184};

// This goes from the expected list to the descriptions; the next test also covers the numbers that
// must have none.
TEST(OpcodeDescriptionsTest, EveryEmittedOpcodeIsDescribedWithItsOperandWords) {
    for (const ExpectedOpcode &expected : kEmittedOpcodes) {
        SCOPED_TRACE(expected.number);
        const OpcodeDescription *description = DescribeOpcode(expected.number);
        // A fatal assertion is needed because the pointer is dereferenced next. It ends the test
        // at the first opcode without a description.
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->opcode, expected.number);
        // The casts make a mismatch print as two plain integers.
        EXPECT_EQ(static_cast<int>(description->operands), static_cast<int>(expected.operands));
    }
}

TEST(OpcodeDescriptionsTest, ExactlyTheOpcodeNumbersAreDescribed) {
    // The reserved numbers are joined with the emitted ones, since both must be described. A
    // number present in both lists would count once.
    std::set<std::int32_t> opcodes(std::begin(kReservedOpcodes), std::end(kReservedOpcodes));
    for (const ExpectedOpcode &expected : kEmittedOpcodes) {
        opcodes.insert(expected.number);
    }
    // The range starts below zero and ends one past 184, the highest number in either list. Gaps
    // inside it, such as 0, 5 and 18, must give null.
    for (std::int32_t number = -1; number <= 185; ++number) {
        SCOPED_TRACE(number);
        const OpcodeDescription *description = DescribeOpcode(number);
        EXPECT_EQ(description != nullptr, opcodes.count(number) != 0);
        if (description != nullptr) {
            EXPECT_EQ(description->opcode, number);
        }
    }
    // A number far past the end must also give null, so a lookup that indexes directly has to
    // check its bounds.
    EXPECT_EQ(DescribeOpcode(1000), nullptr);
    // Comparing the counts catches what the loop cannot see: a description listed twice, or one
    // whose number lies outside -1 to 185.
    EXPECT_EQ(kOpcodeDescriptionCount, static_cast<std::int32_t>(opcodes.size()));
}

// The strict comparison of neighbours proves both that the numbers ascend and that none repeats.
TEST(OpcodeDescriptionsTest, TheListIsInNumberOrderWithDistinctMnemonics) {
    std::set<std::string> mnemonics;
    for (std::int32_t i = 0; i < kOpcodeDescriptionCount; ++i) {
        const OpcodeDescription &description = kOpcodeDescriptions[i];
        SCOPED_TRACE(description.opcode);
        if (i > 0) {
            EXPECT_LT(kOpcodeDescriptions[i - 1].opcode, description.opcode);
        }
        // This must stop the test, because building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(description.mnemonic, nullptr);
        EXPECT_NE(std::string(description.mnemonic), "");
        // The set compares the text and not the pointer, so two separate literals with equal
        // spelling still count as a repeat.
        EXPECT_TRUE(mnemonics.insert(description.mnemonic).second) << description.mnemonic;
    }
}

} // namespace
} // namespace zel
