#include "compiler_output_walker.h"

namespace zel::test {
namespace {

using namespace std::string_literals;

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

// Reads a completion line and gives its error count and procedure name, or
// -1 when the line is no such line.
int CompletedErrors(const std::string &line, std::string &name) {
    const std::string lead = "ZEL compilation completed with ";
    const std::string middle = " errors for ";
    if (!StartsWith(line, lead)) {
        return -1;
    }
    const std::size_t namePosition = line.find(middle, lead.size());
    if (namePosition == std::string::npos) {
        return -1;
    }
    const std::string number = line.substr(lead.size(), namePosition - lead.size());
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    name = line.substr(namePosition + middle.size());
    return std::stoi(number);
}

// Whether `line` is `format` after `prefix`, its "%s" standing for any text.
bool MatchesFormat(const std::string &line, const std::string &prefix, const std::string &format) {
    const std::size_t name = format.find("%s");
    if (name == std::string::npos) {
        return line == prefix + format;
    }
    const std::string head = prefix + format.substr(0, name);
    const std::string tail = format.substr(name + 2);
    return StartsWith(line, head) && line.size() >= head.size() + tail.size() && line.ends_with(tail);
}

// The messages that statements can give, by their reporter's prefix; "%s"
// stands for a name, which may end in the line end of an unterminated quoted
// name and then runs over more than one line.
const std::vector<std::string> kWarnings = {
    "Undeclared/unknown variable %s. Assumed scalar real.",
    "%s is already declared",
    "Nested ENCRYPT statement",
    "NORMAL statement without corresponding ENCRYPT",
};
const std::vector<std::string> kErrors = {
    "Character string holds a NUL byte after \"%s\"",
    "Quoted name holds a NUL byte after \"%s\"",
    "Bracketed text holds a NUL byte after \"%s\"",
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
    "GETBASIS function applied to non-real variable %s",
    "STREAMID does not apply to qualified variables %s",
    "%s is not a port connection variable",
    "Function ZEL_RXNID operation on unsubscripted array %s.",
    "Only Elvor Variable RXN_ID is allowed in function ZEL_RXNID and not %s.",
    "Path \"%s\" does not exist. Qualifier not valid.",
    "Qualifier path has more than 9 names. Qualifier not valid.",
    "Qualifier variable %s is unsubscripted array",
    "%s is not a qualifier or port connection variable",
    "Procedure name %s does not give a file name in the current directory",
};
// A broken compiler stack after a syntax error, a table that the source
// fills, a variable that a built-in function refuses outright, or a
// procedure type that the data manager does not know ends the process.
const std::vector<std::string> kFatalErrors = {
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
    "GETBASISTYPE Must take an Elvor variable of type \" REAL\"",
    "KVBCGET is not yet implemented",
    "KVBNE is not yet implemented",
    "Block type %s not recognized",
    "Stream type %s not recognized",
    "%s not recognized",
};

} // namespace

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

CompilerOutputWalker::CompilerOutputWalker(const std::string &out, int lastLine)
    : lines_(SplitLines(out)), lastLine_(lastLine), firstStray_(Walk()) {}

std::string CompilerOutputWalker::Walk() {
    while (at_ + 1 < lines_.size()) {
        const std::size_t messageStart = at_;
        const std::string fault = TakeMessage();
        if (!fault.empty()) {
            return "at output line " + std::to_string(messageStart + 1) + ": " + fault;
        }
    }
    const std::string &last = lines_.back();
    endedInFailedParse_ = last == "ZEL compilation failed.";
    return last.empty() || endedInFailedParse_ ? "" : "stray last line: " + last;
}

// The line `offset` lines after the current one; past the end, an empty
// text that no check takes for a message.
const std::string &CompilerOutputWalker::Line(std::size_t offset) const {
    static const std::string pastTheEnd;
    return at_ + offset < lines_.size() ? lines_[at_ + offset] : pastTheEnd;
}

// The blank line and header that open a report or a procedure start.
bool CompilerOutputWalker::OpensMessage(std::size_t offset) const {
    bool withToken = false;
    std::string token;
    return Line(offset).empty() && (ReportedLine(Line(offset + 1), withToken, token) >= 0 ||
                                    StartsWith(Line(offset + 1), "Procedure name = "));
}

// Takes the message at the current line; gives what is wrong with it, or ""
// when it is one of the compiler's.
std::string CompilerOutputWalker::TakeMessage() {
    std::string completedName;
    if (StartsWith(Line(0), "Error: Unterminated character string ")) {
        return TakeUnterminatedString();
    }
    if (Line(0).empty() && StartsWith(Line(1), "Procedure name = ")) {
        return TakeProcedureStart();
    }
    if (IsNumberLine(Line(0), "Symbol table size = ")) {
        return TakeSizeLines();
    }
    if (CompletedErrors(Line(0), completedName) >= 0) {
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

// The number of lines that the message at the current line takes when it is
// `format` after `prefix`, or 0 when it is not.
std::size_t CompilerOutputWalker::LinesOf(const std::string &prefix, const std::string &format) const {
    if (MatchesFormat(Line(0), prefix, format)) {
        return 1;
    }
    const std::size_t name = format.find("%s");
    if (name == std::string::npos || !StartsWith(Line(0), prefix + format.substr(0, name))) {
        return 0;
    }
    // A name that ends in a line end; a few of them joined at most.
    constexpr std::size_t kMostLines = 8;
    const std::string tail = format.substr(name + 2);
    for (std::size_t offset = 1; offset < kMostLines && at_ + offset < lines_.size(); ++offset) {
        if (Line(offset).ends_with(tail)) {
            return offset + 1;
        }
    }
    return 0;
}

std::string CompilerOutputWalker::TakeStatementMessage(const std::string &prefix,
                                                       const std::vector<std::string> &formats,
                                                       bool isError) {
    if (!procedureOpen_) {
        return "a message outside a procedure";
    }
    for (const std::string &format : formats) {
        if (const std::size_t taken = LinesOf(prefix, format); taken > 0) {
            at_ += taken;
            if (isError) {
                CountError();
            } else {
                ++warnings_;
            }
            return "";
        }
    }
    return "unknown message " + Line(0);
}

std::string CompilerOutputWalker::TakeFatalError() {
    if (!procedureOpen_) {
        return "a Fatal error outside a procedure";
    }
    for (const std::string &message : kFatalErrors) {
        if (MatchesFormat(Line(0), "Fatal error: ", message)) {
            // The process ends: nothing may follow.
            if (at_ + 2 != lines_.size()) {
                return "output after a Fatal error";
            }
            aProcedureHadErrors_ = true;
            endedInFatalError_ = true;
            at_ += 1;
            return "";
        }
    }
    return "unknown Fatal error " + Line(0);
}

std::string CompilerOutputWalker::TakeUnterminatedString() {
    // The value ends with its line end, unless a NUL in it cut the message
    // short; then the next message follows at once.
    const bool cutShort = !Line(1).empty() || OpensMessage(1);
    at_ += cutShort ? 1 : 2;
    CountError();
    return "";
}

std::string CompilerOutputWalker::TakeProcedureStart() {
    if (procedureOpen_) {
        return "a procedure starts inside another";
    }
    procedureOpen_ = true;
    errorsReported_ = 0;
    procedures_.push_back({Line(1).substr(std::string("Procedure name = ").size()), -1, false});
    at_ += 2;
    return "";
}

std::string CompilerOutputWalker::TakeSizeLines() {
    if (!procedureOpen_ || procedures_.back().saved || !IsNumberLine(Line(1), "Pcode size = ") ||
        !IsNumberLine(Line(2), "Character heap size = ")) {
        return "size lines out of place";
    }
    procedures_.back().saved = true;
    at_ += 3;
    return "";
}

std::string CompilerOutputWalker::TakeCompletion() {
    std::string name;
    const int errors = CompletedErrors(Line(0), name);
    if (!procedureOpen_) {
        return "a completion without a procedure";
    }
    WalkedProcedure &procedure = procedures_.back();
    if (name != procedure.name) {
        return Line(0) + " in procedure " + procedure.name;
    }
    if (errors != errorsReported_) {
        return Line(0) + " after " + std::to_string(errorsReported_) + " reported";
    }
    if (procedure.saved != (errors == 0)) {
        return Line(0) + (procedure.saved ? " after saving" : " without saving");
    }
    procedure.errors = errors;
    aProcedureHadErrors_ = aProcedureHadErrors_ || errors > 0;
    procedureOpen_ = false;
    at_ += 1;
    return "";
}

std::string CompilerOutputWalker::TakeReport() {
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
    // The line text, then the caret; a NEWLINE token's text is a line end,
    // which puts an empty line before the line text.
    if (IsCaretLine(Line(1))) {
        at_ += 2;
    } else if (token.empty() && Line(0).empty() && IsCaretLine(Line(2))) {
        at_ += 3;
    } else {
        return "no caret after the report";
    }
    return "";
}

// Errors reported while no procedure is open count for none: the next start
// clears them.
void CompilerOutputWalker::CountError() {
    if (procedureOpen_) {
        ++errorsReported_;
    }
}

} // namespace zel::test
