#include "parser/parse.h"

#include "parser/construct_span.h"
#include "parser/grammar.h"
#include "parser/reduction_steps.h"
#include "scanner/scanner.h"
#include "session/current_files.h"
#include "session/diagnostics.h"
#include "session/reduced_span.h"
#include "session/source_span.h"

#include <cstring>

namespace zel {

int Parse() {
    InstallReducedSpanReader(&ReadReducedSpan);
    StartScanning(currentSource);
    const int result = yyparse();
    ForgetReducedSpan();
    return result;
}

void TakeTextArgument(const ParserValue &value) {
    text_argument = value.token.text;
}

void TakeRealArgument(const ParserValue &value) {
    real_argument = value.token.real;
}

void TakeIntegerArgument(const ParserValue &value) {
    integer_argument = value.token.integer;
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
// value of their own leave as it was, with where the token starts. The
// parser reads a token only once it has shifted the one before, whose end
// is noted first.
int yylex() {
    zel::shiftedTokenEnd = zel::tokenSpan.last;
    const int code = zel::ScanToken();
    yylval = zel::ParserValue{zel::tokenValue, zel::tokenSpan.first};
    return code;
}
