#include "session/file_names.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(FileNamesTest, SourceLogAndListingNames) {
    struct Case {
        const char *argument;
        const char *source;
        const char *log;
        const char *listing;
    };
    // The last path component decides: dir.v1/x gains .zel despite its directory's dot, and a.b.c
    // is cut at its first dot, giving a.log.
    const Case cases[] = {
        {"x", "x.zel", "x.log", "x.lis"},
        {"x.src", "x.src", "x.log", "x.lis"},
        {"x.zel", "x.zel", "x.log", "x.lis"},
        {"a.b.c", "a.b.c", "a.log", "a.lis"},
        {"./x.zel", "./x.zel", "./x.log", "./x.lis"},
        {"../up/x", "../up/x.zel", "../up/x.log", "../up/x.lis"},
        {"dir.v1/x", "dir.v1/x.zel", "dir.v1/x.log", "dir.v1/x.lis"},
        {"dir.v1/x.zel", "dir.v1/x.zel", "dir.v1/x.log", "dir.v1/x.lis"},
        {".hidden", ".hidden", ".log", ".lis"},
        {"", ".zel", ".log", ".lis"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.argument);
        std::string source = SourceNameFor(each.argument);
        EXPECT_EQ(source, each.source);
        EXPECT_EQ(LogNameFor(source), each.log);
        EXPECT_EQ(ListingNameFor(source), each.listing);
    }
}

} // namespace
} // namespace zel
