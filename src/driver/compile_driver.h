// The compile driver: one call of the entry point, the loop over its source
// files, and the switch from one found source to the next in an -a run.
#pragma once

#include <string>

namespace zel {

// One call of the entry point with a console command line (argv[0] is
// ignored). Returns the result of closing the scratch workspace; ends the
// process with the usage text when there is nothing to compile.
int RunCompilerCall(int argc, char **argv);

// Compiles one named source file with its log and listing. A file that cannot
// be opened ends the process with exit code 1.
void CompileFile(const std::string &path);

enum class ParseScope { NamedFile, AllFilesRun };

// Reports a parse that returned non-zero ("ZEL compilation failed." on
// standard output and in the log) and notes it for the call's outcome.
void ReportParseResult(int parseResult, ParseScope scope);

// The scanner's end-of-input hook: 0 when a further found source has become
// the scanner's input, 1 when there is no more input. Always 1 outside an -a
// run.
int NextSourceFile();

} // namespace zel
