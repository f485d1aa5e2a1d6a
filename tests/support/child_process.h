// Runs a program as a child process and collects what it printed. The
// compiler ends its process on fatal errors by design, so most behaviour is
// tested through a child.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zel::test {

struct ChildResult {
    int exitCode = -1;    // the exit status, or 128 + signal number
    std::string out;      // standard output
    std::string err;      // standard error
};

// A child still running after this long has hung: the slowest compilation
// of the suite, under the sanitizers, takes seconds. The alarm ends it
// (exit code 128 + SIGALRM) so that a hang fails its test instead of
// stalling the suite.
constexpr unsigned kChildTimeLimitSeconds = 600;

// Runs `program` with `arguments` (argv[1] onwards) in `directory`, with no
// standard input, ending it after `timeLimitSeconds`.
ChildResult RunChild(const std::filesystem::path &program,
                     const std::vector<std::string> &arguments,
                     const std::filesystem::path &directory,
                     unsigned timeLimitSeconds = kChildTimeLimitSeconds);

} // namespace zel::test
