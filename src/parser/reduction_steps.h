// What the grammar's reductions call: the scanner behind the parser and the
// copies of a token's value into the action slots.
#pragma once

#include "actions/action_dispatch.h"
#include "parser/parser_value.h"
#include "scanner/token_codes.h"

// The generated parser's own name for its token source.
int yylex();

namespace zel {

void TakeTextArgument(const ParserValue &value);
void TakeRealArgument(const ParserValue &value);
void TakeIntegerArgument(const ParserValue &value);

// The parser's two messages in the words this compiler has always used:
// "parse error" and "parser stack overflow".
const char *ParserMessageText(const char *generatedText);

} // namespace zel

// The generated parser passes every message text through YY_.
#define YY_(message) zel::ParserMessageText(message)
