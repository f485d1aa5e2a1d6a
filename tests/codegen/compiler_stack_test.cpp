// The compile-time stack of records and the runtime-stack accounting beside
// it: their limits, the order kept by a removal, and what MakeValue counts.
#include "code_generation_state.h"
#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "fatal_error.h"
#include "session/diagnostics.h"
#include "symbols/symbol_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace zel {
namespace {

// Exercises two global stacks side by side: the compiler's stack of records, each with a kind,
// type and symbol, and the per-type counters that track how deep the runtime stack would be.
// Misuse of the record stack, or a type with no counter, is expected to be a fatal error, while a
// counter popped below zero is only printed and added to errorCount. MakeValue touches both
// stacks, since it turns the top record into a kValue and may count a push. All this state is
// global, so SetUp resets it before each test, and loops that reuse it inside a test clear what
// they depend on.
class CompilerStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetCodeGenerationState();
    }

    // Pushes a record with the given kind and type and a symbol that tells
    // the records apart.
    static void Push(RecordKind kind, std::int32_t type, std::int32_t symbol) {
        PushRecord(kind);
        TopRecord().type = type;
        TopRecord().symbol = symbol;
    }

    // The symbols of the records, bottom first.
    static std::vector<std::int32_t> SymbolsOnStack() {
        std::vector<std::int32_t> symbols;
        // compilerStackTop is the index of the top slot, not a count. It is -1 on an empty stack,
        // so the loop then does nothing and the result is empty.
        for (std::int32_t slot = 0; slot <= compilerStackTop; ++slot) {
            symbols.push_back(compilerStack[slot].symbol);
        }
        return symbols;
    }

    // Returns only what the call writes to stdout, so an empty string proves that it stayed
    // silent.
    template <typename Call> static std::string Printed(Call call) {
        ::testing::internal::CaptureStdout();
        call();
        std::fflush(stdout);
        return ::testing::internal::GetCapturedStdout();
    }

    static std::array<std::int32_t, kRuntimeCounterCount> Depths() {
        std::array<std::int32_t, kRuntimeCounterCount> depths{};
        // Copies the whole of runtimeDepth, which therefore must not be longer than
        // kRuntimeCounterCount. Comparing every counter at once also catches a change made to the
        // wrong one.
        std::copy(std::begin(runtimeDepth), std::end(runtimeDepth), depths.begin());
        return depths;
    }
};

using CompilerStackDeathTest = CompilerStackTest;

TEST_F(CompilerStackDeathTest, FiveHundredRecordsFitAndThe501stIsAnOverflow) {
    for (std::int32_t pushed = 0; pushed < 500; ++pushed) {
        // Kinds cycle through 0 to 9, so the last record pushed has kind 499 % 10 = 9 and the
        // first has kind 0.
        PushRecord(pushed % 10);
    }
    EXPECT_EQ(compilerStackTop, 499);
    EXPECT_EQ(TopRecord().kind, 9);
    // Depth counts down from the top: 0 is the top record, and with 500 records 499 is the bottom
    // one.
    EXPECT_EQ(RecordAt(499).kind, 0);
    EXPECT_FATAL_ERROR(PushRecord(kValue), "Compiler stack overflow");
}

TEST_F(CompilerStackDeathTest, PoppingDownToEmptyIsAllowedAndOneMoreIsAnUnderflow) {
    Push(kScalar, kIntegerType, 10);
    Push(kConstant, kRealType, 11);
    Push(kValue, kLogicalType, 12);
    PopRecords(3);
    EXPECT_EQ(compilerStackTop, -1);
    EXPECT_FATAL_ERROR(PopRecords(1), "Compiler stack underflow");
    // Asking for more than are present is refused even when some are.
    Push(kScalar, kIntegerType, 10);
    EXPECT_FATAL_ERROR(PopRecords(2), "Compiler stack underflow");
}

TEST_F(CompilerStackTest, RemoveRecordTakesOneOutAndKeepsTheOrderOfTheOthers) {
    struct Case {
        // Counted from the top, so 0 removes C and 2 removes A.
        std::int32_t depth;
        RecordKind kind;
        std::int32_t type;
        std::vector<std::int32_t> left;
    };
    // A (bottom), B, C (top), told apart by their symbols 10, 11, 12.
    const Case cases[] = {
        {0, kJump, 77, {10, 11}},
        {1, kConstant, kCharacterType, {10, 12}},
        {2, kScalar, kIntegerType, {11, 12}},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.depth);
        // Each round leaves two records behind, which would upset the expected top and symbols of
        // the next.
        EmptyCompilerStack();
        Push(kScalar, kIntegerType, 10);
        Push(kConstant, kCharacterType, 11);
        Push(kJump, 77, 12);
        EXPECT_EQ(RemoveRecord(each.depth, each.kind), each.type);
        EXPECT_EQ(compilerStackTop, 1);
        EXPECT_EQ(SymbolsOnStack(), each.left);
    }
    // The records that moved down moved whole.
    EXPECT_EQ(RecordAt(0).kind, kJump);
    EXPECT_EQ(RecordAt(0).type, 77);
}

TEST_F(CompilerStackDeathTest, AnotherKindThanExpectedIsAMismatch) {
    Push(kScalar, kIntegerType, 10);
    Push(kConstant, kCharacterType, 11);
    Push(kJump, 77, 12);
    // Depth 1 holds the kConstant record, so a depth that exists is still refused when the kind
    // differs.
    EXPECT_FATAL_ERROR(RemoveRecord(1, kValue), "Compiler stack record type mismatch");
    EXPECT_FATAL_ERROR(RemoveRecord(0, kForLoop), "Compiler stack record type mismatch");
}

