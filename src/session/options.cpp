/*
 * Holds the process-wide flags with their starting values and matches one argument at a time
 * against a table of exact spellings.
 */
#include "session/options.h"

#include <cstring>

namespace zel {

int debugFlag = 0;
int substreamFlag = 1;
int atPrefixFlag = 1;
int encryptFlag = 1;

namespace {

struct FlagOption {
    const char *text;
    int *flag;
    int value;
};

const FlagOption kFlagOptions[] = {
    {"-d", &debugFlag, 1},     {"-nd", &debugFlag, 0},
    {"-dsm", &substreamFlag, 1}, {"-ndsm", &substreamFlag, 0},
    {"-@", &atPrefixFlag, 1},  {"-n@", &atPrefixFlag, 0},
    {"-e", &encryptFlag, 1},   {"-ne", &encryptFlag, 0},
};

const char kAllFilesOption[] = "-a";

} // namespace

OptionKind ApplyOption(const char *argument) {
    // An empty argument has its terminator here, so it counts as a file name.
    if (argument[0] != '-') {
        return OptionKind::FileName;
    }
    if (std::strcmp(argument, kAllFilesOption) == 0) {
        return OptionKind::AllFiles;
    }
    // The match writes through the row's pointer, so the later of two opposing options wins: -d
    // then -nd leaves debugFlag at 0.
    for (const FlagOption &option : kFlagOptions) {
        if (std::strcmp(argument, option.text) == 0) {
            *option.flag = option.value;
            return OptionKind::Flag;
        }
    }
    return OptionKind::Unknown;
}

} // namespace zel
