// Death tests of Fatal errors in process. The reporters write to standard
// output while a death test looks only at the standard error of the dying
// process, so the statement first sends its standard output there; the
// expected text must then be the whole of what the process wrote.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace zel::test {

inline void SendStandardOutputToStandardError() {
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

// A pattern matching exactly "Fatal error: <message>\n" and nothing else.
inline std::string WholeFatalErrorOutput(const std::string &message) {
    std::string pattern = "^";
    for (char character : "Fatal error: " + message + "\n") {
        if (std::strchr("\\^$.|?*+()[]{}", character) != nullptr) {
            pattern += '\\';
        }
        pattern += character;
    }
    return pattern + "$";
}

} // namespace zel::test

// The statement ends the process with 1 after printing only that Fatal error.
#define EXPECT_FATAL_ERROR(statement, message)                                                      \
    EXPECT_EXIT(                                                                                    \
        {                                                                                           \
            ::zel::test::SendStandardOutputToStandardError();                                       \
            statement;                                                                              \
        },                                                                                          \
        ::testing::ExitedWithCode(1), ::zel::test::WholeFatalErrorOutput(message))
