// The located form of the messages, end to end: for one small source per
// kind of message, the exact lines that zel --diagnostics-format=gnu writes on
// standard error, with the notes of open constructs and the suggestions.
#include "file_contents.h"
#include "zel_run.h"

#include <gtest/gtest.h>

namespace zel::test {
namespace {

// The README's first procedure: an Error on line 6 and a Warning on line 10.
const char kPumpCheck[] = R"(# A first try at a pump check
TRANSLATE PUMP
INTEGER N
REAL HEAD
HEAD = @DPSPEC / 9.81
N = "high"
IF HEAD > 100.0 THEN
   WARNING "Head above 100 m" [Pump &BLOCKID&: &HEAD& m]
ENDIF
@HEED = HEAD
)";

// One row of the table in the test that follows. The row's name reaches the output only through
// SCOPED_TRACE, when its comparison fails.
struct LocatedCase {
    const char *name;
    // A std::string rather than a pointer, because one row's program holds NUL bytes. That row
    // passes its length, 56, to the constructor; built from the literal alone, the text would end
    // at the first NUL, just after "ab on its third line.
    std::string source;
    std::string lines; // standard error, every line prefixed with t.zel
};

// Runs zel on `source` saved as `base`.zel beside the examples' record
// definitions.
ChildResult CompileLocated(const std::string &source, const std::string &format,
                           const std::string &base = "t") {
    // Each call makes its own ScratchDirectory, so a row of the table does not share its files
    // with the rows before it.
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", ReadFile(ZEL_EXAMPLES_DIR "/RECDEF.qzr"));
    directory.write(base + ".zel", source);
    // The file is written with its extension but named to zel without it, while the messages show
    // the full file name: base "pumpcheck" is saved as pumpcheck.zel, passed as pumpcheck and
    // reported as pumpcheck.zel:6:1.
    return RunZel(directory, {"--diagnostics-format=" + format, base});
}

// The assignment of line 6 and the misspelt name of line 10, where the
// listing puts the first after line 7; HEAD is both declared and an ELVOR
// variable of the block type.
TEST(LocatedMessagesTest, TheReadmesPumpCheckIsPlacedAtLinesSixAndTen) {
    const ChildResult result = CompileLocated(kPumpCheck, "gnu", "pumpcheck");
    // HEED is one edit away from HEAD, which exists in two forms, so one warning carries two
    // notes. The source writes the name with '@', hence @HEAD comes before HEAD. The comparison is
    // exact, so the order of the notes matters too.
    EXPECT_EQ(result.err,
              "pumpcheck.zel:6:1: error: Illegal assignment to variable N - datatypes don't "
              "match\n"
              "pumpcheck.zel:10:1: warning: Undeclared/unknown variable HEED. Assumed scalar "
              "real.\n"
              "pumpcheck.zel:10:1: note: did you mean @HEAD?\n"
              "pumpcheck.zel:10:1: note: did you mean HEAD?\n");
}

TEST(LocatedMessagesTest, EachKindOfMessageIsPlacedAtItsConstruct) {
    // Expected lines follow the order in which messages are given, not their columns: in the tab
    // row the warning at column 19 precedes the error at column 13, which is about the whole
    // expression. Rows can also depend on earlier messages of the same program: once HEAT has been
    // assumed to be a variable, it is offered as a suggestion for HEA.
    const LocatedCase cases[] = {
        {"an undeclared name with nothing close to it",
         "TRANSLATE PUMP\nREAL X\nX = ZYZZYVA\n",
         "t.zel:3:5: warning: Undeclared/unknown variable ZYZZYVA. Assumed scalar real.\n"},
        {"names of up to four characters are allowed one edit, those written alike first",
         "TRANSLATE PUMP\nREAL X\nX = HEAT + HEA\n",
         "t.zel:3:5: warning: Undeclared/unknown variable HEAT. Assumed scalar real.\n"
         "t.zel:3:5: note: did you mean @HEAD?\n"
         "t.zel:3:12: warning: Undeclared/unknown variable HEA. Assumed scalar real.\n"
         "t.zel:3:12: note: did you mean HEAT?\n"
         "t.zel:3:12: note: did you mean @HEAD?\n"},
        {"ports and ELVOR variables of the block type are offered",
         "TRANSLATE PUMP\nREAL X\nX = INPORT_G + EFIC\n",
         "t.zel:3:5: warning: Undeclared/unknown variable INPORT_G. Assumed scalar real.\n"
         "t.zel:3:5: note: did you mean INPORT_F?\n"
         "t.zel:3:5: note: did you mean INPORT_W?\n"
         "t.zel:3:16: warning: Undeclared/unknown variable EFIC. Assumed scalar real.\n"
         "t.zel:3:16: note: did you mean @EFFIC?\n"},
        {"a procedure message stands at the TRANSLATE header", "TRANSLATE NOSUCH\nX = 1\n",
         "t.zel:1:1: fatal error: Block type NOSUCH not recognized\n"},
        {"declaration messages stand at the declared name",
         "TRANSLATE PUMP\nREAL A, ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJK\nINTEGER  A\n",
         "t.zel:2:9: error: Variable name ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJK is too long\n"
         "t.zel:3:10: warning: A is already declared\n"
         "t.zel:3:10: error: ..and base type conflicts with previous declaration\n"},
        {"operator messages stand at the operation, inner first",
         "TRANSLATE PUMP\nREAL A\nCHARACTER C\nA = 1 + (C * 2)\n",
         "t.zel:4:10: error: Illegal mixture of operand types in expression\n"
         "t.zel:4:5: error: Illegal mixture of operand types in expression\n"},
        {"a reference's message stands at the reference",
         "TRANSLATE PUMP\nREAL A(3)\nA(1,2) = 1\n",
         "t.zel:3:1: error: Subscripts of variable A do not match variable declaration\n"},
        {"scanner messages stand at their character or string",
         "TRANSLATE PUMP\nREAL A\nCHARACTER C\nA = 1 ? 2\nC = \"open\n",
         "t.zel:4:7: error: invalid character\n"
         "t.zel:4:9: error: parse error\n"
         "t.zel:5:5: error: Unterminated character string open\\n\n"},
        {"a NUL byte stands at the text that holds it",
         std::string("TRANSLATE PUMP\nCHARACTER C\nC = \"ab\0c\"\nWARNING \"W\" [x\0y]\n", 56),
         "t.zel:3:5: error: Character string holds a NUL byte after \"ab\"\n"
         "t.zel:4:14: error: Bracketed text holds a NUL byte after \"x\"\n"},
        {"an IF left open at the end of the file",
         "TRANSLATE PUMP\nINTEGER A\nA = 1\nIF A > 0 THEN\n   A = 2\n",
         "t.zel:6:1: error: parse error\n"
         "t.zel:4:1: note: the IF at line 4 is still open; ENDIF closes it\n"},
        {"the end of a file that ends inside a comment, with no line end",
         "TRANSLATE PUMP\nINTEGER A\nIF A > 0 THEN\n   A = 2 # no line end",
         "t.zel:4:23: error: parse error\n"
         "t.zel:3:1: note: the IF at line 3 is still open; ENDIF closes it\n"},
        {"every open part of an IF chain and a FOR",
         "TRANSLATE PUMP\nINTEGER A\nIF A > 1 THEN\nA = 1\nELSEIF A > 2 THEN\n"
         "  FOR A = 1, 3\n  A = 2 2\n  ENDFOR\nELSE\nA = 3\n",
         "t.zel:7:9: error: parse error\n"
         "t.zel:3:1: note: the IF at line 3 is still open; ENDIF closes it\n"
         "t.zel:5:1: note: the ELSEIF at line 5 is still open; ENDIF closes it\n"
         "t.zel:6:3: note: the FOR at line 6 is still open; ENDFOR closes it\n"
         "t.zel:11:1: error: parse error\n"
         "t.zel:3:1: note: the IF at line 3 is still open; ENDIF closes it\n"
         "t.zel:5:1: note: the ELSEIF at line 5 is still open; ENDIF closes it\n"
         "t.zel:9:1: note: the ELSE at line 9 is still open; ENDIF closes it\n"},
        {"WITHIN and BEGIN CONTROLLER", "TRANSLATE PUMP\nBEGIN CONTROLLER\nWITHIN (\n",
         "t.zel:3:9: error: parse error\n"
         "t.zel:2:1: note: the BEGIN CONTROLLER at line 2 is still open; END CONTROLLER closes "
         "it\n"
         "t.zel:3:1: note: the WITHIN at line 3 is still open; ENDWITHIN closes it\n"},
        {"a bracketed text and its substitution", "TRANSLATE PUMP\n[Flow &1 + \n",
         "t.zel:3:1: error: parse error\n"
         "t.zel:2:1: note: the bracketed text at line 2 is still open; ] closes it\n"
         "t.zel:2:7: note: the substitution at line 2 is still open; & closes it\n"},
        {"tabs count to the next stop of eight", "TRANSLATE PUMP\n\tREAL A\n\tA = 1\t+ Q\n",
         "t.zel:3:19: warning: Undeclared/unknown variable Q. Assumed scalar real.\n"
         "t.zel:3:13: error: Illegal mixture of operand types in expression\n"},
        {"CRLF line ends count one line each",
         "TRANSLATE PUMP\r\nREAL A\r\n\r\nA = Q\r\nA = \"x\r\n",
         "t.zel:4:5: warning: Undeclared/unknown variable Q. Assumed scalar real.\n"
         "t.zel:5:5: error: Unterminated character string x\\r\\n\n"
         "t.zel:5:1: error: Illegal assignment to variable A - datatypes don't match\n"},
        {"a UTF-8 character is one column", "TRANSLATE PUMP\nCHARACTER C\nC = \"\xc3\xa9t\xc3\xa9\" // Q\n",
         "t.zel:3:14: warning: Undeclared/unknown variable Q. Assumed scalar real.\n"
         "t.zel:3:5: error: Illegal mixture of operand types in expression\n"},
        {"a stray character in the header line", "TRANSLATE PUMP ?\nREAL A\n",
         "t.zel:1:16: error: invalid character\n"},
        {"a tab in the first line, which the scanner never enters",
         "TRANSLATE\tPUMP ?\nREAL A\n", "t.zel:1:22: error: invalid character\n"},
    };
    // A failed EXPECT_EQ does not leave the loop, so one run reports every row that differs.
    for (const LocatedCase &each : cases) {
        SCOPED_TRACE(each.name);
        const ChildResult result = CompileLocated(each.source, "gnu");
        // The whole of standard error is compared, so an extra message or a missing note fails the
        // row as surely as a wrong position. The exit code is not checked here.
        EXPECT_EQ(result.err, each.lines);
    }
}

// In an -a run the records name the file each message is about, and a
// procedure's lines start again at 1 in every file.
TEST(LocatedMessagesTest, AnAllFilesRunNamesTheFileOfEachMessage) {
    // Set up by hand because CompileLocated writes a single source and passes its name, whereas
    // this run needs two sources and names neither.
    ScratchDirectory directory;
    directory.write("RECDEF.qzr", ReadFile(ZEL_EXAMPLES_DIR "/RECDEF.qzr"));
    directory.write("a.zel", "TRANSLATE PUMP\nREAL X\nX = ZYZZYVA\n");
    directory.write("b.zel", "\nTRANSLATE FEEDSTREAM MATERIAL\nINTEGER I\nI = \"x\"\n");
    const ChildResult result = RunZel(directory, {"--diagnostics-format=gnu", "-a"});
    // Exact equality also fixes the order of the files, a.zel before b.zel.
    EXPECT_EQ(result.err,
              "a.zel:3:5: warning: Undeclared/unknown variable ZYZZYVA. Assumed scalar real.\n"
              "b.zel:4:1: error: Illegal assignment to variable I - datatypes don't match\n");
}

// The two faults of the caret and of the exit code.
TEST(LocatedMessagesTest, TheCaretOfAnUnterminatedTextStandsUnderItsOpeningCharacter) {
    // These are the three characters that open a text, and each is left without its closing
    // partner.
    for (const char opening : {'"', '\'', '%'}) {
        SCOPED_TRACE(opening);
        // The std::string must come first: adding a char to a bare literal would move a pointer
        // instead of appending the character.
        const std::string line = std::string("X = (1 ") + opening + "abc";
        const Compilation compilation = CompileSource("TRANSLATE MIXER\nREAL X\n" + line + "\n");
        // In X = (1 "abc the opening character is the eighth, so seven spaces precede the caret.
        // The source line is part of the searched text, which means the caret has to stand on the
        // line directly below it.
        const std::string caret = line + "\n       ^\n";
        EXPECT_NE(compilation.result.out.find(caret), std::string::npos) << compilation.result.out;
    }
}

// The summary and the exit code are checked together because they differ here: the summary reports
// 0 errors while the process still exits with 1. Code that derived the exit code from the
// summary's count would fail this test.
TEST(LocatedMessagesTest, AnErrorBeforeTheProcedureStartStillFailsTheRun) {
    // Both programs have something in front of the block type that does not belong there, a ?
    // after TRANSLATE in one and the three bytes of a UTF-8 byte-order mark before it in the
    // other. The remaining lines are the same.
    const struct {
        const char *name;
        std::string source;
    } cases[] = {
        {"a stray character in the header", "TRANSLATE ? MIXER\nREAL X\n"},
        {"a byte-order mark before TRANSLATE", "\xef\xbb\xbfTRANSLATE MIXER\nREAL X\n"},
    };
    // The struct has no name, so the loop variable has to be declared with auto.
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const Compilation compilation = CompileSource(each.source);
        EXPECT_NE(compilation.result.out.find("completed with 0 errors"), std::string::npos);
        EXPECT_EQ(compilation.result.exitCode, 1);
    }
}

} // namespace
} // namespace zel::test
