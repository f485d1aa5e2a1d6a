/*
 * Spoils a generated program in one to three places so that it exercises error handling. The
 * undamaged text is cut into tokens once; each damage then picks a token or an insertion point at
 * random and describes its change as an edit without touching the text. Edits that would collide
 * are dropped, and the rest are applied together at the end. Offsets therefore always refer to the
 * original text. The random source is shared with the caller, and each choice advances it, so
 * adding or reordering draws changes what later choices yield.
 */
#include "damage.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zelgen {
namespace {

constexpr int kMostDamages = 3;
// One longer than the longest name the compiler takes.
constexpr std::size_t kTooLongName = 41;

// One change to the text: `length` characters at `offset` replaced.
struct Edit {
    // Counted in the undamaged source, whatever other edits are chosen. A length of 0 makes the
    // edit a pure insertion, and an empty replacement makes it a deletion.
    std::size_t offset;
    std::size_t length;
    std::string replacement;
};

// A rough cut of the source into tokens, enough to pick one: names,
// numbers, quoted strings and single characters; comments are skipped.
struct Token {
    std::size_t offset;
    std::size_t length;
};

bool NameCharacter(char each) {
    // The cast is needed because isalnum is undefined for negative values other than EOF, which a
    // signed char can hold.
    return std::isalnum(static_cast<unsigned char>(each)) != 0 || each == '_' || each == '@' ||
           each == '$' || each == '!' || each == '|';
}

std::vector<Token> Tokens(const std::string &text) {
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const char each = text[at];
        if (each == ' ' || each == '\n' || each == '\t') {
            ++at;
        } else if (each == '#') {
            // Stops at the newline itself, which the next pass skips as a blank.
            at = text.find('\n', at);
            at = at == std::string::npos ? text.size() : at;
        } else if (each == '"' || each == '\'' || each == '%') {
            // A quoted token includes its closing quote, or the newline if that comes first, so an
            // open string never swallows the following lines. With "ab" at offset 10 the closing
            // quote is at 13, end is 14 and the length 4.
            std::size_t end = text.find_first_of(std::string(1, each) + "\n", at + 1);
            end = end == std::string::npos ? text.size() : end + 1;
            tokens.push_back({at, end - at});
            at = end;
        } else if (NameCharacter(each) || each == '.') {
            // Taking dots along keeps a number such as 2.5 in one token.
            std::size_t end = at + 1;
            while (end < text.size() && (NameCharacter(text[end]) || text[end] == '.')) {
                ++end;
            }
            tokens.push_back({at, end - at});
            at = end;
        } else {
            // Operators of two characters are cut in half: // gives two tokens, so dropping one
            // leaves a single slash.
            tokens.push_back({at, 1});
            ++at;
        }
    }
    return tokens;
}

// Tokens of the procedure bodies only: a damaged first line would show
// nothing beyond a failed parse.
std::vector<Token> BodyTokens(const GeneratedSource &source) {
    std::vector<Token> tokens = Tokens(source.text);
    if (source.insertionPoints.empty()) {
        return tokens;
    }
    // The first insertion point stands for the start of the bodies, so the points have to be in
    // text order.
    const std::size_t bodyStart = source.insertionPoints.front().offset;
    tokens.erase(std::remove_if(tokens.begin(), tokens.end(),
                                [bodyStart](const Token &token) { return token.offset < bodyStart; }),
                 tokens.end());
    return tokens;
}

bool IsName(const std::string &text, const Token &token) {
    // A token that starts with a digit, a dot or an underscore does not count as a name, though
    // NameCharacter accepts digits and underscores further on.
    const char first = text[token.offset];
    return std::isalpha(static_cast<unsigned char>(first)) != 0 || first == '@' || first == '$';
}

// Holds references to the source and the random source, so both must outlive it. The source needs
// at least one insertion point, because several damages pick one without checking.
class Damager {
public:
    Damager(const GeneratedSource &source, RandomSource &random)
        : source_(source), random_(random), tokens_(BodyTokens(source)) {}

    Edit AnyDamage() {
        // The default is the eleventh choice; a new case needs the bound raised with it.
        switch (random_.Below(11)) {
        case 0:
            return DropToken();
        case 1:
            return DuplicateToken();
        case 2:
            return SwapTokens();
        case 3:
            return UndeclaredName();
        case 4:
            return TypeMismatch();
        case 5:
            return UnclosedIf();
        case 6:
            return StrayCharacter();
        case 7:
            return UnterminatedString();
        case 8:
            return UnterminatedText();
        case 9:
            return TooLongName();
        default:
            return WrongSubscriptCount();
        }
    }

private:
    std::string TextOf(const Token &token) const {
        return source_.text.substr(token.offset, token.length);
    }

    const Token &AnyToken() { return tokens_[random_.Below(tokens_.size())]; }

    const InsertionPoint &AnyPoint() {
        return source_.insertionPoints[random_.Below(source_.insertionPoints.size())];
    }

    Edit Insert(const std::string &statement) {
        // The newline ends the inserted statement, so it does not run into the text that follows
        // the point.
        return {AnyPoint().offset, 0, statement + "\n"};
    }

    Edit DropToken() {
        const Token &token = AnyToken();
        return {token.offset, token.length, ""};
    }

    Edit DuplicateToken() {
        const Token &token = AnyToken();
        return {token.offset, 0, TextOf(token) + " "};
    }

    Edit SwapTokens() {
        // One less than the size, so that first + 1 is still a token; this takes at least two
        // tokens.
        const std::size_t first = random_.Below(tokens_.size() - 1);
        const Token &left = tokens_[first];
        const Token &right = tokens_[first + 1];
        const std::size_t between = left.offset + left.length;
        // The text between the two stays in place. For "A = B" with A at 10 and = at 12, the edit
        // replaces 3 characters at 10 by "= A", giving "= A B".
        return {left.offset, right.offset + right.length - left.offset,
                TextOf(right) + source_.text.substr(between, right.offset - between) + TextOf(left)};
    }

