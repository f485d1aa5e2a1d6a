/*
 * Works out what may be written at a cursor. CompletionsAt outlines the text, finds the procedure
 * and the token before the word being typed, and decides from these which names to gather: only a
 * record's variables after a qualifier's dot, only keywords outside a procedure, otherwise all
 * kinds together. The Add functions fill one CandidateList, which keeps the first candidate for a
 * label and drops later ones, so the order of these calls decides which meaning is shown. Sorted
 * then orders by kind and label and gives the candidates away.
 */
#include "completions.h"

#include "scanner/keyword_table.h"
#include "source_outline.h"

#include <algorithm>
#include <set>

namespace zel::lsp {
namespace {

// The procedure's names come first, the keywords last; within a kind the
// labels are in byte order.
int KindRank(CandidateKind kind) {
    switch (kind) {
    case CandidateKind::ElvorVariable:
        return 0;
    case CandidateKind::ProcedureVariable:
        return 1;
    case CandidateKind::PortConnection:
        return 2;
    case CandidateKind::Qualifier:
        return 3;
    case CandidateKind::Keyword:
        return 4;
    }
    return 4;
}

// Collects candidates in the order in which the compiler would find their
// names, so that a label met a second time is the one that name hides.
class CandidateList {
public:
    // A variable's name is written as a source must write it; a keyword is
    // its own text.
    void Add(const std::string &name, CandidateKind kind, std::string detail) {
        std::string label = kind == CandidateKind::Keyword ? name : WritableName(name);
        // An empty label is dropped, and insert reports false for a label already held, so the
        // first kind and detail stay. The set takes a copy, which leaves the label free to be
        // moved into the candidate.
        if (!label.empty() && labels_.insert(label).second) {
            candidates_.push_back({std::move(label), kind, std::move(detail)});
        }
    }

    // Callable only on an rvalue, because it moves the candidates out and leaves the list unfit
    // for further use.
    std::vector<CompletionCandidate> Sorted() && {
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const CompletionCandidate &a, const CompletionCandidate &b) {
                      const int rankA = KindRank(a.kind);
                      const int rankB = KindRank(b.kind);
                      return rankA != rankB ? rankA < rankB : a.label < b.label;
                  });
        return std::move(candidates_);
    }

private:
    std::set<std::string> labels_;
    std::vector<CompletionCandidate> candidates_;
};

void AddKeywords(CandidateList &list) {
    for (const KeywordEntry *entry = keywordTable; entry->text != nullptr; ++entry) {
        list.Add(entry->text, CandidateKind::Keyword, "keyword");
    }
}

void AddRecordVariables(CandidateList &list, const trx::Definition &record, bool atPrefix) {
    const std::string description = DefinitionDescription(record);
    for (const trx::Variable &variable : record.variables) {
        // A negative count is raised to 0 first; cast as it is, -1 would become the largest
        // size_t.
        list.Add((atPrefix ? "@" : "") + variable.name, CandidateKind::ElvorVariable,
                 ElvorTypeName(variable.typeCode) +
                     DimensionsText(static_cast<std::size_t>(std::max(variable.dimensions, 0))) + ", " +
                     description);
    }
}

std::string QualifierDetail(const Declaration &declaration, const NameResolver &resolver) {
    const std::string detail = "qualifier" + DimensionsText(declaration.dimensions);
    if (declaration.path.size() > kQualifierPathCapacity) {
        return detail + ", path of more than 9 names";
    }
    // Without a catalogue no path can be looked up, so the path is shown as written and not called
    // missing.
    if (resolver.Catalogue() == nullptr) {
        return detail + ", record " + PathText(declaration.path);
    }
    const trx::Definition *record = resolver.RecordOfPath(declaration);
    return detail + (record != nullptr ? ", " + DefinitionDescription(*record)
                                       : ", path " + PathText(declaration.path) + " not in the record definitions");
}

// A declared name that begins with '@' cannot be referred to while the
// prefix marks ELVOR variables.
void AddProcedureNames(CandidateList &list, const Procedure &procedure, const NameResolver &resolver) {
    // Predefined names go in before the declarations, so a declaration with the same label is
    // dropped from the list.
    for (const NameResolver::Predefined &predefined : resolver.PredefinedNames()) {
        list.Add(predefined.name, CandidateKind::ProcedureVariable,
                 DeclaredTypeName(predefined.type) + ", predefined");
    }
    for (const Declaration &declaration : procedure.declarations) {
        if (resolver.AtPrefix() && !declaration.name.empty() && declaration.name.front() == '@') {
            continue;
        }
        if (declaration.type == DeclaredType::Qualifier) {
            list.Add(declaration.name, CandidateKind::Qualifier, QualifierDetail(declaration, resolver));
        } else {
            list.Add(declaration.name, CandidateKind::ProcedureVariable,
                     DeclaredTypeName(declaration.type) + DimensionsText(declaration.dimensions));
        }
    }
}

