#include "well_formed.h"

#include "heap_texts.h"
#include "text_format.h"

#include "format/base_type.h"
#include "format/message_level.h"
#include "format/opcodes.h"

#include <algorithm>
#include <optional>

namespace zeldump {

namespace {

using Layout = zel::OperandLayout;

// A run-time declaration may declare any type a variable can have.
constexpr std::int32_t kFirstBaseType = zel::kIntegerType;
constexpr std::int32_t kLastBaseType = zel::kQualifierType;
// ZEL_STYPE and USER list the types of values, and no value is a qualifier.
constexpr std::int32_t kLastValueType = zel::kCharacterType;

constexpr std::int32_t kFirstMessageLevel = zel::kInformationMessage;
constexpr std::int32_t kLastMessageLevel = zel::kFatalMessage;

// The symbol operand of a variable whose name is only known at run time.
constexpr std::int32_t kComputedName = -1;

// What a symbol operand names. Only a variable can be referred to by a
// computed name; a qualifier must have passed the compiler's checks, and a
// parameter is a simple name.
enum class SymbolRole { Variable, Qualifier, Parameter };

struct Jump {
    std::size_t offsetWord;
    std::int64_t target;
};

std::string Count(std::size_t count, const char *noun) {
    return CountOf(static_cast<std::int64_t>(count), noun);
}

// Checks the operands of one instruction. Each Check... takes its word(s)
// and returns false when the instruction ends there: the words ran out, or
// a count leaves the rest of the instruction unknown.
class InstructionChecker {
public:
    InstructionChecker(const TblFile &file, std::size_t opcodeWord,
                       std::vector<WellFormednessProblem> &problems, std::vector<Jump> &jumps)
        : file_(file), opcodeWord_(opcodeWord), next_(opcodeWord + 1), problems_(problems),
          jumps_(jumps) {}

    // The index of the word after the instruction.
    std::size_t Check(const zel::OpcodeDescription &opcode) {
        if (!CheckLayout(opcode.operands) && !reportedEnd_) {
            Report(opcodeWord_, std::string(opcode.mnemonic) +
                                    " is cut off by the end of the pseudocode");
        }
        return next_;
    }

private:
    bool CheckLayout(Layout layout) {
        switch (layout) {
        case Layout::None: return true;
        case Layout::Integer: return Take().has_value();
        case Layout::Real: return Take() && Take(); // the real's 8 bytes, the reserved word
        case Layout::Heap: return CheckHeapText();
        case Layout::Symbol: return CheckSymbol(SymbolRole::Variable);
        case Layout::SymbolMode: return CheckSymbol(SymbolRole::Variable) && Take();
        case Layout::QualifierSymbol:
            return CheckSymbol(SymbolRole::Qualifier) && CheckSymbol(SymbolRole::Variable);
        case Layout::SymbolQualifier:
            return CheckSymbol(SymbolRole::Variable) && CheckSymbol(SymbolRole::Qualifier);
        case Layout::SymbolTypeCount:
            return CheckSymbol(SymbolRole::Variable) && CheckDeclaredType() && CheckStackCount();
        case Layout::Offset: return CheckOffset();
        case Layout::CountTypes: return CheckCountedList(&InstructionChecker::CheckValueType);
        case Layout::CountSymbols: return CheckCountedList(&InstructionChecker::CheckParameter);
        case Layout::Level: return CheckLevel();
        case Layout::Count: return CheckStackCount();
        case Layout::CountSymbol: return CheckStackCount() && CheckSymbol(SymbolRole::Variable);
        }
        return true;
    }

    std::optional<std::int32_t> Take() {
        if (next_ >= file_.words.size()) {
            return std::nullopt;
        }
        return file_.words[next_++].value;
    }

    // The index of the word Take() returned last.
    std::size_t TakenWord() const { return next_ - 1; }

    void Report(std::size_t word, std::string problem) {
        problems_.push_back({word, std::move(problem)});
    }

    bool CheckSymbol(SymbolRole role) {
        const auto index = Take();
        if (!index) {
            return false;
        }
        if (*index == kComputedName && role != SymbolRole::Variable) {
            Report(TakenWord(), "symbol index -1 (a name computed at run time) cannot name a " +
                                    std::string(role == SymbolRole::Qualifier ? "qualifier"
                                                                              : "parameter"));
        } else if (*index != kComputedName &&
                   (*index < 0 || static_cast<std::size_t>(*index) >= file_.symbols.size())) {
            Report(TakenWord(), "symbol index " + std::to_string(*index) +
                                    " is outside the symbol table (" +
                                    Count(file_.symbols.size(), "symbol") + ")");
        }
        return true;
    }

    bool CheckParameter() { return CheckSymbol(SymbolRole::Parameter); }

    bool CheckTypeWithin(const char *what, std::int32_t last, const char *range) {
        const auto type = Take();
        if (type && (*type < kFirstBaseType || *type > last)) {
            Report(TakenWord(), std::string(what) + " " + std::to_string(*type) + " is not " +
                                    range + " (" + std::to_string(kFirstBaseType) + " to " +
                                    std::to_string(last) + ")");
        }
        return type.has_value();
    }