    Edit UndeclaredName() {
        // The draws are limited because the body may hold few names or none; after 20 misses a
        // statement with an undeclared name is inserted instead.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const Token &token = AnyToken();
            if (IsName(source_.text, token)) {
                return {token.offset, token.length, "UNDECLARED" + std::to_string(random_.Below(100))};
            }
        }
        return Insert("PDRIVEN = UNDECLARED1 + 1");
    }

    Edit TypeMismatch() {
        const InsertionPoint &point = AnyPoint();
        // The facts must be those of the procedure the point lies in, since the statement assigns
        // to a variable of that procedure.
        const ProcedureFacts &facts = source_.procedures[point.procedure];
        const std::string target = facts.integerTarget.empty() ? "PDRIVEN" : facts.integerTarget;
        static const std::vector<std::string> values = {"\"text\"", "1 + 2.5", "\"A\" // 3",
                                                         "2 ^ 1.5", "SQRT(4)"};
        return {point.offset, 0, target + " = " + random_.Pick(values) + "\n"};
    }

    Edit UnclosedIf() {
        return Insert("IF PDRIVEN > 0 THEN");
    }

    Edit StrayCharacter() {
        // The zero byte is built by length and character, because the literal "\0" would convert
        // to an empty string.
        static const std::vector<std::string> strays = {"?", "~", "{", "}", "\\", "`", ";", ":",
                                                         "\x80", "\xff", std::string(1, '\0')};
        // Any byte from the first insertion point on can be hit, so the stray may land inside a
        // name, a string or a comment.
        const std::size_t offset =
            source_.insertionPoints.front().offset +
            random_.Below(source_.text.size() - source_.insertionPoints.front().offset);
        return {offset, 0, random_.Pick(strays)};
    }

    Edit UnterminatedString() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const Token &token = AnyToken();
            const char first = source_.text[token.offset];
            // The length test passes over a lone quote at the very end of the text, where the last
            // character would be the opening quote itself.
            if ((first == '"' || first == '\'') && token.length >= 2) {
                return {token.offset + token.length - 1, 1, ""};
            }
        }
        return Insert("INFORMATION \"left open");
    }

    Edit UnterminatedText() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const Token &token = AnyToken();
            if (source_.text[token.offset] == ']') {
                return {token.offset, 1, ""};
            }
        }
        return Insert("[text left open");
    }

    Edit TooLongName() {
        std::string name = "LONGNAME";
        // Pads the 8 letters with at least 33 Zs, which makes the name 41 characters or longer.
        name.resize(kTooLongName + random_.Below(10), 'Z');
        for (int attempt = 0; attempt < 20; ++attempt) {
            const Token &token = AnyToken();
            if (IsName(source_.text, token)) {
                return {token.offset, token.length, name};
            }
        }
        return Insert("REAL " + name);
    }

    Edit WrongSubscriptCount() {
        const InsertionPoint &point = AnyPoint();
        const std::vector<ArrayFact> &arrays = source_.procedures[point.procedure].arrays;
        if (arrays.empty()) {
            // A scalar given a subscript.
            return {point.offset, 0, "PDRIVEN(1) = 1\n"};
        }
        const ArrayFact &array = random_.Pick(arrays);
        // One subscript too many or too few: an array of two dimensions gets 3 or 1. With one
        // dimension the lower count is 0, and the reference is then written without parentheses.
        const int count = random_.Chance(50) ? array.dimensions + 1 : array.dimensions - 1;
        std::string reference = array.reference;
        if (count > 0) {
            reference += "(";
            for (int index = 0; index < count; ++index) {
                reference += index > 0 ? ", 1" : "1";
            }
            reference += ")";
        }
        return {point.offset, 0, reference + " = " + reference + "\n"};
    }

    const GeneratedSource &source_;
    RandomSource &random_;
    const std::vector<Token> tokens_;
};

bool Overlaps(const Edit &edit, const std::vector<Edit> &edits) {
    for (const Edit &other : edits) {
        // An insertion counts as one character wide, so two insertions at the same offset collide.
        // One at 10 also collides with a deletion starting at 10, but not with one that covers 8
        // and 9.
        const std::size_t end = edit.offset + std::max<std::size_t>(edit.length, 1);
        const std::size_t otherEnd = other.offset + std::max<std::size_t>(other.length, 1);
        if (edit.offset < otherEnd && other.offset < end) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string DamageProgram(const GeneratedSource &source, RandomSource &random) {
    // Without insertion points no damage can be placed, so a stray character at the end has to do.
    if (source.insertionPoints.empty()) {
        return source.text + "?\n";
    }
    Damager damager(source, random);
    const int count = random.Between(1, kMostDamages);
    std::vector<Edit> edits;
    for (int index = 0; index < count; ++index) {
        const Edit edit = damager.AnyDamage();
        // A colliding edit is not drawn again, so fewer than count may remain; the first is always
        // kept, as there is nothing yet to overlap.
        if (!Overlaps(edit, edits)) {
            edits.push_back(edit);
        }
    }
    // From the end backwards, so that each offset still holds.
    std::sort(edits.begin(), edits.end(),
              [](const Edit &left, const Edit &right) { return left.offset > right.offset; });
    // The offsets are distinct by now, since Overlaps refuses equal ones, so the sorted order does
    // not depend on how ties are broken.
    std::string text = source.text;
    for (const Edit &edit : edits) {
        text.replace(edit.offset, edit.length, edit.replacement);
    }
    return text;
}

} // namespace zelgen
