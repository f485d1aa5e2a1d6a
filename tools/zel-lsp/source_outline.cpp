/*
 * Scans a ZEL source text into tokens, comments and procedures, and works out what a name in a
 * procedure means. The SourceOutline constructor runs the passes in order: line starts, the
 * scanner, the cut into procedures at TRANSLATE keywords, then for each procedure a parser that
 * gives names their roles and a tracker that notes their qualifiers. The passes share one token
 * vector and refer to tokens by index, so nothing may be inserted or removed after the scan.
 * NameResolver replays a procedure's names up to the one asked about, since earlier names decide
 * what later ones find.
 */
#include "source_outline.h"

#include "scanner/condition_stack.h"
#include "scanner/keyword_table.h"
#include "scanner/token_codes.h"
#include <trx/text.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace zel::lsp {
namespace {

// ---- Characters -------------------------------------------------------------

// ASCII only, as the scanner's patterns are.
bool IsLetter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}
bool IsDigit(char character) { return character >= '0' && character <= '9'; }
// '$' may begin a name but not continue one, so A$B scans as the two names A and $B.
bool BeginsName(char character) {
    return IsLetter(character) || character == '_' || character == '@' || character == '$';
}
// '!', '|' and '"' continue a name without being able to begin one. A double quote directly after
// a name therefore belongs to the name and opens no string: A"B is one name.
bool ContinuesName(char character) {
    return IsLetter(character) || IsDigit(character) || character == '_' || character == '@' ||
           character == '!' || character == '|' || character == '"';
}
// strchr also finds the terminating zero of its string, so a zero byte in the text would count as
// an operator without the second test.
bool IsOperator(char character) { return std::strchr("()*+,-/:;<=>^", character) != nullptr && character != '\0'; }
// '%' encloses a quoted name, the other two enclose strings; Quoted() makes the difference.
bool IsQuote(char character) { return character == '"' || character == '\'' || character == '%'; }

std::string UpperCase(std::string_view text) { return trx::UpperCase(text); }

// ---- Keywords ---------------------------------------------------------------

std::size_t LongestKeyword() {
    // Measured once, on the first call; the table ends at the entry whose text is null.
    static const std::size_t longest = [] {
        std::size_t length = 0;
        for (const KeywordEntry *entry = keywordTable; entry->text != nullptr; ++entry) {
            length = std::max(length, std::strlen(entry->text));
        }
        return length;
    }();
    return longest;
}

// The line end after one of these keywords becomes a token and closes the statement. QUALIFIER is
// not among them, so its declaration may run over several lines.
bool StartsLineStatement(std::int32_t code) {
    return code == token::CHARACTER || code == token::INTEGER || code == token::MACRO ||
           code == token::REAL || code == token::WITHIN;
}

// ---- The scanner ------------------------------------------------------------

// The compiler's own depth: CODE, LINE_STATEMENT, BRACKETED_TEXT and
// SUBSTITUTION on top of each other. A push onto a full stack is refused and
// the bottom entry is never popped, as there.
constexpr std::size_t kConditionStackCapacity = zel::kConditionStackCapacity;

// Holds between one entry and its capacity, so Current() has an entry to read whatever the order
// of pushes and pops.
class ConditionStack {
public:
    // A refused push is not remembered: the Pop that belongs to it takes off a condition pushed
    // earlier.
    void Push(ScanCondition condition) {
        if (depth_ < entries_.size()) {
            entries_[depth_++] = condition;
        }
    }
    void Pop() {
        if (depth_ > 1) {
            --depth_;
        }
    }
    void Reset() { depth_ = 1; }
    ScanCondition Current() const { return entries_[depth_ - 1]; }

private:
    // The first entry is the Code condition that Pop and Reset leave in place; the others are
    // written by Push before they are read.
    std::array<ScanCondition, kConditionStackCapacity> entries_{ScanCondition::Code};
    std::size_t depth_ = 1;
};

// The scanner's rules: the longest match wins, and of equally long ones the
// earlier rule. Everything runs forward, so the whole text takes linear time.
class TokenScanner {
public:
    // Keeps references: the text and both vectors must outlive the scanner, which appends to the
    // vectors and leaves what they hold alone.
    TokenScanner(std::string_view text, std::vector<Token> &tokens, std::vector<TextSpan> &comments)
        : text_(text), tokens_(tokens), comments_(comments) {}

    // Ends because each Step moves position_ on by at least one character; a rule that took
    // nothing would loop here for good.
    void Run() {
        while (position_ < text_.size()) {
            Step();
        }
    }

private:
    // Reads as a zero byte past the end, so the number rules can look ahead without checking the
    // length of the text.
    char At(std::size_t offset) const { return offset < text_.size() ? text_[offset] : '\0'; }

    void Step();
    void LineEnd();
    void BracketedRun();
    void Punctuation();
    void Name();
    void Number(std::size_t length);
    void Quoted();
    void Comment();
    // Length of a string or quoted name from here: through its closing
    // character or its line end; 0 when neither comes before the text ends.
    std::size_t QuotedLength() const;
    std::size_t CommentLength() const;
    std::size_t DigitsFrom(std::size_t offset) const;
    std::size_t ExponentLength(std::size_t offset) const;
    std::size_t NumberFromDigits() const;
    std::size_t NumberFromDot() const;
    // `condition` is the one in force before the token; callers read it before they push or pop,
    // and Emit itself records the one in force afterwards.
    void Emit(TokenKind kind, std::size_t end, ScanCondition condition, std::int32_t keyword = 0);

    std::string_view text_;
    std::vector<Token> &tokens_;
    std::vector<TextSpan> &comments_;
    std::size_t position_ = 0;
    ConditionStack conditions_;
    // A string that ran into the line end took it: the line end that
    // follows ends the line without being a token.
    bool lineEndOwed_ = false;
};

// Chooses the rule from the first character. The order matters: a line end counts in any
// condition, and bracketed text must claim its characters before names, numbers and quotes are
// tried.
void TokenScanner::Step() {
    const char character = text_[position_];
    if (character == '\n') {
        LineEnd();
        return;
    }
    // '&' and ']' go on to Punctuation even in bracketed text, since they open a substitution or
    // close the text.
    if (conditions_.Current() == ScanCondition::BracketedText && character != '&' && character != ']') {
        BracketedRun();
        return;
    }
    if (character == '[' || character == ']' || character == '&' || IsOperator(character)) {
        Punctuation();
    } else if (character == '.') {
        // ".5" is a number and so is ".E5", because an exponent may follow the dot directly; ".X"
        // gives 0, and the dot becomes punctuation, as between a qualifier and its name.
        const std::size_t number = NumberFromDot();
        if (number > 0) {
            Number(number);
        } else {
            Punctuation();
        }
    } else if (BeginsName(character)) {
        Name();
    } else if (IsDigit(character)) {
        Number(NumberFromDigits());
    } else if (IsQuote(character) && QuotedLength() > 0) {
        Quoted();
    } else if (character == '#') {
        Comment();
    } else {
        // Blanks, and invalid characters, which the compiler reports and skips.
        ++position_;
    }
}

// A line end is a token in a line statement, which it closes, and in bracketed text, which goes
// on. In code and in a substitution it is a mere blank, so statements may run over lines. An owed
// line end makes no token and leaves the condition as it was.
void TokenScanner::LineEnd() {
    const ScanCondition condition = conditions_.Current();
    const bool owed = lineEndOwed_;
    lineEndOwed_ = false;
    if (!owed && condition == ScanCondition::LineStatement) {
        // Popped before Emit, so that the token carries LineStatement as its condition and the one
        // beneath as its conditionAfter.
        conditions_.Pop();
        Emit(TokenKind::LineEnd, position_ + 1, condition);
    } else if (!owed && condition == ScanCondition::BracketedText) {
        Emit(TokenKind::LineEnd, position_ + 1, condition);
    } else {
        ++position_;
    }
}

// Inside bracketed text a run of text takes everything up to '&', ']' or the
// line end; a string, quoted name or comment wins only where it is longer,
// and '[' opens a nested text only where the run would be '[' alone.
void TokenScanner::BracketedRun() {
    // The run is at least one character long, because Step sends '&', ']' and line ends elsewhere.
    std::size_t runEnd = text_.find_first_of("&]\n", position_);
    if (runEnd == std::string_view::npos) {
        runEnd = text_.size();
    }
    const std::size_t run = runEnd - position_;
    const char character = text_[position_];
    // In "[&X&" the run before '&' is '[' alone, so it opens a nested text; in "[ab&" the run is
    // three characters long and stays text.
    if (character == '[' && run == 1) {
        Punctuation();
    } else if (IsQuote(character) && QuotedLength() > run) {
        Quoted();
    } else if (character == '#' && CommentLength() > run) {
        Comment();
    } else {
        Emit(TokenKind::Text, runEnd, ScanCondition::BracketedText);
    }
}

