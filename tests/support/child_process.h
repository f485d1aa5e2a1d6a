// Runs a program as a child process and collects what it printed. The
// compiler ends its process on fatal errors by design, so most behaviour is
// tested through a child.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zel::test {

struct ChildResult {
    int exitCode = -1;    // the exit status, or 128 + signal number
    std::string out;      // standard output
    std::string err;      // standard error
};

// What the child does to itself before it runs the program: a limit, the
// handling of a signal. It runs in the forked child.
using ChildSetup = std::function<void()>;

// A child still running after this long has hung: the slowest compilation
// of the suite, under the sanitizers, takes seconds. The alarm ends it
// (exit code 128 + SIGALRM) so that a hang fails its test instead of
// stalling the suite.
constexpr unsigned kChildTimeLimitSeconds = 600;

// Runs `program` with `arguments` (argv[1] onwards) in `directory`, with no
// standard input, ending it after `timeLimitSeconds`.
ChildResult RunChild(const std::filesystem::path &program,
                     const std::vector<std::string> &arguments,
                     const std::filesystem::path &directory, const ChildSetup &setup = {},
                     unsigned timeLimitSeconds = kChildTimeLimitSeconds);

// Starts `program` in `directory` with its standard input, output and error
// on /dev/null, for a test that acts on the running process; WaitForChild
// then gives its exit code.
pid_t StartQuietChild(const std::filesystem::path &program,
                      const std::vector<std::string> &arguments,
                      const std::filesystem::path &directory);
// The exit status, or 128 + the number of the signal that ended the child.
int WaitForChild(pid_t child);

} // namespace zel::test