TEST_F(CompilerStackDeathTest, AskingForARecordBelowTheBottomIsAnUnderflow) {
    EXPECT_FATAL_ERROR(TopRecord(), "Compiler stack underflow");
    Push(kScalar, kIntegerType, 10);
    Push(kConstant, kCharacterType, 11);
    // Two records give the valid depths 0 and 1, so 2 is the first one past the bottom.
    EXPECT_FATAL_ERROR(RecordAt(2), "Compiler stack underflow");
    EXPECT_FATAL_ERROR(RemoveRecord(2, kScalar), "Compiler stack underflow");
}

TEST_F(CompilerStackTest, EachTypeIsCountedInItsOwnCounter) {
    for (BaseType type = 0; type < kRuntimeCounterCount; ++type) {
        SCOPED_TRACE(type);
        // The previous round ends with one value still counted under its type, which would show up
        // in this round's comparison.
        ResetRuntimeDepths();
        RuntimePush(type);
        RuntimePush(type);
        std::array<std::int32_t, kRuntimeCounterCount> expected{};
        expected[static_cast<std::size_t>(type)] = 2;
        EXPECT_EQ(Depths(), expected);
        RuntimePop(type);
        expected[static_cast<std::size_t>(type)] = 1;
        EXPECT_EQ(Depths(), expected);
    }
    EXPECT_EQ(errorCount, 0);
}

TEST_F(CompilerStackTest, APopBelowZeroIsReportedOnceAndLeavesTheCountAtZero) {
    EXPECT_EQ(Printed([] { RuntimePop(kIntegerType); }), "Error: Runtime stack underflow\n");
    EXPECT_EQ(errorCount, 1);
    EXPECT_EQ(runtimeDepth[kIntegerType], 0);
    EXPECT_EQ(Printed([] { RuntimePush(kIntegerType); }), "");
    // A count of 1 shows that the refused pop left no debt; had it gone to -1, this push would
    // only bring it back to 0.
    EXPECT_EQ(runtimeDepth[kIntegerType], 1);
    EXPECT_EQ(errorCount, 1);
}

TEST_F(CompilerStackDeathTest, ATypeOutsideZeroToFiveIsInvalid) {
    EXPECT_FATAL_ERROR(RuntimePush(6), "Invalid stack type");
    EXPECT_FATAL_ERROR(RuntimePop(-1), "Invalid stack type");
    EXPECT_FATAL_ERROR(RuntimePush(-1), "Invalid stack type");
    EXPECT_FATAL_ERROR(RuntimePop(6), "Invalid stack type");
}

TEST_F(CompilerStackTest, AnUnsubscriptedArrayOfUndeclaredTypeIsCountedSilently) {
    // The symbol is -1 here too, yet nothing is printed: the undeclared type alone silences the
    // message that a real array with the same symbol gets in the next test.
    Push(kUnsubscriptedArray, kUndeclaredType, -1);
    EXPECT_EQ(Printed([] { MakeValue(); }), "");
    EXPECT_EQ(errorCount, 0);
    EXPECT_EQ(runtimeDepth[kUndeclaredType], 1);
    EXPECT_EQ(TopRecord().kind, kValue);
}

TEST_F(CompilerStackTest, AnUnsubscriptedArrayIsReportedByNameAndStillCounted) {
    // The index of the new entry serves as the record's symbol, through which the message finds
    // the name FEEDS.
    const std::int32_t feeds =
        AppendSymbol(MakeSymbol("FEEDS", kProcedureVariable, kRealType, 0, 1), kDeclarationOverflow);
    struct Case {
        std::int32_t symbol;
        const char *message;
    };
    const Case cases[] = {
        {feeds, "Error: Unsubscripted array FEEDS in expression\n"},
        // A name computed at run time has no entry to name it.
        {-1, "Error: Unsubscripted array <runtime> in expression\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.symbol);
        EmptyCompilerStack();
        ResetRuntimeDepths();
        errorCount = 0;
        Push(kUnsubscriptedArray, kRealType, each.symbol);
        EXPECT_EQ(Printed([] { MakeValue(); }), each.message);
        EXPECT_EQ(errorCount, 1);
        // The single 1 stands at index kRealType, so the reported array is counted once and under
        // its own type.
        EXPECT_EQ(Depths(), (std::array<std::int32_t, kRuntimeCounterCount>{0, 0, 1, 0, 0, 0}));
        EXPECT_EQ(TopRecord().kind, kValue);
    }
}

TEST_F(CompilerStackTest, ValuesAreAlreadyCountedAndOnlyBecomeComputedValues) {
    for (RecordKind kind : {kScalar, kElement, kConstant, kValue}) {
        SCOPED_TRACE(kind);
        // Push changes only the record stack, never the runtime counters, and the records of
        // earlier rounds stay beneath this one.
        Push(kind, kRealType, 10);
        EXPECT_EQ(Printed([] { MakeValue(); }), "");
        EXPECT_EQ(TopRecord().kind, kValue);
        EXPECT_EQ(TopRecord().type, kRealType);
    }
    // Checked after all four kinds, so a push counted by MakeValue for any of them would still
    // show here.
    EXPECT_EQ(Depths(), (std::array<std::int32_t, kRuntimeCounterCount>{}));
    EXPECT_EQ(errorCount, 0);
}

} // namespace
} // namespace zel
