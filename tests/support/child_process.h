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

// Runs `program` with `arguments` (argv[1] onwards) in `directory`, with no
// standard input.
ChildResult RunChild(const std::filesystem::path &program,
                     const std::vector<std::string> &arguments,
                     const std::filesystem::path &directory);

} // namespace zel::test
