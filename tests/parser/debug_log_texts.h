// Log texts that several parser tests expect word for word.
#pragma once

#include "procedure_texts.h"

#include <string>

namespace zel::test {

// The -d log of `TRANSLATE MIXER` and, on the next line, `X =`. The
// procedure starts (330) before X is read; X is undeclared, and its
// resolution (28) warns.
inline const std::string kMixerHeaderAndTargetXLog = "KEYWORD = TRANSLATE(352)\n"
                                                     "IDENTIFIER = MIXER\n"
                                                     "Action number: 76\n"
                                                     "Action number: 330\n" +
                                                     kMixerStart +
                                                     "IDENTIFIER = X\n"
                                                     "Action number: 303\n"
                                                     "Action number: 25\n"
                                                     "OPERATOR = =\n"
                                                     "Action number: 28\n" +
                                                     UndeclaredWarning("X") +
                                                     "Action number: 27\n"
                                                     "Action number: 61\n";

// The same with `X = 1`, up to where the assignment waits for the following
// token before it can end.
inline const std::string kMixerSetsXToOneLog = kMixerHeaderAndTargetXLog +
                                               "INTVAL = 1\n"
                                               "Action number: 300\n"
                                               "Action number: 25\n";

// The -d log of `Y = 2` as the last statement, with Y undeclared, which ends
// with the procedure at end of input, up to its end action; the completion
// line that follows depends on the procedure.
inline const std::string kYSetToTwoEndsTheProcedureLog = "IDENTIFIER = Y\n"
                                                         "Action number: 303\n"
                                                         "Action number: 25\n"
                                                         "OPERATOR = =\n"
                                                         "Action number: 28\n" +
                                                         UndeclaredWarning("Y") +
                                                         "Action number: 27\n"
                                                         "Action number: 61\n"
                                                         "INTVAL = 2\n"
                                                         "Action number: 300\n"
                                                         "Action number: 25\n"
                                                         "Action number: 66\n"
                                                         "Action number: 90\n";

// The MIXER procedure ends when the next TRANSLATE has been read, and the
// feed stream procedure that this TRANSLATE opens begins.
inline const std::string kMixerEndsFeedStreamBeginsLog = "KEYWORD = TRANSLATE(352)\n"
                                                         "Action number: 66\n"
                                                         "Action number: 90\n" +
                                                         CompletionLine(0, "MIXER") +
                                                         "KEYWORD = FEEDSTREAM(304)\n"
                                                         "IDENTIFIER = MATERIAL\n"
                                                         "Action number: 77\n"
                                                         "Action number: 331\n" +
                                                         ProcedureNameLine("MATERIAL");

} // namespace zel::test