// The condition is read before the stack changes. An opening '&' therefore carries the condition
// around the substitution and a closing one carries Substitution, which is how the parser tells
// the two apart.
void TokenScanner::Punctuation() {
    const ScanCondition condition = conditions_.Current();
    switch (text_[position_]) {
    case '[':
        conditions_.Push(ScanCondition::BracketedText);
        break;
    case ']':
        conditions_.Pop();
        break;
    case '&':
        // The same character opens and closes: in a substitution it closes, anywhere else it opens
        // one. Bracketed text inside a substitution can thus hold a further substitution.
        if (condition == ScanCondition::Substitution) {
            conditions_.Pop();
        } else {
            conditions_.Push(ScanCondition::Substitution);
        }
        break;
    default:
        break;
    }
    Emit(TokenKind::Punctuation, position_ + 1, condition);
}

// Takes the longest run of name characters before looking for a keyword, so INTEGERS is a name and
// not INTEGER followed by S.
void TokenScanner::Name() {
    const ScanCondition condition = conditions_.Current();
    std::size_t end = position_ + 1;
    while (end < text_.size() && ContinuesName(text_[end])) {
        ++end;
    }
    const std::int32_t code = KeywordCode(text_.substr(position_, end - position_));
    if (code == 0) {
        Emit(TokenKind::Name, end, condition);
        return;
    }
    // A new procedure starts from plain code, whatever line statement or substitution the one
    // before left open. Names are not scanned in bracketed text, so a TRANSLATE there is text and
    // resets nothing.
    if (code == token::TRANSLATE) {
        conditions_.Reset();
    } else if (StartsLineStatement(code)) {
        conditions_.Push(ScanCondition::LineStatement);
    }
    Emit(TokenKind::Keyword, end, condition, code);
}

void TokenScanner::Number(std::size_t length) {
    Emit(TokenKind::Number, position_ + length, conditions_.Current());
}

// Makes a Name token for '%' and a String token for the other quotes, and notes whether the
// closing character was found.
void TokenScanner::Quoted() {
    const ScanCondition condition = conditions_.Current();
    const char opening = text_[position_];
    // The position of the closing character or of the line end. For 'ab' at offset 10 the length
    // is 4 and `last` is 13, so the token ends at 14; for an unclosed 'ab it is the line end at
    // 13, where the token ends.
    const std::size_t last = position_ + QuotedLength() - 1;
    const bool closed = text_[last] == opening;
    const TokenKind kind = opening == '%' ? TokenKind::Name : TokenKind::String;
    // An unclosed one ends before its line end, which is scanned on its own.
    Emit(kind, closed ? last + 1 : last, condition);
    // Emit has just appended the token, so back() is the one to complete.
    tokens_.back().closed = closed;
    tokens_.back().quoted = opening == '%';
    // Tells LineEnd that the unclosed text has already taken the line end that comes next.
    lineEndOwed_ = !closed;
}

// Comments go into a list of their own and make no token, so the parser sees the tokens on both
// sides as neighbours. The line end stays outside and is scanned on its own.
void TokenScanner::Comment() {
    const std::size_t end = position_ + CommentLength();
    comments_.push_back({position_, end});
    position_ = end;
}

std::size_t TokenScanner::QuotedLength() const {
    const char opening = text_[position_];
    // The closing zero only fills the array; the search takes the first two characters, the
    // opening quote and the line end.
    const char ends[] = {opening, '\n', '\0'};
    const std::size_t last = text_.find_first_of(std::string_view(ends, 2), position_ + 1);
    // With 0 Step passes over the quote as an invalid character, and in bracketed text it becomes
    // part of the run.
    return last == std::string_view::npos ? 0 : last + 1 - position_;
}

std::size_t TokenScanner::CommentLength() const {
    const std::size_t lineEnd = text_.find('\n', position_);
    return (lineEnd == std::string_view::npos ? text_.size() : lineEnd) - position_;
}

std::size_t TokenScanner::DigitsFrom(std::size_t offset) const {
    std::size_t end = offset;
    while (end < text_.size() && IsDigit(text_[end])) {
        ++end;
    }
    return end - offset;
}

// [Ee][+-]?[0-9]+, or 0 when no digit follows.
std::size_t TokenScanner::ExponentLength(std::size_t offset) const {
    if (At(offset) != 'E' && At(offset) != 'e') {
        return 0;
    }
    std::size_t digitsAt = offset + 1;
    if (At(digitsAt) == '+' || At(digitsAt) == '-') {
        ++digitsAt;
    }
    const std::size_t digits = DigitsFrom(digitsAt);
    return digits == 0 ? 0 : digitsAt + digits - offset;
}

// The digits, an optional '.' with or without digits, and an optional exponent: "12.E+3" is one
// number of six characters, while "3E" is the number 3 followed by the name E.
std::size_t TokenScanner::NumberFromDigits() const {
    std::size_t end = position_ + DigitsFrom(position_);
    if (At(end) == '.') {
        ++end;
        end += DigitsFrom(end);
    }
    return end + ExponentLength(end) - position_;
}

// .[0-9]+ or .[0-9]*[Ee][+-]?[0-9]+; 0 for a lone '.'.
std::size_t TokenScanner::NumberFromDot() const {
    const std::size_t digits = DigitsFrom(position_ + 1);
    const std::size_t exponent = ExponentLength(position_ + 1 + digits);
    return digits == 0 && exponent == 0 ? 0 : 1 + digits + exponent;
}

// The one place that appends tokens. It also moves position_ to the token's end, so tokens are in
// text order and do not overlap, which the binary searches of SourceOutline need.
void TokenScanner::Emit(TokenKind kind, std::size_t end, ScanCondition condition, std::int32_t keyword) {
    Token token;
    token.kind = kind;
    token.condition = condition;
    token.conditionAfter = conditions_.Current();
    token.keyword = keyword;
    token.begin = position_;
    token.end = end;
    // The size before the append is the token's own index: until the parser joins it with others,
    // a name is its own first and last part.
    token.nameFirst = tokens_.size();
    token.nameLast = tokens_.size();
    tokens_.push_back(token);
    position_ = end;
}

// ---- Token texts ------------------------------------------------------------

std::string NameValueOf(std::string_view text, const Token &token) {
    // An unquoted name means the same in any case and is given in capitals; a quoted one keeps the
    // case it was written in.
    if (!token.quoted) {
        return UpperCase(text.substr(token.begin, token.end - token.begin));
    }
    // The scanner's value keeps the line end that an unclosed name ran into.
    const std::size_t inner = token.end - token.begin - (token.closed ? 2 : 1);
    std::string value(text.substr(token.begin + 1, inner));
    if (!token.closed) {
        value += '\n';
    }
    return value;
}

// The text between the quotes in the case it was written in. An unclosed string has one quote to
// leave out rather than two and gains the line end it ran into: 'ab without its end gives "ab" and
// a line feed.
std::string StringValueOf(std::string_view text, const Token &token) {
    const std::size_t inner = token.end - token.begin - (token.closed ? 2 : 1);
    std::string value(text.substr(token.begin + 1, inner));
    if (!token.closed) {
        value += '\n';
    }
    return value;
}

// ---- Procedures and their statements ----------------------------------------

// Keywords after which a name begins a new statement, as it cannot go on
// what came before.
bool EndsOperand(std::int32_t keyword) {
    switch (keyword) {
    case token::THEN:
    case token::ELSE:
    case token::ENDIF:
    case token::ENDFOR:
    case token::ENDWITHIN:
    case token::ENCRYPT:
    case token::NORMAL:
    case token::CONTROLLER:
    // Assignment heads: the target that follows is a name like a
    // statement's first.
    case token::SET:
    case token::PRESET:
    case token::INITIAL:
        return true;
    default:
        return false;
    }
}

// Nothing for any other keyword; ParseHeader then keeps the kind the procedure was made with and
// does not move past the keyword.
std::optional<ProcedureKind> KindOfHeaderKeyword(std::int32_t keyword) {
    switch (keyword) {
    case token::FEEDSTREAM:
        return ProcedureKind::FeedStream;
    case token::PRODUCTSTREAM:
        return ProcedureKind::ProductStream;
    case token::CONNECTIONSTREAM:
        return ProcedureKind::ConnectionStream;
    case token::REACTIONS:
        return ProcedureKind::Reactions;
    default:
        return std::nullopt;
    }
}

