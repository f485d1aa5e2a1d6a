/*
 * Turns stored numbers into words through switches whose default returns the plain decimal number,
 * so no value is refused: level 3 gives "3 (ERROR)", while level 7 gives just "7".
 */
#include "field_names.h"

#include "text_format.h"

#include "format/base_type.h"
#include "format/symbol_entry.h"

namespace zeldump {

std::string KindName(std::int32_t kind) {
    switch (kind) {
    case zel::kElvorVariable: return "ELVOR";
    case zel::kProcedureVariable: return "procedure";
    case zel::kPortConnection: return "port";
    case zel::kQualifierVariable: return "qualifier";
    default: return std::to_string(kind);
    }
}

std::string TypeName(std::int32_t baseType) {
    switch (baseType) {
    case zel::kUndeclaredType: return "undeclared";
    case zel::kIntegerType: return "integer";
    case zel::kRealType: return "real";
    case zel::kLogicalType: return "logical";
    case zel::kCharacterType: return "character";
    case zel::kQualifierType: return "qualifier";
    default: return std::to_string(baseType);
    }
}

std::string LevelText(std::int32_t level) {
    switch (level) {
    case 1: return "1 (INFORMATION)";
    case 2: return "2 (WARNING)";
    case 3: return "3 (ERROR)";
    case 4: return "4 (FATAL)";
    default: return std::to_string(level);
    }
}

// The marker is added after escaping and outside the name, so it stays readable as a remark. A
// name of 40 characters or fewer followed by a NUL in its field gets no marker.
std::string SymbolNameText(const SymbolRecord &symbol) {
    std::string text = EscapeText(symbol.name);
    if (!symbol.nameTerminated) {
        text += " <unterminated>";
    }
    return text;
}

} // namespace zeldump
