// The reports on bad lines of a record-definition file. The texts live in
// one table; each {} takes the next word given to DescribeProblem.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace trx {

enum class Problem {
    ByteOrderMark,
    CarriageReturnLineEnd,
    NulByte,
    UnknownKeyword,
    OutsideBlock,
    OutsideDefinition,
    NestedDefinition,
    MissingName,
    MissingPath,
    MissingVariableWords,
    MissingPortWords,
    ExtraWord,
    UnknownType,
    BadDimensions,
    LongAbbreviation,
    UnknownStreamKind,
    StreamKindOutOfRange,
    BadSubscripts,
    DuplicateDefinition,
    DuplicateVariable,
    MissingEnd,
};

std::string DescribeProblem(Problem problem, std::initializer_list<std::string_view> words);

} // namespace trx
