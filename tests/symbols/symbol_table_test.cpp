// The symbol table: the byte layout of an entry as compiled files carry it,
// its capacity, and which entry each lookup finds.
#include "code_generation_state.h"
#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "codegen/runtime_stack.h"
#include "fatal_error.h"
#include "session/diagnostics.h"
#include "session/options.h"
#include "symbols/symbol_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace zel {
namespace {

class SymbolTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetCodeGenerationState();
        atPrefixFlag = 1;
    }
    void TearDown() override { atPrefixFlag = 1; }

    static std::int32_t Append(const char *name, SymbolKind kind, TrxHandle record = 0) {
        const BaseType type = kind == kQualifierVariable ? kQualifierType : kRealType;
        return AppendSymbol(MakeSymbol(name, kind, type, record), kReferenceOverflow);
    }
};

using SymbolTableDeathTest = SymbolTableTest;

using EntryBytes = std::array<unsigned char, 112>;

EntryBytes BytesOf(const SymbolEntry &entry) {
    EntryBytes bytes;
    std::memcpy(bytes.data(), &entry, sizeof(entry));
    return bytes;
}

TEST_F(SymbolTableTest, AnEntryIs112BytesWithItsFieldsAtFixedOffsets) {
    EXPECT_EQ(sizeof(SymbolEntry), 112U);
    EXPECT_EQ(offsetof(SymbolEntry, name), 0U);
    EXPECT_EQ(offsetof(SymbolEntry, kind), 44U);
    EXPECT_EQ(offsetof(SymbolEntry, baseType), 48U);
    EXPECT_EQ(offsetof(SymbolEntry, hostRecord), 56U);
    EXPECT_EQ(offsetof(SymbolEntry, dimensions), 64U);
}

TEST_F(SymbolTableTest, AMadeEntryHasOnlyItsFieldsSetAndEveryOtherByteZero) {
    const SymbolEntry entry =
        MakeSymbol("ABC", kQualifierVariable, kQualifierType, 0x0102030405060708, 3);
    EntryBytes expected{};
    expected[0] = 'A';
    expected[1] = 'B';
    expected[2] = 'C';
    expected[44] = 4;
    expected[48] = 5;
    const unsigned char record[] = {8, 7, 6, 5, 4, 3, 2, 1};
    std::memcpy(&expected[56], record, sizeof(record));
    expected[64] = 3;
    EXPECT_EQ(BytesOf(entry), expected);
}

TEST_F(SymbolTableTest, NamesAreCutAtFortyCharactersAndTerminated) {
    const std::string forty(40, 'N');
    struct Case {
        std::string name;
        std::string kept;
    };
    const Case cases[] = {
        {forty, forty},
        {forty + "XYZ", forty},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name.size());
        const EntryBytes bytes = BytesOf(MakeSymbol(each.name.c_str(), kProcedureVariable, kRealType));
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data()), 40), each.kept);
        EXPECT_EQ(bytes[40], 0);
        // Nothing of the cut part spills over into the padding.
        EXPECT_EQ(bytes[41], 0);
        EXPECT_EQ(bytes[42], 0);
        EXPECT_EQ(bytes[43], 0);
    }
}

TEST_F(SymbolTableDeathTest, The2000thEntryFitsAndTheNextIsAFatalErrorWithTheCallersMessage) {
    for (std::int32_t index = 0; index < 1999; ++index) {
        Append("X", kProcedureVariable);
    }
    EXPECT_EQ(Append("LAST", kProcedureVariable), 1999);
    EXPECT_EQ(symbolCount, 2000);
    EXPECT_STREQ(SymbolName(1999), "LAST");
    const SymbolEntry more = MakeSymbol("MORE", kProcedureVariable, kRealType);
    EXPECT_FATAL_ERROR(AppendSymbol(more, kDeclarationOverflow), "Symbol table overflow");
    EXPECT_FATAL_ERROR(AppendSymbol(more, kReferenceOverflow), "Compiler symbol table overflow");
}

TEST_F(SymbolTableTest, ADeclarationLookupSeesOnlyProcedureVariablesAndFindsTheFirst) {
    Append("X", kElvorVariable, 0x100);
    Append("X", kPortConnection, 0x200);
    Append("X", kQualifierVariable, 0x300);
    Append("XY", kProcedureVariable);
    Append("X", kProcedureVariable);
    Append("X", kProcedureVariable);
    EXPECT_EQ(LookUpDeclaration("X"), 4);
    EXPECT_EQ(LookUpDeclaration("XY"), 3);
    // Names compare whole and case-sensitive.
    EXPECT_EQ(LookUpDeclaration("x"), -1);
    EXPECT_EQ(LookUpDeclaration("XYZ"), -1);
}

