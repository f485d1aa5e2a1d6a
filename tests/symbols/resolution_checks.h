// Reading what a compilation left behind, for the tests of declarations and
// name resolution: the reporters' lines of a log or listing, and the rows of
// zeldump's listing of a compiled file.
#pragma once

#include "procedure_texts.h"

#include <sstream>
#include <string>
#include <vector>

namespace zel::test {

// The lines of `text` that the Error, Warning and Fatal error reporters
// wrote, in order, each with its line end.
inline std::string MessageLines(const std::string &text) {
    return LinesStartingWith(text, {"Error: ", "Warning: ", "Fatal error: "});
}

// How many of `messages` are Errors: each one counts for the completion line.
inline int ErrorsIn(const std::string &messages) {
    int errors = 0;
    std::istringstream lines(messages);
    for (std::string line; std::getline(lines, line);) {
        errors += line.rfind("Error: ", 0) == 0 ? 1 : 0;
    }
    return errors;
}

// The rows of one section of a zeldump listing ("Symbols", "Pseudocode" or
// "Heap"), without the column titles, each with its runs of blanks made one
// blank and no leading blank: "4 TEMP ELVOR real 0 2". Columns widen with
// their widest entry, so rows compared this way do not depend on the other
// rows of the file.
inline std::vector<std::string> SectionRows(const std::string &dump, const std::string &title) {
    std::istringstream lines(dump);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(lines, line) && line != title) {
    }
    if (title != "Heap") {
        std::getline(lines, line); // the column titles
    }
    while (std::getline(lines, line) && !line.empty()) {
        std::istringstream words(line);
        std::string row;
        for (std::string word; words >> word;) {
            row += (row.empty() ? "" : " ") + word;
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::string> SymbolRows(const std::string &dump) {
    return SectionRows(dump, "Symbols");
}

inline std::vector<std::string> PseudocodeRows(const std::string &dump) {
    return SectionRows(dump, "Pseudocode");
}

} // namespace zel::test
