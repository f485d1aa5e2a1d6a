// The code that statements compile to, read back from the compiled file with
// zeldump: assignments in their modes and conversions, FOR loops, IF chains,
// WITHIN blocks, messages, text blocks, the statements that hand a character
// value to the run time, run-time declarations, and the source line that each
// word carries.
//
// Every source is a procedure for the block MIXER, which predefines BLOCKID
// (0, character), LONGBLOCKID (1, character) and PDRIVEN (2, integer); the
// names a source declares follow from index 3 in the order declared.
//
// A word carries the line the scanner is on when it is emitted. An action
// that ends a construct on a nonterminal (the end of an expression, of a
// name, of a FOR header) runs only once the token after it has been read, so
// its words carry that token's line; at the end of a source that is the empty
// line after its last line end. Assignments and messages keep the line of
// their head for all their words.
#include "mixer_code.h"
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <string>

namespace zel::test {
namespace {

DumpedCompilation CompileMixer(const std::string &body) {
    return CompileAndDump(kMixerHeader + body, "mixer.tbl");
}

// Compiles a procedure that must come through without any message and gives
// the pseudocode of its file.
std::string CleanPseudocode(const std::string &body) {
    const DumpedCompilation compiled = CompileMixer(body);
    EXPECT_EQ(compiled.result.exitCode, 0) << compiled.result.out;
    EXPECT_EQ(compiled.result.err, "");
    // Nothing between the procedure's name and the save's size lines.
    EXPECT_TRUE(
        compiled.result.out.starts_with("\nProcedure name = MIXER\nSymbol table size = "))
        << compiled.result.out;
    return PseudocodeOf(compiled.dump);
}

// A procedure with errors prints its messages and the completion line with
// their count, and writes no file.
void ExpectErrors(const std::string &body, const std::string &messages, int errors) {
    ExpectErrorsAndNoFile(CompileMixer(body), messages, errors);
}

struct CodeCase {
    const char *why;
    std::string body;
    std::string pseudocode;
};

void ExpectCode(const CodeCase &each) {
    SCOPED_TRACE(each.why);
    EXPECT_EQ(CleanPseudocode(each.body), each.pseudocode);
}

struct ErrorCase {
    const char *why;
    std::string body;
    std::string messages;
    int errors;
};

// The symbols of the block procedure's predefined names, as listed.
const char kPredefinedSymbols[] = "    0  BLOCKID      procedure  character     0       0\n"
                                  "    1  LONGBLOCKID  procedure  character     0       0\n"
                                  "    2  PDRIVEN      procedure  integer       0       0\n";

// ---------------------------------------------------------------- assignments

// The integer constant is converted for the real target; the store names the
// target and the plain mode. The store is emitted once the end of input has
// been read, on line 4, and still carries the assignment's line.
TEST(AssignmentTest, AnIntegerIntoARealIsConvertedAndStored) {
    const DumpedCompilation compiled = CompileMixer("REAL X\nX = 1\n");
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.err, "");
    EXPECT_EQ(compiled.result.out, "\nProcedure name = MIXER\n"
                                   "Symbol table size = 4\n"
                                   "Pcode size = 6\n"
                                   "Character heap size = 0\n"
                                   "ZEL compilation completed with 0 errors for MIXER\n");
    EXPECT_EQ(compiled.dump,
              std::string("mixer.tbl: 4 symbols, 6 pseudocode words, 0 heap bytes\n"
                          "\n"
                          "Symbols\n"
                          "index  name         kind       type       dims  record\n") +
                  kPredefinedSymbols +
                  "    3  X            procedure  real          0       0\n"
                  "\n"
                  "Pseudocode\n"
                  "index  line  opcode   operands\n"
                  "    0     3  PUSH.I   1\n"
                  "    2     3  I2R\n"
                  "    3     3  STORE.R  3 (X), mode 0\n"
                  "\n"
                  "Heap\n");
}

// X is 3 and K is 4; each assignment stands on line 4. A tag is compiled
// before the target and made a character value; the tagged forms negate
// their mode.
TEST(AssignmentTest, EachHeadGivesItsModeAndTheValueIsConvertedToTheTarget) {
    const std::string declarations = "REAL X\nINTEGER K\n";
    const CodeCase cases[] = {
        {"SET: mode 1, a real needs no conversion", declarations + "SET X = 2.5\n",
         "index  line  opcode   operands\n"
         "    0     4  PUSH.R   2.5\n"
         "    3     4  STORE.R  3 (X), mode 1\n"},
        {"INITIAL: mode 2", declarations + "INITIAL K = 3\n",
         "index  line  opcode   operands\n"
         "    0     4  PUSH.I   3\n"
         "    2     4  STORE.I  4 (K), mode 2\n"},
        {"PRESET: mode 3, a real into an integer", declarations + "PRESET K = X\n",
         "index  line  opcode   operands\n"
         "    0     4  LOAD.R   3 (X)\n"
         "    2     4  R2I\n"
         "    3     4  STORE.I  4 (K), mode 3\n"},
        {"SET MANIPULABLE: mode -1", declarations + "SET MANIPULABLE \"t\" X = K\n",
         "index  line  opcode   operands\n"
         "    0     4  PUSH.C   0 \"t\"\n"
         "    2     4  LOAD.I   4 (K)\n"
         "    4     4  I2R\n"
         "    5     4  STORE.R  3 (X), mode -1\n"},
        {"PRESET MEASURABLE: mode -3, the tag a concatenation",
         declarations + "PRESET MEASURABLE BLOCKID // \"u\" X = 1.5\n",
         "index  line  opcode   operands\n"
         "    0     4  LOAD.C   0 (BLOCKID)\n"
         "    2     4  PUSH.C   0 \"u\"\n"
         "    4     4  CONCAT\n"
         "    5     4  PUSH.R   1.5\n"
         "    8     4  STORE.R  3 (X), mode -3\n"},
        {"INITIAL MEASURABLE: mode -2, an integer tag made character",
         declarations + "INITIAL MEASURABLE K K = 7\n",
         "index  line  opcode   operands\n"
         "    0     4  LOAD.I   4 (K)\n"
         "    2     4  I2C\n"
         "    3     4  PUSH.I   7\n"
         "    5     4  STORE.I  4 (K), mode -2\n"},
        {"a character into a character", declarations + "BLOCKID = \"b\"\n",
         "index  line  opcode   operands\n"
         "    0     4  PUSH.C   0 \"b\"\n"
         "    2     4  STORE.C  0 (BLOCKID), mode 0\n"},
    };
    for (const CodeCase &each : cases) {
        ExpectCode(each);
    }
}

// I is 3 and the real array A is 4, declared on line 3. The target's
// subscript code comes before the value's code, after a tag's.
TEST(AssignmentTest, AnElementTargetHasItsSubscriptCompiledFirst) {
    const std::string declarations = "INTEGER I\nREAL A(3)\n";
    const std::string declarationCode = "    0     3  PUSH.I    3\n"
                                        "    2     3  DECLARE   4 (A), real, 1\n";
    const CodeCase cases[] = {
        {"plain", declarations + "A(I) = I + 1\n",
         "index  line  opcode    operands\n" + declarationCode +
             "    6     4  LOAD.I    3 (I)\n"
             "    8     4  LOAD.I    3 (I)\n"
             "   10     4  PUSH.I    1\n"
             "   12     4  ADD.I\n"
             "   13     4  I2R\n"
             "   14     4  STOREE.R  4 (A), mode 0\n"},
        {"tagged", declarations + "SET MANIPULABLE \"t\" A(2) = I\n",
         "index  line  opcode    operands\n" + declarationCode +
             "    6     4  PUSH.C    0 \"t\"\n"
             "    8     4  PUSH.I    2\n"
             "   10     4  LOAD.I    3 (I)\n"
             "   12     4  I2R\n"
             "   13     4  STOREE.R  4 (A), mode -1\n"},
    };
    for (const CodeCase &each : cases) {
        ExpectCode(each);
    }
}

// Only integers and reals convert into each other; any other pair of types
// is an error that names the target.
TEST(AssignmentTest, MismatchedDatatypesAreAnErrorNamingTheTarget) {
    const std::string declarations = "REAL X\nINTEGER K\nREAL A(2)\n";
    const ErrorCase cases[] = {
        {"a character into a real", declarations + "X = \"abc\"\n",
         "Error: Illegal assignment to variable X - datatypes don't match\n", 1},
        {"an integer into a character", declarations + "BLOCKID = K\n",
         "Error: Illegal assignment to variable BLOCKID - datatypes don't match\n", 1},
        {"a logical into an integer", declarations + "K = K > 1\n",
         "Error: Illegal assignment to variable K - datatypes don't match\n", 1},
        {"a character into a real element", declarations + "A(1) = BLOCKID\n",
         "Error: Illegal assignment to variable A - datatypes don't match\n", 1},
    };
    for (const ErrorCase &each : cases) {
        SCOPED_TRACE(each.why);
        ExpectErrors(each.body, each.messages, each.errors);
    }
}

// ------------------------------------------------------------------ FOR loops

// I is 3, N is 4, X is 5. Start, limit and the default step 1 are pushed,
// FORINIT names the loop variable and FORTEST, run before every pass, leaves
// the loop past the closing JUMP, which goes back to FORTEST. The header's
// last actions run once the body's first token has been read: the limit's
// load, the default step, FORINIT and FORTEST carry line 5.
TEST(ForLoopTest, ALoopSetsUpTestsAndJumpsBack) {
    EXPECT_EQ(CleanPseudocode("INTEGER I, N\n"
                              "REAL X\n"
                              "FOR I = 1 TO N\n"
                              "  X = I\n"
                              "ENDFOR\n"
                              "X = 0.5\n"),
              "index  line  opcode   operands\n"
              "    0     4  PUSH.I   1\n"
              "    2     5  LOAD.I   4 (N)\n"
              "    4     5  PUSH.I   1\n"
              "    6     5  FORINIT  3 (I)\n"
              "    8     5  FORTEST  +8 -> 18\n"
              "   10     5  LOAD.I   3 (I)\n"
              "   12     5  I2R\n"
              "   13     5  STORE.R  5 (X), mode 0\n"
              "   16     6  JUMP     -10 -> 8\n"
              "   18     7  PUSH.R   0.5\n"
              "   21     7  STORE.R  5 (X), mode 0\n");
}

// I is 3, N is 4, K is 5; each loop stands on line 3. A given step's code
// takes the place of the default step.
TEST(ForLoopTest, AGivenStepReplacesTheDefaultStep) {
    const std::string declarations = "INTEGER I, N, K\n";
    const CodeCase cases[] = {
        {"comma limit, no step", declarations + "FOR I = 1, N K = I ENDFOR\n",
         "index  line  opcode   operands\n"
         "    0     3  PUSH.I   1\n"
         "    2     3  LOAD.I   4 (N)\n"
         "    4     3  PUSH.I   1\n"
         "    6     3  FORINIT  3 (I)\n"
         "    8     3  FORTEST  +7 -> 17\n"
         "   10     3  LOAD.I   3 (I)\n"
         "   12     3  STORE.I  5 (K), mode 0\n"
         "   15     3  JUMP     -9 -> 8\n"},
        {"BY", declarations + "FOR I = 1 TO N BY 2 K = I ENDFOR\n",
         "index  line  opcode   operands\n"
         "    0     3  PUSH.I   1\n"
         "    2     3  LOAD.I   4 (N)\n"
         "    4     3  PUSH.I   2\n"
         "    6     3  FORINIT  3 (I)\n"
         "    8     3  FORTEST  +7 -> 17\n"
         "   10     3  LOAD.I   3 (I)\n"
         "   12     3  STORE.I  5 (K), mode 0\n"
         "   15     3  JUMP     -9 -> 8\n"},
        {"STEP, a negated step", declarations + "FOR I = N, 1 STEP -1 K = I ENDFOR\n",
         "index  line  opcode   operands\n"
         "    0     3  LOAD.I   4 (N)\n"
         "    2     3  PUSH.I   1\n"
         "    4     3  PUSH.I   1\n"
         "    6     3  NEG.I\n"
         "    7     3  FORINIT  3 (I)\n"
         "    9     3  FORTEST  +7 -> 18\n"
         "   11     3  LOAD.I   3 (I)\n"
         "   13     3  STORE.I  5 (K), mode 0\n"
         "   16     3  JUMP     -9 -> 9\n"},
        {"comma step, an expression", declarations + "FOR I = 1, 10, K * 2 N = I ENDFOR\n",
         "index  line  opcode   operands\n"
         "    0     3  PUSH.I   1\n"
         "    2     3  PUSH.I   10\n"
         "    4     3  LOAD.I   5 (K)\n"
         "    6     3  PUSH.I   2\n"
         "    8     3  MUL.I\n"
         "    9     3  FORINIT  3 (I)\n"
         "   11     3  FORTEST  +7 -> 20\n"
         "   13     3  LOAD.I   3 (I)\n"
         "   15     3  STORE.I  4 (N), mode 0\n"
         "   18     3  JUMP     -9 -> 11\n"},
    };
    for (const CodeCase &each : cases) {
        ExpectCode(each);
    }
}

TEST(ForLoopTest, TheLoopVariableMustBeAnIntegerScalar) {
    const std::string declarations = "REAL X\nINTEGER A(2)\n";
    const ErrorCase cases[] = {
        {"a real scalar", declarations + "FOR X = 1 TO 2 X = 1 ENDFOR\n",
         "Error: FOR loop variable should be integer\n", 1},
        {"a character scalar", declarations + "FOR BLOCKID = 1 TO 2 X = 1 ENDFOR\n",
         "Error: FOR loop variable should be integer\n", 1},
        {"an undeclared name, taken as a real",
         declarations + "FOR U = 1 TO 2 X = 1 ENDFOR\n",
         "Warning: Undeclared/unknown variable U. Assumed scalar real.\n"
         "Error: FOR loop variable should be integer\n",
         1},
        {"an element of an integer array", declarations + "FOR A(1) = 1 TO 2 X = 1 ENDFOR\n",
         "Error: Illegal FOR loop variable; must be a scalar variable\n", 1},
        {"an integer array without subscripts", declarations + "FOR A = 1 TO 2 X = 1 ENDFOR\n",
         "Error: Subscripts of variable A do not match variable declaration\n"
         "Error: Illegal FOR loop variable; must be a scalar variable\n",
         2},
    };
    for (const ErrorCase &each : cases) {
        SCOPED_TRACE(each.why);
        ExpectErrors(each.body, each.messages, each.errors);
    }
}

// ----------------------------------------------------------------------- IF

// I is 3, N is 4. Each condition ends in JUMPF to the next test or to the
// ELSE part; each THEN part ends in JUMP to the end of the whole chain. The
// JUMPs carry the lines of ELSEIF and ELSE, the conditions' words that of
// their THEN.
TEST(IfStatementTest, AnElseifChainJumpsPastEachPartToTheEnd) {
    EXPECT_EQ(CleanPseudocode("INTEGER I, N\n"
                              "IF I > 1 THEN\n"
                              "  N = 1\n"
                              "ELSEIF I < 0 THEN\n"
                              "  N = 2\n"
                              "ELSE\n"
                              "  N = 3\n"
                              "ENDIF\n"
                              "N = 4\n"),
              "index  line  opcode   operands\n"
              "    0     3  LOAD.I   3 (I)\n"
              "    2     3  PUSH.I   1\n"
              "    4     3  GT.I\n"
              "    5     3  JUMPF    +7 -> 14\n"
              "    7     4  PUSH.I   1\n"
              "    9     4  STORE.I  4 (N), mode 0\n"
              "   12     5  JUMP     +19 -> 33\n"
              "   14     5  LOAD.I   3 (I)\n"
              "   16     5  PUSH.I   0\n"
              "   18     5  LT.I\n"
              "   19     5  JUMPF    +7 -> 28\n"
              "   21     6  PUSH.I   2\n"
              "   23     6  STORE.I  4 (N), mode 0\n"
              "   26     7  JUMP     +5 -> 33\n"
              "   28     8  PUSH.I   3\n"
              "   30     8  STORE.I  4 (N), mode 0\n"
              "   33    10  PUSH.I   4\n"
              "   35    10  STORE.I  4 (N), mode 0\n");
}

// The JUMPF operand is the number of words of the THEN part: a false
// condition goes on right after it.
TEST(IfStatementTest, WithoutElseAFalseConditionSkipsTheThenPart) {
    EXPECT_EQ(CleanPseudocode("INTEGER I, N\n"
                              "IF I == N THEN N = 1 N = 2 ENDIF\n"
                              "N = 3\n"),
              "index  line  opcode   operands\n"
              "    0     3  LOAD.I   3 (I)\n"
              "    2     3  LOAD.I   4 (N)\n"
              "    4     3  EQ.I\n"
              "    5     3  JUMPF    +10 -> 17\n"
              "    7     3  PUSH.I   1\n"
              "    9     3  STORE.I  4 (N), mode 0\n"
              "   12     3  PUSH.I   2\n"
              "   14     3  STORE.I  4 (N), mode 0\n"
              "   17     4  PUSH.I   3\n"
              "   19     4  STORE.I  4 (N), mode 0\n");
}

// A loop inside an ELSE part inside a loop: each construct finds its own
// jump and loop records, so every target stays within its construct.
TEST(IfStatementTest, NestedLoopsAndBranchesPatchTheirOwnJumps) {
    EXPECT_EQ(CleanPseudocode("INTEGER I, N\n"
                              "FOR I = 1 TO 3 IF I == 2 THEN N = 0 ELSE FOR N = 1 TO I PDRIVEN = N "
                              "ENDFOR ENDIF ENDFOR\n"),
              "index  line  opcode   operands\n"
              "    0     3  PUSH.I   1\n"
              "    2     3  PUSH.I   3\n"
              "    4     3  PUSH.I   1\n"
              "    6     3  FORINIT  3 (I)\n"
              "    8     3  FORTEST  +33 -> 43\n"
              "   10     3  LOAD.I   3 (I)\n"
              "   12     3  PUSH.I   2\n"
              "   14     3  EQ.I\n"
              "   15     3  JUMPF    +7 -> 24\n"
              "   17     3  PUSH.I   0\n"
              "   19     3  STORE.I  4 (N), mode 0\n"
              "   22     3  JUMP     +17 -> 41\n"
              "   24     3  PUSH.I   1\n"
              "   26     3  LOAD.I   3 (I)\n"
              "   28     3  PUSH.I   1\n"
              "   30     3  FORINIT  4 (N)\n"
              "   32     3  FORTEST  +7 -> 41\n"
              "   34     3  LOAD.I   4 (N)\n"
              "   36     3  STORE.I  2 (PDRIVEN), mode 0\n"
              "   39     3  JUMP     -9 -> 32\n"
              "   41     3  JUMP     -35 -> 8\n");
}

// ------------------------------------- blocks and character-valued statements

// The body of each case starts on line 2. An opcode that follows an
// expression or a name is emitted once the next token has been read: at the
// end of input, on the empty line 3, or at the line end that closes a
// WITHIN or MACRO line, which is read together with the next line.
TEST(CharacterStatementTest, EachStatementHandsItsValueToItsOpcode) {
    const CodeCase cases[] = {
        {"WITHIN, its path ended by the line end",
         "WITHIN B1\nPDRIVEN = 1\nENDWITHIN\n",
         "index  line  opcode     operands\n"
         "    0     2  PUSH.C     0 \"B1\"\n"
         "    2     3  WITHIN\n"
         "    3     3  PUSH.I     1\n"
         "    5     3  STORE.I    2 (PDRIVEN), mode 0\n"
         "    8     4  ENDWITHIN\n"},
        {"WITHIN, a computed path in parentheses",
         "WITHIN (&BLOCKID&)\nPDRIVEN = 1 ENDWITHIN\n",
         "index  line  opcode     operands\n"
         "    0     2  LOAD.C     0 (BLOCKID)\n"
         "    2     2  WITHIN\n"
         "    3     3  PUSH.I     1\n"
         "    5     3  STORE.I    2 (PDRIVEN), mode 0\n"
         "    8     3  ENDWITHIN\n"},
        {"MACRO, its name ended by the line end", "MACRO M1\n",
         "index  line  opcode  operands\n"
         "    0     2  PUSH.C  0 \"M1\"\n"
         "    2     3  MACRO\n"},
        {"MACRO, a computed name in parentheses", "MACRO (M&BLOCKID&)\n",
         "index  line  opcode  operands\n"
         "    0     2  PUSH.C  0 \"M\"\n"
         "    2     2  LOAD.C  0 (BLOCKID)\n"
         "    4     2  CONCAT\n"
         "    5     2  MACRO\n"},
        {"NAME", "NAME \"n\"\n",
         "index  line  opcode  operands\n"
         "    0     2  PUSH.C  0 \"n\"\n"
         "    2     3  NAME\n"},
        {"MODEL, an integer made character", "MODEL 12\n",
         "index  line  opcode  operands\n"
         "    0     2  PUSH.I  12\n"
         "    2     3  I2C\n"
         "    3     3  MODEL\n"},
        {"MEASURE", "MEASURE \"a\"\n",
         "index  line  opcode   operands\n"
         "    0     2  PUSH.C   0 \"a\"\n"
         "    2     3  MEASURE\n"},
        {"MEASURE VIA", "MEASURE \"a\" VIA \"b\"\n",
         "index  line  opcode   operands\n"
         "    0     2  PUSH.C   0 \"a\"\n"
         "    2     2  PUSH.C   2 \"b\"\n"
         "    4     3  VIA\n"
         "    5     3  MEASURE\n"},
        {"MANIPULATE", "MANIPULATE \"c\"\n",
         "index  line  opcode      operands\n"
         "    0     2  PUSH.C      0 \"c\"\n"
         "    2     3  MANIPULATE\n"},
        {"MANIPULATE VIA", "MANIPULATE \"c\" VIA BLOCKID\n",
         "index  line  opcode      operands\n"
         "    0     2  PUSH.C      0 \"c\"\n"
         "    2     3  LOAD.C      0 (BLOCKID)\n"
         "    4     3  VIA\n"
         "    5     3  MANIPULATE\n"},
        {"a controller block", "BEGIN CONTROLLER\nNAME \"k\"\nEND CONTROLLER\n",
         "index  line  opcode           operands\n"
         "    0     2  BEGINCONTROLLER\n"
         "    1     3  PUSH.C           0 \"k\"\n"
         "    3     4  NAME\n"
         "    4     4  ENDCONTROLLER\n"},
        {"OPEN: the texts, then their count and the variable", "REAL V\nOPEN \"a\", \"b\" ON V\n",
         "index  line  opcode  operands\n"
         "    0     3  PUSH.C  0 \"a\"\n"
         "    2     3  PUSH.C  2 \"b\"\n"
         "    4     4  OPEN    2, 3 (V)\n"},
        // The statement ends with its closing parenthesis, so OPEN stays on
        // line 3; the element's subscript is compiled and left to the run time.
        {"OPEN on an element", "REAL A(3)\nOPEN \"a\" ON A(2)\n",
         "index  line  opcode   operands\n"
         "    0     2  PUSH.I   3\n"
         "    2     2  DECLARE  3 (A), real, 1\n"
         "    6     3  PUSH.C   0 \"a\"\n"
         "    8     3  PUSH.I   2\n"
         "   10     3  OPEN     1, 3 (A)\n"},
        {"PARAMETER: the count, then the symbols in order", "REAL A, B\nPARAMETER A, B\n",
         "index  line  opcode     operands\n"
         "    0     4  PARAMETER  2: 3 (A), 4 (B)\n"},
    };
    for (const CodeCase &each : cases) {
        ExpectCode(each);
    }
}

// A message keeps its keyword's line though its level is emitted at the end
// of input, on line 3.
TEST(CharacterStatementTest, EachMessageKeywordGivesItsLevel) {
    const CodeCase cases[] = {
        {"INFORMATION", "INFORMATION \"m\"\n",
         "index  line  opcode   operands\n"
         "    0     2  PUSH.C   0 \"m\"\n"
         "    2     2  MESSAGE  1 (INFORMATION)\n"},
        {"WARNING", "WARNING \"m\"\n",
         "index  line  opcode   operands\n"
         "    0     2  PUSH.C   0 \"m\"\n"
         "    2     2  MESSAGE  2 (WARNING)\n"},
        {"ERROR, a real made character", "REAL X\nERROR X\n",
         "index  line  opcode   operands\n"
         "    0     3  LOAD.R   3 (X)\n"
         "    2     3  R2C\n"
         "    3     3  MESSAGE  3 (ERROR)\n"},
        {"FATAL", "FATAL \"m\"\n",
         "index  line  opcode   operands\n"
         "    0     2  PUSH.C   0 \"m\"\n"
         "    2     2  MESSAGE  4 (FATAL)\n"},
    };
    for (const CodeCase &each : cases) {
        ExpectCode(each);
    }
}

// A PARAMETER item that is not a scalar ends the compilation: nothing
// follows the fatal error, not even the completion line.
TEST(CharacterStatementTest, ParameterNamingAnArrayIsFatal) {
    const DumpedCompilation compiled = CompileMixer("REAL X, A(2)\nPARAMETER X, A\n");
    EXPECT_EQ(compiled.result.exitCode, 1);
    EXPECT_EQ(compiled.result.err, "");
    EXPECT_EQ(compiled.result.out, "\nProcedure name = MIXER\n"
                                   "Fatal error: Unexpected stack record type in PARAMETER list\n");
    EXPECT_EQ(compiled.listing, "2: REAL X, A(2)\n"
                                "3: PARAMETER X, A\n"
                                "4: \n"
                                "Fatal error: Unexpected stack record type in PARAMETER list\n");
    EXPECT_EQ(compiled.dump, "");
}

// ---------------------------------------------------------------- text blocks

// Text runs go to the heap, a substitution is a character value, and each
// line end inside the brackets is a word of its own. The line end is read
// together with the line it begins, so its word carries line 3.
TEST(TextBlockTest, RunsSubstitutionsAndLineEndsEachGiveTheirWords) {
    const CodeCase cases[] = {
        {"runs around a character substitution, over two lines",
         "[Value is &BLOCKID& units\n second line]\n",
         "index  line  opcode     operands\n"
         "    0     2  TEXT       0 \"Value is \"\n"
         "    2     2  LOAD.C     0 (BLOCKID)\n"
         "    4     2  TEXTVALUE\n"
         "    5     2  TEXT       10 \" units\"\n"
         "    7     3  TEXTEND\n"
         "    8     3  TEXT       17 \" second line\"\n"},
        {"an integer substitution is made character", "[&PDRIVEN&]\n",
         "index  line  opcode     operands\n"
         "    0     2  LOAD.I     2 (PDRIVEN)\n"
         "    2     2  I2C\n"
         "    3     2  TEXTVALUE\n"},
    };
    for (const CodeCase &each : cases) {
        ExpectCode(each);
    }
}

TEST(TextBlockTest, ARunOfEightyCharactersIsTheLongestAllowed) {
    const std::string eighty(80, 'a');
    const DumpedCompilation compiled = CompileMixer("[" + eighty + "]\n");
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.out, "\nProcedure name = MIXER\n"
                                   "Symbol table size = 3\n"
                                   "Pcode size = 2\n"
                                   "Character heap size = 81\n"
                                   "ZEL compilation completed with 0 errors for MIXER\n");
    EXPECT_EQ(compiled.dump,
              std::string("mixer.tbl: 3 symbols, 2 pseudocode words, 81 heap bytes\n"
                          "\n"
                          "Symbols\n"
                          "index  name         kind       type       dims  record\n") +
                  kPredefinedSymbols +
                  "\n"
                  "Pseudocode\n"
                  "index  line  opcode  operands\n"
                  "    0     2  TEXT    0 \"" + eighty + "\"\n"
                  "\n"
                  "Heap\n"
                  "    0  \"" + eighty + "\"\n");

