/*
 * Builds the whole listing as one string from four parts that share nothing but the decoded file
 * they read. The symbol, pseudocode and heap parts each fill a TextTable row by row and put a
 * title above it, leaving the decoding to DecodeInstructions and SplitHeap. Nothing is printed
 * here; the caller gets the finished text.
 */
#include "listing.h"

#include "field_names.h"
#include "heap_texts.h"
#include "instructions.h"
#include "text_format.h"
#include "text_table.h"

namespace zeldump {

namespace {

std::string SizesLine(const std::string &displayName, const TblFile &file) {
    return displayName + ": " + CountOf(static_cast<std::int64_t>(file.symbols.size()), "symbol") +
           ", " + CountOf(static_cast<std::int64_t>(file.words.size()), "pseudocode word") + ", " +
           CountOf(static_cast<std::int64_t>(file.heap.size()), "heap byte") + "\n";
}

std::string SymbolSection(const TblFile &file) {
    TextTable table({{"index", Alignment::Right},
                     {"name", Alignment::Left},
                     {"kind", Alignment::Left},
                     {"type", Alignment::Left},
                     {"dims", Alignment::Right},
                     {"record", Alignment::Right}});
    for (std::size_t i = 0; i < file.symbols.size(); ++i) {
        const SymbolRecord &symbol = file.symbols[i];
        // The first column is the symbol's position in the file, the same number a symbol operand
        // shows before the name, so an operand can be looked up here.
        table.AddRow({std::to_string(i), SymbolNameText(symbol), KindName(symbol.kind),
                      TypeName(symbol.baseType), std::to_string(symbol.dimensions),
                      std::to_string(symbol.hostRecord)});
    }
    return "Symbols\n" + table.Render(true);
}

std::string PseudocodeSection(const TblFile &file) {
    TextTable table({{"index", Alignment::Right},
                     {"line", Alignment::Right},
                     {"opcode", Alignment::Left},
                     {"operands", Alignment::Left}});
    for (const Instruction &instruction : DecodeInstructions(file)) {
        // The index counts words, not instructions: an opcode at word 4 with one operand word is
        // followed by index 6. Jump targets in the operands use the same numbering.
        table.AddRow({std::to_string(instruction.index), std::to_string(instruction.line),
                      instruction.mnemonic, instruction.operands});
    }
    return "Pseudocode\n" + table.Render(true);
}

// The heap has no heading line; its index column still starts as wide as
// the other sections' ("index"), so the three sections line up.
std::string HeapSection(const TblFile &file) {
    TextTable table({{"index", Alignment::Right}, {"text", Alignment::Left}});
    for (const HeapText &text : SplitHeap(file.heap)) {
        table.AddRow({std::to_string(text.start), QuotedHeapText(text)});
    }
    return "Heap\n" + table.Render(false);
}

} // namespace

std::string FormatListing(const std::string &displayName, const TblFile &file) {
    // SizesLine already ends its own line, so the first line end added here makes a blank line.
    return SizesLine(displayName, file) + "\n" + SymbolSection(file) + "\n" +
           PseudocodeSection(file) + "\n" + HeapSection(file);
}

} // namespace zeldump
