#include "names/written_name.h"

#include "codegen/action_arguments.h"
#include "codegen/compiler_stack.h"
#include "codegen/pseudocode_buffer.h"
#include "format/opcodes.h"

#include <cstring>
#include <vector>

namespace zel {

namespace {

// The heap indexes of the identifiers whose pushes and joins make up the
// code from `start` to the last word: 70 h1, then 70 h2 30, 70 h3 30, ...
// Empty when the code has any other form.
std::vector<std::int32_t> JoinedIdentifierTexts(std::int32_t start) {
    std::vector<std::int32_t> texts;
    std::int32_t index = start;
    while (index >= 0 && index + 1 <= pcodeTop && pcode[index].value == kOpPushCharacter) {
        const std::int32_t text = pcode[index + 1].value;
        if (text < 0 || text > heapTop) {
            return {};
        }
        texts.push_back(text);
        index += 2;
        if (texts.size() > 1) {
            if (index > pcodeTop || pcode[index].value != kOpConcatenate) {
                return {};
            }
            ++index;
        }
    }
    if (index != pcodeTop + 1) {
        return {};
    }
    return texts;
}

// The code of two joined identifiers (70 h1 70 h2 30) is the shortest that
// spells a joined name.
constexpr std::int32_t kShortestJoinedCode = 5;

// Most names are one identifier: their code is too short to join texts, and
// the scan for joined texts is left out.
bool MayHoldJoinedTexts(std::int32_t start) { return pcodeTop + 1 - start >= kShortestJoinedCode; }

} // namespace

std::string_view TakeBackWrittenName(std::string &joinedName) {
    const std::int32_t start = TopRecord().codeStart;
    const std::vector<std::int32_t> texts =
        MayHoldJoinedTexts(start) ? JoinedIdentifierTexts(start) : std::vector<std::int32_t>{};
    if (texts.size() <= 1) {
        DiscardConstant();
        return text_argument != nullptr ? std::string_view(text_argument) : std::string_view();
    }
    joinedName.clear();
    for (const std::int32_t text : texts) {
        joinedName += characterHeap + text;
    }
    RewindCode(start, texts.front());
    return joinedName;
}

std::string TakeBackWrittenName() {
    std::string joinedName;
    return std::string(TakeBackWrittenName(joinedName));
}

} // namespace zel
