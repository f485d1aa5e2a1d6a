// Message statements: INFORMATION, WARNING, ERROR and FATAL with the text
// the run time shows.
#pragma once

#include <cstdint>

namespace zel {

enum MessageLevel : std::int32_t {
    kInformationMessage = 1,
    kWarningMessage = 2,
    kErrorMessage = 3,
    kFatalMessage = 4,
};

extern MessageLevel messageLevel;

// Actions 353, 349, 350 and 351: the message keyword.
void BeginMessage(MessageLevel level);

template <MessageLevel level>
void BeginMessageOf() {
    BeginMessage(level);
}

// Action 352: after the message's character expression.
void EmitMessage();

} // namespace zel
