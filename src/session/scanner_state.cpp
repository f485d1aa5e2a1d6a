/*
 * Defines the shared scanner variables; tokenText starts as an empty string, not null.
 */
#include "session/scanner_state.h"

namespace zel {

int lineNumber = 1;
int column = 0;
std::string currentLine;
const char *tokenText = "";
int tokenLength = 0;

} // namespace zel
