#include <trx/catalogue.h>

#include <trx/text.h>

#include <iterator>

namespace trx {
namespace {

constexpr const char *kDefinitionKeywords[] = {"BLOCK", "STREAM", "RECORD"};
static_assert(std::size(kDefinitionKeywords) == kDefinitionKinds, "one keyword for each kind");
constexpr int kVariableIndexBits = 32;
constexpr std::uint64_t kVariableIndexMask = (std::uint64_t{1} << kVariableIndexBits) - 1;
// Up to this many variables, a definition's are searched in turn, which
// costs less than a hash table of their names (most definitions have a few);
// beyond it they are indexed.
constexpr std::size_t kScannedVariables = 8;

// current is null or points at a catalogue that loaded owns; clearing it leaves loaded as it is.
struct CatalogueStore {
    std::vector<std::unique_ptr<const Catalogue>> loaded;
    const Catalogue *current = nullptr;
};

CatalogueStore &Store() {
    static CatalogueStore store;
    return store;
}

} // namespace

const char *DefinitionKeyword(DefinitionKind kind) {
    return kDefinitionKeywords[static_cast<int>(kind)];
}

// Index 0 of definition 2 gives (2 << 32) | 1 = 8589934593. The added 1 keeps the low half above
// zero, which VariableOf checks when it takes the handle apart.
TrxHandle VariableHandle(std::size_t definitionNumber, std::size_t variableIndex) {
    std::uint64_t handle = (static_cast<std::uint64_t>(definitionNumber) << kVariableIndexBits) |
                           (static_cast<std::uint64_t>(variableIndex + 1) & kVariableIndexMask);
    return static_cast<TrxHandle>(handle);
}

bool Definition::AddVariable(Variable variable) {
    if (VariableIndex(variable.name)) {
        return false;
    }
    if (variableIndexes_.empty() && variables.size() == kScannedVariables) {
        for (std::size_t index = 0; index < variables.size(); ++index) {
            variableIndexes_.emplace(variables[index].name, index);
        }
    }
    if (!variableIndexes_.empty()) {
        variableIndexes_.emplace(variable.name, variables.size());
    }
    variables.push_back(std::move(variable));
    return true;
}

std::optional<std::size_t> Definition::VariableIndex(const std::string &name) const {
    if (variableIndexes_.empty()) {
        for (std::size_t index = 0; index < variables.size(); ++index) {
            if (variables[index].name == name) {
                return index;
            }
        }
        return std::nullopt;
    }
    auto found = variableIndexes_.find(name);
    if (found == variableIndexes_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void Catalogue::Add(Definition definition) {
    numbers_[static_cast<std::size_t>(definition.kind)].emplace(JoinWords(definition.words),
                                                                definitions_.size() + 1);
    definitions_.push_back(std::move(definition));
}

const Definition *Catalogue::Find(DefinitionKind kind,
                                  const std::vector<std::string> &words) const {
    return Record(FindHandle(kind, words));
}

TrxHandle Catalogue::FindHandle(DefinitionKind kind, const std::vector<std::string> &words) const {
    const auto &numbers = numbers_[static_cast<std::size_t>(kind)];
    auto found = numbers.find(JoinWords(words));
    return found == numbers.end() ? 0 : static_cast<TrxHandle>(found->second);
}

const Definition *Catalogue::Record(TrxHandle record) const {
    if (record < 1 || static_cast<std::uint64_t>(record) > definitions_.size()) {
        return nullptr;
    }
    return &definitions_[static_cast<std::size_t>(record) - 1];
}

const Variable *Catalogue::VariableOf(TrxHandle variable) const {
    if (variable <= 0) {
        return nullptr;
    }
    std::uint64_t bits = static_cast<std::uint64_t>(variable);
    // A record handle such as 5 shifts to 0 here, which Record rejects, so it is not taken for a
    // variable.
    const Definition *definition = Record(static_cast<TrxHandle>(bits >> kVariableIndexBits));
    std::uint64_t indexPlusOne = bits & kVariableIndexMask;
    if (definition == nullptr || indexPlusOne == 0 || indexPlusOne > definition->variables.size()) {
        return nullptr;
    }
    return &definition->variables[indexPlusOne - 1];
}

TrxHandle Catalogue::FindVariable(TrxHandle record, const std::string &name) const {
    const Definition *definition = Record(record);
    if (definition == nullptr) {
        return 0;
    }
    std::optional<std::size_t> index = definition->VariableIndex(name);
    return index ? VariableHandle(static_cast<std::size_t>(record), *index) : 0;
}

std::size_t Catalogue::CountOf(DefinitionKind kind) const {
    std::size_t count = 0;
    for (const Definition &definition : definitions_) {
        count += definition.kind == kind ? 1 : 0;
    }
    return count;
}

std::string Catalogue::SummaryTable() const {
    std::string table;
    for (std::size_t index = 0; index < definitions_.size(); ++index) {
        const Definition &definition = definitions_[index];
        table += std::to_string(index + 1) + ' ' + DefinitionKeyword(definition.kind) + ' ' +
                 JoinWords(definition.words) + '\n';
    }
    return table;
}

const Catalogue &CurrentCatalogue() {
    static const Catalogue empty;
    const Catalogue *current = Store().current;
    return current == nullptr ? empty : *current;
}

void InstallCatalogue(std::unique_ptr<Catalogue> catalogue) {
    CatalogueStore &store = Store();
    // The raw pointer is taken first because the move below leaves catalogue null.
    store.current = catalogue.get();
    store.loaded.push_back(std::move(catalogue));
}

void ClearCatalogue() { Store().current = nullptr; }

} // namespace trx
