// The built-in functions as the compiler turns them into pseudocode, read
// back from the compiled file with zeldump: the mathematical functions and
// conversions, with the opcode of their argument's type; the functions of a
// variable, which name the variable (and its qualifier) instead of loading
// it; the functions that ask the run time with values or lists; and what
// each refuses, with the result it still leaves for the expression around it.
#include "mixer_code.h"
#include "procedure_texts.h"
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace zel::test {
namespace {

// Record handles are the definitions' numbers in file order: MIXER 1,
// MATERIAL 2, HEAT 3, WORK 4, CHEMISTRY 5. The block's own record holds a
// real scalar, a real array, an integer and the reaction names RXN_ID; its
// port F takes one subscript, Q none. CHEMISTRY is what the qualifier CHEM
// stands for.
const std::string kCatalogue = std::string(R"(BLOCK MIXER
  VAR TEMP     REAL
  VAR FRACTION REAL 1
  VAR NFEEDS   INTEGER
  VAR RXN_ID   CHARACTER 1
  IN  F  MATERIAL 1
  IN  Q  HEAT
  OUT P  MATERIAL
END
STREAM MATERIAL
  VAR TEMP REAL
  VAR FLOW REAL 1
END
)") + kHeatAndWorkStreams + R"(RECORD TOP CHEMISTRY
  VAR RXN_ID CHARACTER 1
  VAR NRXN   INTEGER
  VAR TEMP   REAL
  VAR KEQ    REAL 1
END
)";

// After the predefined BLOCKID (0), LONGBLOCKID (1) and PDRIVEN (2) these
// declarations give I 3, R 4, C 5 and the qualifier CHEM 6, without code;
// the statements after them start on line 6, and the first variable they
// name that is not declared here is symbol 7.
const std::string kDeclarations = "TRANSLATE MIXER\n"
                                  "INTEGER I\n"
                                  "REAL R\n"
                                  "CHARACTER C\n"
                                  "QUALIFIER \"TOP\", \"CHEMISTRY\" CHEM\n";

const std::string kDeclaredSymbols =
    "index  name         kind       type       dims  record\n"
    "    0  BLOCKID      procedure  character     0       0\n"
    "    1  LONGBLOCKID  procedure  character     0       0\n"
    "    2  PDRIVEN      procedure  integer       0       0\n"
    "    3  I            procedure  integer       0       0\n"
    "    4  R            procedure  real          0       0\n"
    "    5  C            procedure  character     0       0\n"
    "    6  CHEM         qualifier  qualifier     0       5\n";

// A name the compiler refuses: one character more than a name may have.
const std::string kLongName(41, 'N');
const std::string kLongNameError = "Error: Variable name " + kLongName + " is too long\n";

const std::string kBasisTypeFatal =
    "Fatal error: GETBASISTYPE Must take an Elvor variable of type \" REAL\"\n";

DumpedCompilation CompileMixer(const std::string &statements) {
    return CompileAndDump(kDeclarations + statements, "mixer.tbl", {}, kCatalogue);
}

struct CodeCase {
    const char *why;
    std::string statements;
    std::string pseudocode; // the section without its title line
};

void ExpectCode(const CodeCase &each) {
    SCOPED_TRACE(each.why);
    const DumpedCompilation compiled = CompileMixer(each.statements);
    ExpectSavedWithoutMessages(compiled);
    EXPECT_EQ(PseudocodeOf(compiled.dump), each.pseudocode);
}

struct ErrorCase {
    const char *why;
    std::string statements;
    std::string messages;
    int errors;
};

void ExpectErrorCase(const ErrorCase &each) {
    SCOPED_TRACE(each.why);
    ExpectErrorsAndNoFile(CompileMixer(each.statements), each.messages, each.errors);
}

// ------------------------------------------- mathematical functions and conversions

// Each function of one real argument emits its own opcode after the
// argument's load and gives a real, which the store takes as it is.
TEST(MathFunctionTest, EachRealFunctionEmitsItsOpcodeAfterItsArgument) {
    const char *functions[] = {"SQRT", "EXP",  "LOG",  "SIN",  "COS",  "TAN", "ASIN",
                               "ACOS", "ATAN", "SINH", "COSH", "TANH", "ABS"};
    for (const char *name : functions) {
        const std::string function = name;
        const std::string mnemonic = function == "ABS" ? "ABS.R" : function;
        ExpectCode({name, "R = " + function + "(R)\n",
                    "index  line  opcode   operands\n"
                    "    0     6  LOAD.R   4 (R)\n"
                    "    2     6  " + mnemonic +
                        "\n"
                        "    3     6  STORE.R  4 (R), mode 0\n"});
    }
}

// ABS keeps its argument's type; the conversions and the KVB_ functions give
// their own, so each result goes into a variable of that type without a
// conversion before the store. The KVB_ arguments are character values: a
// number is converted to one first.
TEST(MathFunctionTest, ConversionsAndKvbFunctionsGiveTheirResultType) {
    const CodeCase cases[] = {
        {"ABS of an integer", "I = ABS(I)\n",
         "index  line  opcode   operands\n"
         "    0     6  LOAD.I   3 (I)\n"
         "    2     6  ABS.I\n"
         "    3     6  STORE.I  3 (I), mode 0\n"},
        {"INT of a real", "I = INT(R)\n",
         "index  line  opcode   operands\n"
         "    0     6  LOAD.R   4 (R)\n"
         "    2     6  R2I\n"
         "    3     6  STORE.I  3 (I), mode 0\n"},
        {"INT of a real constant", "I = INT(3.5)\n",
         "index  line  opcode   operands\n"
         "    0     6  PUSH.R   3.5\n"
         "    3     6  R2I\n"
         "    4     6  STORE.I  3 (I), mode 0\n"},
        {"INT of a character", "I = INT(C)\n",
         "index  line  opcode   operands\n"
         "    0     6  LOAD.C   5 (C)\n"
         "    2     6  C2I\n"
         "    3     6  STORE.I  3 (I), mode 0\n"},
        {"FLOAT of an integer", "R = FLOAT(I)\n",
         "index  line  opcode   operands\n"
         "    0     6  LOAD.I   3 (I)\n"
         "    2     6  I2R\n"
         "    3     6  STORE.R  4 (R), mode 0\n"},
        {"FLOAT of a character constant", "R = FLOAT(\"2\")\n",
         "index  line  opcode   operands\n"
         "    0     6  PUSH.C   0 \"2\"\n"
         "    2     6  C2R\n"
         "    3     6  STORE.R  4 (R), mode 0\n"},
        {"CHAR of an integer", "C = CHAR(I)\n",
         "index  line  opcode   operands\n"
         "    0     6  LOAD.I   3 (I)\n"
         "    2     6  I2C\n"
         "    3     6  STORE.C  5 (C), mode 0\n"},
        {"CHAR of a real", "C = CHAR(R)\n",
         "index  line  opcode   operands\n"
         "    0     6  LOAD.R   4 (R)\n"
         "    2     6  R2C\n"
         "    3     6  STORE.C  5 (C), mode 0\n"},
        {"KVB_GETIVAL gives an integer", "I = KVB_GETIVAL(C)\n",
         "index  line  opcode       operands\n"
         "    0     6  LOAD.C       5 (C)\n"
         "    2     6  KVB_GETIVAL\n"
         "    3     6  STORE.I      3 (I), mode 0\n"},
        {"KVB_GETRVAL gives a real; its integer argument becomes a character",
         "R = KVB_GETRVAL(I)\n",
         "index  line  opcode       operands\n"
         "    0     6  LOAD.I       3 (I)\n"
         "    2     6  I2C\n"
         "    3     6  KVB_GETRVAL\n"
         "    4     6  STORE.R      4 (R), mode 0\n"},
        {"KVB_GETCHILD takes two characters, left first, and gives a character",
         "C = KVB_GETCHILD(C, \"x\")\n",
         "index  line  opcode        operands\n"
         "    0     6  LOAD.C        5 (C)\n"
         "    2     6  PUSH.C        0 \"x\"\n"
         "    4     6  KVB_GETCHILD\n"
         "    5     6  STORE.C       5 (C), mode 0\n"},
        {"KVB_ISCHILD gives an integer", "I = KVB_ISCHILD(\"a\", C)\n",
         "index  line  opcode       operands\n"
         "    0     6  PUSH.C       0 \"a\"\n"
         "    2     6  LOAD.C       5 (C)\n"
         "    4     6  KVB_ISCHILD\n"
         "    5     6  STORE.I      3 (I), mode 0\n"},
    };
    for (const CodeCase &each : cases) {
        ExpectCode(each);
    }
}

// An argument of a type the function has no opcode for is refused, and the
// value keeps its type: INT of a logical stays logical, which no integer
// takes. A refused name gives no message of its own; its value stays
// counted as undeclared, so an integer store after INT finds no integer.
TEST(MathFunctionTest, ArgumentsOfOtherTypesAreRefused) {
    const std::string illegal = "Error: Illegal unary operation for operand type\n";
    const ErrorCase cases[] = {
        {"INT of an integer constant", "I = INT(3)\n", illegal, 1},
        {"INT of an integer", "I = INT(I)\n", illegal, 1},
        {"FLOAT of a real constant", "R = FLOAT(2.5)\n", illegal, 1},
        {"FLOAT of a real", "R = FLOAT(R)\n", illegal, 1},
        {"CHAR of a character", "C = CHAR(C)\n", illegal, 1},
        {"CHAR of a character constant", "C = CHAR(\"c\")\n", illegal, 1},
        {"SQRT of an integer", "R = SQRT(4)\n", illegal, 1},
        {"ABS of a character", "C = ABS(C)\n", illegal, 1},
        {"INT of a logical keeps the logical", "I = INT((I > 1))\n",
         illegal + "Error: Illegal assignment to variable I - datatypes don't match\n", 2},
        {"ABS of a refused name", "R = ABS(" + kLongName + ")\n", kLongNameError, 1},
        {"INT of a refused name", "I = INT(" + kLongName + ")\n",
         kLongNameError + "Error: Runtime stack underflow\n", 2},
    };
    for (const ErrorCase &each : cases) {
        ExpectErrorCase(each);
    }
}

// ------------------------------------------------------------ functions of a variable

struct VariableCase {
    const char *why;
    std::string statements;
    std::string symbols; // the rows after CHEM
    std::string pseudocode;
};

void ExpectVariableCase(const VariableCase &each) {
    SCOPED_TRACE(each.why);
    const DumpedCompilation compiled = CompileMixer(each.statements);
    ExpectSavedWithoutMessages(compiled);
    EXPECT_EQ(SymbolsOf(compiled.dump), kDeclaredSymbols + each.symbols);
    EXPECT_EQ(PseudocodeOf(compiled.dump), each.pseudocode);
}

const char kTempRow[] = "    7  TEMP         ELVOR      real          0       1\n";
const char kFractionRow[] = "    7  FRACTION     ELVOR      real          1       1\n";
const char kPortFRow[] = "    7  INPORT_F     port       character     1       2\n";
const char kPortQRow[] = "    7  INPORT_Q     port       character     0       3\n";

// The variable is not loaded: its subscripts lie on the run-time stack and
// the function's opcode names it. NELEM and LABEL_ID push their trailing
// integer, or 1 when it is not given, after the subscripts; so does
// GETBASIS with its basis.
TEST(VariableFunctionTest, EachFunctionNamesItsVariable) {
    const VariableCase cases[] = {
        {"NELEM of an array, dimension 1", "I = NELEM(@FRACTION)\n", kFractionRow,
         "index  line  opcode   operands\n"
         "    0     6  PUSH.I   1\n"
         "    2     6  NELEM    7 (FRACTION)\n"
         "    4     6  STORE.I  3 (I), mode 0\n"},
        {"NELEM with the dimension given", "I = NELEM(@FRACTION, 2)\n", kFractionRow,
         "index  line  opcode   operands\n"
         "    0     6  PUSH.I   2\n"
         "    2     6  NELEM    7 (FRACTION)\n"
         "    4     6  STORE.I  3 (I), mode 0\n"},
        {"NELEM with the dimension computed", "I = NELEM(@FRACTION, I + 1)\n", kFractionRow,
         "index  line  opcode   operands\n"
         "    0     6  LOAD.I   3 (I)\n"
         "    2     6  PUSH.I   1\n"
         "    4     6  ADD.I\n"
         "    5     6  NELEM    7 (FRACTION)\n"
         "    7     6  STORE.I  3 (I), mode 0\n"},
        {"DEFINED of a procedure scalar", If("DEFINED(R)"), "",
         "index  line  opcode   operands\n"
         "    0     6  DEFINED  4 (R)\n"
         "    2     6  JUMPF    +5 -> 9\n"
         "    4     7  PUSH.I   0\n"
         "    6     7  STORE.I  3 (I), mode 0\n"},
        {"DEFINED of an element", If("DEFINED(@FRACTION(2))"), kFractionRow,
         "index  line  opcode    operands\n"
         "    0     6  PUSH.I    2\n"
         "    2     6  DEFINEDE  7 (FRACTION)\n"
         "    4     6  JUMPF     +5 -> 11\n"
         "    6     7  PUSH.I    0\n"
         "    8     7  STORE.I   3 (I), mode 0\n"},
        {"LABEL_ID: the subscript, then the index 1", "C = LABEL_ID(@FRACTION(2))\n",
         kFractionRow,
         "index  line  opcode    operands\n"
         "    0     6  PUSH.I    2\n"
         "    2     6  PUSH.I    1\n"
         "    4     6  LABEL_ID  7 (FRACTION)\n"
         "    6     6  STORE.C   5 (C), mode 0\n"},
        {"LABEL_ID with the index given", "C = LABEL_ID(@FRACTION(2), 3)\n", kFractionRow,
         "index  line  opcode    operands\n"
         "    0     6  PUSH.I    2\n"
         "    2     6  PUSH.I    3\n"
         "    4     6  LABEL_ID  7 (FRACTION)\n"
         "    6     6  STORE.C   5 (C), mode 0\n"},
        {"GETBASIS of a real scalar", "R = GETBASIS(@TEMP, 1)\n", kTempRow,
         "index  line  opcode    operands\n"
         "    0     6  PUSH.I    1\n"
         "    2     6  GETBASIS  7 (TEMP)\n"
         "    4     6  STORE.R   4 (R), mode 0\n"},
        {"GETBASIS of a real element: the subscript, then the basis",
         "R = GETBASIS(@FRACTION(2), I)\n", kFractionRow,
         "index  line  opcode     operands\n"
         "    0     6  PUSH.I     2\n"
         "    2     6  LOAD.I     3 (I)\n"
         "    4     6  GETBASISE  7 (FRACTION)\n"
         "    6     6  STORE.R    4 (R), mode 0\n"},
        {"GETBASISTYPE of a real scalar", "C = GETBASISTYPE(@TEMP)\n", kTempRow,
         "index  line  opcode        operands\n"
         "    0     6  GETBASISTYPE  7 (TEMP)\n"
         "    2     6  STORE.C       5 (C), mode 0\n"},
        {"GETBASISTYPE of a real element", "C = GETBASISTYPE(@FRACTION(2))\n", kFractionRow,
         "index  line  opcode         operands\n"
         "    0     6  PUSH.I         2\n"
         "    2     6  GETBASISTYPEE  7 (FRACTION)\n"
         "    4     6  STORE.C        5 (C), mode 0\n"},
        {"STREAMID of a port without subscripts", "C = STREAMID(INPORT_Q)\n", kPortQRow,
         "index  line  opcode    operands\n"
         "    0     6  STREAMID  7 (INPORT_Q)\n"
         "    2     6  STORE.C   5 (C), mode 0\n"},
        {"STREAMID of an element of a port", "C = STREAMID(INPORT_F(1))\n", kPortFRow,
         "index  line  opcode     operands\n"
         "    0     6  PUSH.I     1\n"
         "    2     6  STREAMIDE  7 (INPORT_F)\n"
         "    4     6  STORE.C    5 (C), mode 0\n"},
        {"GETCONBLK of a port without subscripts", "C = GETCONBLK(INPORT_Q)\n", kPortQRow,
         "index  line  opcode     operands\n"
         "    0     6  GETCONBLK  7 (INPORT_Q)\n"
         "    2     6  STORE.C    5 (C), mode 0\n"},
        {"GETCONBLK of an element of a port", "C = GETCONBLK(INPORT_F(1))\n", kPortFRow,
         "index  line  opcode      operands\n"
         "    0     6  PUSH.I      1\n"
         "    2     6  GETCONBLKE  7 (INPORT_F)\n"
         "    4     6  STORE.C     5 (C), mode 0\n"},
        {"GETCONTYPE of a port without subscripts", "C = GETCONTYPE(INPORT_Q)\n", kPortQRow,
         "index  line  opcode      operands\n"
         "    0     6  GETCONTYPE  7 (INPORT_Q)\n"
         "    2     6  STORE.C     5 (C), mode 0\n"},
        {"GETCONTYPE of an element of a port", "C = GETCONTYPE(INPORT_F(1))\n", kPortFRow,
         "index  line  opcode       operands\n"
         "    0     6  PUSH.I       1\n"
         "    2     6  GETCONTYPEE  7 (INPORT_F)\n"
         "    4     6  STORE.C      5 (C), mode 0\n"},
        {"ZEL_RXNID of an element of RXN_ID", "C = ZEL_RXNID(@RXN_ID(1))\n",
         "    7  RXN_ID       ELVOR      character     1       1\n",
         "index  line  opcode     operands\n"
         "    0     6  PUSH.I     1\n"
         "    2     6  ZEL_RXNID  7 (RXN_ID)\n"
         "    4     6  STORE.C    5 (C), mode 0\n"},
    };
    for (const VariableCase &each : cases) {
        ExpectVariableCase(each);
    }
}

const char kChemTempRow[] = "    7  TEMP         ELVOR      real          0       5\n";
const char kChemKeqRow[] = "    7  KEQ          ELVOR      real          1       5\n";
const char kPortFFlowRows[] = "    7  INPORT_F     port       character     1       2\n"
                              "    8  FLOW         ELVOR      real          1       2\n";

// A qualified variable is found in its qualifier's record and named with
// its qualifier: DEFINED, LABEL_ID and GETBASIS name the qualifier first,
// NELEM and GETBASISTYPE the variable first. The qualifier's subscripts are
// pushed before the variable's, and both before the trailing integer.
TEST(VariableFunctionTest, QualifiedFormsNameVariableAndQualifierInTheirOrder) {
    const VariableCase cases[] = {
        {"DEFINED of a qualified scalar", If("DEFINED(CHEM.@TEMP)"), kChemTempRow,
         "index  line  opcode    operands\n"
         "    0     6  DEFINEDQ  6 (CHEM), 7 (TEMP)\n"
         "    3     6  JUMPF     +5 -> 10\n"
         "    5     7  PUSH.I    0\n"
         "    7     7  STORE.I   3 (I), mode 0\n"},
        {"DEFINED of a qualified element", If("DEFINED(CHEM.@KEQ(2))"), kChemKeqRow,
         "index  line  opcode     operands\n"
         "    0     6  PUSH.I     2\n"
         "    2     6  DEFINEDQE  6 (CHEM), 7 (KEQ)\n"
         "    5     6  JUMPF      +5 -> 12\n"
         "    7     7  PUSH.I     0\n"
         "    9     7  STORE.I    3 (I), mode 0\n"},
        {"NELEM of a qualified array", "I = NELEM(CHEM.@KEQ)\n", kChemKeqRow,
         "index  line  opcode   operands\n"
         "    0     6  PUSH.I   1\n"
         "    2     6  NELEMQ   7 (KEQ), 6 (CHEM)\n"
         "    5     6  STORE.I  3 (I), mode 0\n"},
        {"LABEL_ID of a qualified element", "C = LABEL_ID(CHEM.@KEQ(2))\n", kChemKeqRow,
         "index  line  opcode     operands\n"
         "    0     6  PUSH.I     2\n"
         "    2     6  PUSH.I     1\n"
         "    4     6  LABEL_IDQ  6 (CHEM), 7 (KEQ)\n"
         "    7     6  STORE.C    5 (C), mode 0\n"},
        {"GETBASIS of a qualified scalar", "R = GETBASIS(CHEM.@TEMP, 1)\n", kChemTempRow,
         "index  line  opcode     operands\n"
         "    0     6  PUSH.I     1\n"
         "    2     6  GETBASISQ  6 (CHEM), 7 (TEMP)\n"
         "    5     6  STORE.R    4 (R), mode 0\n"},
        {"GETBASIS of a qualified element", "R = GETBASIS(CHEM.@KEQ(2), 3)\n", kChemKeqRow,
         "index  line  opcode      operands\n"
         "    0     6  PUSH.I      2\n"
         "    2     6  PUSH.I      3\n"
         "    4     6  GETBASISQE  6 (CHEM), 7 (KEQ)\n"
         "    7     6  STORE.R     4 (R), mode 0\n"},
        {"GETBASISTYPE of a qualified scalar", "C = GETBASISTYPE(CHEM.@TEMP)\n", kChemTempRow,
         "index  line  opcode         operands\n"
         "    0     6  GETBASISTYPEQ  7 (TEMP), 6 (CHEM)\n"
         "    3     6  STORE.C        5 (C), mode 0\n"},
        {"GETBASISTYPE of a qualified element", "C = GETBASISTYPE(CHEM.@KEQ(2))\n",
         kChemKeqRow,
         "index  line  opcode          operands\n"
         "    0     6  PUSH.I          2\n"
         "    2     6  GETBASISTYPEQE  7 (KEQ), 6 (CHEM)\n"
         "    5     6  STORE.C         5 (C), mode 0\n"},
        // A port connection variable with a subscript as the qualifier.
        {"DEFINED: qualifier subscript, then element subscript",
         If("DEFINED(INPORT_F(3).@FLOW(2))"), kPortFFlowRows,
         "index  line  opcode     operands\n"
         "    0     6  PUSH.I     3\n"
         "    2     6  PUSH.I     2\n"
         "    4     6  DEFINEDQE  7 (INPORT_F), 8 (FLOW)\n"
         "    7     6  JUMPF      +5 -> 14\n"
         "    9     7  PUSH.I     0\n"
         "   11     7  STORE.I    3 (I), mode 0\n"},
        {"NELEM: qualifier subscript, then dimension", "I = NELEM(INPORT_F(2).@FLOW, 1)\n",
         kPortFFlowRows,
         "index  line  opcode   operands\n"
         "    0     6  PUSH.I   2\n"
         "    2     6  PUSH.I   1\n"
         "    4     6  NELEMQ   8 (FLOW), 7 (INPORT_F)\n"
         "    7     6  STORE.I  3 (I), mode 0\n"},
        {"LABEL_ID: qualifier subscript, element subscript, then index",
         "C = LABEL_ID(INPORT_F(3).@FLOW(2), 4)\n", kPortFFlowRows,
         "index  line  opcode     operands\n"
         "    0     6  PUSH.I     3\n"
         "    2     6  PUSH.I     2\n"
         "    4     6  PUSH.I     4\n"
         "    6     6  LABEL_IDQ  7 (INPORT_F), 8 (FLOW)\n"
         "    9     6  STORE.C    5 (C), mode 0\n"},
        {"GETBASIS: qualifier subscript, element subscript, then basis",
         "R = GETBASIS(INPORT_F(3).@FLOW(2), 4)\n", kPortFFlowRows,
         "index  line  opcode      operands\n"
         "    0     6  PUSH.I      3\n"
         "    2     6  PUSH.I      2\n"
         "    4     6  PUSH.I      4\n"
         "    6     6  GETBASISQE  7 (INPORT_F), 8 (FLOW)\n"
         "    9     6  STORE.R     4 (R), mode 0\n"},
        {"GETBASISTYPE: qualifier subscript, then element subscript",
         "C = GETBASISTYPE(INPORT_F(3).@FLOW(2))\n", kPortFFlowRows,
         "index  line  opcode          operands\n"
         "    0     6  PUSH.I          3\n"
         "    2     6  PUSH.I          2\n"
         "    4     6  GETBASISTYPEQE  8 (FLOW), 7 (INPORT_F)\n"
         "    7     6  STORE.C         5 (C), mode 0\n"},
    };
    for (const VariableCase &each : cases) {
        ExpectVariableCase(each);
    }
}

// A variable a function does not take is reported by name, and the result
// is still made with the function's type and counted: NELEM's integer adds
// to an integer, the character results go into C, and no store finds its
// value missing. A refused name has no symbol and is named <runtime>.
TEST(VariableFunctionTest, RefusedVariablesAreNamedAndStillGiveAResult) {
    const ErrorCase cases[] = {
        {"NELEM of a scalar", "I = NELEM(R) + 1\n",
         "Error: NELEM function applied to scalar variable R\n", 1},
        {"NELEM of a scalar with the dimension given", "I = NELEM(@TEMP, 2) + 1\n",
         "Error: NELEM function applied to scalar variable TEMP\n", 1},
        {"NELEM of a refused name", "I = NELEM(" + kLongName + ")\n",
         kLongNameError + "Error: NELEM function applied to scalar variable <runtime>\n", 2},
        {"LABEL_ID of a scalar", "C = LABEL_ID(@TEMP)\n",
         "Error: LABEL_ID function applied to scalar variable TEMP\n", 1},
        {"LABEL_ID of a qualified scalar", "C = LABEL_ID(CHEM.@TEMP, 2)\n",
         "Error: LABEL_ID function applied to scalar variable TEMP\n", 1},
        {"ZEL_RXNID of another ELVOR element", "C = ZEL_RXNID(@FRACTION(1))\n",
         "Error: Only Elvor Variable RXN_ID is allowed in function ZEL_RXNID and not "
         "FRACTION.\n",
         1},
        {"ZEL_RXNID of a procedure array that is only named RXN_ID",
         "CHARACTER RXN_ID(2)\nC = ZEL_RXNID(RXN_ID(1))\n",
         "Error: Only Elvor Variable RXN_ID is allowed in function ZEL_RXNID and not "
         "RXN_ID.\n",
         1},
        {"ZEL_RXNID of a scalar", "C = ZEL_RXNID(@TEMP)\n",
         "Error: Function ZEL_RXNID operation on unsubscripted array TEMP.\n", 1},
        // Without its subscript RXN_ID is an element with none, which the
        // function takes.
        {"ZEL_RXNID of RXN_ID without a subscript", "C = ZEL_RXNID(@RXN_ID)\n",
         "Error: Subscripts of variable RXN_ID do not match variable declaration\n", 1},
        {"STREAMID of a procedure variable", "C = STREAMID(R)\n",
         "Error: R is not a port connection variable\n", 1},
        {"STREAMID of a qualified variable", "C = STREAMID(CHEM.@TEMP)\n",
         "Error: STREAMID does not apply to qualified variables TEMP\n", 1},
        {"STREAMID of a variable qualified by a port element",
         "C = STREAMID(INPORT_F(1).@FLOW(2))\n",
         "Error: STREAMID does not apply to qualified variables FLOW\n", 1},
        {"STREAMID of a refused name", "C = STREAMID(" + kLongName + ")\n",
         kLongNameError + "Error: <runtime> is not a port connection variable\n", 2},
        {"GETCONBLK of an ELVOR scalar", "C = GETCONBLK(@TEMP)\n",
         "Error: TEMP is not a port connection variable\n", 1},
        {"GETCONTYPE of an ELVOR element", "C = GETCONTYPE(@FRACTION(1))\n",
         "Error: FRACTION is not a port connection variable\n", 1},
    };
    for (const ErrorCase &each : cases) {
        ExpectErrorCase(each);
    }
}

// Only reals have a basis. Any other variable is reported and its value
// keeps the variable's type and is counted, as for a real: the integer adds
// to an integer, the characters go into C, and the qualifier's value is no
// real. A refused name gives no message of its own.
TEST(GetBasisTest, NonRealVariablesAreReportedAndKeepTheirType) {
    const ErrorCase cases[] = {
        {"an integer scalar", "I = GETBASIS(@NFEEDS, 1) + 1\n",
         "Error: GETBASIS function applied to non-real variable NFEEDS\n", 1},
        {"a character element", "C = GETBASIS(@RXN_ID(1), 1)\n",
         "Error: GETBASIS function applied to non-real variable RXN_ID\n", 1},
        {"a qualified integer", "I = GETBASIS(CHEM.@NRXN, 1)\n",
         "Error: GETBASIS function applied to non-real variable NRXN\n", 1},
        {"a character procedure variable", "C = GETBASIS(C, 1)\n",
         "Error: GETBASIS function applied to non-real variable C\n", 1},
        {"a qualifier", "R = GETBASIS(CHEM, 1)\n",
         "Error: GETBASIS function applied to non-real variable CHEM\n"
         "Error: Illegal assignment to variable R - datatypes don't match\n",
         2},
        {"a refused name", "R = GETBASIS(" + kLongName + ", 1)\n", kLongNameError, 1},
    };
    for (const ErrorCase &each : cases) {
        ExpectErrorCase(each);
    }
}

// These end the compilation at once: nothing follows the Fatal error, not
// the next statement's error nor the completion line, and no file is
// written.
TEST(FatalFunctionTest, EachEndsTheCompilation) {
    struct Case {
        const char *why;
        std::string statement;
        std::string messages;
    };
    const Case cases[] = {
        {"GETBASISTYPE of a procedure variable", "C = GETBASISTYPE(R)\n", kBasisTypeFatal},
        {"GETBASISTYPE of an integer ELVOR variable", "C = GETBASISTYPE(@NFEEDS)\n",
         kBasisTypeFatal},
        {"GETBASISTYPE of a character ELVOR element", "C = GETBASISTYPE(@RXN_ID(1))\n",
         kBasisTypeFatal},
        {"GETBASISTYPE of a qualified integer", "C = GETBASISTYPE(CHEM.@NRXN)\n",
         kBasisTypeFatal},
        {"GETBASISTYPE of a port connection variable", "C = GETBASISTYPE(INPORT_Q)\n",
         kBasisTypeFatal},
        {"GETBASISTYPE of a refused name", "C = GETBASISTYPE(" + kLongName + ")\n",
         kLongNameError + kBasisTypeFatal},
        {"KVB_GETCVAL", "C = KVB_GETCVAL(\"x\")\n",
         "Fatal error: KVBCGET is not yet implemented\n"},
        {"KVB_NELEM", "I = KVB_NELEM(C)\n", "Fatal error: KVBNE is not yet implemented\n"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.why);
        const DumpedCompilation compiled = CompileMixer(each.statement + "I = INT(3)\n");
        EXPECT_EQ(compiled.result.out, kMixerStart + each.messages);
        EXPECT_EQ(compiled.result.exitCode, 1);
        EXPECT_EQ(compiled.result.err, "");
        // The log interleaves the scanner's tokens with the messages.
        EXPECT_TRUE(compiled.log.ends_with(each.messages.substr(each.messages.rfind("Fatal"))))
            << compiled.log;
        EXPECT_TRUE(compiled.listing.ends_with("6: " + each.statement + each.messages))
            << compiled.listing;
        EXPECT_EQ(compiled.dump, "");
    }
}

// --------------------------------------------------------------- functions of values

struct ValueCase {
    const char *why;
    std::string statements;
    std::string pseudocode;
    std::string heap; // the rows after the title
};

// The queries without arguments are their opcode alone; the list functions
// give the count of their arguments and, except OBJTYPE, the type of each in
// source order. OBJTYPE and ZEL_COMPNO take character values, to which a
// number is converted.
TEST(ValueFunctionTest, EachEmitsItsOpcodeWithItsArgumentsTypes) {
    const ValueCase cases[] = {
        {"ZEL_WATER gives an integer", "I = ZEL_WATER()\n",
         "index  line  opcode     operands\n"
         "    0     6  ZEL_WATER\n"
         "    1     6  STORE.I    3 (I), mode 0\n",
         ""},
        {"ZEL_UOMSET gives a character", "C = ZEL_UOMSET()\n",
         "index  line  opcode      operands\n"
         "    0     6  ZEL_UOMSET\n"
         "    1     6  STORE.C     5 (C), mode 0\n",
         ""},
        {"ZEL_COMPNO of a text gives an integer", "I = ZEL_COMPNO(\"H2O\")\n",
         "index  line  opcode      operands\n"
         "    0     6  PUSH.C      0 \"H2O\"\n"
         "    2     6  ZEL_COMPNO\n"
         "    3     6  STORE.I     3 (I), mode 0\n",
         "    0  \"H2O\"\n"},
        {"ZEL_COMPNO of an integer", "I = ZEL_COMPNO(I)\n",
         "index  line  opcode      operands\n"
         "    0     6  LOAD.I      3 (I)\n"
         "    2     6  I2C\n"
         "    3     6  ZEL_COMPNO\n"
         "    4     6  STORE.I     3 (I), mode 0\n",
         ""},
        {"ZEL_STYPE of three types", "C = ZEL_STYPE(1, R, C)\n",
         "index  line  opcode     operands\n"
         "    0     6  PUSH.I     1\n"
         "    2     6  LOAD.R     4 (R)\n"
         "    4     6  LOAD.C     5 (C)\n"
         "    6     6  ZEL_STYPE  3: integer, real, character\n"
         "   11     6  STORE.C    5 (C), mode 0\n",
         ""},
        {"ZEL_STYPE without arguments", "C = ZEL_STYPE()\n",
         "index  line  opcode     operands\n"
         "    0     6  ZEL_STYPE  0:\n"
         "    2     6  STORE.C    5 (C), mode 0\n",
         ""},
        {"USER of three constants", "C = USER(1, 2.5, \"c\")\n",
         "index  line  opcode   operands\n"
         "    0     6  PUSH.I   1\n"
         "    2     6  PUSH.R   2.5\n"
         "    5     6  PUSH.C   0 \"c\"\n"
         "    7     6  USER     3: integer, real, character\n"
         "   12     6  STORE.C  5 (C), mode 0\n",
         "    0  \"c\"\n"},
        {"USER without arguments", "C = USER()\n",
         "index  line  opcode   operands\n"
         "    0     6  USER     0:\n"
         "    2     6  STORE.C  5 (C), mode 0\n",
         ""},
        {"USER of a comparison in parentheses", "C = USER((I > 1))\n",
         "index  line  opcode   operands\n"
         "    0     6  LOAD.I   3 (I)\n"
         "    2     6  PUSH.I   1\n"
         "    4     6  GT.I\n"
         "    5     6  USER     1: logical\n"
         "    8     6  STORE.C  5 (C), mode 0\n",
         ""},
        {"OBJTYPE of two texts", "C = OBJTYPE(\"A\", \"B\")\n",
         "index  line  opcode   operands\n"
         "    0     6  PUSH.C   0 \"A\"\n"
         "    2     6  PUSH.C   2 \"B\"\n"
         "    4     6  OBJTYPE  2\n"
         "    6     6  STORE.C  5 (C), mode 0\n",
         "    0  \"A\"\n"
         "    2  \"B\"\n"},
        {"OBJTYPE of an integer", "C = OBJTYPE(I)\n",
         "index  line  opcode   operands\n"
         "    0     6  LOAD.I   3 (I)\n"
         "    2     6  I2C\n"
         "    3     6  OBJTYPE  1\n"
         "    5     6  STORE.C  5 (C), mode 0\n",
         ""},
    };
    for (const ValueCase &each : cases) {
        SCOPED_TRACE(each.why);
        const DumpedCompilation compiled = CompileMixer(each.statements);
        ExpectSavedWithoutMessages(compiled);
        EXPECT_EQ(PseudocodeOf(compiled.dump), each.pseudocode);
        EXPECT_EQ(HeapOf(compiled.dump), each.heap);
    }
}

// The words of USER(1, 2.5, "c") as the run time reads them from the file:
// 66 1, 67 and the real, 70 and the text's heap index, then 127 with the
// count and the types 1, 2 and 4, and the store into C.
TEST(ValueFunctionTest, AUserCallIsWrittenAsTheRunTimeReadsIt) {
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", kCatalogue);
    directory.write("t.zel", kDeclarations + "C = USER(1, 2.5, \"c\")\n");
    const ChildResult compiled = RunZel(directory, {"t"});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.out;
    const std::string file = directory.read("mixer.tbl");

    constexpr std::size_t kSymbols = 7;
    constexpr std::size_t kWordsStart = 12 + 112 * kSymbols;
    constexpr std::size_t kWords = 15;
    ASSERT_EQ(file.size(), kWordsStart + 8 * kWords + 2);
    // The value half of a word; the other half is its line.
    auto value = [&](std::size_t word, std::size_t half = 0) {
        return WordHalf(file, kWordsStart, word, half);
    };
    const std::uint64_t real = std::bit_cast<std::uint64_t>(2.5);
    EXPECT_EQ(value(0), 66u);
    EXPECT_EQ(value(1), 1u);
    EXPECT_EQ(value(2), 67u);
    EXPECT_EQ(value(3), static_cast<std::uint32_t>(real));
    EXPECT_EQ(value(3, 1), static_cast<std::uint32_t>(real >> 32));
    EXPECT_EQ(value(5), 70u);
    EXPECT_EQ(value(6), 0u);
    const std::uint32_t user[] = {127, 3, 1, 2, 4, 115, 5, 0};
    for (std::size_t index = 0; index < std::size(user); ++index) {
        EXPECT_EQ(value(7 + index), user[index]) << "word " << 7 + index;
    }
    EXPECT_EQ(file.substr(file.size() - 2), std::string("c\0", 2));
}

} // namespace
} // namespace zel::test