    ExpectErrors("[" + std::string(81, 'a') + "]\n",
                 "Error: Text string exceeds maximum 80 characters in length\n", 1);
}

// ------------------------------------------------------ run-time declarations

// An array declares itself at run time with its bounds on the stack, and so
// does a name computed at run time; a scalar with a known name compiles to
// nothing. The computed name ends at the line end, read with line 6.
TEST(DeclarationTest, ArraysAndComputedNamesAreDeclaredAtRunTime) {
    const DumpedCompilation compiled = CompileMixer("INTEGER N\n"
                                                    "CHARACTER C\n"
                                                    "REAL A(N), S, B(2, N)\n"
                                                    "REAL A&C&\n");
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.out, "\nProcedure name = MIXER\n"
                                   "Symbol table size = 8\n"
                                   "Pcode size = 23\n"
                                   "Character heap size = 2\n"
                                   "ZEL compilation completed with 0 errors for MIXER\n");
    EXPECT_EQ(compiled.dump,
              std::string("mixer.tbl: 8 symbols, 23 pseudocode words, 2 heap bytes\n"
                          "\n"
                          "Symbols\n"
                          "index  name         kind       type       dims  record\n") +
                  kPredefinedSymbols +
                  "    3  N            procedure  integer       0       0\n"
                  "    4  C            procedure  character     0       0\n"
                  "    5  A            procedure  real          1       0\n"
                  "    6  S            procedure  real          0       0\n"
                  "    7  B            procedure  real          2       0\n"
                  "\n"
                  "Pseudocode\n"
                  "index  line  opcode   operands\n"
                  "    0     4  LOAD.I   3 (N)\n"
                  "    2     4  DECLARE  5 (A), real, 1\n"
                  "    6     4  PUSH.I   2\n"
                  "    8     4  LOAD.I   3 (N)\n"
                  "   10     4  DECLARE  7 (B), real, 2\n"
                  "   14     5  PUSH.C   0 \"A\"\n"
                  "   16     5  LOAD.C   4 (C)\n"
                  "   18     5  CONCAT\n"
                  "   19     6  DECLARE  -1 (<runtime>), real, 0\n"
                  "\n"
                  "Heap\n"
                  "    0  \"A\"\n");
}

