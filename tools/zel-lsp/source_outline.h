// What hover and completion know of a document: its tokens, scanned by the
// compiler's own rules, the procedures with their headers and declarations,
// and what each name of a procedure stands for.
#pragma once

#include <trx/catalogue.h>
#include "source_position.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel::lsp {

inline constexpr std::size_t kNoToken = static_cast<std::size_t>(-1);

// The compiler refuses longer names.
inline constexpr std::size_t kLongestName = 40;
// The compiler takes at most this many path texts of a QUALIFIER.
inline constexpr std::size_t kQualifierPathCapacity = 9;

enum class TokenKind : std::uint8_t {
    Name,        // an identifier or a %quoted% name
    Keyword,
    Number,
    String,      // "..." or '...'
    Text,        // a run of bracketed text
    Punctuation, // one character: operators, brackets, '&', ',', '.'
    LineEnd,     // a line end that is a token: after a line statement, in bracketed text
};

// The scanner's start conditions, which decide what the characters mean.
enum class ScanCondition : std::uint8_t { Code, BracketedText, Substitution, LineStatement };

// What a name token is in its procedure.
enum class NameRole : std::uint8_t {
    Reference,     // a variable referred to, resolved as the compiler resolves it
    Declared,      // a name being declared by a type keyword or QUALIFIER
    ProcedureName, // the name in the procedure's header
    StatementText, // part of a MACRO name or a WITHIN path, which are texts
    ComputedPart,  // an identifier of a name with a part computed at run time
};

struct Token {
    TokenKind kind = TokenKind::Name;
    ScanCondition condition = ScanCondition::Code;      // the one it was scanned in
    ScanCondition conditionAfter = ScanCondition::Code; // the current one after it
    // A string or quoted name that ran into the line end has no closing
    // character; the line end is not part of the token.
    bool closed = true;
    bool quoted = false; // a %quoted% name
    std::int32_t keyword = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    // Names only.
    NameRole role = NameRole::Reference;
    std::int32_t statementKeyword = 0; // MACRO or WITHIN, for StatementText
    std::size_t declaration = kNoToken; // index in the procedure's declarations, for Declared
    // A name written as identifiers next to each other is one name: the
    // first and last token of it (the token itself for most names).
    std::size_t nameFirst = kNoToken;
    std::size_t nameLast = kNoToken;
    // The qualifier (a name token) whose record the name is looked up in,
    // inside a qualified reference.
    std::size_t qualifier = kNoToken;
};

enum class ProcedureKind : std::uint8_t { Block, FeedStream, ProductStream, ConnectionStream, Reactions };

enum class DeclaredType : std::uint8_t { Integer, Real, Character, Qualifier };

struct Declaration {
    std::string name; // upper case, as the symbol table keeps it
    DeclaredType type = DeclaredType::Real;
    std::size_t dimensions = 0;
    std::vector<std::string> path; // a qualifier's path texts, as written
    std::size_t firstToken = kNoToken;
};

struct Procedure {
    ProcedureKind kind = ProcedureKind::Block;
    // The type name of the header as the compiler keeps it; empty when the
    // header has none.
    std::string name;
    std::size_t begin = 0; // byte offset of its TRANSLATE
    std::size_t end = 0;   // where the next TRANSLATE begins, or the end of the text
    std::size_t firstToken = 0;
    std::size_t endToken = 0;
    std::vector<Declaration> declarations; // in text order
    // The first declaration of each name, which is the one the compiler keeps.
    std::map<std::string, std::size_t, std::less<>> firstDeclarationOf;
};

struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

class SourceOutline {
public:
    explicit SourceOutline(std::string_view text);

    std::string_view Text() const { return text_; }
    const std::vector<Token> &Tokens() const { return tokens_; }
    const std::vector<Procedure> &Procedures() const { return procedures_; }

    // The byte offset of a position; a column past the end of its line is
    // the line's end. Nothing for a line past the last one.
    std::optional<std::size_t> OffsetOf(SourcePosition position) const;
    // 1-based, as the compiler numbers lines.
    std::size_t LineNumberOf(std::size_t offset) const;

    // The procedure whose text holds the offset; null before the first one.
    const Procedure *ProcedureAt(std::size_t offset) const;
    // The name or keyword token that the offset lies in or right after.
    std::size_t WordTokenAt(std::size_t offset) const;
    // The last token that ends at or before the offset.
    std::size_t LastTokenBefore(std::size_t offset) const;
    // False inside a comment, a string or bracketed text, where nothing the
    // cursor touches is code.
    bool InCodeAt(std::size_t offset) const;

    // The value the scanner gives a name token: upper case, or for a
    // quoted name the text between the '%' characters as written.
    std::string NameValue(std::size_t token) const;
    // The whole name a name token is part of, upper case, as the symbol
    // table routines compare it.
    std::string FullName(std::size_t token) const;
    // A string token's value: the text between the quotes.
    std::string StringValue(std::size_t token) const;