void AddPorts(CandidateList &list, const Procedure &procedure, const NameResolver &resolver) {
    const trx::Definition *block = resolver.ProcedureRecord().definition;
    if (procedure.kind != ProcedureKind::Block || block == nullptr) {
        return;
    }
    const struct {
        trx::PortDirection direction;
        const char *prefix;
        const char *description;
    } kDirections[] = {{trx::kInlet, "INPORT_", "inlet"}, {trx::kOutlet, "OUTPORT_", "outlet"}};
    for (const auto &direction : kDirections) {
        for (const trx::PortEntry &entry : block->ports[direction.direction]) {
            const char *text = reinterpret_cast<const char *>(entry.bytes);
            // The abbreviation ends at the first NUL or after FL_ABBREVIATION_BYTES - 1 bytes, so
            // an entry without a NUL is not read past that.
            const std::string abbreviation(text, std::find(text, text + FL_ABBREVIATION_BYTES - 1, '\0'));
            const auto streamKind = static_cast<signed char>(entry.bytes[FL_PORT_KIND_OFFSET]);
            // Read as signed, a byte of 0xFF is -1, which the clamp below turns into 0 dimensions.
            const auto subscripts = static_cast<signed char>(entry.bytes[FL_PORT_SUBSCRIPTS_OFFSET]);
            list.Add(direction.prefix + abbreviation, CandidateKind::PortConnection,
                     "CHARACTER" + DimensionsText(static_cast<std::size_t>(std::max<int>(subscripts, 0))) + ", " +
                         direction.description + " port " + abbreviation + ", " + StreamKindName(streamKind) +
                         " stream");
        }
    }
}

} // namespace

// Nothing is offered inside comments, strings and bracketed text, where
// what is typed is not code. After a qualifier's '.' only the variables of
// its record can follow.
std::vector<CompletionCandidate> CompletionsAt(std::string_view documentText, SourcePosition position,
                                               const trx::Catalogue *catalogue, const LanguageOptions &options) {
    const SourceOutline outline(documentText);
    const std::size_t offset = outline.OffsetOf(position).value_or(documentText.size());
    if (!outline.InCodeAt(offset)) {
        return {};
    }
    // The word being typed, if any, is replaced: what stands before it decides.
    std::size_t wordStart = offset;
    const std::size_t word = outline.WordTokenAt(offset);
    if (word != kNoToken && outline.Tokens()[word].begin < offset) {
        // With the cursor after ab.cd, at offset 5, the word cd begins at 3; wordStart becomes 3
        // and the token before it is the dot, not the half-typed word.
        wordStart = outline.Tokens()[word].begin;
    }
    CandidateList list;
    // At offset 0 there is no byte before the word, and 0 - 1 would wrap to the largest size_t.
    const Procedure *procedure = wordStart == 0 ? nullptr : outline.ProcedureAt(wordStart - 1);
    if (procedure == nullptr) {
        AddKeywords(list);
        return std::move(list).Sorted();
    }
    const NameResolver resolver(outline, *procedure, catalogue, options);
    const std::size_t before = outline.LastTokenBefore(wordStart);
    // The token before may belong to an earlier procedure; it must not then be taken as a dot or
    // qualifier of this one.
    const bool inProcedure = before != kNoToken && before >= procedure->firstToken;
    if (inProcedure && outline.Tokens()[before].kind == TokenKind::Punctuation &&
        documentText[outline.Tokens()[before].begin] == '.') {
        // A dot that belongs to no qualifier falls through to the full list. For a qualifier whose
        // record is not found the list stays empty, since neither keywords nor the procedure's own
        // names can follow.
        const std::size_t qualifier = outline.QualifierOfDot(*procedure, before);
        if (qualifier != kNoToken) {
            if (const trx::Definition *record = resolver.QualifiedRecord(qualifier)) {
                AddRecordVariables(list, *record, options.atPrefix);
            }
            return std::move(list).Sorted();
        }
    }
    // This order is the hiding order: a declared name beats a record variable of the same label,
    // and keywords, added last, lose to both.
    AddProcedureNames(list, *procedure, resolver);
    const LookupRecord record = resolver.RecordFor(inProcedure ? outline.QualifierAfter(*procedure, before) : kNoToken);
    if (record.definition != nullptr) {
        AddRecordVariables(list, *record.definition, options.atPrefix);
    }
    AddPorts(list, *procedure, resolver);
    AddKeywords(list);
    return std::move(list).Sorted();
}

} // namespace zel::lsp
