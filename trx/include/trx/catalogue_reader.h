// Reads the text of a record-definition file into a catalogue, or reports
// every line that does not fit the format.
#pragma once

#include <trx/catalogue.h>

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace trx {

struct LineReport {
    std::size_t line = 0;
    std::string message;
};

struct ReadOutcome {
    // Null when any line was bad: a file is used whole or not at all.
    std::unique_ptr<Catalogue> catalogue;
    // In line order.
    std::vector<LineReport> reports;
};

ReadOutcome ReadCatalogue(std::istream &in);

// A file's whole text, or why it cannot be used (then `text` is empty): the
// system's text for the error that opening or reading it gave, as perror
// words it, or, for anything but a regular file, what it is. Callers put the
// file's name before it.
struct FileText {
    std::string text;
    std::string failure;
};

FileText ReadFileText(const std::string &fileName);

} // namespace trx
