#include "catalogue_messages.h"

#include <array>

namespace trx {
namespace {

struct ProblemText {
    Problem problem;
    std::string_view text;
};

// In the order of Problem, which DescribeProblem checks at compile time.
constexpr std::array kProblemTexts = {
    ProblemText{Problem::ByteOrderMark,
                "UTF-8 byte-order mark at the start of the file; save it without one"},
    ProblemText{Problem::CarriageReturnLineEnd,
                "carriage return without a line feed: lines must end with LF or CR LF"},
    ProblemText{Problem::NulByte, "NUL byte in the line"},
    ProblemText{Problem::UnknownKeyword, "unknown keyword {}"},
    ProblemText{Problem::OutsideBlock, "{} outside a BLOCK"},
    ProblemText{Problem::OutsideDefinition, "{} outside a definition"},
    ProblemText{Problem::NestedDefinition, "{} inside {}, which has no END"},
    ProblemText{Problem::MissingName, "{} without a name"},
    ProblemText{Problem::MissingPath, "RECORD without a path"},
    ProblemText{Problem::MissingVariableWords, "VAR needs a name and a type"},
    ProblemText{Problem::MissingPortWords, "{} needs a port abbreviation and a stream kind"},
    ProblemText{Problem::ExtraWord, "extra word {} after {}"},
    ProblemText{Problem::UnknownType, "unknown type {}"},
    ProblemText{Problem::BadDimensions, "dimension count {} is not a whole number of 0 or more"},
    ProblemText{Problem::LongAbbreviation, "port abbreviation {} longer than 3 characters"},
    ProblemText{Problem::UnknownStreamKind, "unknown stream kind {}"},
    ProblemText{Problem::StreamKindOutOfRange, "stream kind {} outside -128..127"},
    ProblemText{Problem::BadSubscripts, "subscript count {} is not a whole number from 0 to 127"},
    ProblemText{Problem::DuplicateDefinition, "{} defined twice (first at line {})"},
    ProblemText{Problem::DuplicateVariable, "variable {} named twice in {} (first at line {})"},
    ProblemText{Problem::MissingEnd, "{} has no END"},
};

// Compares each row's own problem with its index, since a row out of place would give the text of
// another problem. A new problem needs its row at the same place as in the enum.
constexpr bool TableFollowsEnumOrder() {
    for (std::size_t index = 0; index < kProblemTexts.size(); ++index) {
        if (static_cast<std::size_t>(kProblemTexts[index].problem) != index) {
            return false;
        }
    }
    return true;
}
static_assert(TableFollowsEnumOrder(), "kProblemTexts must list the problems in enum order");

constexpr std::string_view kPlaceholder = "{}";

} // namespace

// ExtraWord with the words foo and END gives "extra word foo after END".
std::string DescribeProblem(Problem problem, std::initializer_list<std::string_view> words) {
    std::string_view text = kProblemTexts[static_cast<std::size_t>(problem)].text;
    std::string message;
    const std::string_view *word = words.begin();
    std::size_t position = 0;
    for (std::size_t hole = text.find(kPlaceholder); hole != std::string_view::npos;
         hole = text.find(kPlaceholder, position)) {
        message += text.substr(position, hole - position);
        // A hole with no word left becomes empty, and words beyond the last hole are ignored.
        if (word != words.end()) {
            message += *word++;
        }
        // The search goes on in the table's text behind the hole, so a {} inside an inserted word
        // stays as it is.
        position = hole + kPlaceholder.size();
    }
    message += text.substr(position);
    return message;
}

} // namespace trx
