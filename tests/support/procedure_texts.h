// What the compiler prints around each procedure it compiles: the start
// line, the warnings for names used undeclared, the sizes of the saved file,
// the check load of -d and the completion line.
#pragma once

#include <initializer_list>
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

// The sizes of a saved procedure file: its symbols, pseudocode words and
// heap bytes. A block or stream procedure holds at least its three
// predefined symbols, a reactions procedure its two.
struct SavedSizes {
    int symbols;
    int pcodeWords;
    int heapBytes;
};

inline std::string SavedSizeLines(const SavedSizes &sizes) {
    return SavedSizeLines(sizes.symbols, sizes.pcodeWords, sizes.heapBytes);
}

inline std::string DebugSaveLines(const SavedSizes &sizes) {
    return DebugSaveLines(sizes.symbols, sizes.pcodeWords, sizes.heapBytes);
}

// Standard output, the log and the listing, when a name that is neither
// declared nor known is first used in a procedure: it becomes a real
// procedure variable, a symbol more in the saved file.
inline std::string UndeclaredWarning(const std::string &name) {
    return "Warning: Undeclared/unknown variable " + name + ". Assumed scalar real.\n";
}

// The lines of a log or a listing that begin with one of `prefixes`, in
// their order, each with its line end.
inline std::string LinesStartingWith(const std::string &text,
                                     std::initializer_list<const char *> prefixes) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        for (const char *prefix : prefixes) {
            if (line.starts_with(prefix)) {
                kept += line + "\n";
                break;
            }
        }
    }
    return kept;
}

// The warning lines of a log or a listing, in their order: standard output
// shows the same warnings in the same order.
inline std::string WarningLinesOf(const std::string &text) {
    return LinesStartingWith(text, {"Warning: "});
}

// The block procedure that most tests compile, TRANSLATE MIXER.
inline const std::string kMixerStart = ProcedureNameLine("MIXER");

// Everything that a MIXER procedure without errors prints by itself on
// standard output, without -d: its start, the warnings of its statements,
// the sizes of its file and its completion.
inline std::string CleanMixerOut(const std::string &warnings, const SavedSizes &sizes) {
    return kMixerStart + warnings + SavedSizeLines(sizes) + CompletionLine(0, "MIXER");
}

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
