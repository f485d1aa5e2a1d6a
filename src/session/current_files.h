// The current files: the source being read, its log and its listing. The
// scanner, the parser, the code generator and the reporters all write to
// them. At most one set is open at a time.
#pragma once

#include <cstdio>
#include <string>

namespace zel {

extern std::FILE *currentSource; // the scanner's input
extern std::FILE *currentLog;
extern std::FILE *currentListing;

// Opens a source for reading. Anything but a regular file is refused like a
// missing file (see OpenRegularInput). Returns null with the reason set on
// failure.
std::FILE *OpenSourceFile(const std::string &path, std::string &reason);

// Creates the log and the listing of a source and makes them current; a
// link at either name is replaced by a new file, never written through. When
// one cannot be created it prints which, the system's error text on standard
// error, and ends the process with exit code 1; a log created before a failing
// listing stays behind, empty.
void OpenLogAndListing(const std::string &sourceName);

// Prints "Source file %s could not be opened." with the reason on standard
// error, and ends the process with exit code 1.
[[noreturn]] void ExitWithUnopenedSource(const std::string &path, const std::string &reason);

// Prints the message for a source that cannot be opened, without the system's
// error text (the form used for files found by -a).
void ReportUnopenedSource(const std::string &path);

// Makes an open source the scanner's input, starting at line 1.
void MakeCurrentSource(std::FILE *source);

// Closes the current files. A log or listing that could not be written to
// its end (a full disk) is reported like one that could not be created, with
// "could not be written" and the system's error text, and fails the call;
// the run goes on.
void CloseCurrentFiles();

// Before a Fatal error ends the process: a log or listing that did not
// receive all that was written to it (a full disk) is said to be incomplete
// on standard error, with the system's error text. Standard output is left
// as it is.
void ReportFilesCutShort();

// At the end of a call: when what the compiler printed on standard output did
// not all reach it, says so on standard error and fails the call.
void CheckStandardOutput();

} // namespace zel
