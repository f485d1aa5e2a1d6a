/*
 * Builds a markdown table by turning each entry of the shared opcode descriptions into one row,
 * with the operand layout spelled out in words.
 */
#include "opcode_table.h"

#include "format/opcodes.h"

namespace zeldump {

namespace {

// The operand words in the order they follow the opcode word.
const char *OperandWordsText(zel::OperandLayout layout) {
    using Layout = zel::OperandLayout;
    // The wording has to match the order in which OperandReader takes the words. QualifierSymbol
    // and SymbolQualifier, which the listing prints alike, are told apart here.
    switch (layout) {
    case Layout::None: return "none";
    case Layout::Integer: return "integer";
    case Layout::Real: return "real (8 bytes), reserved word";
    case Layout::Heap: return "heap index";
    case Layout::Symbol: return "symbol";
    case Layout::SymbolMode: return "symbol, mode";
    case Layout::QualifierSymbol: return "qualifier, symbol";
    case Layout::SymbolQualifier: return "symbol, qualifier";
    case Layout::SymbolTypeCount: return "symbol, base type, count";
    case Layout::Offset: return "offset";
    case Layout::CountTypes: return "count, count base types";
    case Layout::CountSymbols: return "count, count symbols";
    case Layout::Level: return "level";
    case Layout::Count: return "count";
    case Layout::CountSymbol: return "count, symbol";
    }
    // Shown for a layout the switch does not list, so the row still appears.
    return "?";
}

// Texts go in unescaped, so a "|" in a mnemonic or stack effect would start a new cell.
std::string Row(const zel::OpcodeDescription &description) {
    return "| " + std::to_string(description.opcode) + " | `" + description.mnemonic + "` | " +
           OperandWordsText(description.operands) + " | " + description.stackEffect + " |\n";
}

} // namespace

std::string FormatOpcodeTable() {
    std::string table = "| number | mnemonic | operand words | stack effect |\n"
                        "|---:|---|---|---|\n";
    // Rows come out in the order of the array and are not sorted here, so number order depends on
    // the array.
    for (std::int32_t i = 0; i < zel::kOpcodeDescriptionCount; ++i) {
        table += Row(zel::kOpcodeDescriptions[i]);
    }
    return table;
}

} // namespace zeldump
