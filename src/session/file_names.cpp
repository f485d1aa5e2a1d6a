/*
 * Derives source, log and listing names by text alone, searching for dots only after the last
 * slash.
 */
#include "session/file_names.h"

namespace zel {
namespace {

const char kSourceExtension[] = ".zel";
const char kLogExtension[] = ".log";
const char kListingExtension[] = ".lis";

// Where the last path element begins.
std::string::size_type LastElementStart(const std::string &name) {
    std::string::size_type slash = name.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

} // namespace

std::string SourceNameFor(const std::string &argument) {
    if (argument.find('.', LastElementStart(argument)) == std::string::npos) {
        return argument + kSourceExtension;
    }
    return argument;
}

std::string BaseNameOf(const std::string &sourceName) {
    // Without a dot, find gives npos and substr keeps the whole name. Cutting at the first dot
    // makes "a/b.c.zel" and "a/b.d.zel" share the base "a/b", hence one log name.
    return sourceName.substr(0, sourceName.find('.', LastElementStart(sourceName)));
}

std::string LogNameFor(const std::string &sourceName) {
    return BaseNameOf(sourceName) + kLogExtension;
}

std::string ListingNameFor(const std::string &sourceName) {
    return BaseNameOf(sourceName) + kListingExtension;
}

} // namespace zel
