#include "parser/parse.h"

#include "driver/current_files.h"
#include "driver/diagnostics.h"
#include "parser/construct_span.h"
#include "parser/grammar.h"
#include "parser/reduction_steps.h"
#include "scanner/scanner.h"
#include "scanner/source_span.h"

#include <cstring>

namespace zel {

int Parse() {
    StartScanning(currentSource);
    const int result = yyparse();
    ForgetReducedSpan();
    return result;
}

void TakeTextArgument(const TokenValue &value) {
    text_argument = value.text;
}

void TakeRealArgument(const TokenValue &value) {
    real_argument = value.real;
}

void TakeIntegerArgument(const TokenValue &value) {
    integer_argument = value.integer;
}

// The generated parser's texts for a syntax error and for a full stack,
// with the words this compiler reports them in.
const char *ParserMessageText(const char *generatedText) {
    struct Rewording {
        const char *generated;
        const char *reported;
    };
    static constexpr Rewording kRewordings[] = {
        {"syntax error", "parse error"},
        {"memory exhausted", "parser stack overflow"},
    };
    for (const Rewording &rewording : kRewordings) {
        if (std::strcmp(generatedText, rewording.generated) == 0) {
            return rewording.reported;
        }
    }
    return generatedText;
}

} // namespace zel

// The lookahead's value is the scanner's tokenValue, which tokens without a
// value of their own leave as it was.
int yylex() {
    const int code = zel::ScanToken();
    yylval = zel::tokenValue;
    yylloc = zel::tokenSpan;
    return code;
}
