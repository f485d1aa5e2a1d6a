// Writes random ZEL sources that the compiler accepts without an Error:
// procedures of every kind with declarations, qualifiers, references into
// the catalogue, all statements and expressions of correct types. Beside
// the text it keeps a few facts about it that the damages of broken mode
// need (where a statement may be inserted, which arrays exist).
#pragma once

#include "catalogue.h"
#include "random_source.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zelgen {

// A local array of a procedure, as references write it.
struct ArrayFact {
    std::string reference;
    ValueType type;
    int dimensions;
};

// A point at the start of a line where a whole statement may stand.
struct InsertionPoint {
    std::size_t offset;
    std::size_t procedure;
};

struct ProcedureFacts {
    std::vector<ArrayFact> arrays;
    std::string integerTarget; // a local integer scalar, as targets write it
};

struct GeneratedSource {
    std::string text;
    std::vector<InsertionPoint> insertionPoints;
    std::vector<ProcedureFacts> procedures;
};

// `procedureCount` 0 lets the seed choose 1 to 3 procedures.
GeneratedSource GenerateProgram(std::uint64_t seed, int procedureCount, const Catalogue &catalogue);

} // namespace zelgen
