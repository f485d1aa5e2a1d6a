// The record definitions that the data manager knows: block types, stream
// types and records, their variables and the ports of the block types, and
// the process-wide catalogue that the lookups answer from.
#pragma once

#include <trx.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace trx {

enum class DefinitionKind { Block, Stream, Record };
constexpr std::size_t kDefinitionKinds = 3;

// The keyword that begins a definition of the kind.
const char *DefinitionKeyword(DefinitionKind kind);

struct Variable {
    std::string name; // upper case
    std::int32_t typeCode = VA_TYPE_INTEGER;
    std::int32_t dimensions = 0;
    std::size_t line = 0;
};

// A port as the compiler reads it: the raw bytes of one entry of the port
// table.
struct PortEntry {
    unsigned char bytes[FL_PORT_ENTRY_BYTES] = {};
};
static_assert(sizeof(PortEntry) == FL_PORT_ENTRY_BYTES, "port entries lie back to back");

enum PortDirection { kInlet = 0, kOutlet = 1, kPortDirections = 2 };

struct Definition {
    DefinitionKind kind = DefinitionKind::Block;
    std::vector<std::string> words; // the name, or the words of the path; upper case
    std::size_t line = 0;
    std::vector<Variable> variables; // in file order; added by AddVariable only
    std::array<std::vector<PortEntry>, kPortDirections> ports;
    // Inlet and outlet counts side by side, as the port table points at them.
    std::array<std::int32_t, kPortDirections> portCounts = {0, 0};

    // Appends the variable unless one of its name is there already; false
    // then, and the definition is unchanged.
    bool AddVariable(Variable variable);
    // The index in `variables` of the one of that upper-case name.
    std::optional<std::size_t> VariableIndex(const std::string &name) const;

private:
    // Every variable's index by its name once there are more than a few, so
    // that adding or finding one costs the same in a definition of 100,000
    // variables as in one of ten; empty while they are few.
    std::unordered_map<std::string, std::size_t> variableIndexes_;
};

// Record handles are definition numbers; a variable handle keeps the number
// of its definition in the high half and its index + 1 in the low half, so
// that no variable handle is ever a record handle or null.
TrxHandle VariableHandle(std::size_t definitionNumber, std::size_t variableIndex);

class Catalogue {
public:
    // Appends a complete definition; its number is its place in file order.
    void Add(Definition definition);

    // The definition of that kind whose upper-case words are `words`.
    const Definition *Find(DefinitionKind kind, const std::vector<std::string> &words) const;
    TrxHandle FindHandle(DefinitionKind kind, const std::vector<std::string> &words) const;

    const Definition *Record(TrxHandle record) const;
    const Variable *VariableOf(TrxHandle variable) const;
    // 0 when the record has no variable of that upper-case name.
    TrxHandle FindVariable(TrxHandle record, const std::string &name) const;

    std::size_t Count() const { return definitions_.size(); }
    std::size_t CountOf(DefinitionKind kind) const;
    // One line per definition: number, kind, name or path.
    std::string SummaryTable() const;

private:
    std::vector<Definition> definitions_;
    // For each kind, a definition's number by its words joined with blanks.
    std::array<std::unordered_map<std::string, std::size_t>, kDefinitionKinds> numbers_;
};

// The catalogue that every lookup uses: the one that the last successful
// STopnfil read, or an empty one.
const Catalogue &CurrentCatalogue();
// Makes a catalogue current. Earlier ones stay alive until the process ends,
// because port tables filled from them point into their storage.
void InstallCatalogue(std::unique_ptr<Catalogue> catalogue);
void ClearCatalogue();

} // namespace trx
