// The scanner's limits: the longest line it takes, the line its input buffer
// cannot hold, bytes that belong to no token, and a long stream of arbitrary
// bytes, which must end in the compiler's own messages and never in a crash.
#include "procedure_texts.h"
#include "zel_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zel::test {
namespace {

using namespace std::string_literals;

const char kHeader[] = "TRANSLATE MIXER\n";
const char kTokenTooLarge[] = "token too large, exceeds YYLMAX\n";
const char kBufferOverflow[] =
    "input buffer overflow, can't enlarge buffer because scanner uses REJECT\n";

// A statement of `length` characters: an assignment padded with blanks.
std::string PaddedAssignment(std::size_t length) {
    std::string line = "X = 1";
    line.resize(length, ' ');
    return line;
}

std::string LongComment(std::size_t length) {
    std::string line = "# ";
    line.resize(length, 'c');
    return line;
}

TEST(ScannerLimitsTest, ALineOf8190CharactersCompilesAndOneOf8191EndsTheProcess) {
    // The line entry takes the line end before the line with it, so 8191
    // characters make a token of 8192, one more than the scanner holds. The
    // procedure has started before the long line is read, and an ended
    // process does not complete it.
    // X and Y are undeclared; X = 1 and Y = 2 are 6 words each.
    const std::string warnX = UndeclaredWarning("X");
    const std::string warnY = UndeclaredWarning("Y");
    struct Case {
        const char *what;
        std::string line;
        int exitCode;
        std::string out;
        const char *err;
        std::string lineWarning; // below the long line in the listing
    };
    const Case cases[] = {
        {"an assignment of 8190", PaddedAssignment(8190), 0,
         CleanMixerOut(warnX + warnY, {5, 12, 0}), "", warnX},
        {"a comment of 8190", LongComment(8190), 0, CleanMixerOut(warnY, {4, 6, 0}), "", ""},
        {"an assignment of 8191", PaddedAssignment(8191), 2, kMixerStart, kTokenTooLarge, ""},
        {"a comment of 8191", LongComment(8191), 2, kMixerStart, kTokenTooLarge, ""},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        Compilation compilation = CompileSource(kHeader + each.line + "\nY = 2\n");
        EXPECT_EQ(compilation.result.exitCode, each.exitCode);
        EXPECT_EQ(compilation.result.out, each.out);
        EXPECT_EQ(compilation.result.err, each.err);
        if (each.exitCode == 0) {
            EXPECT_EQ(compilation.listing,
                      "2: " + each.line + "\n" + each.lineWarning + "3: Y = 2\n" + warnY + "4: \n");
        }
    }
}

TEST(ScannerLimitsTest, ALineTooLongForTheInputBufferEndsTheProcess) {
    Compilation compilation = CompileSource(kHeader + PaddedAssignment(40000) + "\nY = 2\n");
    EXPECT_EQ(compilation.result.exitCode, 2);
    EXPECT_EQ(compilation.result.out, kMixerStart);
    EXPECT_EQ(compilation.result.err, kBufferOverflow);
}

// A parse-error report writes the line as a C string: a NUL ends it there.
std::string InvalidCharacterReport(int line, const std::string &token, const std::string &shownLine,
                                   int column) {
    return "\ninvalid character at line " + std::to_string(line) + " on input token: " + token + "\n" +
           shownLine + "\n" + std::string(static_cast<std::size_t>(column - 1), ' ') + "^\n";
}

std::string ListedInvalidCharacter(int line, const std::string &token) {
    return "Error: invalid character at line " + std::to_string(line) + " on input token: " + token +
           "\n";
}

TEST(ScannerLimitsTest, EachNulOrHighByteIsOneInvalidCharacterAndTheStatementAfterCompiles) {
    const std::string warnX = UndeclaredWarning("X");
    const std::string warnY = UndeclaredWarning("Y");
    Compilation mixed = CompileSource(kHeader + "X = 1 \0\x80\xff Y = 2\n"s);
    const std::string mixedReports = InvalidCharacterReport(2, "", "X = 1 ", 7) +
                                     InvalidCharacterReport(2, "\x80", "X = 1 ", 8) +
                                     InvalidCharacterReport(2, "\xff", "X = 1 ", 9);
    // Each bad byte is an error of the procedure, which therefore fails.
    const std::string threeErrors = CompletionLine(3, "MIXER");
    EXPECT_EQ(mixed.result.exitCode, 1);
    EXPECT_EQ(mixed.result.out, kMixerStart + warnX + mixedReports + warnY + threeErrors);
    EXPECT_EQ(mixed.log, "KEYWORD = TRANSLATE(352)\nIDENTIFIER = MIXER\n" + kMixerStart +
                             "IDENTIFIER = X\nOPERATOR = =\n" + warnX + "INTVAL = 1\n" +
                             mixedReports + "IDENTIFIER = Y\nOPERATOR = =\n" + warnY +
                             "INTVAL = 2\n" + threeErrors);
    EXPECT_EQ(mixed.listing, "2: X = 1 \0\x80\xff Y = 2\n"s + warnX +
                                 ListedInvalidCharacter(2, "") + ListedInvalidCharacter(2, "\x80") +
                                 ListedInvalidCharacter(2, "\xff") + warnY + "3: \n");

    Compilation ownLine = CompileSource(kHeader + "\x80\0\xff\nX = 1\n"s);
    EXPECT_EQ(ownLine.result.exitCode, 1);
    EXPECT_EQ(ownLine.result.out, kMixerStart + InvalidCharacterReport(2, "\x80", "\x80", 1) +
                                      InvalidCharacterReport(2, "", "\x80", 2) +
                                      InvalidCharacterReport(2, "\xff", "\x80", 3) + warnX +
                                      threeErrors);
    EXPECT_EQ(ownLine.listing, "2: \x80\0\xff\n"s + ListedInvalidCharacter(2, "\x80") +
                                   ListedInvalidCharacter(2, "") + ListedInvalidCharacter(2, "\xff") +
                                   "3: X = 1\n" + warnX + "4: \n");
}

TEST(ScannerLimitsTest, ASourceOfBadBytesOnlyReportsEachAndFailsAtItsEnd) {
    // On the first line there is no line to show; on the second the report
    // has its caret, and end of input finds no procedure.
    Compilation compilation = CompileSource("\0\x80\xff\n\xfe\0\x81"s);
    EXPECT_EQ(compilation.result.exitCode, 1);
    EXPECT_EQ(compilation.result.err, "");
    EXPECT_EQ(compilation.result.out,
              "\ninvalid character at line 1\n"
              "\ninvalid character at line 1\n"
              "\ninvalid character at line 1\n" +
                  InvalidCharacterReport(2, "\xfe", "\xfe", 1) + InvalidCharacterReport(2, "", "\xfe", 2) +
                  InvalidCharacterReport(2, "\x81", "\xfe", 3) +
                  "\nparse error at line 2 on input token: \n\xfe\n   ^\nZEL compilation failed.");
    EXPECT_EQ(compilation.listing,
              "Error: invalid character at line 1\n"
              "Error: invalid character at line 1\n"
              "Error: invalid character at line 1\n"
              "2: \xfe\0\x81\n"s +
                  ListedInvalidCharacter(2, "\xfe") + ListedInvalidCharacter(2, "") +
                  ListedInvalidCharacter(2, "\x81") + "Error: parse error at line 2 on input token: \n");
}

// A fixed linear congruential generator, so that every run scans the same
// bytes.
class FixedSequence {
public:
    std::size_t next(std::size_t bound) {
        state_ = (state_ * 1103515245u + 12345u) & 0x7fffffffu;
        return (state_ >> 16) % bound;
    }

private:
    std::uint32_t state_ = 12345u;
};

std::string ArbitrarySource(const std::vector<std::string> &pieces, std::size_t size) {
    FixedSequence sequence;
    std::string source = kHeader;
    while (source.size() < size) {
        source += pieces[sequence.next(pieces.size())];
    }
    return source;
}

std::vector<std::string> SplitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

bool IsCaretLine(const std::string &line) {
    return !line.empty() && line.back() == '^' && line.find_first_not_of(' ') == line.size() - 1;
}

bool StartsWith(const std::string &text, const std::string &prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Reads the report header "<message> at line N[ on input token: T]" and
// gives its line number, or -1 when the line is no such header.
int ReportedLine(const std::string &header, bool &withToken, std::string &token) {
    for (const char *message : {"invalid character", "parse error", "parser stack overflow"}) {
        const std::string lead = message + " at line "s;
        if (!StartsWith(header, lead)) {
            continue;
        }
        const std::size_t digits = header.find_first_not_of("0123456789", lead.size());
        const std::string number = header.substr(lead.size(), digits - lead.size());
        const std::string rest = digits == std::string::npos ? "" : header.substr(digits);
        withToken = StartsWith(rest, " on input token: ");
        if (number.empty() || (!withToken && !rest.empty())) {
            return -1;
        }
        token = withToken ? rest.substr(17) : "";
        return std::stoi(number);
    }
    return -1;
}

// Whether `line` is "<label>" followed by a number and nothing else.
bool IsNumberLine(const std::string &line, const std::string &label) {
    return StartsWith(line, label) && line.size() > label.size() &&
           line.find_first_not_of("0123456789", label.size()) == std::string::npos;
}

// Reads a completion line of a MIXER procedure and gives its error count, or
// -1 when the line is no such line.
int CompletedErrors(const std::string &line) {
    const std::string lead = "ZEL compilation completed with ";
    const std::string tail = " errors for MIXER";
    if (!StartsWith(line, lead) || !line.ends_with(tail)) {
        return -1;
    }
    const std::string number = line.substr(lead.size(), line.size() - lead.size() - tail.size());
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoi(number);
}

// The messages that statements can give, by their reporter's prefix; "%s"
// stands for a name, which may end in the line end of an unterminated quoted
// name and then runs over more than one line.
const char *const kWarnings[] = {
    "Undeclared/unknown variable %s. Assumed scalar real.",
    "%s is already declared",
    "Nested ENCRYPT statement",
    "NORMAL statement without corresponding ENCRYPT",
};
const char *const kErrors[] = {
    " @ prefix is reserved for ELVOR variable references",
    "Variable name %s is too long",
    "Declaration of variable %s conflicts with port connection variable",
    "Declaration of variable %s conflicts with ELVOR variable",
    "..and type conflicts with previous declaration",
    "..and base type conflicts with previous declaration",
    "Translate time resolved variables must be of type REAL",
    "Runtime stack underflow",
    "Unsubscripted array %s in expression",
    "Subscripts of variable %s do not match variable declaration",
    "Undeclared variable found in place of integer",
    "Real found in place of integer",
    "Logical found in place of integer",
    "Character found in place of integer",
    "Undeclared found in place of character",
    "Logical found in place of character",
    "Logical expression expected",
    "Logical expression constant",
    "Illegal mixture of operand types in expression",
    "Illegal binary operation for operand types",
    "Illegal unary operation for operand type",
    "Illegal assignment to variable %s - datatypes don't match",
    "Illegal FOR loop variable; must be a scalar variable",
    "FOR loop variable should be integer",
    "Text string exceeds maximum 80 characters in length",
    "NELEM function applied to scalar variable %s",
    "LABEL_ID function applied to scalar variable %s",
    "STREAMID does not apply to qualified variables %s",
    "%s is not a port connection variable",
    "Function ZEL_RXNID operation on unsubscripted array %s.",
    "Only Elvor Variable RXN_ID is allowed in function ZEL_RXNID and not %s.",
    "Path \"%s\" does not exist. Qualifier not valid.",
    "Qualifier variable %s is unsubscripted array",
    "%s is not a qualifier or port connection variable",
};
// A broken compiler stack after a syntax error, or a table that the bytes
// fill, ends the process.
const char *const kFatalErrors[] = {
    "Compiler stack overflow",
    "Compiler stack underflow",
    "Compiler stack record type mismatch",
    "Invalid stack type",
    "Pseudocode overflow",
    "Character heap overflow",
    "Symbol table overflow",
    "Compiler symbol table overflow",
    "Top of compiler stack is not a value",
    "Top of compliler stack is not a value",
    "Invalid base type",
    "Invalid base type found on compiler stack",
    "Non-value in place of logical expression",
    "Can't find list count record to increment",
    "Invalid LHS stack record in assignment",
    "Invalid stack record - result expected",
    "Unexpected stack record type in PARAMETER list",
};

// Walks standard output message by message. Reported line numbers must not
// go backwards nor past the source; each procedure starts outside any other,
// completes with as many errors as were reported while it was open, and is
// saved (the three size lines) exactly when it completes without errors. A
// Fatal error ends the output and counts as an error.
class OutputWalker {
public:
    OutputWalker(const std::string &out, int lastLine)
        : lines_(SplitLines(out)), lastLine_(lastLine), firstStray_(Walk()) {}

    // A description of the first text that is none of the compiler's
    // messages, or "" when all are.
    const std::string &FirstStray() const { return firstStray_; }

    // Whether a procedure completed with errors before the first stray text.
    bool AProcedureHadErrors() const { return aProcedureHadErrors_; }

private:
    std::string Walk() {
        while (at_ + 1 < lines_.size()) {
            const std::size_t messageStart = at_;
            const std::string fault = TakeMessage();
            if (!fault.empty()) {
                return "at output line " + std::to_string(messageStart + 1) + ": " + fault;
            }
        }
        const std::string &last = lines_.back();
        return last.empty() || last == "ZEL compilation failed." ? "" : "stray last line: " + last;
    }

    // The line `offset` lines after the current one; past the end, an empty
    // text that no check takes for a message.
    const std::string &Line(std::size_t offset) const {
        static const std::string pastTheEnd;
        return at_ + offset < lines_.size() ? lines_[at_ + offset] : pastTheEnd;
    }

    // The blank line and header that open a report or a procedure start.
    bool OpensMessage(std::size_t offset) const {
        bool withToken = false;
        std::string token;
        return Line(offset).empty() && (ReportedLine(Line(offset + 1), withToken, token) >= 0 ||
                                        StartsWith(Line(offset + 1), "Procedure name = "));
    }

    // Takes the message at the current line; gives what is wrong with it, or
    // "" when it is one of the compiler's.
    std::string TakeMessage() {
        if (StartsWith(Line(0), "Error: Unterminated character string ")) {
            return TakeUnterminatedString();
        }
        if (Line(0).empty() && Line(1) == "Procedure name = MIXER") {
            return TakeProcedureStart();
        }
        if (IsNumberLine(Line(0), "Symbol table size = ")) {
            return TakeSizeLines();
        }
        if (CompletedErrors(Line(0)) >= 0) {
            return TakeCompletion();
        }
        if (StartsWith(Line(0), "Warning: ")) {
            return TakeStatementMessage("Warning: ", kWarnings, false);
        }
        if (StartsWith(Line(0), "Error: ")) {
            return TakeStatementMessage("Error: ", kErrors, true);
        }
        if (StartsWith(Line(0), "Fatal error: ")) {
            return TakeFatalError();
        }
        return TakeReport();
    }

    // The number of lines that the message at the current line takes when it
    // is `format` after `prefix`, or 0 when it is not.
    std::size_t LinesOf(const std::string &prefix, const std::string &format) const {
        const std::size_t name = format.find("%s");
        if (name == std::string::npos) {
            return Line(0) == prefix + format ? 1 : 0;
        }
        const std::string head = prefix + format.substr(0, name);
        const std::string tail = format.substr(name + 2);
        if (!StartsWith(Line(0), head)) {
            return 0;
        }
        if (Line(0).size() >= head.size() + tail.size() && Line(0).ends_with(tail)) {
            return 1;
        }
        // A name that ends in a line end; a few of them joined at most.
        constexpr std::size_t kMostLines = 8;
        for (std::size_t offset = 1; offset < kMostLines && at_ + offset < lines_.size();
             ++offset) {
            if (Line(offset).ends_with(tail)) {
                return offset + 1;
            }
        }
        return 0;
    }

    template <std::size_t count>
    std::string TakeStatementMessage(const std::string &prefix, const char *const (&formats)[count],
                                     bool isError) {
        if (!procedureOpen_) {
            return "a message outside a procedure";
        }
        for (const char *format : formats) {
            if (const std::size_t taken = LinesOf(prefix, format); taken > 0) {
                at_ += taken;
                if (isError) {
                    CountError();
                }
                return "";
            }
        }
        return "unknown message " + Line(0);
    }

    std::string TakeFatalError() {
        if (!procedureOpen_) {
            return "a Fatal error outside a procedure";
        }
        for (const char *message : kFatalErrors) {
            if (Line(0) == std::string("Fatal error: ") + message) {
                // The process ends: nothing may follow.
                if (at_ + 2 != lines_.size()) {
                    return "output after a Fatal error";
                }
                aProcedureHadErrors_ = true;
                at_ += 1;
                return "";
            }
        }
        return "unknown Fatal error " + Line(0);
    }

    std::string TakeUnterminatedString() {
        // The value ends with its line end, unless a NUL in it cut the
        // message short; then the next message follows at once.
        const bool cutShort = !Line(1).empty() || OpensMessage(1);
        at_ += cutShort ? 1 : 2;
        CountError();
        return "";
    }

    std::string TakeProcedureStart() {
        if (procedureOpen_) {
            return "a procedure starts inside another";
        }
        procedureOpen_ = true;
        procedureSaved_ = false;
        errorsReported_ = 0;
        at_ += 2;
        return "";
    }

    std::string TakeSizeLines() {
        if (!procedureOpen_ || procedureSaved_ || !IsNumberLine(Line(1), "Pcode size = ") ||
            !IsNumberLine(Line(2), "Character heap size = ")) {
            return "size lines out of place";
        }
        procedureSaved_ = true;
        at_ += 3;
        return "";
    }

    std::string TakeCompletion() {
        const int errors = CompletedErrors(Line(0));
        if (!procedureOpen_) {
            return "a completion without a procedure";
        }
        if (errors != errorsReported_) {
            return Line(0) + " after " + std::to_string(errorsReported_) + " reported";
        }
        if (procedureSaved_ != (errors == 0)) {
            return Line(0) + (procedureSaved_ ? " after saving" : " without saving");
        }
        aProcedureHadErrors_ = aProcedureHadErrors_ || errors > 0;
        procedureOpen_ = false;
        at_ += 1;
        return "";
    }

    std::string TakeReport() {
        bool withToken = false;
        std::string token;
        const int reported = Line(0).empty() ? ReportedLine(Line(1), withToken, token) : -1;
        if (reported < previousLine_ || reported > lastLine_) {
            return Line(0) + "|" + Line(1);
        }
        previousLine_ = reported;
        at_ += 2;
        CountError();
        if (!withToken) {
            return "";
        }
        // The line text, then the caret; a NEWLINE token's text is a line
        // end, which puts an empty line before the line text.
        if (IsCaretLine(Line(1))) {
            at_ += 2;
        } else if (token.empty() && Line(0).empty() && IsCaretLine(Line(2))) {
            at_ += 3;
        } else {
            return "no caret after the report";
        }
        return "";
    }

    // Errors reported while no procedure is open count for none: the next
    // start clears them.
    void CountError() {
        if (procedureOpen_) {
            ++errorsReported_;
        }
    }

    const std::vector<std::string> lines_;
    const int lastLine_;
    std::size_t at_ = 0;
    int previousLine_ = 0;
    bool procedureOpen_ = false;
    bool procedureSaved_ = false;
    int errorsReported_ = 0;
    bool aProcedureHadErrors_ = false;
    // Last, since the walk that sets it needs all the members above.
    const std::string firstStray_;
};

TEST(ScannerLimitsTest, ArbitraryBytesEndInTheCompilersOwnMessages) {
    std::vector<std::string> everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte.push_back(std::string(1, static_cast<char>(byte)));
    }
    // Pieces of the language, so that strings, bracketed text, substitutions
    // and line statements open and close in every order.
    const std::vector<std::string> languagePieces = {
        "[", "]", "&", "\"", "'", "%", "#", " ", "\t", "\r", "\n", "(", ")", "=", "+", "-", "*",
        "/", ".", ",", "^", "<", ">", ":", ";", "X", "e", "1", "1.5E", "INTEGER ", "WITHIN ",
        "TRANSLATE MIXER\n", "IF ", "THEN ", "ENDIF ", "?", "!", "$", "\0"s, "\x80", "\xff"};
    struct Case {
        const char *what;
        const std::vector<std::string> &pieces;
    };
    const Case cases[] = {{"every byte alike", everyByte}, {"pieces of the language", languagePieces}};
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        const std::string source = ArbitrarySource(each.pieces, 200 * 1024);
        Compilation compilation = CompileSource(source);
        const int exitCode = compilation.result.exitCode;
        ASSERT_TRUE(exitCode == 0 || exitCode == 1 || exitCode == 2) << "exit code " << exitCode;
        if (exitCode == 2) {
            EXPECT_TRUE(compilation.result.err == kTokenTooLarge || compilation.result.err == kBufferOverflow)
                << compilation.result.err;
        } else {
            EXPECT_EQ(compilation.result.err, "");
        }
        const bool failed = compilation.result.out.ends_with("ZEL compilation failed.");
        const int lineCount = static_cast<int>(SplitLines(source).size());
        OutputWalker walker(compilation.result.out, lineCount);
        EXPECT_EQ(walker.FirstStray(), "");
        // The host fails a call whose parse failed or whose procedures
        // counted errors; a scanner limit ends the process before either.
        if (exitCode == 2) {
            EXPECT_FALSE(failed);
        } else {
            EXPECT_EQ(exitCode == 1, failed || walker.AProcedureHadErrors());
        }
    }
}

} // namespace
} // namespace zel::test
