// What the compiler prints around each procedure it compiles: the start
// line, the sizes of the saved file, the check load of -d and the
// completion line.
#pragma once

#include <sstream>
#include <string>

namespace zel::test {

// Standard output and the log, when the procedure's header has been read.
inline std::string ProcedureNameLine(const std::string &name) {
    return "\nProcedure name = " + name + "\n";
}

// Standard output and the log, when the procedure has ended.
inline std::string CompletionLine(int errors, const std::string &name) {
    return "ZEL compilation completed with " + std::to_string(errors) + " errors for " + name +
           "\n";
}

// Standard output only, each time a procedure without errors is saved.
inline std::string SavedSizeLines(int symbols, int pcodeWords, int heapBytes) {
    return "Symbol table size = " + std::to_string(symbols) + "\nPcode size = " +
           std::to_string(pcodeWords) + "\nCharacter heap size = " + std::to_string(heapBytes) +
           "\n";
}

// With -d the file is read back after saving; the loader names only the
// sections that hold something.
inline std::string DebugSaveLines(int symbols, int pcodeWords, int heapBytes) {
    std::string loaded;
    if (symbols > 0) {
        loaded += "Symbol table size = " + std::to_string(symbols) + "\n";
    }
    if (pcodeWords > 0) {
        loaded += "Pcode size = " + std::to_string(pcodeWords) + "\n";
    }
    if (heapBytes > 0) {
        loaded += "Character heap size = " + std::to_string(heapBytes) + "\n";
    }
    return "Saving procedure to file...\n" + SavedSizeLines(symbols, pcodeWords, heapBytes) +
           "Check load procedure from file...\n" + loaded + "Check load ok\n";
}

// A block or stream procedure holds its three predefined symbols; as long as
// no statement generates code, that is all it saves.
inline const std::string kEmptyProcedureSizes = SavedSizeLines(3, 0, 0);
inline const std::string kEmptyProcedureDebugSave = DebugSaveLines(3, 0, 0);

// The block procedure that most tests compile, TRANSLATE MIXER.
inline const std::string kMixerStart = ProcedureNameLine("MIXER");

// Everything that a MIXER procedure without errors prints by itself on
// standard output, without -d.
inline const std::string kCleanMixerOut = kMixerStart + kEmptyProcedureSizes +
                                          CompletionLine(0, "MIXER");

// Standard output of a -d run without its "Action number" lines, for tests
// about what the actions print rather than which actions run.
inline std::string WithoutActionLines(const std::string &out) {
    std::istringstream lines(out);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Action number: ", 0) != 0) {
            kept += line + "\n";
        }
    }
    return kept;
}

} // namespace zel::test
