/*
 * Walks the words from the first to the last and turns them into instructions. DecodeInstructions
 * looks up the opcode at the current word, and an OperandReader then takes the operand words its
 * layout asks for, building their text as it goes. Where the reader stops is where the next opcode
 * is looked for, so a layout that took one word too many or too few would shift everything after
 * it. Running out of words is shown in the text and does not raise an error.
 */
#include "instructions.h"

#include "field_names.h"
#include "heap_texts.h"

#include "format/opcodes.h"

#include <bit>
#include <charconv>
#include <optional>

namespace zeldump {

namespace {

// Reads the operands of one instruction. Each Append... takes its word(s)
// and returns false when the words ran out before them; a separator is
// written only together with the operand it introduces, so a cut-off
// instruction ends with what it has.
class OperandReader {
public:
    // Keeps a reference to `file`, so the file must outlive the reader. `firstOperand` may equal
    // the number of words, when the opcode is the last one; the first attempt to take an operand
    // then fails.
    OperandReader(const TblFile &file, std::size_t firstOperand)
        : file_(file), next_(firstOperand) {}

    // Meant to be called once per reader, since the text accumulates. An opcode with no operand
    // words left gives "<truncated>" alone; otherwise the marker follows the operands already
    // read.
    std::string Read(zel::OperandLayout layout) {
        if (!AppendLayout(layout)) {
            text_ += text_.empty() ? "<truncated>" : " <truncated>";
        }
        return text_;
    }

    std::size_t next() const { return next_; }

private:
    using Layout = zel::OperandLayout;

    // The && chains fix the order in which words are taken and stop at the first one missing, so
    // no later operand is tried after a cut-off.
    bool AppendLayout(Layout layout) {
        switch (layout) {
        case Layout::None: return true;
        case Layout::Integer:
        case Layout::Count: return AppendInteger("");
        case Layout::Real: return AppendReal();
        case Layout::Heap: return AppendHeapText();
        case Layout::Symbol: return AppendSymbol("");
        case Layout::SymbolMode: return AppendSymbol("") && AppendInteger(", mode ");
        case Layout::QualifierSymbol:
        case Layout::SymbolQualifier: return AppendSymbol("") && AppendSymbol(", ");
        case Layout::SymbolTypeCount:
            return AppendSymbol("") && AppendType(", ") && AppendInteger(", ");
        case Layout::Offset: return AppendOffset();
        case Layout::CountTypes: return AppendCountedList(&OperandReader::AppendType);
        case Layout::CountSymbols: return AppendCountedList(&OperandReader::AppendSymbol);
        case Layout::Level: return AppendLevel();
        case Layout::CountSymbol: return AppendInteger("") && AppendSymbol(", ");
        }
        // Reached only by a layout the switch does not list: no words are taken, and the next word
        // is read as an opcode.
        return true;
    }

    // The one place besides AppendReal that moves `next_`. It never goes beyond the number of
    // words, so next() is a valid place to continue even after a cut-off.
    std::optional<std::int32_t> Take() {
        if (next_ >= file_.words.size()) {
            return std::nullopt;
        }
        return file_.words[next_++].value;
    }

    bool AppendInteger(const char *separator) {
        const auto value = Take();
        if (value) {
            text_ += separator;
            text_ += std::to_string(*value);
        }
        return value.has_value();
    }

    bool AppendSymbol(const char *separator) {
        const auto index = Take();
        if (index) {
            text_ += separator;
            text_ += std::to_string(*index);
            text_ += " (";
            text_ += SymbolLabel(*index);
            text_ += ")";
        }
        return index.has_value();
    }

    std::string SymbolLabel(std::int32_t index) const {
        if (index == -1) {
            return "<runtime>"; // the name is computed when the procedure runs
        }
        // The test for -1 has to come before this one, which would turn it into "?". The index
        // itself is printed by AppendSymbol either way, so a bad one stays visible.
        if (index < 0 || static_cast<std::size_t>(index) >= file_.symbols.size()) {
            return "?";
        }
        return SymbolNameText(file_.symbols[static_cast<std::size_t>(index)]);
    }

