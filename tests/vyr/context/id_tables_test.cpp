/*
 * Pins down how old IDs map to new ones while a ScopedIDTableIndex is alive for a table. RefreshID
 * is given only the table, never the index, so the tests call Find to see whether an index
 * currently answers for that table. Tables without one must still give correct results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vyr/context/context.h"

namespace test {
namespace {

using vyr::CVYR;
using vyr::ID_MAPPING;
using vyr::NODE_INFO;
using vyr::ScopedIDTableIndex;

// An index scope must give exactly the answers of the front-to-back search.
TEST(ScopedIDTableIndexTest, AnswersAsTheSearchDoesAndOnlyForItsTable) {
    std::vector<ID_MAPPING> table{{7, 20}, {7, 30}, {8, 40}};
    const std::vector<ID_MAPPING> other{{7, 99}};
    {
        const ScopedIDTableIndex index(table);
        ASSERT_NE(ScopedIDTableIndex::Find(table), nullptr);
        EXPECT_EQ(ScopedIDTableIndex::Find(other), nullptr);
        EXPECT_EQ(CVYR::RefreshID(table, 7), 20);  // the first pair wins
        // An ID with no pair comes back unchanged, so 9 stays 9 until the pair {9, 50} is added
        // below.
        EXPECT_EQ(CVYR::RefreshID(table, 9), 9);
        EXPECT_EQ(CVYR::RefreshID(other, 7), 99);
        // A hit replaces the ID and resets the second field to -1; a miss returns false and leaves
        // both fields alone.
        NODE_INFO mapped{8, 3};
        EXPECT_TRUE(CVYR::RefreshID(table, mapped));
        EXPECT_EQ(mapped, (NODE_INFO{40, -1}));
        NODE_INFO unmapped{9, 3};
        EXPECT_FALSE(CVYR::RefreshID(table, unmapped));
        EXPECT_EQ(unmapped, (NODE_INFO{9, 3}));

        // A table that grew is searched again rather than answered from a stale index.
        table.push_back({9, 50});
        EXPECT_EQ(ScopedIDTableIndex::Find(table), nullptr);
        EXPECT_EQ(CVYR::RefreshID(table, 9), 50);
    }
    EXPECT_EQ(ScopedIDTableIndex::Find(table), nullptr);
}

TEST(ScopedIDTableIndexTest, NestedScopesEachKeepTheirTable) {
    const std::vector<ID_MAPPING> outerTable{{1, 10}};
    const std::vector<ID_MAPPING> innerTable{{1, 20}};
    const ScopedIDTableIndex outer(outerTable);
    {
        const ScopedIDTableIndex inner(innerTable);
        EXPECT_EQ(CVYR::RefreshID(outerTable, 1), 10);
        EXPECT_EQ(CVYR::RefreshID(innerTable, 1), 20);
    }
    // Ending the inner scope must drop only its own table.
    EXPECT_NE(ScopedIDTableIndex::Find(outerTable), nullptr);
    EXPECT_EQ(ScopedIDTableIndex::Find(innerTable), nullptr);
}

}  // namespace
}  // namespace test
