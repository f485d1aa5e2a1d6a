/*
 * Builds the hover text for the name at a cursor position. DescribeNameAt makes a SourceOutline of
 * the whole text, finds the word token under the cursor and returns nothing when the position or
 * the token does not exist. A keyword is answered at once; a name goes to DescribeNameToken, which
 * needs the procedure around it, makes a NameResolver for that procedure and chooses by the
 * token's role. References and declarations are resolved to a NameMeaning, whose kind then selects
 * the helper that words it. Everything is worked out afresh on each call.
 */
#include "name_information.h"

#include "scanner/token_codes.h"
#include "source_outline.h"

#include <algorithm>

namespace zel::lsp {
namespace {

// Names beyond the compiler's 40 characters are refused; showing a little
// more makes that visible without filling the hover with a huge token.
constexpr std::size_t kLongestShownName = kLongestName + 8;

// A Markdown code span that holds any text: its fence is longer than any
// run of backticks inside, and blanks pad a text that begins or ends with one.
std::string CodeSpan(std::string text) {
    // The text is cut before the backticks are counted, so the fence fits what is shown. With the
    // limit at 40 + 8, a name of 48 characters stays whole and one of 49 becomes its first 48 and
    // three dots.
    if (text.size() > kLongestShownName) {
        text = text.substr(0, kLongestShownName) + "...";
    }
    std::size_t longestRun = 0;
    std::size_t run = 0;
    for (const char character : text) {
        run = character == '`' ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    // A text with two backticks in a row gets a fence of three, and one without any gets a single
    // backtick.
    const std::string fence(longestRun + 1, '`');
    // The test for an empty text must come first, as front and back of an empty string are
    // undefined.
    const bool padded = !text.empty() && (text.front() == '`' || text.back() == '`');
    const std::string pad = padded ? " " : "";
    return fence + pad + text + pad + fence;
}

std::string RecordNote(const LookupRecord &record) {
    return record.missing ? ", which is not in the record definitions" : "";
}

std::string DescribeDeclaration(const Declaration &declaration) {
    if (declaration.type != DeclaredType::Qualifier) {
        return "procedure variable, " + DeclaredTypeName(declaration.type) + DimensionsText(declaration.dimensions);
    }
    return "qualifier variable" + DimensionsText(declaration.dimensions);
}

std::string DescribeQualifier(const Declaration &declaration, const NameResolver &resolver) {
    std::string text = "qualifier variable";
    // The order of the tests matters: a path over the capacity stands for no record whatever the
    // catalogue holds, and without a catalogue RecordOfPath gives null too, which must not be
    // worded as a record that is missing.
    if (declaration.path.size() > kQualifierPathCapacity) {
        text += " with a path of more than 9 names, which stands for no record";
    } else if (resolver.Catalogue() == nullptr) {
        text += " for record " + PathText(declaration.path);
    } else if (const trx::Definition *record = resolver.RecordOfPath(declaration)) {
        text += " for " + DefinitionDescription(*record);
    } else {
        text += " for path " + PathText(declaration.path) + ", which is not in the record definitions";
    }
    return text + DimensionsText(declaration.dimensions);
}

std::string DescribePort(const PortMeaning &port, const NameResolver &resolver) {
    const std::string direction = port.direction == trx::kInlet ? "inlet" : "outlet";
    // Unchecked means that the block's definition is not at hand. Only the direction and the
    // abbreviation are known then, both taken from the name itself, so the text stays conditional.
    if (!port.checked) {
        return "port connection variable of " + direction + " port " + port.abbreviation + ", if " +
               resolver.ProcedureRecord().description + " has that port" +
               (resolver.ProcedureRecord().missing ? " (it is not in the record definitions)"
                                                   : " (no record definitions loaded)");
    }
    // The subscript count was read as a signed byte, so a negative one is raised to 0 before the
    // conversion to an unsigned size, where -1 would become a huge number.
    return "port connection variable, " + direction + " port " + port.abbreviation + ", " +
           StreamKindName(port.streamKind) + " stream, CHARACTER" +
           DimensionsText(static_cast<std::size_t>(std::max(port.subscripts, 0)));
}

std::string DescribeElvorUnchecked(const NameMeaning &meaning) {
    const std::string variable = "ELVOR variable " + meaning.name + " of " + meaning.record.description;
    if (meaning.record.missing) {
        return variable + RecordNote(meaning.record);
    }
    // Set for a name written without an '@' mark: it may be a variable of the record or an
    // undeclared name, and without the definition neither can be ruled out.
    if (meaning.mayBeUndeclared) {
        return "not declared in the procedure: an " + variable +
               " if that record has it, else undeclared (scalar REAL); no record definitions loaded";
    }
    return variable + ", if that record has it (no record definitions loaded)";
}

std::string DescribeUndeclared(const NameMeaning &meaning) {
    const std::string assumption = "; the compiler assumes a scalar REAL";
    if (meaning.prefixed) {
        return "undeclared, " + meaning.record.description + " has no variable " + meaning.name + assumption;
    }
    // This test must come before the one for declarationLine alone, because Resolve sets
    // firstUseLine only together with declarationLine; in the other order this text would never be
    // given.
    if (meaning.firstUseLine != 0) {
        return "undeclared: first used at line " + std::to_string(meaning.firstUseLine) +
               ", before its declaration at line " + std::to_string(meaning.declarationLine) + assumption;
    }
    if (meaning.declarationLine != 0) {
        return "undeclared here, declared later at line " + std::to_string(meaning.declarationLine) + assumption;
    }
    return "undeclared" + assumption;
}

std::string DescribeMeaning(const NameMeaning &meaning, const NameResolver &resolver) {
    switch (meaning.kind) {
    case MeaningKind::Predefined:
        return "predefined procedure variable, " + DeclaredTypeName(meaning.predefinedType);
    case MeaningKind::Declared:
        return meaning.declaration->type == DeclaredType::Qualifier
                   ? DescribeQualifier(*meaning.declaration, resolver)
                   : DescribeDeclaration(*meaning.declaration);
    case MeaningKind::Elvor:
        return "ELVOR variable " + meaning.name + " of " + meaning.record.description + ", " +
               ElvorTypeName(meaning.variable->typeCode) +
               DimensionsText(static_cast<std::size_t>(std::max(meaning.variable->dimensions, 0)));
    case MeaningKind::ElvorUnchecked:
        return DescribeElvorUnchecked(meaning);
    case MeaningKind::Port:
        return DescribePort(meaning.port, resolver);
    case MeaningKind::Undeclared:
        return DescribeUndeclared(meaning);
    case MeaningKind::TooLong:
        return "name longer than 40 characters; the compiler refuses it";
    }
    return "";
}

std::string DescribeProcedureName(const Procedure &procedure, const NameResolver &resolver) {
    std::string text;
    switch (procedure.kind) {
    case ProcedureKind::Block:
        text = "block type of this procedure";
        break;
    case ProcedureKind::FeedStream:
        text = "stream type of this FEEDSTREAM procedure";
        break;
    case ProcedureKind::ProductStream:
        text = "stream type of this PRODUCTSTREAM procedure";
        break;
    case ProcedureKind::ConnectionStream:
        text = "stream type of this CONNECTIONSTREAM procedure";
        break;
    case ProcedureKind::Reactions:
        text = "reactions set of this procedure, " + resolver.ProcedureRecord().description;
        break;
    }
    return text + RecordNote(resolver.ProcedureRecord());
}

std::string DescribeNameToken(const SourceOutline &outline, std::size_t token, const trx::Catalogue *catalogue,
                              const LanguageOptions &options) {
    const Token &name = outline.Tokens()[token];
    const Procedure *procedure = outline.ProcedureAt(name.begin);
    // Null means that the name stands before the first TRANSLATE, as a procedure reaches to the
    // next one or to the end of the text. A resolver needs a procedure, so this case has to end
    // here.
    if (procedure == nullptr) {
        return CodeSpan(outline.NameValue(token)) + ": outside any procedure; a source begins with TRANSLATE";
    }
    const NameResolver resolver(outline, *procedure, catalogue, options);
    switch (name.role) {
    case NameRole::ProcedureName:
        return CodeSpan(procedure->name) + ": " + DescribeProcedureName(*procedure, resolver);
    case NameRole::StatementText:
        return CodeSpan(outline.FullName(token)) + ": " +
               (name.statementKeyword == token::MACRO ? "name text of a MACRO statement"
                                                      : "path text of a WITHIN block");
    case NameRole::ComputedPart:
        return CodeSpan(outline.NameValue(token)) +
               ": part of a name computed when the procedure runs; the compiler takes it as a scalar REAL";
    // Resolve answers with the last name entered in its symbol table, which is this token's only
    // for these two roles; the others have to return before.
    case NameRole::Reference:
    case NameRole::Declared:
        break;
    }
    return CodeSpan(outline.FullName(token)) + ": " + DescribeMeaning(resolver.Resolve(token), resolver);
}

} // namespace

// Declarations count from where they stand, as in the compiler: a name used
// before its declaration is described as the undeclared real it is there.
std::optional<std::string> DescribeNameAt(std::string_view documentText, SourcePosition position,
                                          const trx::Catalogue *catalogue, const LanguageOptions &options) {
    const SourceOutline outline(documentText);
    const std::optional<std::size_t> offset = outline.OffsetOf(position);
    if (!offset) {
        return std::nullopt;
    }
    const std::size_t token = outline.WordTokenAt(*offset);
    if (token == kNoToken) {
        return std::nullopt;
    }
    // A keyword needs no procedure, so it is answered even before the first TRANSLATE.
    if (outline.Tokens()[token].kind == TokenKind::Keyword) {
        return CodeSpan(outline.NameValue(token)) + ": keyword";
    }
    return DescribeNameToken(outline, token, catalogue, options);
}

} // namespace zel::lsp
