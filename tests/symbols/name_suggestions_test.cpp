// The edit distance by which close names are chosen for "did you mean".
#include "symbols/name_suggestions.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(NameSuggestionsTest, NameDistanceCountsEditsAndStopsAboveTheLimit) {
    const struct {
        const char *left;
        const char *right;
        std::size_t limit;
        std::size_t distance;
    } cases[] = {
        {"HEAD", "HEAD", 2, 0},
        {"HEED", "HEAD", 2, 1},      // a replacement
        {"HEA", "HEAD", 2, 1},       // an insertion
        {"HEADS", "HEAD", 2, 1},     // a deletion
        {"HAED", "HEAD", 2, 1},      // two neighbours swapped count one edit
        {"EFICC", "EFFIC", 2, 2},
        {"", "AB", 2, 2},
        {"FLOW", "TEMP", 2, 3},      // beyond the limit: limit + 1
        {"A", "ABCDEFGH", 2, 3},     // lengths too far apart, not computed
        {"ABCDEFGH", "ABCDEFGH", 0, 0},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(std::string(each.left) + " / " + each.right);
        EXPECT_EQ(NameDistance(each.left, each.right, each.limit), each.distance);
        EXPECT_EQ(NameDistance(each.right, each.left, each.limit), each.distance);
    }
}

} // namespace
} // namespace zel