TEST_F(SymbolTableTest, AReferenceFindsTheFirstEntryItMayMean) {
    constexpr TrxHandle kFirstRecord = 0x1000;
    constexpr TrxHandle kSecondRecord = 0x2000;
    constexpr TrxHandle kOtherRecord = 0x3000;
    // The simulator variable T met in two qualifier records, a procedure
    // variable V also named by a simulator variable, a port connection
    // variable P, and a qualifier variable Q declared twice.
    Append("T", kElvorVariable, kFirstRecord);     // 0
    Append("T", kElvorVariable, kSecondRecord);    // 1
    Append("V", kProcedureVariable);               // 2
    Append("P", kPortConnection, kFirstRecord);    // 3
    Append("Q", kQualifierVariable, kOtherRecord); // 4
    Append("Q", kQualifierVariable, kOtherRecord); // 5
    Append("V", kElvorVariable, kFirstRecord);     // 6
    struct Case {
        int prefixFlag;
        const char *name;
        bool prefixed;
        TrxHandle record;
        std::int32_t found;
    };
    const Case cases[] = {
        // With the prefix: a prefixed name is a simulator variable of the
        // current record, an unprefixed one anything else.
        {1, "T", true, kFirstRecord, 0},
        {1, "T", true, kSecondRecord, 1},
        {1, "T", true, kOtherRecord, -1},
        {1, "T", false, kFirstRecord, -1},
        {1, "T", false, kSecondRecord, -1},
        {1, "V", false, kFirstRecord, 2},
        {1, "V", true, kFirstRecord, 6},
        {1, "P", false, kOtherRecord, 3},
        {1, "P", true, kFirstRecord, -1},
        {1, "Q", false, kFirstRecord, 4},
        {1, "Q", true, kOtherRecord, -1},
        // Without it: anything but a simulator variable of another record.
        {0, "T", false, kFirstRecord, 0},
        {0, "T", false, kSecondRecord, 1},
        {0, "T", false, kOtherRecord, -1},
        {0, "T", true, kSecondRecord, 1},
        {0, "V", false, kFirstRecord, 2},
        {0, "P", false, kOtherRecord, 3},
        {0, "Q", true, kFirstRecord, 4},
        {0, "W", false, kFirstRecord, -1},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(std::string(each.prefixed ? "@" : "") + each.name + " with flag " +
                     std::to_string(each.prefixFlag) + " in record " + std::to_string(each.record));
        atPrefixFlag = each.prefixFlag;
        EXPECT_EQ(LookUpReference(each.name, each.prefixed, each.record), each.found);
    }
}

// A full table of 1000 names, each entered first as a simulator variable and
// then as a procedure variable: every lookup finds the first entry its
// filters let through, however far into the table, as a walk in index order
// does.
TEST_F(SymbolTableTest, InAFullTableEachLookupFindsTheFirstEntryItsFiltersLetThrough) {
    constexpr TrxHandle kRecord = 0x1000;
    constexpr TrxHandle kOtherRecord = 0x2000;
    constexpr std::int32_t kNames = kSymbolCapacity / 2;
    auto nameOf = [](std::int32_t number) {
        std::string name = "N";
        name += std::to_string(number);
        return name;
    };
    for (std::int32_t number = 0; number < kNames; ++number) {
        Append(nameOf(number).c_str(), kElvorVariable, kRecord);
        Append(nameOf(number).c_str(), kProcedureVariable);
    }
    ASSERT_EQ(symbolCount, kSymbolCapacity);
    for (std::int32_t number = 0; number < kNames; ++number) {
        const std::string name = nameOf(number);
        SCOPED_TRACE(name);
        const std::int32_t simulatorEntry = 2 * number;
        EXPECT_EQ(LookUpDeclaration(name.c_str()), simulatorEntry + 1);
        atPrefixFlag = 1;
        EXPECT_EQ(LookUpReference(name.c_str(), true, kRecord), simulatorEntry);
        EXPECT_EQ(LookUpReference(name.c_str(), false, kRecord), simulatorEntry + 1);
        EXPECT_EQ(LookUpReference(name.c_str(), true, kOtherRecord), -1);
        atPrefixFlag = 0;
        EXPECT_EQ(LookUpReference(name.c_str(), false, kRecord), simulatorEntry);
        EXPECT_EQ(LookUpReference(name.c_str(), false, kOtherRecord), simulatorEntry + 1);
    }
    EXPECT_EQ(LookUpDeclaration(nameOf(kNames).c_str()), -1);
    EXPECT_EQ(LookUpReference(nameOf(kNames).c_str(), false, kRecord), -1);
}

// A new procedure rewrites its predefined entries in place and cuts the table
// back to them: the rewritten names are found, the cut ones no longer, and a
// name entered again is found at its new index.
TEST_F(SymbolTableTest, AfterTheTableIsCutBackOnlyThePredefinedEntriesAsRewrittenAreFound) {
    Append("OLD", kProcedureVariable);
    Append("A", kProcedureVariable);
    Append("B", kProcedureVariable);
    symbolTable[0] = MakeSymbol("NEW", kProcedureVariable, kIntegerType);
    TruncateSymbolTable(1);
    EXPECT_EQ(LookUpDeclaration("NEW"), 0);
    EXPECT_EQ(LookUpDeclaration("OLD"), -1);
    EXPECT_EQ(LookUpDeclaration("A"), -1);
    EXPECT_EQ(LookUpReference("B", false, 0), -1);
    EXPECT_EQ(Append("B", kProcedureVariable), 1);
    EXPECT_EQ(LookUpDeclaration("B"), 1);
    EXPECT_EQ(LookUpReference("B", false, 0), 1);
}

TEST_F(SymbolTableTest, MessagesNameASymbolByItsEntryOrAsComputed) {
    Append("BLOCKID", kProcedureVariable);
    struct Case {
        std::int32_t index;
        const char *name;
    };
    const Case cases[] = {
        {0, "BLOCKID"}, {-1, "<runtime>"}, {-7, "<runtime>"}, {INT32_MIN, "<runtime>"},
        {2000, "<runtime>"}, {INT32_MAX, "<runtime>"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.index);
        EXPECT_STREQ(SymbolName(each.index), each.name);
    }
}

} // namespace
} // namespace zel