// A name made of identifiers and computed parts written next to each other.
struct CompositeName {
    std::vector<std::size_t> parts; // the identifiers, outside the computed parts
    // Set when a substitution takes part: the full name is then unknown here, so it is neither
    // declared nor looked up.
    bool computed = false;
    // Equal to the index the search began at when no name stands there.
    std::size_t next = 0; // the token after it
};

// Walks the tokens of one procedure once and writes roles and name spans into them and
// declarations into the procedure. It does not check the syntax: where a statement does not fit,
// the walk goes on from the token that stopped it.
class ProcedureParser {
public:
    ProcedureParser(std::string_view text, std::vector<Token> &tokens, Procedure &procedure)
        : text_(text), tokens_(tokens), procedure_(procedure) {}

    void Parse();

private:
    // The bound is the procedure's end, not that of the token vector, so looking ahead from the
    // last token cannot see into the next procedure.
    bool IsPunctuation(std::size_t index, char character) const {
        return index < procedure_.endToken && tokens_[index].kind == TokenKind::Punctuation &&
               text_[tokens_[index].begin] == character;
    }
    bool IsKind(std::size_t index, TokenKind kind) const {
        return index < procedure_.endToken && tokens_[index].kind == kind;
    }
    bool OpensSubstitution(std::size_t index) const {
        return IsPunctuation(index, '&') && tokens_[index].condition != ScanCondition::Substitution;
    }

    std::size_t ParseHeader();
    bool StartsStatement(std::size_t index) const;
    CompositeName ParseComposite(std::size_t index) const;
    std::size_t ClosingAmpersand(std::size_t opening) const;
    // The dimensions of a declared name from its '(': how many, and the
    // token after the ')'; nothing for a list the parser refuses.
    std::optional<std::size_t> CountDimensions(std::size_t opening, std::size_t &next) const;
    bool TakeDimensions(std::size_t &index, std::size_t declaration);
    std::size_t ParseTypedDeclaration(std::size_t keyword, DeclaredType type);
    std::size_t ParseQualifierDeclaration(std::size_t keyword);
    std::size_t ParseStatementText(std::size_t keyword);
    std::size_t ParseTarget(std::size_t index);
    // Marks the parts of a declared name; refused names (too long) get no
    // declaration.
    std::size_t Declare(const std::vector<std::size_t> &parts, DeclaredType type,
                        const std::vector<std::string> &path);
    void MarkParts(const CompositeName &name, NameRole role);
    std::string JoinedName(const std::vector<std::size_t> &parts) const;

    std::string_view text_;
    std::vector<Token> &tokens_;
    Procedure &procedure_;
    // The first token after the header; a name there begins a statement although the token before
    // it is part of the header.
    std::size_t bodyStart_ = 0;
};

// Handles the statements that declare names or take a name as text, and the targets of
// assignments. Each branch moves index forward by at least one token. Other tokens are stepped
// over, so names inside expressions keep the role they were scanned with.
void ProcedureParser::Parse() {
    bodyStart_ = ParseHeader();
    std::size_t index = bodyStart_;
    while (index < procedure_.endToken) {
        const Token &token = tokens_[index];
        if (token.kind == TokenKind::Keyword) {
            switch (token.keyword) {
            case token::INTEGER:
                index = ParseTypedDeclaration(index, DeclaredType::Integer);
                continue;
            case token::REAL:
                index = ParseTypedDeclaration(index, DeclaredType::Real);
                continue;
            case token::CHARACTER:
                index = ParseTypedDeclaration(index, DeclaredType::Character);
                continue;
            case token::QUALIFIER:
                index = ParseQualifierDeclaration(index);
                continue;
            case token::MACRO:
            case token::WITHIN:
                index = ParseStatementText(index);
                continue;
            default:
                ++index;
                continue;
            }
        }
        // A name in the middle of an expression must not be taken for a target, or it would be
        // joined with the name that begins the next statement.
        if ((token.kind == TokenKind::Name || OpensSubstitution(index)) && StartsStatement(index)) {
            index = ParseTarget(index);
            continue;
        }
        ++index;
    }
}

// TRANSLATE, an optional kind keyword, and the name.
std::size_t ProcedureParser::ParseHeader() {
    std::size_t index = procedure_.firstToken + 1;
    if (IsKind(index, TokenKind::Keyword)) {
        if (std::optional<ProcedureKind> kind = KindOfHeaderKeyword(tokens_[index].keyword)) {
            procedure_.kind = *kind;
            ++index;
        }
    }
    // Without a name here procedure.name stays empty, and NameResolver then looks for no
    // definition.
    if (IsKind(index, TokenKind::Name)) {
        procedure_.name = NameValueOf(text_, tokens_[index]);
        tokens_[index].role = NameRole::ProcedureName;
        ++index;
    }
    return index;
}

// Decides from the token before. After a name, number, string, line end or closing bracket an
// operand is complete, so a further name begins a statement: in A = B C = 1 the name C follows B
// and is a target, while B follows '=' and is not.
bool ProcedureParser::StartsStatement(std::size_t index) const {
    if (index <= bodyStart_) {
        return true;
    }
    const Token &previous = tokens_[index - 1];
    switch (previous.kind) {
    case TokenKind::Name:
    case TokenKind::Number:
    case TokenKind::String:
    case TokenKind::LineEnd:
        return true;
    case TokenKind::Punctuation:
        return text_[previous.begin] == ')' || text_[previous.begin] == ']';
    case TokenKind::Keyword:
        return EndsOperand(previous.keyword);
    default:
        return false;
    }
}

// Collects neighbouring names and whole substitutions: for A &X& B the parts are A and B, computed
// is true, and next is the token after B. The X inside the substitution is no part of the name.
CompositeName ProcedureParser::ParseComposite(std::size_t index) const {
    CompositeName name;
    std::size_t at = index;
    while (at < procedure_.endToken) {
        if (tokens_[at].kind == TokenKind::Name) {
            name.parts.push_back(at);
            ++at;
        } else if (OpensSubstitution(at)) {
            name.computed = true;
            const std::size_t closing = ClosingAmpersand(at);
            // A substitution left open takes the rest of the procedure.
            at = closing == kNoToken ? procedure_.endToken : closing + 1;
        } else {
            break;
        }
    }
    name.next = at;
    return name;
}

// `opening` must be an opening '&', or the count would go below zero. In &[a&X&]& the depth runs
// 1, 2, 1, 0, so the last '&' is the answer and not the one after X.
std::size_t ProcedureParser::ClosingAmpersand(std::size_t opening) const {
    std::size_t depth = 0;
    for (std::size_t at = opening; at < procedure_.endToken; ++at) {
        if (!IsPunctuation(at, '&')) {
            continue;
        }
        if (tokens_[at].condition == ScanCondition::Substitution) {
            if (--depth == 0) {
                return at;
            }
        } else {
            ++depth;
        }
    }
    return kNoToken;
}

// Counts the commas outside nested parentheses: for (2,N(1,3)) one comma stands at depth 1, which
// makes two dimensions. `next` is set on each way out, so the caller can go on even from a list
// that is refused.
std::optional<std::size_t> ProcedureParser::CountDimensions(std::size_t opening, std::size_t &next) const {
    std::size_t depth = 0;
    std::size_t commas = 0;
    for (std::size_t at = opening; at < procedure_.endToken; ++at) {
        // The list must close on its line; next stays at the line end so that the caller still
        // sees it.
        if (IsKind(at, TokenKind::LineEnd)) {
            next = at;
            return std::nullopt;
        }
        if (IsPunctuation(at, '(')) {
            ++depth;
        } else if (IsPunctuation(at, ',') && depth == 1) {
            ++commas;
        } else if (IsPunctuation(at, ')') && --depth == 0) {
            next = at + 1;
            // "()" has no dimension to count and is refused, but it is passed over.
            if (at == opening + 1) {
                return std::nullopt;
            }
            return commas + 1;
        }
    }
    next = procedure_.endToken;
    return std::nullopt;
}

// Joins the parts without a gap and puts the whole in capitals, quoted parts included, so %ab%
// declares AB.
std::string ProcedureParser::JoinedName(const std::vector<std::size_t> &parts) const {
    std::string name;
    for (const std::size_t part : parts) {
        name += NameValueOf(text_, tokens_[part]);
    }
    return UpperCase(name);
}