    bool AppendType(const char *separator) {
        const auto type = Take();
        if (type) {
            text_ += separator;
            text_ += TypeName(*type);
        }
        return type.has_value();
    }

    bool AppendLevel() {
        const auto level = Take();
        if (level) {
            text_ += LevelText(*level);
        }
        return level.has_value();
    }

    // The real's 8 bytes are the first word as stored: value low, line high.
    // It is shown in the shortest form that reads back to the same double.
    bool AppendReal() {
        // Take() would give only the word's value, and the real needs its line field as well, so
        // the word is read directly.
        if (next_ >= file_.words.size()) {
            return false;
        }
        const PseudocodeWord &word = file_.words[next_++];
        // Going through uint32 keeps a negative half from spreading its sign into the other 32
        // bits. For 1.5 the value field is 0 and the line field 0x3FF80000, which join to
        // 0x3FF8000000000000.
        const std::uint64_t low = static_cast<std::uint32_t>(word.value);
        const std::uint64_t high = static_cast<std::uint32_t>(word.line);
        const double value = std::bit_cast<double>(low | high << 32);
        char buffer[64];
        // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
        // to_chars writes no NUL, hence the append up to result.ptr.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        text_.append(buffer, result.ptr);
        // When this word is missing, the real is already in the text and the marker follows it.
        return Take().has_value(); // the reserved second word
    }

    bool AppendHeapText() {
        const auto index = Take();
        if (index) {
            text_ += std::to_string(*index);
            text_ += " ";
            text_ += HeapOperandText(file_.heap, *index);
        }
        return index.has_value();
    }

    // A jump counts from the word after its offset word.
    bool AppendOffset() {
        // Noted before Take() moves `next_` on, because the target is counted from this word.
        const std::size_t offsetIndex = next_;
        const auto offset = Take();
        if (offset) {
            // With the offset word at 5, an offset of -3 gives 5 - 3 + 1 = 3, shown as "-3 -> 3",
            // and 2 gives "+2 -> 8". The sum is 64 bits wide so that an extreme offset cannot
            // overflow, and a target outside the code is shown as it is.
            const std::int64_t target = static_cast<std::int64_t>(offsetIndex) + *offset + 1;
            text_ += *offset < 0 ? "" : "+";
            text_ += std::to_string(*offset);
            text_ += " -> ";
            text_ += std::to_string(target);
        }
        return offset.has_value();
    }

    // "N: item, item"; a negative count or one beyond the words is cut off,
    // never read past the end.
    bool AppendCountedList(bool (OperandReader::*appendItem)(const char *)) {
        const auto count = Take();
        if (!count) {
            return false;
        }
        text_ += std::to_string(*count);
        text_ += ":";
        // A count of -2 shows as "-2: <truncated>", and decoding goes on at the word after the
        // count. A count of 0 is valid and shows as "0:".
        if (*count < 0) {
            return false;
        }
        for (std::int32_t i = 0; i < *count; ++i) {
            // Each item takes its own word, so a huge count ends at the last word and does not run
            // through the whole count.
            if (!(this->*appendItem)(i == 0 ? " " : ", ")) {
                return false;
            }
        }
        return true;
    }

    const TblFile &file_;
    std::size_t next_;
    std::string text_;
};

} // namespace

std::vector<Instruction> DecodeInstructions(const TblFile &file) {
    std::vector<Instruction> instructions;
    std::size_t at = 0;
    while (at < file.words.size()) {
        const PseudocodeWord &word = file.words[at];
        const zel::OpcodeDescription *opcode = zel::DescribeOpcode(word.value);
        // Moving on by a single word keeps the loop going through damaged code; the word's number
        // becomes the operand text.
        if (opcode == nullptr) {
            instructions.push_back({at, word.line, "?", std::to_string(word.value)});
            ++at;
            continue;
        }
        OperandReader reader(file, at + 1);
        std::string operands = reader.Read(opcode->operands);
        instructions.push_back({at, word.line, opcode->mnemonic, std::move(operands)});
        // At least one word past `at`, since the reader starts after the opcode, so the loop
        // always ends.
        at = reader.next();
    }
    return instructions;
}

} // namespace zeldump
