// Qualifiers, compiled end to end: QUALIFIER declarations with their record
// paths, qualified references q.x that look x up in q's record, port
// connection variables as qualifiers, the names that are no qualifier, and
// where the lookup returns to the procedure record.
#include "mixer_code.h"
#include "procedure_texts.h"
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zel::test {
namespace {

// Record handles are the definitions' numbers in file order: MATERIAL 1,
// MIXER 2, HEAT 3, WORK 4, TOP CHEMISTRY 5, the nine-name path A ... I 6,
// TOP COMPONENTS 7. TEMP and K are variables of the block and of the
// chemistry record alike, so that the record a lookup used shows in the
// entry it made.
const std::string kCatalogue = std::string(R"(STREAM MATERIAL
  VAR TEMP REAL
  VAR FLOW REAL 1
END
BLOCK MIXER
  VAR TEMP     REAL
  VAR NFEEDS   INTEGER
  VAR K        INTEGER
  VAR FRACTION REAL 1
  IN  F MATERIAL 1
END
)") + kHeatAndWorkStreams + R"(RECORD TOP CHEMISTRY
  VAR TEMP  REAL
  VAR NCOMP INTEGER
  VAR K     INTEGER
  VAR NAME  CHARACTER
  VAR MW    REAL 1
  VAR TAB   REAL 2
END
RECORD A B C D E F G H I
  VAR DEEP INTEGER
END
RECORD TOP COMPONENTS
  VAR TEMP REAL
END
)";

const std::string kChemistry = "QUALIFIER \"TOP\", \"CHEMISTRY\" Q\n";
const std::string kNinePath = R"("A", "B", "C", "D", "E", "F", "G", "H", "I")";
const std::string kTooLong = "Error: Qualifier path has more than 9 names. Qualifier not valid.\n";
const std::string kProcedureRecordSet = "Procedure record set\n";

DumpedCompilation CompileMixer(const std::string &body,
                               const std::vector<std::string> &options = {}) {
    return CompileMixerAgainst(kCatalogue, body, options);
}

void ExpectCompiled(const MixerCase &each) { ExpectMixerCompiled(kCatalogue, each); }

std::string NotAQualifier(const std::string &name) {
    return "Error: " + name + " is not a qualifier or port connection variable\n";
}

std::string NoSuchPath(const std::string &joined) {
    return "Error: Path \"" + joined + "\" does not exist. Qualifier not valid.\n";
}

std::string SubscriptsMismatch(const std::string &name) {
    return "Error: Subscripts of variable " + name + " do not match variable declaration\n";
}

// Q.@TEMP is the chemistry record's TEMP and @TEMP the block's: two entries,
// each found again by its own kind of reference. The loads of qualified
// variables name the qualifier before the variable.
TEST(QualifiersTest, AQualifiedElvorVariableIsEnteredWithTheQualifiersRecord) {
    const DumpedCompilation compiled = CompileMixer(kChemistry + "REAL X\n"
                                                                 "INTEGER N\n"
                                                                 "CHARACTER C\n"
                                                                 "X = Q.@TEMP\n"
                                                                 "X = @TEMP + Q.@TEMP\n"
                                                                 "N = Q.@NCOMP\n"
                                                                 "C = Q.@NAME\n"
                                                                 "X = Q.@MW(2)");
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.err, "");
    EXPECT_EQ(compiled.result.out, CleanMixerOut("", {12, 35, 0}));
    EXPECT_EQ(MessageLines(compiled.log), "");
    EXPECT_EQ(compiled.dump, "mixer.tbl: 12 symbols, 35 pseudocode words, 0 heap bytes\n"
                             "\n"
                             "Symbols\n"
                             "index  name         kind       type       dims  record\n"
                             "    0  BLOCKID      procedure  character     0       0\n"
                             "    1  LONGBLOCKID  procedure  character     0       0\n"
                             "    2  PDRIVEN      procedure  integer       0       0\n"
                             "    3  Q            qualifier  qualifier     0       5\n"
                             "    4  X            procedure  real          0       0\n"
                             "    5  N            procedure  integer       0       0\n"
                             "    6  C            procedure  character     0       0\n"
                             "    7  TEMP         ELVOR      real          0       5\n"
                             "    8  TEMP         ELVOR      real          0       2\n"
                             "    9  NCOMP        ELVOR      integer       0       5\n"
                             "   10  NAME         ELVOR      character     0       5\n"
                             "   11  MW           ELVOR      real          1       5\n"
                             "\n"
                             "Pseudocode\n"
                             "index  line  opcode    operands\n"
                             "    0     6  LOADQ.R   3 (Q), 7 (TEMP)\n"
                             "    3     6  STORE.R   4 (X), mode 0\n"
                             "    6     7  LOAD.R    8 (TEMP)\n"
                             "    8     7  LOADQ.R   3 (Q), 7 (TEMP)\n"
                             "   11     7  ADD.R\n"
                             "   12     7  STORE.R   4 (X), mode 0\n"
                             "   15     8  LOADQ.I   3 (Q), 9 (NCOMP)\n"
                             "   18     8  STORE.I   5 (N), mode 0\n"
                             "   21     9  LOADQ.C   3 (Q), 10 (NAME)\n"
                             "   24     9  STORE.C   6 (C), mode 0\n"
                             "   27    10  PUSH.I    2\n"
                             "   29    10  LOADQE.R  3 (Q), 11 (MW)\n"
                             "   32    10  STORE.R   4 (X), mode 0\n"
                             "\n"
                             "Heap\n");
}

// The qualifier's record is the lookup record from the '.' to the end of the
// qualified variable, its subscripts included; the next name is looked up in
// the procedure record again. Only prefixed names reach the data manager
// while the prefix is in use; without it a procedure variable is found
// whatever the record.
TEST(QualifiersTest, TheQualifiersRecordHoldsUpToTheEndOfTheQualifiedVariable) {
    const MixerCase cases[] = {
        {{},
         kChemistry + "REAL X\nINTEGER N\nX = Q.@MW(@K)\nN = Q.@K + @K",
         "",
         {"3 Q qualifier qualifier 0 5", "4 X procedure real 0 0", "5 N procedure integer 0 0",
          "6 MW ELVOR real 1 5", "7 K ELVOR integer 0 5", "8 K ELVOR integer 0 2"},
         {"0 5 LOAD.I 7 (K)", "2 5 LOADQE.R 3 (Q), 6 (MW)", "5 5 STORE.R 4 (X), mode 0",
          "8 6 LOADQ.I 3 (Q), 7 (K)", "11 6 LOAD.I 8 (K)", "13 6 ADD.I",
          "14 6 STORE.I 5 (N), mode 0"},
         17},
        {{},
         kChemistry + "REAL X\nX = Q.TEMP",
         UndeclaredWarning("TEMP"),
         {"3 Q qualifier qualifier 0 5", "4 X procedure real 0 0", "5 TEMP procedure real 0 0"},
         {"0 4 LOADQ.R 3 (Q), 5 (TEMP)", "3 4 STORE.R 4 (X), mode 0"},
         6},
        {{"-n@"},
         kChemistry + "REAL X, NCOMP\nX = Q.NCOMP + Q.TEMP + TEMP",
         "",
         {"3 Q qualifier qualifier 0 5", "4 X procedure real 0 0", "5 NCOMP procedure real 0 0",
          "6 TEMP ELVOR real 0 5", "7 TEMP ELVOR real 0 2"},
         {"0 4 LOADQ.R 3 (Q), 5 (NCOMP)", "3 4 LOADQ.R 3 (Q), 6 (TEMP)", "6 4 ADD.R",
          "7 4 LOAD.R 7 (TEMP)", "9 4 ADD.R", "10 4 STORE.R 4 (X), mode 0"},
         13},
    };
    for (const MixerCase &each : cases) {
        ExpectCompiled(each);
    }
}

// A qualified reference in the subscripts of a qualified variable ends by
// returning to the procedure record: the outer variable's later subscripts
// are looked up there, its earlier ones in the qualifier's record.
TEST(QualifiersTest, AQualifiedReferenceInsideSubscriptsReturnsToTheProcedureRecord) {
    ExpectCompiled({{},
                    kChemistry + "REAL X\nX = Q.@TAB(Q.@K, @K) + Q.@TAB(@K, Q.@K)",
                    "",
                    {"3 Q qualifier qualifier 0 5", "4 X procedure real 0 0",
                     "5 TAB ELVOR real 2 5", "6 K ELVOR integer 0 5", "7 K ELVOR integer 0 2"},
                    {"0 4 LOADQ.I 3 (Q), 6 (K)", "3 4 LOAD.I 7 (K)", "5 4 LOADQE.R 3 (Q), 5 (TAB)",
                     "8 4 LOAD.I 6 (K)", "10 4 LOADQ.I 3 (Q), 6 (K)",
                     "13 4 LOADQE.R 3 (Q), 5 (TAB)", "16 4 ADD.R", "17 4 STORE.R 4 (X), mode 0"},
                    20});
}

// A port connection variable stands for its port's stream record: TEMP is
// found in the material stream, and the procedure record's TEMP is another
// entry. With -d, standard output shows each record change; the log does not.
TEST(QualifiersTest, APortConnectionVariableQualifiesWithItsStreamRecord) {
    const DumpedCompilation compiled =
        CompileMixer("REAL X\nX = INPORT_F(1).@TEMP + @TEMP", {"-d"});
    EXPECT_EQ(compiled.result.exitCode, 0);
    EXPECT_EQ(compiled.result.err, "");
    EXPECT_EQ(WithoutActionLines(compiled.result.out),
              kMixerStart + "Material stream record set\n" + kProcedureRecordSet +
                  DebugSaveLines(7, 11, 0) + CompletionLine(0, "MIXER"));
    EXPECT_EQ(compiled.log.find("record set"), std::string::npos);
    EXPECT_EQ(DeclaredRows(compiled.dump),
              (std::vector<std::string>{"3 X procedure real 0 0", "4 INPORT_F port character 1 1",
                                        "5 TEMP ELVOR real 0 1", "6 TEMP ELVOR real 0 2"}));
    EXPECT_EQ(PseudocodeRows(compiled.dump),
              (std::vector<std::string>{"0 3 PUSH.I 1", "2 3 LOADQ.R 4 (INPORT_F), 5 (TEMP)",
                                        "5 3 LOAD.R 6 (TEMP)", "7 3 ADD.R",
                                        "8 3 STORE.R 3 (X), mode 0"}));
}

// A qualifier that is neither a qualifier variable nor a port connection
// variable is an Error, and the reference is compiled all the same: the
// qualified name is resolved (NOPE is warned about), the reference takes the
// qualified variable's type (TEMP's real cannot be added to 1, where P's
// integer could), and its end returns to the procedure record.
TEST(QualifiersTest, AnIntegerAsQualifierIsAnErrorAndTheReferenceIsStillCompiled) {
    const DumpedCompilation compiled = CompileMixer("INTEGER P\n"
                                                    "REAL X\n"
                                                    "X = P.@NOPE\n"
                                                    "X = (1 + P.@TEMP)",
                                                    {"-d"});
    const std::string mixture = "Error: Illegal mixture of operand types in expression\n";
    EXPECT_EQ(compiled.result.exitCode, 1);
    EXPECT_EQ(compiled.result.err, "");
    EXPECT_EQ(WithoutActionLines(compiled.result.out),
              kMixerStart + NotAQualifier("P") + UndeclaredWarning("NOPE") + kProcedureRecordSet +
                  NotAQualifier("P") + kProcedureRecordSet + mixture +
                  CompletionLine(3, "MIXER"));
    EXPECT_EQ(compiled.listing, "2: INTEGER P\n"
                                "3: REAL X\n"
                                "4: X = P.@NOPE\n" +
                                    NotAQualifier("P") + UndeclaredWarning("NOPE") +
                                    "5: X = (1 + P.@TEMP)\n" + NotAQualifier("P") + mixture +
                                    "6: \n");
    EXPECT_EQ(compiled.dump, "");
}

// Every other kind of name before the '.' is refused in the same way. An
// array named without subscripts has already become an element with a
// subscript Error when the '.' is reached, so the check that follows sees
// an element.
TEST(QualifiersTest, NamesThatCannotQualify) {
    const MixerCase cases[] = {
        {{}, "REAL X\nX = @TEMP.@TEMP", NotAQualifier("TEMP")},
        {{}, "REAL X\nX = U.@TEMP", UndeclaredWarning("U") + NotAQualifier("U")},
        {{}, "REAL X\nX = BLOCKID.@TEMP", NotAQualifier("BLOCKID")},
        {{}, "REAL X\nINTEGER A(2)\nX = A(1).@TEMP", NotAQualifier("A")},
        {{},
         "REAL X\nINTEGER A(2)\nX = A.@TEMP",
         SubscriptsMismatch("A") + NotAQualifier("A")},
        {{},
         "QUALIFIER \"TOP\", \"CHEMISTRY\" Q(3)\nREAL X\nX = Q.@TEMP",
         SubscriptsMismatch("Q")},
        {{}, "REAL X\nX = INPORT_F.@TEMP", SubscriptsMismatch("INPORT_F")},
    };
    for (const MixerCase &each : cases) {
        ExpectCompiled(each);
    }
}

// The joined path in the message keeps every text as written, however long.
// A path of nine texts is looked up; a tenth text is refused once, with no
// lookup, and its names get no record, so they find the procedure record's
// variables. The next declaration starts a new path.
TEST(QualifiersTest, QualifierPaths) {
    const std::string nineLong =
        R"("SEGMENT_ONE", "SEGMENT_TWO", "SEGMENT_THREE", "SEGMENT_FOUR", )"
        R"("SEGMENT_FIVE", "SEGMENT_SIX", "SEGMENT_SEVEN", "SEGMENT_EIGHT", )"
        R"("SEGMENT_NINE")";
    const std::string nineLongJoined =
        "SEGMENT_ONE , SEGMENT_TWO , SEGMENT_THREE , SEGMENT_FOUR , SEGMENT_FIVE , SEGMENT_SIX , "
        "SEGMENT_SEVEN , SEGMENT_EIGHT , SEGMENT_NINE";
    const MixerCase cases[] = {
        {{}, "QUALIFIER \"TOP\", \"NOWHERE\" Q", NoSuchPath("TOP , NOWHERE")},
        {{}, "QUALIFIER \"TOP\" Q", NoSuchPath("TOP")},
        {{}, "QUALIFIER \"top\", \"nowhere\" Q, R", NoSuchPath("top , nowhere")},
        {{}, "QUALIFIER " + nineLong + " Q", NoSuchPath(nineLongJoined)},
        {{},
         "QUALIFIER " + kNinePath + " S\nINTEGER N\nN = S.@DEEP",
         "",
         {"3 S qualifier qualifier 0 6", "4 N procedure integer 0 0", "5 DEEP ELVOR integer 0 6"},
         {"0 4 LOADQ.I 3 (S), 5 (DEEP)", "3 4 STORE.I 4 (N), mode 0"},
         6},
        {{},
         "QUALIFIER " + kNinePath + " S\n"
         "QUALIFIER " + kNinePath + ", \"J\" T\n"
         "QUALIFIER " + kNinePath + " R\n"
         "INTEGER N\n"
         "N = T.@NFEEDS\n"
         "N = R.@DEEP + S.@DEEP\n"
         "N = T.@DEEP",
         kTooLong + UndeclaredWarning("DEEP")},
        {{}, "QUALIFIER " + kNinePath + ", \"J\", \"K\", \"L\" T", kTooLong},
    };
    for (const MixerCase &each : cases) {
        ExpectCompiled(each);
    }
}

// A tenth text is refused as soon as it has been read; the path is looked
// up only once the first name after it has been read.
TEST(QualifiersTest, PathErrorsAreReportedWhereTheirActionsRun) {
    const std::string firstPath = "QUALIFIER \"TOP\",\n\"NOWHERE\"\nQ\n";
    const std::string secondPath = "QUALIFIER " + kNinePath + ",\n\"J\", \"K\",\n\"L\"\nT";
    const DumpedCompilation compiled = CompileMixer(firstPath + secondPath);
    const std::string noSuchPath = NoSuchPath("TOP , NOWHERE");
    EXPECT_EQ(compiled.result.exitCode, 1);
    EXPECT_EQ(compiled.result.out,
              kMixerStart + noSuchPath + kTooLong + CompletionLine(2, "MIXER"));
    EXPECT_EQ(compiled.listing, "2: QUALIFIER \"TOP\",\n"
                                "3: \"NOWHERE\"\n"
                                "4: Q\n" +
                                    noSuchPath + "5: QUALIFIER " + kNinePath + ",\n" +
                                    "6: \"J\", \"K\",\n" + kTooLong + "7: \"L\"\n" +
                                    "8: T\n" + "9: \n");
}

// Declarations see only procedure variables: a qualifier declared again is a
// second entry, and references find the first entry of the name. A
// qualifier name declared as an integer before is reported, and stays the
// integer.
TEST(QualifiersTest, RepeatedQualifierNames) {
    const std::string conflicts = "Warning: Q is already declared\n"
                                  "Error: ..and type conflicts with previous declaration\n"
                                  "Error: ..and base type conflicts with previous declaration\n";
    const MixerCase cases[] = {
        {{},
         kChemistry + "QUALIFIER \"TOP\", \"COMPONENTS\" Q\nREAL X\nX = Q.@TEMP",
         "",
         {"3 Q qualifier qualifier 0 5", "4 Q qualifier qualifier 0 7", "5 X procedure real 0 0",
          "6 TEMP ELVOR real 0 5"},
         {"0 5 LOADQ.R 3 (Q), 6 (TEMP)", "3 5 STORE.R 5 (X), mode 0"},
         6},
        {{},
         kChemistry + "INTEGER Q\nREAL X\nX = Q.@TEMP",
         "",
         {"3 Q qualifier qualifier 0 5", "4 Q procedure integer 0 0", "5 X procedure real 0 0",
          "6 TEMP ELVOR real 0 5"},
         {"0 5 LOADQ.R 3 (Q), 6 (TEMP)", "3 5 STORE.R 5 (X), mode 0"},
         6},
        {{}, "INTEGER Q\n" + kChemistry + "REAL X\nX = Q.@TEMP", conflicts + NotAQualifier("Q")},
    };
    for (const MixerCase &each : cases) {
        ExpectCompiled(each);
    }
}

// A dimensioned qualifier is declared at run time with the qualifier type,
// and its subscripts are pushed before the qualified variable's.
TEST(QualifiersTest, ADimensionedQualifierIsDeclaredAtRunTime) {
    ExpectCompiled({{},
                    "QUALIFIER \"TOP\", \"CHEMISTRY\" Q(3), R\n"
                    "REAL X\n"
                    "X = Q(2).@TEMP + R.@MW(1)\n"
                    "X = Q(2).@MW(1)",
                    "",
                    {"3 Q qualifier qualifier 1 5", "4 R qualifier qualifier 0 5",
                     "5 X procedure real 0 0", "6 TEMP ELVOR real 0 5", "7 MW ELVOR real 1 5"},
                    {"0 2 PUSH.I 3", "2 2 DECLARE 3 (Q), qualifier, 1", "6 4 PUSH.I 2",
                     "8 4 LOADQ.R 3 (Q), 6 (TEMP)", "11 4 PUSH.I 1", "13 4 LOADQE.R 4 (R), 7 (MW)",
                     "16 4 ADD.R", "17 4 STORE.R 5 (X), mode 0", "20 5 PUSH.I 2", "22 5 PUSH.I 1",
                     "24 5 LOADQE.R 3 (Q), 7 (MW)", "27 5 STORE.R 5 (X), mode 0"},
                    30});
}

} // namespace
} // namespace zel::test