// `parts` must hold at least one token, since the first part stands for the whole name. The
// declaration is returned as an index because the vector may move as it grows.
std::size_t ProcedureParser::Declare(const std::vector<std::size_t> &parts, DeclaredType type,
                                     const std::vector<std::string> &path) {
    std::string name = JoinedName(parts);
    std::size_t declaration = kNoToken;
    if (name.size() <= kLongestName) {
        declaration = procedure_.declarations.size();
        // emplace keeps an entry that is already there, so a name declared twice maps to its first
        // declaration. It has to come before the name is moved into the vector.
        procedure_.firstDeclarationOf.emplace(name, declaration);
        procedure_.declarations.push_back({std::move(name), type, 0, path, parts.front()});
    }
    // The parts of a name that is too long are marked as declared too, with no declaration behind
    // them; the resolver reads that as TooLong.
    for (const std::size_t part : parts) {
        tokens_[part].role = NameRole::Declared;
        tokens_[part].declaration = declaration;
        tokens_[part].nameFirst = parts.front();
        tokens_[part].nameLast = parts.back();
    }
    return declaration;
}

void ProcedureParser::MarkParts(const CompositeName &name, NameRole role) {
    for (const std::size_t part : name.parts) {
        tokens_[part].role = role;
        tokens_[part].nameFirst = name.parts.front();
        tokens_[part].nameLast = name.parts.back();
    }
}

// The dimension list after a declared name, when one follows: it moves
// `index` past it and records its length on the declaration (kNoToken for a
// name that declares nothing). False for a list left open or empty.
bool ProcedureParser::TakeDimensions(std::size_t &index, std::size_t declaration) {
    // A name without a list is fine and keeps the 0 dimensions it was declared with.
    if (!IsPunctuation(index, '(')) {
        return true;
    }
    // index is both arguments: the opening is passed by value, so writing `next` through the
    // reference does not disturb the count.
    std::optional<std::size_t> dimensions = CountDimensions(index, index);
    if (!dimensions) {
        return false;
    }
    if (declaration != kNoToken) {
        procedure_.declarations[declaration].dimensions = *dimensions;
    }
    return true;
}

// A comma list of names with optional dimensions, up to the line end.
std::size_t ProcedureParser::ParseTypedDeclaration(std::size_t keyword, DeclaredType type) {
    std::size_t index = keyword + 1;
    for (;;) {
        const CompositeName name = ParseComposite(index);
        if (name.next == index) {
            return index;
        }
        std::size_t declaration = kNoToken;
        // A computed name has no declaration to record dimensions on, but its list must still be
        // passed over to reach the next comma.
        if (name.computed) {
            MarkParts(name, NameRole::ComputedPart);
        } else {
            declaration = Declare(name.parts, type, {});
        }
        index = name.next;
        if (!TakeDimensions(index, declaration)) {
            return index;
        }
        if (IsPunctuation(index, ',')) {
            ++index;
            continue;
        }
        return IsKind(index, TokenKind::LineEnd) ? index + 1 : index;
    }
}

// QUALIFIER, the path's strings separated by commas, then the qualifier
// names with optional dimensions, separated by commas.
std::size_t ProcedureParser::ParseQualifierDeclaration(std::size_t keyword) {
    std::size_t index = keyword + 1;
    std::vector<std::string> path;
    while (IsKind(index, TokenKind::String)) {
        path.push_back(StringValueOf(text_, tokens_[index]));
        ++index;
        if (!IsPunctuation(index, ',')) {
            break;
        }
        ++index;
    }
    // Refuses a declaration without a path, or one whose last string has a comma but no string
    // after it. The keyword itself stands before index, so index - 1 stays within the procedure.
    if (path.empty() || IsPunctuation(index - 1, ',')) {
        return index;
    }
    // Unlike typed names, qualifiers are single tokens: a second name without a comma between is
    // left to begin the next statement. Each qualifier gets its own copy of the path.
    while (IsKind(index, TokenKind::Name)) {
        const std::size_t declaration = Declare({index}, DeclaredType::Qualifier, path);
        ++index;
        if (!TakeDimensions(index, declaration)) {
            return index;
        }
        if (!IsPunctuation(index, ',')) {
            return index;
        }
        ++index;
    }
    return index;
}

// MACRO and WITHIN take a name, optionally in parentheses, that is a text
// rather than a variable.
std::size_t ProcedureParser::ParseStatementText(std::size_t keyword) {
    // The role keeps the name out of the symbol table, and statementKeyword tells which of the two
    // statements it belongs to. The closing parenthesis is left for Parse to step over.
    std::size_t index = keyword + 1;
    if (IsPunctuation(index, '(')) {
        ++index;
    }
    const CompositeName name = ParseComposite(index);
    MarkParts(name, NameRole::StatementText);
    for (const std::size_t part : name.parts) {
        tokens_[part].statementKeyword = tokens_[keyword].keyword;
    }
    return name.next;
}

// A statement that begins with a name is an assignment, whose target joins
// the identifiers written next to each other.
std::size_t ProcedureParser::ParseTarget(std::size_t index) {
    // A target of one part needs no change, as the scanner made it its own first and last part.
    // With TOTAL FLOW = 1 both tokens get the span of the two, so that FullName gives TOTALFLOW
    // for either.
    const CompositeName name = ParseComposite(index);
    if (name.computed) {
        MarkParts(name, NameRole::ComputedPart);
    } else if (name.parts.size() > 1) {
        MarkParts(name, NameRole::Reference);
    }
    // Guarantees that Parse moves on even if no name was collected.
    return std::max(name.next, index + 1);
}

// ---- Qualified references ---------------------------------------------------

// Follows the record that names are looked up in: a '.' after a variable
// makes the variable's record current for the name after it and that
// name's subscripts; the end of the qualified name makes the procedure's
// record current again.
class QualifierTracker {
public:
    // Step must be called for the tokens in order from the procedure's first one, without gaps:
    // the state depends on the token before and on the parentheses still open.
    QualifierTracker(std::string_view text, const std::vector<Token> &tokens, std::size_t endToken)
        : text_(text), tokens_(tokens), endToken_(endToken) {}

    // The qualifier current for a name at `index`, after which the state
    // moves past the token.
    std::size_t Step(std::size_t index);
    std::size_t Current() const { return current_; }

private:
    // The name whose subscripts the parenthesis opens, or kNoToken, and whether its ')' ends a
    // qualified name.
    struct OpenParenthesis {
        std::size_t nameBefore;
        bool endsQualifiedName;
    };

    bool IsPunctuation(std::size_t index, char character) const {
        return index < endToken_ && tokens_[index].kind == TokenKind::Punctuation &&
               text_[tokens_[index].begin] == character;
    }

    std::string_view text_;
    const std::vector<Token> &tokens_;
    std::size_t endToken_;
    // The token of the variable whose record is current; kNoToken stands for the procedure's
    // record.
    std::size_t current_ = kNoToken;
    // Set by a '.' until the next token.
    bool expectQualifiedName_ = false;
    // Set by a qualified name with subscripts, and taken over by the parenthesis that follows it.
    bool nextParenthesisEndsQualifiedName_ = false;
    std::vector<OpenParenthesis> open_;
    // The name before the parentheses closed last, so that Q(1).X finds Q at the '.'.
    std::size_t lastClosedName_ = kNoToken;
    std::size_t previous_ = kNoToken;
};

std::size_t QualifierTracker::Step(std::size_t index) {
    const Token &token = tokens_[index];
    const std::size_t qualifierHere = current_;
    const bool previousIsName = previous_ != kNoToken && tokens_[previous_].kind == TokenKind::Name;
    if (token.kind == TokenKind::Name) {
        if (expectQualifiedName_) {
            expectQualifiedName_ = false;
            // With subscripts the record has to stay current until their ')'; without them the
            // qualified name ends here.
            if (IsPunctuation(index + 1, '(')) {
                nextParenthesisEndsQualifiedName_ = true;
            } else {
                current_ = kNoToken;
            }
        }
    } else if (IsPunctuation(index, '(')) {
        open_.push_back({previousIsName ? previous_ : kNoToken, nextParenthesisEndsQualifiedName_});
        nextParenthesisEndsQualifiedName_ = false;
    } else if (IsPunctuation(index, ')')) {
        lastClosedName_ = kNoToken;
        if (!open_.empty()) {
            lastClosedName_ = open_.back().nameBefore;
            if (open_.back().endsQualifiedName) {
                current_ = kNoToken;
            }
            open_.pop_back();
        }
    } else if (IsPunctuation(index, '.')) {
        // In Q.R.S the second '.' follows the name R, so S is looked up in what R opens, and R in
        // what Q opens. A '.' with no name before it changes nothing.
        std::size_t qualifier = kNoToken;
        if (previousIsName) {
            qualifier = previous_;
        } else if (IsPunctuation(previous_, ')')) {
            qualifier = lastClosedName_;
        }
        if (qualifier != kNoToken) {
            current_ = qualifier;
            expectQualifiedName_ = true;
        }
    } else if (expectQualifiedName_) {
        expectQualifiedName_ = false;
        current_ = kNoToken;
    }
    previous_ = index;
    return qualifierHere;
}

} // namespace

