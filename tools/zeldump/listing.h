// The listing of one compiled procedure file: a line of sizes, then its
// symbols, its pseudocode and its heap.
#pragma once

#include "tbl_file.h"

#include <string>

namespace zeldump {

// `displayName` is how the first line names the file.
std::string FormatListing(const std::string &displayName, const TblFile &file);

} // namespace zeldump
