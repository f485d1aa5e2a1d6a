#include "control_flow_graph.h"

#include "instructions.h"

#include "format/opcodes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zeldump {

namespace {

// How each jump leaves its block: the label of the edge to its target and of
// the edge to the next instruction; a jump without a way on has none.
struct JumpExits {
    zel::Opcode opcode;
    const char *taken;
    const char *fallThrough; // null: the jump always goes to its target
};
const JumpExits kJumpExits[] = {
    {zel::kOpJump, "", nullptr},
    {zel::kOpJumpIfFalse, "false", "true"},
    {zel::kOpOrJump, "true", "false"},
    {zel::kOpAndJump, "false", "true"},
    {zel::kOpForTest, "done", "next"},
};

const JumpExits *ExitsOf(std::int32_t opcode) {
    for (const JumpExits &exits : kJumpExits) {
        if (exits.opcode == opcode) {
            return &exits;
        }
    }
    return nullptr;
}

// An instruction with where it may go besides the next one.
struct Step {
    Instruction instruction;
    const JumpExits *exits = nullptr;
    std::optional<std::int64_t> target; // a jump's target word
};

// A jump's target: the word at i + v + 1 for the offset v at word i.
std::optional<std::int64_t> TargetOf(const TblFile &file, std::size_t opcodeIndex) {
    const std::size_t offsetIndex = opcodeIndex + 1;
    if (offsetIndex >= file.words.size()) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(offsetIndex) + file.words[offsetIndex].value + 1;
}

std::vector<Step> ReadSteps(const TblFile &file) {
    std::vector<Step> steps;
    for (Instruction &instruction : DecodeInstructions(file)) {
        Step step;
        step.exits = ExitsOf(file.words[instruction.index].value);
        if (step.exits != nullptr) {
            step.target = TargetOf(file, instruction.index);
        }
        step.instruction = std::move(instruction);
        steps.push_back(std::move(step));
    }
    return steps;
}

// The first words of the blocks: word 0, every target that is an
// instruction and every instruction after a jump.
std::set<std::int64_t> BlockStarts(const std::vector<Step> &steps) {
    std::set<std::int64_t> instructions;
    for (const Step &step : steps) {
        instructions.insert(static_cast<std::int64_t>(step.instruction.index));
    }
    std::set<std::int64_t> starts;
    if (!steps.empty()) {
        starts.insert(0);
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].exits == nullptr) {
            continue;
        }
        if (steps[i].target && instructions.count(*steps[i].target) != 0) {
            starts.insert(*steps[i].target);
        }
        if (i + 1 < steps.size()) {
            starts.insert(static_cast<std::int64_t>(steps[i + 1].instruction.index));
        }
    }
    return starts;
}

// A text as the dot language writes it in double quotes.
std::string Escaped(const std::string &text) {
    std::string escaped;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// A block's label: each instruction a line of its own, left-aligned.
std::string QuotedLabel(const std::vector<std::string> &lines) {
    std::string quoted = "\"";
    for (const std::string &line : lines) {
        quoted += Escaped(line) + "\\l";
    }
    return quoted + "\"";
}

std::string InstructionLine(const Instruction &instruction) {
    std::string line = std::to_string(instruction.index) + ": " + instruction.mnemonic;
    if (!instruction.operands.empty()) {
        line += " " + instruction.operands;
    }
    return line;
}

// A block's node is named after the word it starts at.
std::string BlockNode(std::int64_t firstWord) {
    std::string node = "b";
    node += std::to_string(firstWord);
    return node;
}

class GraphWriter {
public:
    GraphWriter(const std::set<std::int64_t> &starts, std::int64_t end)
        : starts_(starts), end_(end) {}

    // The node a word belongs to as the destination of an edge.
    std::string NodeAt(std::int64_t word) {
        if (word == end_) {
            return "end";
        }
        if (starts_.count(word) == 0) {
            outside_ = true;
            return "outside";
        }
        return BlockNode(word);
    }

    void Edge(const std::string &from, const std::string &to, const char *label, bool backward) {
        edges_ += "  " + from + " -> " + to;
        std::string attributes;
        if (label != nullptr && *label != '\0') {
            attributes += std::string("label=\"") + label + "\"";
        }
        if (backward) {
            attributes += std::string(attributes.empty() ? "" : ", ") + "style=bold";
        }
        if (!attributes.empty()) {
            edges_ += " [" + attributes + "]";
        }
        edges_ += ";\n";
    }

    const std::string &edges() const { return edges_; }
    bool outside() const { return outside_; }

private:
    const std::set<std::int64_t> &starts_;
    std::int64_t end_;
    std::string edges_;
    bool outside_ = false;
};

} // namespace

std::string FormatControlFlowGraph(const std::string &path, const TblFile &file) {
    const std::vector<Step> steps = ReadSteps(file);
    const std::int64_t end = static_cast<std::int64_t>(file.words.size());
    const std::set<std::int64_t> starts = BlockStarts(steps);
    GraphWriter writer(starts, end);

    std::string nodes;
    std::size_t i = 0;
    while (i < steps.size()) {
        const std::int64_t first = static_cast<std::int64_t>(steps[i].instruction.index);
        const std::string node = BlockNode(first);
        std::vector<std::string> lines;
        std::size_t last = i;
        for (; last < steps.size(); ++last) {
            const auto index = static_cast<std::int64_t>(steps[last].instruction.index);
            if (last > i && starts.count(index) != 0) {
                break;
            }
            lines.push_back(InstructionLine(steps[last].instruction));
        }
        nodes += "  " + node + " [label=" + QuotedLabel(lines) + "];\n";
        const Step &tail = steps[last - 1];
        const std::int64_t next =
            last < steps.size() ? static_cast<std::int64_t>(steps[last].instruction.index) : end;
        if (tail.exits == nullptr) {
            writer.Edge(node, writer.NodeAt(next), nullptr, false);
        } else {
            const std::int64_t target = tail.target.value_or(end + 1);
            writer.Edge(node, writer.NodeAt(target), tail.exits->taken, target <= first);
            if (tail.exits->fallThrough != nullptr) {
                writer.Edge(node, writer.NodeAt(next), tail.exits->fallThrough, false);
            }
        }
        i = last;
    }

    std::string graph = "digraph \"" + Escaped(path) + "\" {\n";
    graph += "  node [shape=box, fontname=\"monospace\"];\n";
    graph += nodes;
    graph += "  end [shape=oval, label=\"end\"];\n";
    if (writer.outside()) {
        graph += "  outside [shape=octagon, label=\"no instruction there\"];\n";
    }
    graph += writer.edges();
    graph += "}\n";
    return graph;
}

} // namespace zeldump