// ---- The outline ------------------------------------------------------------

SourceOutline::SourceOutline(std::string_view text) : text_(text) {
    // Even an empty text has one line, which begins at 0.
    lineStarts_.push_back(0);
    for (std::size_t offset = text.find('\n'); offset != std::string_view::npos;
         offset = text.find('\n', offset + 1)) {
        lineStarts_.push_back(offset + 1);
    }
    // Scans the whole text before procedures are cut, as the end of a procedure is known only from
    // the next TRANSLATE. Tokens before the first TRANSLATE belong to no procedure and are not
    // parsed.
    TokenScanner(text_, tokens_, comments_).Run();
    for (std::size_t index = 0; index < tokens_.size(); ++index) {
        if (tokens_[index].kind != TokenKind::Keyword || tokens_[index].keyword != token::TRANSLATE) {
            continue;
        }
        // Closes the procedure before at this TRANSLATE. Procedures thus follow each other without
        // a gap, and the last one keeps the end of the text.
        if (!procedures_.empty()) {
            procedures_.back().end = tokens_[index].begin;
            procedures_.back().endToken = index;
        }
        Procedure procedure;
        procedure.begin = tokens_[index].begin;
        procedure.end = text_.size();
        procedure.firstToken = index;
        procedure.endToken = tokens_.size();
        procedures_.push_back(std::move(procedure));
    }
    for (Procedure &procedure : procedures_) {
        ProcedureParser(text_, tokens_, procedure).Parse();
        QualifierTracker tracker(text_, tokens_, procedure.endToken);
        for (std::size_t index = procedure.firstToken; index < procedure.endToken; ++index) {
            const std::size_t qualifier = tracker.Step(index);
            if (tokens_[index].kind == TokenKind::Name) {
                tokens_[index].qualifier = qualifier;
            }
        }
    }
}

std::optional<std::size_t> SourceOutline::OffsetOf(SourcePosition position) const {
    if (position.line >= lineStarts_.size()) {
        return std::nullopt;
    }
    const std::size_t start = lineStarts_[position.line];
    std::size_t end = position.line + 1 < lineStarts_.size() ? lineStarts_[position.line + 1] - 1 : text_.size();
    if (end > start && text_[end - 1] == '\r') {
        --end;
    }
    return start + std::min(position.byteColumn, end - start);
}

std::size_t SourceOutline::LineNumberOf(std::size_t offset) const {
    return static_cast<std::size_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
                                    lineStarts_.begin());
}

// The last procedure that begins at or before the offset. Its end need not be tested, since it
// reaches to the next one or to the end of the text; null before the first TRANSLATE.
const Procedure *SourceOutline::ProcedureAt(std::size_t offset) const {
    auto after = std::upper_bound(procedures_.begin(), procedures_.end(), offset,
                                  [](std::size_t at, const Procedure &procedure) { return at < procedure.begin; });
    return after == procedures_.begin() ? nullptr : &*(after - 1);
}

// An offset at the very end of a word still counts as on it, as a cursor behind the last letter
// does. Where two words touch, the one that begins at the offset wins.
std::size_t SourceOutline::WordTokenAt(std::size_t offset) const {
    auto isWord = [this](std::size_t index) {
        return tokens_[index].kind == TokenKind::Name || tokens_[index].kind == TokenKind::Keyword;
    };
    auto after = std::upper_bound(tokens_.begin(), tokens_.end(), offset,
                                  [](std::size_t at, const Token &token) { return at < token.begin; });
    const std::size_t next = static_cast<std::size_t>(after - tokens_.begin());
    if (next == 0) {
        return kNoToken;
    }
    const std::size_t index = next - 1;
    if (isWord(index) && offset <= tokens_[index].end) {
        return index;
    }
    // The cursor right after a name that a punctuation character follows.
    if (tokens_[index].begin == offset && index > 0 && isWord(index - 1) && tokens_[index - 1].end == offset) {
        return index - 1;
    }
    return kNoToken;
}

// The last token that ends at or before the offset; one that the offset lies inside does not
// count.
std::size_t SourceOutline::LastTokenBefore(std::size_t offset) const {
    auto after = std::upper_bound(tokens_.begin(), tokens_.end(), offset,
                                  [](std::size_t at, const Token &token) { return at < token.end; });
    return after == tokens_.begin() ? kNoToken : static_cast<std::size_t>(after - tokens_.begin()) - 1;
}

// Tests comments first, as they have no tokens, then the token around the offset, then the
// condition left by the token before. The place just before a '#' is still code, the end of the
// comment is not.
bool SourceOutline::InCodeAt(std::size_t offset) const {
    auto comment = std::upper_bound(comments_.begin(), comments_.end(), offset,
                                    [](std::size_t at, const TextSpan &span) { return at <= span.begin; });
    if (comment != comments_.begin() && offset <= (comment - 1)->end) {
        return false;
    }
    auto after = std::upper_bound(tokens_.begin(), tokens_.end(), offset,
                                  [](std::size_t at, const Token &token) { return at <= token.begin; });
    if (after != tokens_.begin()) {
        const Token &token = *(after - 1); // the last one that begins before the offset
        // Behind the closing quote of a string code begins again, but an unclosed string or a run
        // of text goes on at its end.
        const bool throughEnd = token.kind == TokenKind::Text || !token.closed;
        if ((token.kind == TokenKind::String || token.kind == TokenKind::Text) &&
            (offset < token.end || (throughEnd && offset == token.end))) {
            return false;
        }
    }
    // Covers places that no token reaches into, such as right after '[' or on a line of bracketed
    // text still empty.
    const std::size_t before = LastTokenBefore(offset);
    return before == kNoToken || tokens_[before].conditionAfter != ScanCondition::BracketedText;
}

std::string SourceOutline::NameValue(std::size_t token) const { return NameValueOf(text_, tokens_[token]); }

// Any part of a joined name gives the whole. It reads each token from the first part to the last,
// which works because the parts of a name without substitutions are neighbours.
std::string SourceOutline::FullName(std::size_t token) const {
    const Token &name = tokens_[token];
    if (name.nameFirst == name.nameLast) {
        return UpperCase(NameValue(token));
    }
    std::string joined;
    for (std::size_t part = name.nameFirst; part <= name.nameLast; ++part) {
        joined += NameValue(part);
    }
    return UpperCase(joined);
}

std::string SourceOutline::StringValue(std::size_t token) const { return StringValueOf(text_, tokens_[token]); }

// Stops at the procedure's first token, so a walk backwards ends with kNoToken instead of entering
// the procedure before.
std::size_t SourceOutline::Previous(const Procedure &procedure, std::size_t token) const {
    return token == kNoToken || token <= procedure.firstToken ? kNoToken : token - 1;
}

// Tells which qualifier a name written right after token `after` would have. The tracker keeps no
// history, so each call steps through the procedure from its start.
std::size_t SourceOutline::QualifierAfter(const Procedure &procedure, std::size_t after) const {
    QualifierTracker tracker(text_, tokens_, procedure.endToken);
    if (after == kNoToken || after < procedure.firstToken) {
        return kNoToken;
    }
    for (std::size_t index = procedure.firstToken; index <= after && index < procedure.endToken; ++index) {
        tracker.Step(index);
    }
    return tracker.Current();
}

// Finds the variable before a '.' by walking backwards. For Q(F(1)). the two closing parentheses
// raise the depth to 2 and the opening ones bring it back to 0 just after Q, which is returned;
// without a name there it gives kNoToken.
std::size_t SourceOutline::QualifierOfDot(const Procedure &procedure, std::size_t dot) const {
    auto isPunctuation = [this](std::size_t index, char character) {
        return index != kNoToken && tokens_[index].kind == TokenKind::Punctuation &&
               text_[tokens_[index].begin] == character;
    };
    std::size_t before = Previous(procedure, dot);
    if (before == kNoToken) {
        return kNoToken;
    }
    if (tokens_[before].kind == TokenKind::Name) {
        return before;
    }
    if (!isPunctuation(before, ')')) {
        return kNoToken;
    }
    std::size_t depth = 0;
    for (std::size_t index = before; index != kNoToken; index = Previous(procedure, index)) {
        if (isPunctuation(index, ')')) {
            ++depth;
        } else if (isPunctuation(index, '(') && --depth == 0) {
            const std::size_t name = Previous(procedure, index);
            return name != kNoToken && tokens_[name].kind == TokenKind::Name ? name : kNoToken;
        }
    }
    return kNoToken;
}

