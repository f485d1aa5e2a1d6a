// The option flags of the compiler and the command-line options that set
// them. The flags are process-wide and keep their values from one call of the
// entry point to the next; only an option changes them.
#pragma once

namespace zel {

extern int debugFlag;     // "-d" / "-nd": debug traces on standard output and in the log
extern int substreamFlag; // "-dsm" / "-ndsm": accepted and kept; nothing consults it
extern int atPrefixFlag;  // "-@" / "-n@": references to ELVOR variables carry a leading '@'
extern int encryptFlag;   // "-e" / "-ne": ENCRYPT and NORMAL take effect

enum class OptionKind {
    Flag,     // one of the flag options; the flag has been set or cleared
    AllFiles, // "-a": compile every *.zel file of the current directory
    FileName, // does not begin with '-'
    Unknown,  // begins with '-' but is no option
};

// Classifies one argument and applies it when it is a flag option. Options
// are whole, case-sensitive strings.
OptionKind ApplyOption(const char *argument);

} // namespace zel
