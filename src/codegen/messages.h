// Message statements: INFORMATION, WARNING, ERROR and FATAL with the text
// the run time shows.
#pragma once

#include "format/message_level.h"

namespace zel {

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