    // The token before `token` in the same procedure, or kNoToken.
    std::size_t Previous(const Procedure &procedure, std::size_t token) const;
    // The qualifier whose record a name written after token `after` (or at
    // the procedure's start, for kNoToken) would be looked up in.
    std::size_t QualifierAfter(const Procedure &procedure, std::size_t after) const;
    // For a '.' token: the qualifier before it (a name, or the name before a
    // subscript list), or kNoToken.
    std::size_t QualifierOfDot(const Procedure &procedure, std::size_t dot) const;

private:
    std::string_view text_;
    std::vector<std::size_t> lineStarts_;
    std::vector<Token> tokens_;
    std::vector<TextSpan> comments_;
    std::vector<Procedure> procedures_;
};

// ---- What a name stands for ------------------------------------------------

// The record that ELVOR variables are looked up in.
struct LookupRecord {
    // Null when there are no record definitions or the record is not among them.
    const trx::Definition *definition = nullptr;
    // How the source names it: "block MIXER", "record TOP COMPONENTS", or
    // "the stream of INPORT_F" when nothing more is known.
    std::string description;
    // The record definitions were read and have no such record.
    bool missing = false;
};

struct PortMeaning {
    trx::PortDirection direction = trx::kInlet;
    std::string abbreviation;
    bool checked = false; // the port was found among the block type's ports
    std::int32_t streamKind = 0;
    std::int32_t subscripts = 0;
    const trx::Definition *stream = nullptr; // the stream type of the port's kind
};

enum class MeaningKind : std::uint8_t {
    Predefined,
    Declared,
    Elvor,          // found in the record
    ElvorUnchecked, // an ELVOR reference that no record definitions can confirm
    Port,
    Undeclared,
    TooLong,
};

struct NameMeaning {
    MeaningKind kind = MeaningKind::Undeclared;
    // The name as the compiler looks it up: upper case, without the '@' of
    // a prefixed reference.
    std::string name;
    DeclaredType predefinedType = DeclaredType::Character;
    const Declaration *declaration = nullptr;
    LookupRecord record; // Elvor and ElvorUnchecked; Undeclared prefixed: where it was not found
    const trx::Variable *variable = nullptr;
    PortMeaning port;
    bool prefixed = false;
    // ElvorUnchecked: without record definitions a name without '@' may
    // also be undeclared.
    bool mayBeUndeclared = false;
    // Undeclared: the line of the name's first declaration when that comes
    // after this use, or when an earlier use already made the name an
    // undeclared real (then at `firstUseLine`), which the declaration keeps.
    std::size_t declarationLine = 0;
    std::size_t firstUseLine = 0;
};

// Resolves the names of one procedure as the compiler would, against the
// record definitions when there are some: the names up to the one asked
// about are entered into a symbol table in text order, so that what a
// name means is what the compiler's table gives at that point.
class NameResolver {
public:
    NameResolver(const SourceOutline &outline, const Procedure &procedure, const trx::Catalogue *catalogue,
                 const LanguageOptions &options);

    // A name token of the procedure, by its role: a declared name gives the
    // entry its declaration finds or makes, a reference the one it is
    // resolved to in its qualifier's record.
    NameMeaning Resolve(std::size_t token) const;
    // Where a name written after `qualifier` (a name token, or kNoToken
    // for the procedure's own record) looks ELVOR variables up.
    LookupRecord RecordFor(std::size_t qualifier) const;
    // The record of a qualifier variable's path or of a port's stream type,
    // when the record definitions have it; null for any other name.
    const trx::Definition *QualifiedRecord(std::size_t qualifier) const;
    // The record of a qualifier declaration's path; null without record
    // definitions, for a path they do not have, and for one too long.
    const trx::Definition *RecordOfPath(const Declaration &declaration) const;

    const LookupRecord &ProcedureRecord() const { return procedureRecord_; }
    // The predefined names of the procedure's kind, in table order.
    struct Predefined {
        const char *name;
        DeclaredType type;
    };
    std::vector<Predefined> PredefinedNames() const;
    const trx::Catalogue *Catalogue() const { return catalogue_; }
    bool AtPrefix() const { return options_.atPrefix; }

private:
    class SymbolReplay;

    // The port a port name stands for in a block procedure; false for a
    // name that is no port connection variable.
    bool FindPort(const std::string &name, PortMeaning &port) const;

    const SourceOutline &outline_;
    const Procedure &procedure_;
    const trx::Catalogue *catalogue_;
    LanguageOptions options_;
    LookupRecord procedureRecord_;
};

// ---- Texts shared by hover and completion ----------------------------------

// "block MIXER", "stream MATERIAL", "record TOP COMPONENTS".
std::string DefinitionDescription(const trx::Definition &definition);
std::string DeclaredTypeName(DeclaredType type);
// INTEGER, CHARACTER, REAL, or "type code N" for any other code.
std::string ElvorTypeName(std::int32_t typeCode);
// "", ", 1 dimension", ", 3 dimensions".
std::string DimensionsText(std::size_t dimensions);
// MATERIAL, HEAT, WORK, or "stream kind N".
std::string StreamKindName(std::int32_t streamKind);
// The path words upper case and joined by blanks, as a record's words are.
std::string PathText(const std::vector<std::string> &path);
// How a name can be written in a source: as it is when it scans as one
// plain name, between '%' characters otherwise; empty when it cannot be
// written at all.
std::string WritableName(const std::string &name);
// The keyword code of a text, or 0.
std::int32_t KeywordCode(std::string_view text);

} // namespace zel::lsp