// ---- Names and their meaning ------------------------------------------------

namespace {

constexpr std::string_view kInletPrefix = "INPORT_";
constexpr std::string_view kOutletPrefix = "OUTPORT_";
// FLgetabv gives at most three characters.
constexpr std::size_t kAbbreviationCapacity = FL_ABBREVIATION_BYTES - 1;

std::vector<std::string> UpperWords(const std::vector<std::string> &words) {
    std::vector<std::string> upper;
    for (const std::string &word : words) {
        upper.push_back(UpperCase(word));
    }
    return upper;
}

// The abbreviation of a port entry, read no further than its bytes.
std::string_view AbbreviationOf(const trx::PortEntry &entry) {
    // The bytes need not end in a zero, so the length is bounded as well. The view points into the
    // entry and must not outlive it.
    const char *text = reinterpret_cast<const char *>(entry.bytes);
    std::size_t length = 0;
    while (length < kAbbreviationCapacity && text[length] != '\0') {
        ++length;
    }
    return {text, length};
}

std::int32_t SignedByte(const trx::PortEntry &entry, std::size_t offset) {
    // Goes through signed char because plain char is unsigned on some platforms: a byte of 255 has
    // to read as -1.
    return static_cast<signed char>(entry.bytes[offset]);
}

// Null for a kind without a stream type; FindPort then looks for no stream, and StreamKindName
// shows the number.
const char *StreamTypeOfKind(std::int32_t streamKind) {
    switch (streamKind) {
    case FL_STREAM_MATERIAL:
        return "MATERIAL";
    case FL_STREAM_HEAT:
        return "HEAT";
    case FL_STREAM_WORK:
        return "WORK";
    default:
        return nullptr;
    }
}

} // namespace

NameResolver::NameResolver(const SourceOutline &outline, const Procedure &procedure,
                           const trx::Catalogue *catalogue, const LanguageOptions &options)
    : outline_(outline), procedure_(procedure), catalogue_(catalogue), options_(options) {
    trx::DefinitionKind kind = trx::DefinitionKind::Block;
    std::vector<std::string> words = {UpperCase(procedure.name)};
    switch (procedure.kind) {
    case ProcedureKind::Block:
        break;
    case ProcedureKind::FeedStream:
    case ProcedureKind::ProductStream:
    case ProcedureKind::ConnectionStream:
        kind = trx::DefinitionKind::Stream;
        break;
    case ProcedureKind::Reactions:
        kind = trx::DefinitionKind::Record;
        // Compared as written: a quoted chemistry is a reactions set.
        words = procedure.name == "CHEMISTRY" ? std::vector<std::string>{"TOP", "CHEMISTRY"}
                                              : std::vector<std::string>{"TOP", "REACTIONS", words.front()};
        break;
    }
    if (procedure.name.empty()) {
        procedureRecord_.description = "the procedure's record";
    } else {
        procedureRecord_.description = std::string(kind == trx::DefinitionKind::Block    ? "block "
                                                   : kind == trx::DefinitionKind::Stream ? "stream "
                                                                                         : "record ") +
                                       trx::JoinWords(words);
    }
    // The record stays without a definition both when there is no catalogue and when the catalogue
    // has no such entry. `missing` tells the two apart: it is set only when there was a catalogue
    // to search.
    if (catalogue_ != nullptr && !procedure.name.empty()) {
        procedureRecord_.definition = catalogue_->Find(kind, words);
    }
    procedureRecord_.missing = catalogue_ != nullptr && procedureRecord_.definition == nullptr;
}

// Names known before the first statement, which depend on the kind of procedure. SymbolReplay
// enters them first, so a declaration of BLOCKID in a block finds this entry and makes none of its
// own.
std::vector<NameResolver::Predefined> NameResolver::PredefinedNames() const {
    switch (procedure_.kind) {
    case ProcedureKind::Block:
        return {{"BLOCKID", DeclaredType::Character},
                {"LONGBLOCKID", DeclaredType::Character},
                {"PDRIVEN", DeclaredType::Integer}};
    case ProcedureKind::Reactions:
        return {{"REACTIONID", DeclaredType::Character}, {"PDRIVEN", DeclaredType::Integer}};
    default:
        return {{"STREAM_ID", DeclaredType::Character},
                {"STREAMTYPE", DeclaredType::Character},
                {"PDRIVEN", DeclaredType::Integer}};
    }
}

// ---- The symbol table, replayed -------------------------------------------

namespace {

// Records are told apart by a small number, as the data manager's handles
// tell them apart. 0 is no record: the data manager then searches the
// procedure's own, but the symbol table keeps its entries apart.
using RecordKey = std::uint32_t;
// These two keys are also positions in records_, so the constructor of SymbolReplay must put its
// first two records there in this order.
constexpr RecordKey kNoRecord = 0;
constexpr RecordKey kProcedureRecordKey = 1;

// The compiler's kinds of symbol: ELVOR variable (0), procedure variable
// (1), port connection variable (2), qualifier variable (4).
enum class EntryKind : std::uint8_t { Elvor, ProcedureVariable, Port, Qualifier };

struct ReplayedEntry {
    EntryKind kind;
    RecordKey host; // where an ELVOR variable was found; what a qualifier or port opens
    NameMeaning meaning;
    std::size_t madeAt; // the token whose resolution made it
};

} // namespace

// Rebuilds the symbol table as it stands after a given token. An object serves one run: build it,
// call RunThrough once, then ask. A second run would enter the names again from the procedure's
// first token.
class NameResolver::SymbolReplay {
public:
    explicit SymbolReplay(const NameResolver &resolver);

    // Enters the names of the procedure up to and including token `last`.
    void RunThrough(std::size_t last);
    // What the last name entered means.
    const NameMeaning &LastMeaning() const { return lastMeaning_; }
    std::size_t LastMadeAt() const { return lastMadeAt_; }
    // The record a name opens when a '.' follows it.
    const LookupRecord &RecordOpenedBy(std::size_t token) const { return Record(hosts_[token - firstToken_]); }
    RecordKey KeyOpenedBy(std::size_t token) const { return hosts_[token - firstToken_]; }

private:
    struct Found {
        NameMeaning meaning;
        RecordKey host = kNoRecord;
        std::size_t madeAt = kNoToken;
    };

    // A name that opens no record is searched for in the procedure's record, although its entries
    // stay under key 0.
    const LookupRecord &Record(RecordKey key) const {
        return records_[key == kNoRecord ? kProcedureRecordKey : key];
    }
    RecordKey KeyOf(const LookupRecord &record);
    Found Append(EntryKind kind, RecordKey host, NameMeaning meaning, std::size_t token);
    Found FromEntry(std::size_t entry) const {
        return {entries_[entry].meaning, entries_[entry].host, entries_[entry].madeAt};
    }
    std::optional<std::size_t> LookUpReference(const std::string &name, bool prefixed, RecordKey record) const;
    Found Declare(std::size_t token);
    Found ResolveReference(std::size_t token, RecordKey record);
    RecordKey PathRecord(const Declaration &declaration);
    RecordKey PortRecord(const PortMeaning &port, const std::string &name);

    const NameResolver &resolver_;
    std::size_t firstToken_;
    std::vector<ReplayedEntry> entries_;
    // The first entry of a kind for each name, which is what the compiler's
    // walk in index order finds.
    std::map<std::string, std::size_t, std::less<>> firstProcedureVariable_;
    std::map<std::string, std::size_t, std::less<>> firstNotElvor_;
    std::map<std::pair<std::string, RecordKey>, std::size_t> firstElvor_;
    std::vector<LookupRecord> records_;
    std::map<std::pair<const trx::Definition *, std::string>, RecordKey> recordKeys_;
    std::vector<RecordKey> hosts_; // by token, from the procedure's first
    NameMeaning lastMeaning_;
    std::size_t lastMadeAt_ = kNoToken;
};