    bool CheckDeclaredType() { return CheckTypeWithin("base type", kLastBaseType, "a base type"); }

    bool CheckValueType() {
        return CheckTypeWithin("argument type", kLastValueType, "the type of a value");
    }

    // A number of values the instruction takes from the run-time stack.
    bool CheckStackCount() {
        const auto count = Take();
        if (count && *count < 0) {
            Report(TakenWord(), "count " + std::to_string(*count) + " is negative");
        }
        return count.has_value();
    }

    bool CheckLevel() {
        const auto level = Take();
        if (level && (*level < kFirstMessageLevel || *level > kLastMessageLevel)) {
            Report(TakenWord(), "message level " + std::to_string(*level) + " is not " +
                                    std::to_string(kFirstMessageLevel) + " to " +
                                    std::to_string(kLastMessageLevel));
        }
        return level.has_value();
    }

    bool CheckHeapText() {
        const auto index = Take();
        if (!index) {
            return false;
        }
        const std::string &heap = file_.heap;
        if (*index < 0 || static_cast<std::size_t>(*index) >= heap.size()) {
            Report(TakenWord(), "heap index " + std::to_string(*index) + " is outside the heap (" +
                                    Count(heap.size(), "byte") + ")");
        } else if (!StartsHeapText(heap, *index)) {
            Report(TakenWord(), "heap index " + std::to_string(*index) +
                                    " is inside the text that starts at " +
                                    std::to_string(StartOfHeapTextHolding(heap, static_cast<std::size_t>(*index))));
        } else if (heap.find('\0', static_cast<std::size_t>(*index)) == std::string::npos) {
            Report(TakenWord(), "heap index " + std::to_string(*index) +
                                    " names a text without its terminating zero byte");
        }
        return true;
    }

    // The target is checked once every instruction start is known.
    bool CheckOffset() {
        const auto offset = Take();
        if (offset) {
            jumps_.push_back({TakenWord(), static_cast<std::int64_t>(TakenWord()) + *offset + 1});
        }
        return offset.has_value();
    }

    // A negative count ends the instruction after it, as in the listing; a
    // count larger than the words left is reported instead of the cut-off.
    bool CheckCountedList(bool (InstructionChecker::*checkItem)()) {
        const auto count = Take();
        if (!count) {
            return false;
        }
        if (*count < 0) {
            Report(TakenWord(), "count " + std::to_string(*count) + " is negative");
            return true;
        }
        if (static_cast<std::size_t>(*count) > file_.words.size() - next_) {
            Report(TakenWord(), "count " + std::to_string(*count) +
                                    " runs past the end of the pseudocode");
            reportedEnd_ = true;
        }
        for (std::int32_t i = 0; i < *count; ++i) {
            if (!(this->*checkItem)()) {
                return false;
            }
        }
        return true;
    }

    const TblFile &file_;
    std::size_t opcodeWord_;
    std::size_t next_;
    bool reportedEnd_ = false;
    std::vector<WellFormednessProblem> &problems_;
    std::vector<Jump> &jumps_;
};

// The word after the last one is a valid target too: it ends the procedure.
void CheckJumps(const std::vector<Jump> &jumps, const std::vector<bool> &startsInstruction,
                std::vector<WellFormednessProblem> &problems) {
    const std::int64_t end = static_cast<std::int64_t>(startsInstruction.size()) - 1;
    for (const Jump &jump : jumps) {
        if (jump.target < 0 || jump.target > end) {
            problems.push_back({jump.offsetWord, "jump target " + std::to_string(jump.target) +
                                                     " is outside the pseudocode (0 to " +
                                                     std::to_string(end) + ")"});
            continue;
        }
        std::size_t start = static_cast<std::size_t>(jump.target);
        if (startsInstruction[start]) {
            continue;
        }
        while (!startsInstruction[start]) {
            --start; // word 0 starts an instruction, so this stops
        }
        problems.push_back({jump.offsetWord, "jump target " + std::to_string(jump.target) +
                                                 " is inside the instruction at word " +
                                                 std::to_string(start)});
    }
}

} // namespace

std::vector<WellFormednessProblem> FindWellFormednessProblems(const TblFile &file) {
    std::vector<WellFormednessProblem> problems;
    std::vector<Jump> jumps;
    std::vector<bool> startsInstruction(file.words.size() + 1, false);
    std::size_t at = 0;
    while (at < file.words.size()) {
        startsInstruction[at] = true;
        const std::int32_t value = file.words[at].value;
        const zel::OpcodeDescription *opcode = zel::DescribeOpcode(value);
        if (opcode == nullptr) {
            // The word stands alone, as in the listing, so that the words
            // after it are still checked.
            problems.push_back({at, "unknown opcode " + std::to_string(value)});
            ++at;
            continue;
        }
        at = InstructionChecker(file, at, problems, jumps).Check(*opcode);
    }
    startsInstruction[file.words.size()] = true;
    CheckJumps(jumps, startsInstruction, problems);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const WellFormednessProblem &a, const WellFormednessProblem &b) {
                         return a.word < b.word;
                     });
    return problems;
}

} // namespace zeldump
