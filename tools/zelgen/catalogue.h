// The record definitions that generated programs are written against: the
// block types with their ports, the stream types, the reactions sets and
// the other records that qualifiers reach. The same description gives the
// RECDEF.qzr text and the generator's knowledge, so the two cannot drift.
#pragma once

#include <string>
#include <vector>

namespace zelgen {

enum class ValueType { Integer, Real, Character };

// The keyword that declares a variable of the type.
const char *TypeWord(ValueType type);

struct RecordVariable {
    std::string name;
    ValueType type;
    int dimensions;
};

// Stream kinds in the numbering of the record definitions.
enum class StreamKind { Material = 1, Heat = 2, Work = 3 };

struct Port {
    std::string abbreviation;
    bool inlet;
    StreamKind kind;
    int subscripts;
};

struct BlockType {
    std::string name;
    std::vector<RecordVariable> variables;
    std::vector<Port> ports;
};

struct StreamType {
    std::string name;
    std::vector<RecordVariable> variables;
};

// A record reached by its path; reactions procedures use those at
// TOP REACTIONS name and TOP CHEMISTRY.
struct PathRecord {
    std::vector<std::string> path;
    std::vector<RecordVariable> variables;
};

struct Catalogue {
    std::vector<BlockType> blocks;
    std::vector<StreamType> streams;
    std::vector<PathRecord> records;

    const StreamType &StreamOfKind(StreamKind kind) const;
    // The reactions procedure name that reaches `record`, or "" for a
    // record that is no reactions set.
    static std::string ReactionsName(const PathRecord &record);
};

const Catalogue &TheCatalogue();

// The catalogue as RECDEF.qzr text.
std::string RecordDefinitionsText(const Catalogue &catalogue);

} // namespace zelgen