NameResolver::SymbolReplay::SymbolReplay(const NameResolver &resolver)
    : resolver_(resolver), firstToken_(resolver.procedure_.firstToken),
      hosts_(resolver.procedure_.endToken - resolver.procedure_.firstToken, kNoRecord) {
    // Must come before KeyOf, which then gives the procedure's record key 1.
    records_.push_back({}); // kNoRecord, never shown
    KeyOf(resolver.procedureRecord_);
    for (const Predefined &predefined : resolver.PredefinedNames()) {
        NameMeaning meaning;
        meaning.kind = MeaningKind::Predefined;
        meaning.name = predefined.name;
        meaning.predefinedType = predefined.type;
        Append(EntryKind::ProcedureVariable, kNoRecord, std::move(meaning), kNoToken);
    }
}

// Two ways to the same definition share a key. Records without a definition are told apart by
// their description, which is why callers put the path or the port's name into it.
RecordKey NameResolver::SymbolReplay::KeyOf(const LookupRecord &record) {
    const auto identity = std::make_pair(record.definition, record.definition ? std::string() : record.description);
    auto [known, added] = recordKeys_.emplace(identity, static_cast<RecordKey>(records_.size()));
    // The key was taken from the size before the append, so it is the position where the record
    // goes now.
    if (added) {
        records_.push_back(record);
    }
    return known->second;
}

// emplace leaves an earlier entry of the same name in place. The maps are filled before the
// meaning is moved into entries_, since they need its name.
NameResolver::SymbolReplay::Found NameResolver::SymbolReplay::Append(EntryKind kind, RecordKey host,
                                                                     NameMeaning meaning, std::size_t token) {
    const std::size_t index = entries_.size();
    if (kind == EntryKind::Elvor) {
        firstElvor_.emplace(std::make_pair(meaning.name, host), index);
    } else {
        firstNotElvor_.emplace(meaning.name, index);
    }
    if (kind == EntryKind::ProcedureVariable) {
        firstProcedureVariable_.emplace(meaning.name, index);
    }
    entries_.push_back({kind, host, std::move(meaning), token});
    return FromEntry(index);
}

// While '@' marks ELVOR variables a prefixed name finds only ELVOR entries of
// the current record and a plain one only the others; without the prefix a
// name finds either, whichever came first.
std::optional<std::size_t> NameResolver::SymbolReplay::LookUpReference(const std::string &name, bool prefixed,
                                                                     RecordKey record) const {
    std::optional<std::size_t> elvor;
    std::optional<std::size_t> other;
    if (!resolver_.options_.atPrefix || prefixed) {
        if (auto found = firstElvor_.find(std::make_pair(name, record)); found != firstElvor_.end()) {
            elvor = found->second;
        }
    }
    // These entries are found by name alone, so even after a '.' a plain name can be a variable of
    // the procedure. ELVOR entries count only for the record they were found in.
    if (!resolver_.options_.atPrefix || !prefixed) {
        if (auto found = firstNotElvor_.find(name); found != firstNotElvor_.end()) {
            other = found->second;
        }
    }
    // Entries are numbered as they are made, so the smaller index is the earlier one.
    if (elvor && other) {
        return std::min(*elvor, *other);
    }
    return elvor ? elvor : other;
}

void NameResolver::SymbolReplay::RunThrough(std::size_t last) {
    const std::vector<Token> &tokens = resolver_.outline_.Tokens();
    // Token `last` is included, but the run stays within the procedure.
    const std::size_t end = std::min(last + 1, resolver_.procedure_.endToken);
    for (std::size_t index = firstToken_; index < end; ++index) {
        const Token &token = tokens[index];
        if (token.kind != TokenKind::Name) {
            continue;
        }
        // The later parts of a name written as several identifiers are the
        // name that its first part entered.
        if (token.nameFirst != index) {
            // A '.' after a joined name refers to its last part, so that part needs the record
            // too.
            hosts_[index - firstToken_] = hosts_[token.nameFirst - firstToken_];
            continue;
        }
        Found found;
        if (token.role == NameRole::Declared) {
            found = Declare(index);
        } else if (token.role == NameRole::Reference) {
            // The qualifier stands before this name, so the loop has already filled in the record
            // it opens.
            const RecordKey record =
                token.qualifier == kNoToken ? kProcedureRecordKey : hosts_[token.qualifier - firstToken_];
            found = ResolveReference(index, record);
        } else {
            // Procedure names, computed parts and statement texts enter nothing and leave the last
            // meaning alone. LastMeaning() therefore answers for `last` only when that token is a
            // declared name or a reference.
            continue;
        }
        hosts_[index - firstToken_] = found.host;
        lastMeaning_ = std::move(found.meaning);
        lastMadeAt_ = found.madeAt;
    }
}

// A name declared again keeps its first entry; only procedure variables are
// seen, so a second qualifier of a name makes an entry of its own.
NameResolver::SymbolReplay::Found NameResolver::SymbolReplay::Declare(std::size_t token) {
    const Token &name = resolver_.outline_.Tokens()[token];
    NameMeaning meaning;
    meaning.name = resolver_.outline_.FullName(token);
    if (name.declaration == kNoToken) {
        meaning.kind = MeaningKind::TooLong;
        return {std::move(meaning), kNoRecord, kNoToken};
    }
    if (auto earlier = firstProcedureVariable_.find(meaning.name); earlier != firstProcedureVariable_.end()) {
        return FromEntry(earlier->second);
    }
    const Declaration &declaration = resolver_.procedure_.declarations[name.declaration];
    meaning.kind = MeaningKind::Declared;
    // Points into the procedure's declarations, so a meaning must not outlive the outline.
    meaning.declaration = &declaration;
    if (declaration.type == DeclaredType::Qualifier) {
        return Append(EntryKind::Qualifier, PathRecord(declaration), std::move(meaning), token);
    }
    return Append(EntryKind::ProcedureVariable, kNoRecord, std::move(meaning), token);
}

// The compiler's order: the symbol table, then the data manager for an
// ELVOR reference, then the ports, and else a new undeclared real.
NameResolver::SymbolReplay::Found NameResolver::SymbolReplay::ResolveReference(std::size_t token,
                                                                               RecordKey recordKey) {
    const std::string writtenName = resolver_.outline_.FullName(token);
    const bool atPrefix = resolver_.options_.atPrefix;
    NameMeaning meaning;
    // '@' is a mark only while the option is on, and it is taken off before the length is checked:
    // @FLOW is looked up as FLOW. With the option off '@' is part of the name.
    meaning.prefixed = atPrefix && !writtenName.empty() && writtenName.front() == '@';
    meaning.name = meaning.prefixed ? writtenName.substr(1) : writtenName;
    if (meaning.name.size() > kLongestName) {
        meaning.kind = MeaningKind::TooLong;
        return {std::move(meaning), kNoRecord, kNoToken};
    }
    if (std::optional<std::size_t> entry = LookUpReference(meaning.name, meaning.prefixed, recordKey)) {
        return FromEntry(*entry);
    }
    // Refers into records_, which PortRecord may enlarge, so it must not be read after that call.
    const LookupRecord &record = Record(recordKey);
    if (!atPrefix || meaning.prefixed) {
        // With a definition the name is either among its variables or goes on to the ports;
        // without one it is taken as an unchecked ELVOR variable, unless it is a plain name that
        // has the form of a port.
        if (record.definition != nullptr) {
            for (const trx::Variable &variable : record.definition->variables) {
                if (variable.name == meaning.name) {
                    meaning.kind = MeaningKind::Elvor;
                    meaning.record = record;
                    meaning.variable = &variable;
                    return Append(EntryKind::Elvor, recordKey, std::move(meaning), token);
                }
            }
        } else if (meaning.prefixed || !resolver_.FindPort(meaning.name, meaning.port)) {
            // Nothing to look the name up in: it may be there.
            meaning.kind = MeaningKind::ElvorUnchecked;
            meaning.record = record;
            meaning.mayBeUndeclared = !meaning.prefixed;
            return Append(EntryKind::Elvor, recordKey, std::move(meaning), token);
        }
    }
    if (resolver_.FindPort(meaning.name, meaning.port)) {
        meaning.kind = MeaningKind::Port;
        const RecordKey opened = PortRecord(meaning.port, meaning.name);
        return Append(EntryKind::Port, opened, std::move(meaning), token);
    }
    // Entered as a procedure variable, so later uses of the plain name find this entry instead of
    // making another.
    meaning.kind = MeaningKind::Undeclared;
    meaning.record = record;
    return Append(EntryKind::ProcedureVariable, kNoRecord, std::move(meaning), token);
}

