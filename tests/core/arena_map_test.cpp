// The lookup table of the long arena-kept lists: every key filed is found
// with its own value and no other address is, across the table's growth,
// with neighbouring addresses (entities allocated one after another), with
// the null key of lessons without an entity of the kind, and under a block
// pool, whose blocks are smaller than a grown table.

#include "core/arena_map.h"

#include <gtest/gtest.h>

#include <memory>

using namespace pk;

namespace {

struct Entity {
    long long payload[2];
};

class ArenaPtrMapSizes : public ::testing::TestWithParam<int> {};

TEST_P(ArenaPtrMapSizes, FindsEachKeyAndNoOther)
{
    const int n = GetParam();
    // Twice as many neighbours as keys: the odd ones are never filed.
    const auto entities = std::make_unique<Entity[]>(std::size_t(2 * n));
    const auto values = std::make_unique<int[]>(std::size_t(n));
    for (const bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "pooled" : "plain");
        TArenaBlockPool pool;
        TArena arena(2048, 512, pooled ? &pool : nullptr);
        TArenaPtrMap<int> map;
        EXPECT_FALSE(map.Active());
        for (int i = 0; i < n; ++i)
            map.Insert(arena, &entities[std::size_t(2 * i)], &values[std::size_t(i)]);
        ASSERT_TRUE(map.Active());
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(map.Find(&entities[std::size_t(2 * i)]), &values[std::size_t(i)]) << i;
            ASSERT_EQ(map.Find(&entities[std::size_t(2 * i + 1)]), nullptr) << i;
        }
        EXPECT_EQ(map.Find(nullptr), nullptr);
        // A list's entry for lessons without an entity of the kind.
        int none = 0;
        map.Insert(arena, nullptr, &none);
        EXPECT_EQ(map.Find(nullptr), &none);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(map.Find(&entities[std::size_t(2 * i)]), &values[std::size_t(i)]) << i;
    }
}

// One entry, one past the length searched in order, across several
// doublings, and the reported task's 30,000 groups.
INSTANTIATE_TEST_SUITE_P(Sizes, ArenaPtrMapSizes,
                         ::testing::Values(1, TArenaPtrMap<int>::LongList + 1, 1000, 30000));

} // namespace
