// What the scanner shares with the reporters and the driver: where it is in
// the source and the text of the token it matched last.
#pragma once

#include <cstddef>
#include <string>

namespace zel {

extern int lineNumber;           // 1 at load and at the start of each source
extern int column;               // characters of the current line consumed, through the current token
extern std::string currentLine;  // the line most recently entered, without its line end

// How much of currentLine a parse-error report shows: the report's line was
// always this long at most. The listing and everything else see it whole.
constexpr std::size_t kReportedLineCapacity = 500;
extern const char *tokenText;    // the text of the last match
extern int tokenLength;          // its length

} // namespace zel
