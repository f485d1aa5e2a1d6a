// Names of the files that belong to one source: the source itself, its log
// and its listing. Names have no length limit.
#pragma once

#include <string>

namespace zel {

// The source file that a command-line name stands for: the name itself, or
// the name with ".zel" appended when its last path element has no '.'
// ("x" and "dir.v1/x" compile "x.zel" and "dir.v1/x.zel").
std::string SourceNameFor(const std::string &argument);

// The source's name up to the first '.' of its last path element, with its
// directory kept: "x.src" gives "x", "./x.zel" gives "./x".
std::string BaseNameOf(const std::string &sourceName);

std::string LogNameFor(const std::string &sourceName);
std::string ListingNameFor(const std::string &sourceName);

} // namespace zel
