/*
 * Builds one fixed set of record definitions in memory and renders it as text. The set is made
 * once, on the first call to TheCatalogue, and callers then share it by const reference. Rendering
 * walks the blocks, then the streams, then the path records in table order, so rearranging the
 * tables rearranges the text. Block ports refer to streams by kind, and kinds are tied to stream
 * types only through matching name strings.
 */
#include "catalogue.h"

namespace zelgen {
namespace {

constexpr ValueType I = ValueType::Integer;
constexpr ValueType R = ValueType::Real;
constexpr ValueType C = ValueType::Character;
constexpr StreamKind kMaterial = StreamKind::Material;
constexpr StreamKind kHeat = StreamKind::Heat;
constexpr StreamKind kWork = StreamKind::Work;

// Every record holds a scalar of each type and arrays of one and two
// dimensions, so that an expression of any type can draw on any record.
Catalogue MakeCatalogue() {
    Catalogue catalogue;
    // The rows are positional aggregates, so their values must follow the member order declared in
    // catalogue.h. For example {"F", true, kMaterial, 1} is an inlet port for material streams
    // with one subscript, while {"TABLE", R, 2} is a two-dimensional real variable.
    catalogue.blocks = {
        {"MIXER",
         {{"TEMP", R, 0}, {"PRES", R, 0}, {"DELTAP", R, 0}, {"NFEEDS", I, 0}, {"STATUS", C, 0},
          {"COMPOUT", R, 1}, {"TABLE", R, 2}, {"TAGS", C, 1}, {"COUNTS", I, 1}},
         {{"F", true, kMaterial, 1}, {"Q", true, kHeat, 0}, {"P", false, kMaterial, 0}}},
        {"FLASH",
         {{"TEMP", R, 0}, {"PRES", R, 0}, {"VFRAC", R, 0}, {"DUTY", R, 0}, {"MAXITER", I, 0},
          {"PHASE", C, 0}, {"KVALUE", R, 1}, {"ANTOINE", R, 2}, {"KEYCOMP", C, 0}, {"NITER", I, 1}},
         {{"F", true, kMaterial, 1}, {"Q", true, kHeat, 0}, {"V", false, kMaterial, 0},
          {"L", false, kMaterial, 0}}},
        {"PUMP",
         {{"PRESOUT", R, 0}, {"EFFIC", R, 0}, {"POWER", R, 0}, {"NPOINTS", I, 0}, {"MODE", C, 0},
          {"CURVE", R, 1}, {"SETTINGS", I, 2}, {"NOTES", C, 1}},
         {{"F", true, kMaterial, 0}, {"W", true, kWork, 0}, {"P", false, kMaterial, 0}}},
        {"SPLITTER",
         {{"SPLIT", R, 1}, {"NOUT", I, 0}, {"BASIS", C, 0}, {"RATIO", R, 0}, {"GRID", R, 2},
          {"ROUTES", C, 1}},
         {{"F", true, kMaterial, 0}, {"W", true, kWork, 1}, {"P", false, kMaterial, 1},
          {"SP", false, kMaterial, 2}, {"HX", false, kHeat, 1}}},
    };
    // The names MATERIAL, HEAT and WORK must stay spelled as KindWord spells them, because
    // StreamOfKind finds them by string. STEAM has no StreamKind value, so no port can ask for it.
    catalogue.streams = {
        {"MATERIAL",
         {{"TEMP", R, 0}, {"PRES", R, 0}, {"FLOW", R, 1}, {"MOLEFLOW", R, 0}, {"PHASE", C, 0},
          {"NCOMP", I, 0}, {"XFRAC", R, 2}, {"LABELS", C, 1}}},
        {"HEAT", {{"DUTY", R, 0}, {"TEMP", R, 0}, {"NSTEP", I, 0}, {"SOURCE", C, 0}, {"PROFILE", R, 1}}},
        {"WORK", {{"POWER", R, 0}, {"SPEED", R, 0}, {"NSTAGE", I, 0}, {"DRIVER", C, 0}, {"CURVE", R, 1}}},
        {"STEAM",
         {{"TEMP", R, 0}, {"PRES", R, 0}, {"MASSFLOW", R, 0}, {"GRADE", C, 0}, {"NHEADER", I, 0},
          {"ENTHALPY", R, 1}, {"HEADERS", I, 1}}},
    };
    catalogue.records = {
        {{"TOP", "REACTIONS", "ESTERIF"},
         {{"RXN_ID", C, 1}, {"NRXN", I, 0}, {"TEMP", R, 0}, {"PREEXP", R, 1}, {"RATECONST", R, 1},
          {"STOICH", I, 2}, {"CATALYST", C, 0}}},
        {{"TOP", "CHEMISTRY"},
         {{"RXN_ID", C, 1}, {"NRXN", I, 0}, {"TEMP", R, 0}, {"KEQ", R, 1}, {"KCOEF", R, 2},
          {"SOLVENT", C, 0}}},
        {{"TOP", "COMPONENTS"},
         {{"NCOMP", I, 0}, {"MW", R, 1}, {"NAMES", C, 1}, {"TCRIT", R, 1}, {"REFTEMP", R, 0},
          {"IDS", I, 1}, {"BANK", C, 0}}},
        {{"TOP", "PROPERTIES", "WATER"},
         {{"TSAT", R, 0}, {"HLIQ", R, 0}, {"HVAP", R, 0}, {"NTABLE", I, 0}, {"TABLE", R, 2},
          {"SOURCE", C, 0}}},
    };
    return catalogue;
}

const char *KindWord(StreamKind kind) {
    switch (kind) {
    case StreamKind::Material:
        return "MATERIAL";
    case StreamKind::Heat:
        return "HEAT";
    case StreamKind::Work:
        return "WORK";
    }
    // Reached only by a value outside the enumerators. With no default case in the switch, a
    // compiler can warn when a new kind is left out.
    return "MATERIAL";
}

void AppendVariables(std::string &text, const std::vector<RecordVariable> &variables) {
    for (const RecordVariable &variable : variables) {
        text += "  VAR " + variable.name + " " + TypeWord(variable.type);
        // Scalars carry no number: TEMP of MIXER gives "  VAR TEMP REAL", its TABLE gives "  VAR
        // TABLE REAL 2".
        if (variable.dimensions > 0) {
            text += " ";
            text += std::to_string(variable.dimensions);
        }
        text += "\n";
    }
}

} // namespace

const char *TypeWord(ValueType type) {
    switch (type) {
    case ValueType::Integer:
        return "INTEGER";
    case ValueType::Real:
        return "REAL";
    case ValueType::Character:
        return "CHARACTER";
    }
    return "REAL";
}

// Searches by name and returns a reference into this catalogue, valid only while the catalogue
// lives and its streams are not changed.
const StreamType &Catalogue::StreamOfKind(StreamKind kind) const {
    const char *wanted = KindWord(kind);
    for (const StreamType &stream : streams) {
        if (stream.name == wanted) {
            return stream;
        }
    }
    // A kind without a stream of its name gets the first stream type; front() requires that
    // streams is not empty.
    return streams.front();
}

// The size is tested before the words are indexed, so short paths are harmless. TOP REACTIONS
// ESTERIF gives "ESTERIF", TOP CHEMISTRY gives "CHEMISTRY", and TOP PROPERTIES WATER fails on its
// second word and gives "".
std::string Catalogue::ReactionsName(const PathRecord &record) {
    if (record.path.size() == 2 && record.path[0] == "TOP" && record.path[1] == "CHEMISTRY") {
        return "CHEMISTRY";
    }
    if (record.path.size() == 3 && record.path[0] == "TOP" && record.path[1] == "REACTIONS") {
        return record.path[2];
    }
    return "";
}

const Catalogue &TheCatalogue() {
    // Initialisation of a local static happens once even with concurrent first calls.
    static const Catalogue catalogue = MakeCatalogue();
    return catalogue;
}

std::string RecordDefinitionsText(const Catalogue &catalogue) {
    std::string text = "# Record definitions for the programs of zelgen\n";
    text += "\n# Block types: their own variables and their ports\n";
    for (const BlockType &block : catalogue.blocks) {
        text += "BLOCK " + block.name + "\n";
        AppendVariables(text, block.variables);
        for (const Port &port : block.ports) {
            // IN takes an extra space to line up with OUT. The first port of MIXER becomes "  IN
            // F MATERIAL 1"; its Q has no subscripts and ends after HEAT.
            text += std::string(port.inlet ? "  IN  " : "  OUT ") + port.abbreviation + " " +
                    KindWord(port.kind);
            if (port.subscripts > 0) {
                text += " ";
                text += std::to_string(port.subscripts);
            }
            text += "\n";
        }
        text += "END\n";
    }
    text += "\n# Stream types; MATERIAL, HEAT and WORK serve the block ports\n";
    for (const StreamType &stream : catalogue.streams) {
        text += "STREAM " + stream.name + "\n";
        AppendVariables(text, stream.variables);
        text += "END\n";
    }
    text += "\n# Records: the reactions sets and the data that qualifiers reach\n";
    for (const PathRecord &record : catalogue.records) {
        // The path words follow on the same line, each after a space, as in "RECORD TOP
        // CHEMISTRY".
        text += "RECORD";
        for (const std::string &word : record.path) {
            text += " " + word;
        }
        text += "\n";
        AppendVariables(text, record.variables);
        text += "END\n";
    }
    return text;
}

} // namespace zelgen