// What VAgetrtp gives for the path: no record for a path that is not there
// or too long.
RecordKey NameResolver::SymbolReplay::PathRecord(const Declaration &declaration) {
    // kNoRecord means the path is known to lead nowhere; without a catalogue the record exists but
    // is unchecked, and its names are accepted as possible.
    if (declaration.path.size() > kQualifierPathCapacity) {
        return kNoRecord;
    }
    if (resolver_.catalogue_ == nullptr) {
        return KeyOf({nullptr, "record " + PathText(declaration.path), false});
    }
    const trx::Definition *definition = resolver_.RecordOfPath(declaration);
    return definition != nullptr ? KeyOf({definition, DefinitionDescription(*definition), false}) : kNoRecord;
}

RecordKey NameResolver::SymbolReplay::PortRecord(const PortMeaning &port, const std::string &name) {
    // The port's name in the description gives each unchecked port a record of its own.
    if (!port.checked) {
        return KeyOf({nullptr, "the stream of " + name, false});
    }
    return port.stream != nullptr ? KeyOf({port.stream, DefinitionDescription(*port.stream), false}) : kNoRecord;
}

// `token` must be a declared name or a reference. An undeclared meaning is completed with line
// numbers here, because the replay stops at the token and does not see a declaration further down.
NameMeaning NameResolver::Resolve(std::size_t token) const {
    SymbolReplay replay(*this);
    replay.RunThrough(token);
    NameMeaning meaning = replay.LastMeaning();
    if (meaning.kind != MeaningKind::Undeclared) {
        return meaning;
    }
    const std::vector<Token> &tokens = outline_.Tokens();
    const std::string written = outline_.FullName(token);
    const bool prefixedHere = options_.atPrefix && !written.empty() && written.front() == '@';
    if (prefixedHere) {
        return meaning; // a prefixed name that is not in the record is always a new entry
    }
    // An entry that an '@' reference made is found by the plain name too.
    meaning.prefixed = false;
    auto declared = procedure_.firstDeclarationOf.find(meaning.name);
    if (declared != procedure_.firstDeclarationOf.end()) {
        const std::size_t declarationToken = procedure_.declarations[declared->second].firstToken;
        meaning.declarationLine = outline_.LineNumberOf(tokens[declarationToken].begin);
        if (declarationToken <= tokens[token].nameFirst && replay.LastMadeAt() != kNoToken) {
            meaning.firstUseLine = outline_.LineNumberOf(tokens[replay.LastMadeAt()].begin);
        }
    }
    return meaning;
}

// For a qualifier that opens no record this gives the procedure's record, where the name is then
// searched for; QualifiedRecord gives null instead.
LookupRecord NameResolver::RecordFor(std::size_t qualifier) const {
    if (qualifier == kNoToken) {
        return procedureRecord_;
    }
    SymbolReplay replay(*this);
    replay.RunThrough(qualifier);
    return replay.RecordOpenedBy(qualifier);
}

// Only a qualifier variable or a port connection variable opens a record;
// anything else before a '.' is an error, after which the compiler searches
// the procedure's record.
const trx::Definition *NameResolver::QualifiedRecord(std::size_t qualifier) const {
    SymbolReplay replay(*this);
    replay.RunThrough(qualifier);
    const NameMeaning &meaning = replay.LastMeaning();
    const bool opensRecord =
        meaning.kind == MeaningKind::Port ||
        (meaning.kind == MeaningKind::Declared && meaning.declaration->type == DeclaredType::Qualifier);
    // The key has to be tested first, since RecordOpenedBy would give the procedure's record for
    // kNoRecord.
    return opensRecord && replay.KeyOpenedBy(qualifier) != kNoRecord ? replay.RecordOpenedBy(qualifier).definition
                                                                     : nullptr;
}

const trx::Definition *NameResolver::RecordOfPath(const Declaration &declaration) const {
    if (catalogue_ == nullptr || declaration.path.size() > kQualifierPathCapacity) {
        return nullptr;
    }
    // The path is kept as written in the source, so it is put in capitals for the search.
    return catalogue_->Find(trx::DefinitionKind::Record, UpperWords(declaration.path));
}

// Only block procedures have ports. Without the block's definition a port
// name may be a port: that cannot be checked.
bool NameResolver::FindPort(const std::string &name, PortMeaning &port) const {
    // Returns true when the name is, or may be, a port; `port` holds a result only then, as a
    // failed search may leave it partly filled.
    if (procedure_.kind != ProcedureKind::Block || name.empty()) {
        return false;
    }
    const bool inlet = name.front() == 'I';
    const std::string_view prefix = inlet ? kInletPrefix : kOutletPrefix;
    // The prefix is compared first: a name shorter than it fails there, so the subtraction cannot
    // go below zero. INPORT_AB gives an inlet with the abbreviation AB.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() - prefix.size() > kAbbreviationCapacity) {
        return false;
    }
    port = PortMeaning{};
    port.direction = inlet ? trx::kInlet : trx::kOutlet;
    port.abbreviation = name.substr(prefix.size());
    if (procedureRecord_.definition == nullptr) {
        return true;
    }
    for (const trx::PortEntry &entry : procedureRecord_.definition->ports[port.direction]) {
        if (AbbreviationOf(entry) != port.abbreviation) {
            continue;
        }
        port.checked = true;
        port.streamKind = SignedByte(entry, FL_PORT_KIND_OFFSET);
        port.subscripts = SignedByte(entry, FL_PORT_SUBSCRIPTS_OFFSET);
        if (const char *streamType = StreamTypeOfKind(port.streamKind)) {
            // The catalogue cannot be null here, because the block's definition came from it.
            port.stream = catalogue_->Find(trx::DefinitionKind::Stream, {streamType});
        }
        return true;
    }
    return false;
}

// ---- Texts ------------------------------------------------------------------

std::string DefinitionDescription(const trx::Definition &definition) {
    // The shift to small letters holds for A to Z alone, so the keyword must be one word in
    // capitals.
    std::string keyword = trx::DefinitionKeyword(definition.kind);
    std::transform(keyword.begin(), keyword.end(), keyword.begin(),
                   [](char character) { return static_cast<char>(character - 'A' + 'a'); });
    return keyword + ' ' + trx::JoinWords(definition.words);
}

std::string DeclaredTypeName(DeclaredType type) {
    switch (type) {
    case DeclaredType::Integer:
        return "INTEGER";
    case DeclaredType::Real:
        return "REAL";
    case DeclaredType::Character:
        return "CHARACTER";
    case DeclaredType::Qualifier:
        return "qualifier";
    }
    return "";
}

std::string ElvorTypeName(std::int32_t typeCode) {
    switch (typeCode) {
    case VA_TYPE_INTEGER:
        return "INTEGER";
    case VA_TYPE_CHARACTER:
        return "CHARACTER";
    case VA_TYPE_REAL:
        return "REAL";
    default:
        return "type code " + std::to_string(typeCode);
    }
}

// Made to be appended to a description: 1 gives ", 1 dimension", 2 gives ", 2 dimensions" and 0 an
// empty text.
std::string DimensionsText(std::size_t dimensions) {
    if (dimensions == 0) {
        return "";
    }
    return ", " + std::to_string(dimensions) + (dimensions == 1 ? " dimension" : " dimensions");
}

std::string StreamKindName(std::int32_t streamKind) {
    const char *streamType = StreamTypeOfKind(streamKind);
    return streamType != nullptr ? streamType : "stream kind " + std::to_string(streamKind);
}

std::string PathText(const std::vector<std::string> &path) { return trx::JoinWords(UpperWords(path)); }

// Gives the name as it can be written in a source: unchanged when it scans as one name, between
// '%' signs when it holds other characters or is a keyword, as in %INTEGER%. A name with a '%' or
// a line end cannot be quoted and gives an empty text.
std::string WritableName(const std::string &name) {
    const bool plain = !name.empty() && BeginsName(name.front()) &&
                       std::all_of(name.begin() + 1, name.end(), ContinuesName) && KeywordCode(name) == 0;
    if (plain) {
        return name;
    }
    if (name.empty() || name.find_first_of("%\n") != std::string::npos) {
        return "";
    }
    return '%' + name + '%';
}

std::int32_t KeywordCode(std::string_view text) {
    // A text longer than the longest keyword cannot be one, which spares the copy.
    if (text.size() > LongestKeyword()) {
        return 0;
    }
    // The copy also supplies the closing zero that a string_view lacks.
    std::string upper(text); // LookupKeyword upper-cases in place
    return LookupKeyword(upper.data());
}

} // namespace zel::lsp
