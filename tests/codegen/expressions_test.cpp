// Expressions as the compiler turns them into pseudocode, read back from the
// compiled file with zeldump: operands before their operator, left to right;
// the short-circuit jumps of OR and AND; the conversions that character
// contexts make; and the typing errors of operands that do not fit their
// operator or their context.
#include "mixer_code.h"
#include "procedure_texts.h"
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

namespace zel::test {
namespace {

// A block procedure predefines BLOCKID (0), LONGBLOCKID (1) and PDRIVEN (2);
// these declarations follow as I 3, J 4, R 5, S 6, C 7 and D 8, and the
// statements after them start on line 5. Declaring scalars emits no code.
const std::string kDeclarations = "TRANSLATE MIXER\n"
                                  "INTEGER I, J\n"
                                  "REAL R, S\n"
                                  "CHARACTER C, D\n";

// The pseudocode section's column titles, and its whole head in a dump.
const std::string kPseudocodeColumns = "index  line  opcode   operands\n";
const std::string kPseudocodeTitles = "Pseudocode\n" + kPseudocodeColumns;

// Integers with a constant: the multiplication binds tighter, and every operand is
// pushed before the operator that takes it.
TEST(ExpressionCodeTest, OperandsComeBeforeTheirOperatorFromLeftToRight) {
    DumpedCompilation compiled =
        CompileAndDump("TRANSLATE MIXER\nINTEGER I, J, K\nK = I + 2 * J\n", "mixer.tbl");
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.err, "");
    EXPECT_EQ(compiled.result.out, kMixerStart + SavedSizeLines(6, 11, 0) +
                                       CompletionLine(0, "MIXER"));
    EXPECT_EQ(compiled.dump, "mixer.tbl: 6 symbols, 11 pseudocode words, 0 heap bytes\n"
                             "\n"
                             "Symbols\n"
                             "index  name         kind       type       dims  record\n"
                             "    0  BLOCKID      procedure  character     0       0\n"
                             "    1  LONGBLOCKID  procedure  character     0       0\n"
                             "    2  PDRIVEN      procedure  integer       0       0\n"
                             "    3  I            procedure  integer       0       0\n"
                             "    4  J            procedure  integer       0       0\n"
                             "    5  K            procedure  integer       0       0\n"
                             "\n" +
                                 kPseudocodeTitles +
                                 "    0     3  LOAD.I   3 (I)\n"
                                 "    2     3  PUSH.I   2\n"
                                 "    4     3  LOAD.I   4 (J)\n"
                                 "    6     3  MUL.I\n"
                                 "    7     3  ADD.I\n"
                                 "    8     3  STORE.I  5 (K), mode 0\n"
                                 "\n"
                                 "Heap\n");
}

// Each arithmetic operator and the shapes that precedence and associativity
// give: + and - bind looser than * and /, both left-associative; ^ binds
// tightest and is right-associative; a leading minus negates the whole first
// term, after its powers. The listings' opcode column is as wide as STORE.I
// in every case.
TEST(ExpressionCodeTest, ArithmeticFollowsPrecedenceAndAssociativity) {
    struct Case {
        const char *why;
        std::string statements;
        std::string pseudocode;
    };
    const Case cases[] = {
        {"the four integer operators", "I = I + J - I * J / I\n",
         "    0     5  LOAD.I   3 (I)\n"
         "    2     5  LOAD.I   4 (J)\n"
         "    4     5  ADD.I\n"
         "    5     5  LOAD.I   3 (I)\n"
         "    7     5  LOAD.I   4 (J)\n"
         "    9     5  MUL.I\n"
         "   10     5  LOAD.I   3 (I)\n"
         "   12     5  DIV.I\n"
         "   13     5  SUB.I\n"
         "   14     5  STORE.I  3 (I), mode 0\n"},
        {"the four real operators", "R = R + S - R * S / R\n",
         "    0     5  LOAD.R   5 (R)\n"
         "    2     5  LOAD.R   6 (S)\n"
         "    4     5  ADD.R\n"
         "    5     5  LOAD.R   5 (R)\n"
         "    7     5  LOAD.R   6 (S)\n"
         "    9     5  MUL.R\n"
         "   10     5  LOAD.R   5 (R)\n"
         "   12     5  DIV.R\n"
         "   13     5  SUB.R\n"
         "   14     5  STORE.R  5 (R), mode 0\n"},
        {"- and / are left-associative: (I - J) - 2 and (R / S) / R",
         "I = I - J - 2\nR = R / S / R\n",
         "    0     5  LOAD.I   3 (I)\n"
         "    2     5  LOAD.I   4 (J)\n"
         "    4     5  SUB.I\n"
         "    5     5  PUSH.I   2\n"
         "    7     5  SUB.I\n"
         "    8     5  STORE.I  3 (I), mode 0\n"
         "   11     6  LOAD.R   5 (R)\n"
         "   13     6  LOAD.R   6 (S)\n"
         "   15     6  DIV.R\n"
         "   16     6  LOAD.R   5 (R)\n"
         "   18     6  DIV.R\n"
         "   19     6  STORE.R  5 (R), mode 0\n"},
        {"parentheses group first", "I = (I + J) * (I - J)\n",
         "    0     5  LOAD.I   3 (I)\n"
         "    2     5  LOAD.I   4 (J)\n"
         "    4     5  ADD.I\n"
         "    5     5  LOAD.I   3 (I)\n"
         "    7     5  LOAD.I   4 (J)\n"
         "    9     5  SUB.I\n"
         "   10     5  MUL.I\n"
         "   11     5  STORE.I  3 (I), mode 0\n"},
        {"power is right-associative: I ^ (J ^ 2)", "I = I ^ J ^ 2\n",
         "    0     5  LOAD.I   3 (I)\n"
         "    2     5  LOAD.I   4 (J)\n"
         "    4     5  PUSH.I   2\n"
         "    6     5  POW.I\n"
         "    7     5  POW.I\n"
         "    8     5  STORE.I  3 (I), mode 0\n"},
        {"a real base takes a real or an integer exponent", "R = R ^ S\nR = 2.0 ^ 3\n",
         "    0     5  LOAD.R   5 (R)\n"
         "    2     5  LOAD.R   6 (S)\n"
         "    4     5  POW.R\n"
         "    5     5  STORE.R  5 (R), mode 0\n"
         "    8     6  PUSH.R   2\n"
         "   11     6  PUSH.I   3\n"
         "   13     6  POW.RI\n"
         "   14     6  STORE.R  5 (R), mode 0\n"},
        {"the leading minus applies to -(R ^ (2 ^ 3)), whose inner power is an integer one",
         "R = -R ^ 2 ^ 3\n",
         "    0     5  LOAD.R   5 (R)\n"
         "    2     5  PUSH.I   2\n"
         "    4     5  PUSH.I   3\n"
         "    6     5  POW.I\n"
         "    7     5  POW.RI\n"
         "    8     5  NEG.R\n"
         "    9     5  STORE.R  5 (R), mode 0\n"},
        {"the leading minus applies to the first term, -(I * J), not to the sum",
         "I = -I * J + 1\n",
         "    0     5  LOAD.I   3 (I)\n"
         "    2     5  LOAD.I   4 (J)\n"
         "    4     5  MUL.I\n"
         "    5     5  NEG.I\n"
         "    6     5  PUSH.I   1\n"
         "    8     5  ADD.I\n"
         "    9     5  STORE.I  3 (I), mode 0\n"},
        {"a negative constant is the constant and a negation", "I = -5\n",
         "    0     5  PUSH.I   5\n"
         "    2     5  NEG.I\n"
         "    3     5  STORE.I  3 (I), mode 0\n"},
        {"subscripts are evaluated in order before the element is loaded",
         "INTEGER A(2, 3)\nI = A(J + 1, 2)\n",
         "    0     5  PUSH.I   2\n"
         "    2     5  PUSH.I   3\n"
         "    4     5  DECLARE  9 (A), integer, 2\n"
         "    8     6  LOAD.I   4 (J)\n"
         "   10     6  PUSH.I   1\n"
         "   12     6  ADD.I\n"
         "   13     6  PUSH.I   2\n"
         "   15     6  LOADE.I  9 (A)\n"
         "   17     6  STORE.I  3 (I), mode 0\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.why);
        DumpedCompilation compiled = CompileAndDump(kDeclarations + each.statements, "mixer.tbl");
        ExpectSavedWithoutMessages(compiled);
        EXPECT_EQ(PseudocodeOf(compiled.dump), kPseudocodeColumns + each.pseudocode);
        EXPECT_EQ(HeapOf(compiled.dump), "");
    }
}

// Concatenation joins character values of any origin: a variable, a
// constant (whose text goes to the heap) and a predefined name; / / with a
// blank between is the same operator.
TEST(ExpressionCodeTest, ConcatenationJoinsCharacterValues) {
    DumpedCompilation compiled =
        CompileAndDump(kDeclarations + "C = C // \"X\" / / BLOCKID\n", "mixer.tbl");
    ExpectSavedWithoutMessages(compiled);
    EXPECT_EQ(PseudocodeOf(compiled.dump), kPseudocodeColumns +
                                               "    0     5  LOAD.C   7 (C)\n"
                                               "    2     5  PUSH.C   0 \"X\"\n"
                                               "    4     5  CONCAT\n"
                                               "    5     5  LOAD.C   0 (BLOCKID)\n"
                                               "    7     5  CONCAT\n"
                                               "    8     5  STORE.C  7 (C), mode 0\n");
    EXPECT_EQ(HeapOf(compiled.dump), "    0  \"X\"\n");
}

// Every way of writing each comparison, for the operand types it accepts:
// == and <> take integers and characters, the orderings integers and reals.
// Each is the condition of an IF, whose jump past the THEN part follows.
TEST(ExpressionCodeTest, EachComparisonGivesTheOpcodeOfItsOperandType) {
    struct Case {
        const char *condition;
        const char *loads;
        const char *opcode;
    };
    const char kIntegers[] = "    0     5  LOAD.I   3 (I)\n"
                             "    2     5  LOAD.I   4 (J)\n";
    const char kReals[] = "    0     5  LOAD.R   5 (R)\n"
                          "    2     5  LOAD.R   6 (S)\n";
    const char kCharacters[] = "    0     5  LOAD.C   7 (C)\n"
                               "    2     5  LOAD.C   8 (D)\n";
    const Case cases[] = {
        {"I == J", kIntegers, "EQ.I"},   {"I <> J", kIntegers, "NE.I"},
        {"I < > J", kIntegers, "NE.I"},  {"I < J", kIntegers, "LT.I"},
        {"I > J", kIntegers, "GT.I"},    {"I <= J", kIntegers, "LE.I"},
        {"I =< J", kIntegers, "LE.I"},   {"I >= J", kIntegers, "GE.I"},
        {"I => J", kIntegers, "GE.I"},   {"R < S", kReals, "LT.R"},
        {"R > S", kReals, "GT.R"},       {"R < = S", kReals, "LE.R"},
        {"R = < S", kReals, "LE.R"},     {"R > = S", kReals, "GE.R"},
        {"R = > S", kReals, "GE.R"},     {"C = = D", kCharacters, "EQ.C"},
        {"C <> D", kCharacters, "NE.C"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.condition);
        DumpedCompilation compiled =
            CompileAndDump(kDeclarations + If(each.condition), "mixer.tbl");
        ExpectSavedWithoutMessages(compiled);
        EXPECT_EQ(PseudocodeOf(compiled.dump), kPseudocodeColumns + each.loads + "    4     5  " +
                                                   each.opcode +
                                                   "\n"
                                                   "    5     5  JUMPF    +5 -> 12\n"
                                                   "    7     6  PUSH.I   0\n"
                                                   "    9     6  STORE.I  3 (I), mode 0\n");
    }
}

// OR and AND compile to a conditional jump after their left operand whose
// offset lands just after the right operand's code, so a taken jump keeps
// the left value as the result. In a chain each jump lands after its own
// right operand; AND binds tighter than OR, so OR's jump passes a whole AND.
// XOR and XNOR are plain operators, left-associative and looser than both.
TEST(ExpressionCodeTest, LogicalOperatorsCombineComparisons) {
    struct Case {
        const char *condition;
        std::string pseudocode;
    };
    const Case cases[] = {
        {"I > 1 OR J < 2",
         "    0     5  LOAD.I   3 (I)\n"
         "    2     5  PUSH.I   1\n"
         "    4     5  GT.I\n"
         "    5     5  ORJUMP   +5 -> 12\n"
         "    7     5  LOAD.I   4 (J)\n"
         "    9     5  PUSH.I   2\n"
         "   11     5  LT.I\n"
         "   12     5  JUMPF    +5 -> 19\n"
         "   14     6  PUSH.I   0\n"
         "   16     6  STORE.I  3 (I), mode 0\n"},
        {"I > 1 AND J < 2 AND I <> J",
         "    0     5  LOAD.I   3 (I)\n"
         "    2     5  PUSH.I   1\n"
         "    4     5  GT.I\n"
         "    5     5  ANDJUMP  +5 -> 12\n"
         "    7     5  LOAD.I   4 (J)\n"
         "    9     5  PUSH.I   2\n"
         "   11     5  LT.I\n"
         "   12     5  ANDJUMP  +5 -> 19\n"
         "   14     5  LOAD.I   3 (I)\n"
         "   16     5  LOAD.I   4 (J)\n"
         "   18     5  NE.I\n"
         "   19     5  JUMPF    +5 -> 26\n"
         "   21     6  PUSH.I   0\n"
         "   23     6  STORE.I  3 (I), mode 0\n"},
        {"I > 1 OR J < 2 AND I == J",
         "    0     5  LOAD.I   3 (I)\n"
         "    2     5  PUSH.I   1\n"
         "    4     5  GT.I\n"
         "    5     5  ORJUMP   +12 -> 19\n"
         "    7     5  LOAD.I   4 (J)\n"
         "    9     5  PUSH.I   2\n"
         "   11     5  LT.I\n"
         "   12     5  ANDJUMP  +5 -> 19\n"
         "   14     5  LOAD.I   3 (I)\n"
         "   16     5  LOAD.I   4 (J)\n"
         "   18     5  EQ.I\n"
         "   19     5  JUMPF    +5 -> 26\n"
         "   21     6  PUSH.I   0\n"
         "   23     6  STORE.I  3 (I), mode 0\n"},
        {"I > 1 XOR J < 2 XNOR I == J",
         "    0     5  LOAD.I   3 (I)\n"
         "    2     5  PUSH.I   1\n"
         "    4     5  GT.I\n"
         "    5     5  LOAD.I   4 (J)\n"
         "    7     5  PUSH.I   2\n"
         "    9     5  LT.I\n"
         "   10     5  XOR\n"
         "   11     5  LOAD.I   3 (I)\n"
         "   13     5  LOAD.I   4 (J)\n"
         "   15     5  EQ.I\n"
         "   16     5  XNOR\n"
         "   17     5  JUMPF    +5 -> 24\n"
         "   19     6  PUSH.I   0\n"
         "   21     6  STORE.I  3 (I), mode 0\n"},
        {"NOT (I > 1)",
         "    0     5  LOAD.I   3 (I)\n"
         "    2     5  PUSH.I   1\n"
         "    4     5  GT.I\n"
         "    5     5  NOT\n"
         "    6     5  JUMPF    +5 -> 13\n"
         "    8     6  PUSH.I   0\n"
         "   10     6  STORE.I  3 (I), mode 0\n"},
        // The comparison of two constants is a logical constant; joined by
        // XOR to a computed value it gives a value, which a condition takes.
        {"\"A\" == \"B\" XOR I > 1",
         "    0     5  PUSH.C   0 \"A\"\n"
         "    2     5  PUSH.C   2 \"B\"\n"
         "    4     5  EQ.C\n"
         "    5     5  LOAD.I   3 (I)\n"
         "    7     5  PUSH.I   1\n"
         "    9     5  GT.I\n"
         "   10     5  XOR\n"
         "   11     5  JUMPF    +5 -> 18\n"
         "   13     6  PUSH.I   0\n"
         "   15     6  STORE.I  3 (I), mode 0\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.condition);
        DumpedCompilation compiled =
            CompileAndDump(kDeclarations + If(each.condition), "mixer.tbl");
        ExpectSavedWithoutMessages(compiled);
        EXPECT_EQ(PseudocodeOf(compiled.dump), kPseudocodeColumns + each.pseudocode);
    }
}

// Where a character value is needed, integers and reals are converted
// without a message and characters stay as they are. The conversion runs
// once the parser has seen what follows the value: here the end of input,
// which lies past the last line end, so it carries line 6.
TEST(ExpressionCodeTest, CharacterContextsConvertNumbersSilently) {
    struct Case {
        const char *statement;
        std::string pseudocode;
    };
    const Case cases[] = {
        {"NAME 12\n",
         "index  line  opcode  operands\n"
         "    0     5  PUSH.I  12\n"
         "    2     6  I2C\n"
         "    3     6  NAME\n"},
        {"NAME 2.5\n",
         "index  line  opcode  operands\n"
         "    0     5  PUSH.R  2.5\n"
         "    3     6  R2C\n"
         "    4     6  NAME\n"},
        {"NAME C\n",
         "index  line  opcode  operands\n"
         "    0     6  LOAD.C  7 (C)\n"
         "    2     6  NAME\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.statement);
        DumpedCompilation compiled = CompileAndDump(kDeclarations + each.statement, "mixer.tbl");
        ExpectSavedWithoutMessages(compiled);
        EXPECT_EQ(PseudocodeOf(compiled.dump), each.pseudocode);
    }
}

// A real constant's 8 bytes fill the whole of its first operand word, the
// low half as the word's value and the high half where a line number would
// be; the second operand word is skipped. The next instruction starts three
// words after the opcode.
TEST(ExpressionCodeTest, ARealConstantTakesTwoOperandWords) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", kSmallCatalogue);
    directory.write("t.zel", kDeclarations + "R = 0.1\n");
    ChildResult compiled = RunZel(directory, {"t"});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.out;
    const std::string file = directory.read("mixer.tbl");

    constexpr std::size_t kSymbols = 9;
    constexpr std::size_t kWordsStart = 12 + 112 * kSymbols;
    ASSERT_EQ(file.size(), kWordsStart + 8 * 6);
    // One half of a word: 0 its value, 1 its line.
    auto field = [&](std::size_t word, std::size_t half) {
        return WordHalf(file, kWordsStart, word, half);
    };
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(0.1);
    EXPECT_EQ(field(0, 0), 67u); // the push
    EXPECT_EQ(field(0, 1), 5u);
    EXPECT_EQ(field(1, 0), static_cast<std::uint32_t>(bits));
    EXPECT_EQ(field(1, 1), static_cast<std::uint32_t>(bits >> 32));
    EXPECT_EQ(field(3, 0), 112u); // the store into R
    EXPECT_EQ(field(3, 1), 5u);
    EXPECT_EQ(field(4, 0), 5u);
    EXPECT_EQ(field(5, 0), 0u);

    ChildResult dump = RunZeldump(directory, {"mixer.tbl"});
    EXPECT_EQ(PseudocodeOf(dump.out), kPseudocodeColumns +
                                          "    0     5  PUSH.R   0.1\n"
                                          "    3     5  STORE.R  5 (R), mode 0\n");
}

// Operands that do not fit their operator or their context. Each error is
// counted and compilation goes on, so the procedure is not saved; a refused
// name (over 40 characters) is reported once where it stands and, as an
// undeclared operand, only where a context needs a type it cannot give.
TEST(ExpressionErrorsTest, EachTypingErrorIsReportedOnce) {
    const std::string longName(41, 'N');
    const std::string tooLong = "Error: Variable name " + longName + " is too long\n";
    struct Case {
        const char *why;
        std::string statements;
        std::string messages;
        int errors;
    };
    const Case cases[] = {
        {"integers and reals do not mix", "I = 1 + 2.0\n",
         "Error: Illegal mixture of operand types in expression\n", 1},
        {"an integer base takes no real exponent", "R = 2 ^ 3.0\n",
         "Error: Illegal mixture of operand types in expression\n", 1},
        {"reals cannot be compared for equality; the failed comparison leaves a real, which "
         "is no condition",
         If("R == S"),
         "Error: Illegal binary operation for operand types\n"
         "Error: Logical expression expected\n",
         2},
        {"characters cannot be negated", "C = -C\n",
         "Error: Illegal unary operation for operand type\n", 1},
        {"a real subscript", "I = A(2.5)\n", "Error: Real found in place of integer\n", 1},
        {"a character subscript", "I = A(C)\n", "Error: Character found in place of integer\n",
         1},
        {"a logical subscript, possible in parentheses only", "I = A((I > 1))\n",
         "Error: Logical found in place of integer\n", 1},
        {"a refused name as a subscript", "I = A(" + longName + ")\n",
         tooLong + "Error: Undeclared variable found in place of integer\n", 2},
        {"a logical name, possible in parentheses only", "NAME (I > 1)\n",
         "Error: Logical found in place of character\n", 1},
        {"a refused name as a character value", "NAME " + longName + "\n",
         tooLong + "Error: Undeclared found in place of character\n", 2},
        {"a refused name in arithmetic gives no further message", "I = " + longName + " + 1\n",
         tooLong, 1},
        {"a comparison with a refused name is still logical", If(longName + " == 1"), tooLong,
         1},
        {"an integer condition", If("1"), "Error: Logical expression expected\n", 1},
        {"a condition made of constants", If("\"A\" == \"B\""),
         "Error: Logical expression constant\n", 1},
        {"parentheses keep a constant a constant", If("(\"A\" == \"B\")"),
         "Error: Logical expression constant\n", 1},
        {"a negated constant is still a constant", If("-5 == 1"),
         "Error: Logical expression constant\n", 1},
        {"a constant left operand of OR is reported, although the whole is not constant",
         If("\"A\" == \"B\" OR I > 1"), "Error: Logical expression constant\n", 1},
        {"a constant right operand of AND is reported, although the whole is not constant",
         If("I > 1 AND \"A\" == \"B\""), "Error: Logical expression constant\n", 1},
        {"an array without subscripts", "I = A\n",
         "Error: Subscripts of variable A do not match variable declaration\n", 1},
        {"an array with too many subscripts", "I = A(1, 2)\n",
         "Error: Subscripts of variable A do not match variable declaration\n", 1},
        {"a scalar with a subscript", "I = I(1)\n",
         "Error: Subscripts of variable I do not match variable declaration\n", 1},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.why);
        DumpedCompilation compiled =
            CompileAndDump(kDeclarations + "INTEGER A(3)\n" + each.statements, "mixer.tbl");
        EXPECT_EQ(compiled.result.out,
                  kMixerStart + each.messages + CompletionLine(each.errors, "MIXER"));
        EXPECT_EQ(compiled.result.exitCode, 1);
        EXPECT_EQ(compiled.result.err, "");
        EXPECT_EQ(compiled.dump, "");
    }
}

// A negated variable is a value, not a constant: the same condition as the
// negated constant above compiles without a message.
TEST(ExpressionErrorsTest, ANegatedVariableIsNoConstant) {
    DumpedCompilation compiled = CompileAndDump(kDeclarations + If("-I == 1"), "mixer.tbl");
    ExpectSavedWithoutMessages(compiled);
    EXPECT_EQ(PseudocodeOf(compiled.dump), kPseudocodeColumns +
                                               "    0     5  LOAD.I   3 (I)\n"
                                               "    2     5  NEG.I\n"
                                               "    3     5  PUSH.I   1\n"
                                               "    5     5  EQ.I\n"
                                               "    6     5  JUMPF    +5 -> 13\n"
                                               "    8     6  PUSH.I   0\n"
                                               "   10     6  STORE.I  3 (I), mode 0\n");
}

} // namespace
} // namespace zel::test