// --------------------------------------------------------------- line numbers

// Words emitted from an assignment's = or a message's keyword to the end of
// the statement carry that line, though the parser has read further lines by
// then; other statements' words carry the line being read.
TEST(LineNumberTest, AssignmentsAndMessagesKeepTheLineOfTheirHead) {
    const CodeCase cases[] = {
        {"an assignment over three lines", "REAL X\nINTEGER K\nX = K +\n  K\n  + 1\nK = 2\n",
         "index  line  opcode   operands\n"
         "    0     4  LOAD.I   4 (K)\n"
         "    2     4  LOAD.I   4 (K)\n"
         "    4     4  ADD.I\n"
         "    5     4  PUSH.I   1\n"
         "    7     4  ADD.I\n"
         "    8     4  I2R\n"
         "    9     4  STORE.R  3 (X), mode 0\n"
         "   12     7  PUSH.I   2\n"
         "   14     7  STORE.I  4 (K), mode 0\n"},
        {"an assignment ended by the next line's first token", "REAL X\nINTEGER K\nX = K\nK = 2\n",
         "index  line  opcode   operands\n"
         "    0     4  LOAD.I   4 (K)\n"
         "    2     4  I2R\n"
         "    3     4  STORE.R  3 (X), mode 0\n"
         "    6     5  PUSH.I   2\n"
         "    8     5  STORE.I  4 (K), mode 0\n"},
        {"the target's subscript before the = on the line above",
         "INTEGER K\nREAL A(2)\nA(K)\n= K\n",
         "index  line  opcode    operands\n"
         "    0     3  PUSH.I    2\n"
         "    2     3  DECLARE   4 (A), real, 1\n"
         "    6     4  LOAD.I    3 (K)\n"
         "    8     5  LOAD.I    3 (K)\n"
         "   10     5  I2R\n"
         "   11     5  STOREE.R  4 (A), mode 0\n"},
        {"a message over two lines", "INTEGER K\nWARNING \"a\" //\n  BLOCKID\nK = 2\n",
         "index  line  opcode   operands\n"
         "    0     3  PUSH.C   0 \"a\"\n"
         "    2     3  LOAD.C   0 (BLOCKID)\n"
         "    4     3  CONCAT\n"
         "    5     3  MESSAGE  2 (WARNING)\n"
         "    7     5  PUSH.I   2\n"
         "    9     5  STORE.I  3 (K), mode 0\n"},
        {"a message whose text is on the line after its keyword", "ERROR\n  \"x\"\n",
         "index  line  opcode   operands\n"
         "    0     2  PUSH.C   0 \"x\"\n"
         "    2     2  MESSAGE  3 (ERROR)\n"},
        {"a NAME over two lines: its later words carry the line read",
         "INTEGER K\nNAME \"a\" //\n  BLOCKID\nK = 2\n",
         "index  line  opcode   operands\n"
         "    0     3  PUSH.C   0 \"a\"\n"
         "    2     5  LOAD.C   0 (BLOCKID)\n"
         "    4     5  CONCAT\n"
         "    5     5  NAME\n"
         "    6     5  PUSH.I   2\n"
         "    8     5  STORE.I  3 (K), mode 0\n"},
    };
    for (const CodeCase &each : cases) {
        ExpectCode(each);
    }
}

} // namespace
} // namespace zel::test
