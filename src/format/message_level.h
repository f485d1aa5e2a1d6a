// The levels of a message statement, as the operand of its opcode in
// compiled files: the run time shows the message at that level.
#pragma once

#include <cstdint>

namespace zel {

enum MessageLevel : std::int32_t {
    kInformationMessage = 1,
    kWarningMessage = 2,
    kErrorMessage = 3,
    kFatalMessage = 4,
};

} // namespace zel
