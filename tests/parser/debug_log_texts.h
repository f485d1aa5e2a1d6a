// Log texts that several parser tests expect word for word.
#pragma once

namespace zel::test {

// The -d log of `TRANSLATE MIXER` and `X = 1` on the next line, up to where
// the assignment waits for the following token before it can end.
inline constexpr char kMixerSetsXToOneLog[] = "KEYWORD = TRANSLATE(352)\n"
                                              "IDENTIFIER = MIXER\n"
                                              "Action number: 76\n"
                                              "Action number: 330\n"
                                              "IDENTIFIER = X\n"
                                              "Action number: 303\n"
                                              "Action number: 25\n"
                                              "OPERATOR = =\n"
                                              "Action number: 28\n"
                                              "Action number: 27\n"
                                              "Action number: 61\n"
                                              "INTVAL = 1\n"
                                              "Action number: 300\n"
                                              "Action number: 25\n";

// The -d log of `Y = 2` as the last statement, which ends with the procedure
// at end of input.
inline constexpr char kYSetToTwoEndsTheProcedureLog[] = "IDENTIFIER = Y\n"
                                                        "Action number: 303\n"
                                                        "Action number: 25\n"
                                                        "OPERATOR = =\n"
                                                        "Action number: 28\n"
                                                        "Action number: 27\n"
                                                        "Action number: 61\n"
                                                        "INTVAL = 2\n"
                                                        "Action number: 300\n"
                                                        "Action number: 25\n"
                                                        "Action number: 66\n"
                                                        "Action number: 90\n";

} // namespace zel::test
