// The bundled example flowsheet, compiled the way a user compiles it: `zel -a`
// in a copy of examples/. Its record definitions read without a bad line, the
// run sets up and closes the workspace, every procedure compiles without an
// Error or a Warning into a file of its own, and the heater's compiled file
// holds exactly the code its source describes.
#include "zel_run.h"
#include "zeldump_run.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zel::test {
namespace {

class ExamplesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto &entry : std::filesystem::directory_iterator(ZEL_EXAMPLES_DIR)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".zel" || extension == ".qzr") {
                std::filesystem::copy_file(entry.path(),
                                           directory / entry.path().filename().string());
            }
        }
        result = RunZel(directory, {"-a"});
    }

    std::set<std::string> CompiledFiles() const {
        std::set<std::string> compiled;
        for (const auto &entry : std::filesystem::directory_iterator(directory.path())) {
            if (entry.path().extension() == ".tbl") {
                compiled.insert(entry.path().filename().string());
            }
        }
        return compiled;
    }

    ScratchDirectory directory;
    ChildResult result;
};

std::vector<std::string> LinesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool StartsWith(const std::string &text, const std::string &prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST_F(ExamplesTest, TheRunReadsTheRecordDefinitionsAndClosesTheWorkspace) {
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_TRUE(directory.exists("ZELBLANK.qzw"));
}

// The files are read in byte order of their names, the procedures of a file
// in source order. Each kind names its file its own way, so the nine
// procedures (two of them for the stream type MATERIAL) must give nine
// different files, none overwriting another.
TEST_F(ExamplesTest, EveryProcedureCompilesWithoutErrorOrWarningIntoItsOwnFile) {
    const std::vector<std::string> expectedOrder = {"FLASH", "HEATER", "MIXER",
                                                    "PUMP", "ESTERIF", "CHEMISTRY",
                                                    "MATERIAL", "STEAM", "MATERIAL"};
    std::vector<std::string> started;
    std::vector<std::string> completed;
    std::vector<std::string> diagnostics;
    for (const std::string &line : LinesOf(result.out)) {
        if (StartsWith(line, "Procedure name = ")) {
            started.push_back(line.substr(17));
        } else if (StartsWith(line, "ZEL compilation completed with ")) {
            completed.push_back(line);
        } else if (StartsWith(line, "Warning:") || StartsWith(line, "Error:") ||
                   StartsWith(line, "Fatal error:") ||
                   line.find("parse error") != std::string::npos ||
                   line.find("ZEL compilation failed") != std::string::npos) {
            diagnostics.push_back(line);
        }
    }
    EXPECT_EQ(started, expectedOrder) << result.out;
    std::vector<std::string> cleanCompletions;
    for (const std::string &name : expectedOrder) {
        cleanCompletions.push_back("ZEL compilation completed with 0 errors for " + name);
    }
    EXPECT_EQ(completed, cleanCompletions) << result.out;
    EXPECT_EQ(diagnostics, std::vector<std::string>{}) << result.out;
    EXPECT_EQ(CompiledFiles(),
              (std::set<std::string>{"chemistry.tbl", "esterif.tbl", "feedm.tbl", "flash.tbl",
                                     "heater.tbl", "mixer.tbl", "prods.tbl", "pump.tbl",
                                     "streamm.tbl"}));
}

// heater.zel, word by word. Its symbols: the three predefined names of a block
// procedure, the four declared reals from 3, then the ELVOR variables of the
// block HEATER (record 3, the third definition of RECDEF.qzr) and the port
// connection variables INPORT_Q (HEAT, record 7) and OUTPORT_P (MATERIAL,
// record 6) in the order of their first use. The character constants that
// identifiers were first pushed as are taken back, so the heap holds only the
// strings and text runs. Assignments and messages carry the line of their
// head; a word emitted once the token after an expression or a name has been
// read carries that token's line, as the controller's statements show.
TEST_F(ExamplesTest, TheHeaterCompilesToTheCodeItsSourceDescribes) {
    ASSERT_TRUE(directory.exists("heater.tbl")) << result.out;
    const ChildResult dump = RunZeldump(directory, {"heater.tbl"});
    EXPECT_EQ(dump.err, "");
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.out, R"(heater.tbl: 21 symbols, 232 pseudocode words, 316 heap bytes

Symbols
index  name         kind       type       dims  record
    0  BLOCKID      procedure  character     0       0
    1  LONGBLOCKID  procedure  character     0       0
    2  PDRIVEN      procedure  integer       0       0
    3  QREQ         procedure  real          0       0
    4  DT1          procedure  real          0       0
    5  DT2          procedure  real          0       0
    6  DTMEAN       procedure  real          0       0
    7  FLOWIN       ELVOR      real          0       3
    8  CPIN         ELVOR      real          0       3
    9  TOUT         ELVOR      real          0       3
   10  TIN          ELVOR      real          0       3
   11  DUTY         ELVOR      real          0       3
   12  PRES         ELVOR      real          0       3
   13  PIN          ELVOR      real          0       3
   14  TUTIL        ELVOR      real          0       3
   15  UA           ELVOR      real          0       3
   16  UCOEF        ELVOR      real          0       3
   17  AREA         ELVOR      real          0       3
   18  INPORT_Q     port       character     0       7
   19  QDUTY        ELVOR      real          0       3
   20  OUTPORT_P    port       character     0       6

Pseudocode
index  line  opcode           operands
    0    13  LOAD.R           7 (FLOWIN)
    2    13  LOAD.R           8 (CPIN)
    4    13  MUL.R
    5    13  LOAD.R           9 (TOUT)
    7    13  LOAD.R           10 (TIN)
    9    13  SUB.R
   10    13  MUL.R
   11    13  PUSH.R           3600
   14    13  DIV.R
   15    13  STORE.R          3 (QREQ), mode 0
   18    14  PUSH.C           0 "DUTY"
   20    14  LOAD.R           3 (QREQ)
   22    14  STORE.R          11 (DUTY), mode -1
   25    16  LOAD.R           12 (PRES)
   27    16  PUSH.R           0
   30    16  LE.R
   31    16  JUMPF            +5 -> 38
   33    17  LOAD.R           13 (PIN)
   35    17  STORE.R          12 (PRES), mode 0
   38    20  LOAD.R           3 (QREQ)
   40    20  PUSH.R           0
   43    20  LT.R
   44    20  JUMPF            +20 -> 66
   46    21  PUSH.C           5 "Heater set point is below the inlet temperature"
   48    21  MESSAGE          2 (WARNING)
   50    22  TEXT             53 "Block "
   52    22  LOAD.C           0 (BLOCKID)
   54    22  TEXTVALUE
   55    22  TEXT             60 " would remove "
   57    22  LOAD.R           3 (QREQ)
   59    22  NEG.R
   60    22  R2C
   61    22  TEXTVALUE
   62    22  TEXT             75 " kW; check TOUT"
   64    23  JUMP             +106 -> 172
   66    24  LOAD.R           14 (TUTIL)
   68    24  LOAD.R           10 (TIN)
   70    24  SUB.R
   71    24  STORE.R          4 (DT1), mode 0
   74    25  LOAD.R           14 (TUTIL)
   76    25  LOAD.R           9 (TOUT)
   78    25  SUB.R
   79    25  STORE.R          5 (DT2), mode 0
   82    26  LOAD.R           5 (DT2)
   84    26  PUSH.R           0
   87    26  LE.R
   88    26  JUMPF            +25 -> 115
   90    27  PUSH.C           91 "Heating utility is colder than the heater outlet"
   92    27  MESSAGE          3 (ERROR)
   94    28  TEXT             140 "Utility at "
   96    28  LOAD.R           14 (TUTIL)
   98    28  R2C
   99    28  TEXTVALUE
  100    28  TEXT             152 " K cannot heat block "
  102    28  LOAD.C           0 (BLOCKID)
  104    28  TEXTVALUE
  105    28  TEXT             174 " to "
  107    28  LOAD.R           9 (TOUT)
  109    28  R2C
  110    28  TEXTVALUE
  111    28  TEXT             179 " K"
  113    29  JUMP             +57 -> 172
  115    32  LOAD.R           4 (DT1)
  117    32  LOAD.R           5 (DT2)
  119    32  MUL.R
  120    32  LOAD.R           4 (DT1)
  122    32  LOAD.R           5 (DT2)
  124    32  ADD.R
  125    32  MUL.R
  126    32  PUSH.R           2
  129    32  DIV.R
  130    32  PUSH.R           1
  133    32  PUSH.R           3
  136    32  DIV.R
  137    32  POW.R
  138    32  STORE.R          6 (DTMEAN), mode 0
  141    33  LOAD.R           3 (QREQ)
  143    33  LOAD.R           6 (DTMEAN)
  145    33  DIV.R
  146    33  STORE.R          15 (UA), mode 0
  149    34  LOAD.R           16 (UCOEF)
  151    34  PUSH.R           0
  154    34  GT.R
  155    34  NOT
  156    34  JUMPF            +6 -> 164
  158    35  PUSH.C           182 "No heat transfer coefficient: area not calculated"
  160    35  MESSAGE          2 (WARNING)
  162    36  JUMP             +8 -> 172
  164    37  LOAD.R           15 (UA)
  166    37  LOAD.R           16 (UCOEF)
  168    37  DIV.R
  169    37  STORE.R          17 (AREA), mode 0
  172    43  LOAD.C           18 (INPORT_Q)
  174    43  PUSH.C           232 ""
  176    43  NE.C
  177    43  JUMPF            +30 -> 209
  179    44  LOAD.R           19 (QDUTY)
  181    44  LOAD.R           3 (QREQ)
  183    44  LT.R
  184    44  JUMPF            +23 -> 209
  186    45  PUSH.C           233 "Heat stream too small for the heater"
  188    45  MESSAGE          2 (WARNING)
  190    46  TEXT             270 "Stream "
  192    46  LOAD.C           18 (INPORT_Q)
  194    46  TEXTVALUE
  195    46  TEXT             278 " gives "
  197    46  LOAD.R           19 (QDUTY)
  199    46  R2C
  200    46  TEXTVALUE
  201    46  TEXT             286 " kW of "
  203    46  LOAD.R           3 (QREQ)
  205    46  R2C
  206    46  TEXTVALUE
  207    46  TEXT             294 " kW"
  209    51  BEGINCONTROLLER
  210    52  PUSH.C           298 "TC_"
  212    53  LOAD.C           0 (BLOCKID)
  214    53  CONCAT
  215    53  NAME
  216    53  PUSH.C           302 "PID"
  218    54  MODEL
  219    54  PUSH.C           306 "TOUT"
  221    55  LOAD.C           20 (OUTPORT_P)
  223    55  VIA
  224    55  MEASURE
  225    55  PUSH.C           311 "DUTY"
  227    56  LOAD.C           18 (INPORT_Q)
  229    56  VIA
  230    56  MANIPULATE
  231    56  ENDCONTROLLER

Heap
    0  "DUTY"
    5  "Heater set point is below the inlet temperature"
   53  "Block "
   60  " would remove "
   75  " kW; check TOUT"
   91  "Heating utility is colder than the heater outlet"
  140  "Utility at "
  152  " K cannot heat block "
  174  " to "
  179  " K"
  182  "No heat transfer coefficient: area not calculated"
  232  ""
  233  "Heat stream too small for the heater"
  270  "Stream "
  278  " gives "
  286  " kW of "
  294  " kW"
  298  "TC_"
  302  "PID"
  306  "TOUT"
  311  "DUTY"
)");
}

} // namespace
} // namespace zel::test
