// The stack of start conditions: nesting, the procedure header's reset, and
// the two misuses that must leave the scanner in a sound condition.
#include "scanner/condition_stack.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

// Arbitrary condition numbers: the stack only stores them.
constexpr int kLine = 3;
constexpr int kBracket = 1;
constexpr int kSubstitution = 2;

class ConditionStackTest : public ::testing::Test {
protected:
    ConditionStackTest() { ResetConditions(); }
    ~ConditionStackTest() override { ResetConditions(); }
};

TEST_F(ConditionStackTest, ConditionsNestAndUnwindInOrder) {
    EXPECT_EQ(CurrentCondition(), kCodeCondition);
    EXPECT_EQ(PushCondition(kLine), kLine);
    EXPECT_EQ(PushCondition(kBracket), kBracket);
    EXPECT_EQ(PushCondition(kSubstitution), kSubstitution);
    EXPECT_EQ(PopCondition(), kBracket);
    EXPECT_EQ(PopCondition(), kLine);
    EXPECT_EQ(PopCondition(), kCodeCondition);
}

TEST_F(ConditionStackTest, APopWithNothingOpenKeepsTheLastEntry) {
    EXPECT_EQ(PopCondition(), kCodeCondition);
    EXPECT_EQ(PopCondition(), kCodeCondition);
    EXPECT_EQ(PushCondition(kBracket), kBracket);
    EXPECT_EQ(PopCondition(), kCodeCondition);
}

TEST_F(ConditionStackTest, APushOntoAFullStackIsRefusedAndTheConditionStays) {
    PushCondition(kLine);
    PushCondition(kBracket);
    EXPECT_EQ(PushCondition(kSubstitution), kSubstitution);
    EXPECT_EQ(PushCondition(kBracket), kSubstitution);
    EXPECT_EQ(PushCondition(kLine), kSubstitution);
    // Nothing was lost below the refused pushes.
    EXPECT_EQ(PopCondition(), kBracket);
    EXPECT_EQ(PopCondition(), kLine);
    EXPECT_EQ(PopCondition(), kCodeCondition);
}

TEST_F(ConditionStackTest, TheResetEmptiesTheStackToCode) {
    PushCondition(kLine);
    PushCondition(kBracket);
    EXPECT_EQ(ResetConditions(), kCodeCondition);
    EXPECT_EQ(CurrentCondition(), kCodeCondition);
    EXPECT_EQ(PopCondition(), kCodeCondition);
}

} // namespace
} // namespace zel
