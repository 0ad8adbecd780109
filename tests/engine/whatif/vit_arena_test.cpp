// The what-if nodes' arena: objects keep their values and alignment across
// blocks, are destroyed newest first, and a constructor that throws leaves
// nothing to destroy; under an installed pool the arenas take its blocks,
// give them back when cleared and reuse them.

#include "engine/whatif/vit_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

using namespace pk;

namespace {

struct Tracked {
    Tracked(std::vector<int> &log, int id, bool fail = false) : log(log), id(id)
    {
        if (fail)
            throw std::runtime_error("refused");
    }
    ~Tracked() { log.push_back(id); }
    std::vector<int> &log;
    int id;
};

struct alignas(16) Wide {
    double a = 0;
    char tag = 0;
};

TEST(TVITArena, ObjectsKeepTheirValuesAndAlignmentAcrossBlocks)
{
    TVITArena arena(128);
    std::vector<Wide *> wides;
    std::vector<char *> chars;
    for (int i = 0; i < 500; ++i) {
        chars.push_back(arena.New<char>(char(i)));
        wides.push_back(arena.New<Wide>(Wide{double(i), char(i)}));
    }
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wides[std::size_t(i)]) % 16, 0u);
        EXPECT_EQ(wides[std::size_t(i)]->a, double(i));
        EXPECT_EQ(*chars[std::size_t(i)], char(i));
    }
    EXPECT_GT(arena.BytesReserved(), 500 * sizeof(Wide));
}

TEST(TVITArena, DestroysNewestFirstAndSkipsAFailedConstruction)
{
    std::vector<int> log;
    {
        TVITArena arena(128);
        for (int i = 0; i < 40; ++i)
            arena.New<Tracked>(log, i);
        EXPECT_THROW(arena.New<Tracked>(log, 99, true), std::runtime_error);
        arena.New<Tracked>(log, 40);
        EXPECT_TRUE(log.empty());
    }
    std::vector<int> expected;
    for (int i = 40; i >= 0; --i)
        expected.push_back(i);
    EXPECT_EQ(log, expected);

    // Cleared, the arena serves again.
    log.clear();
    TVITArena arena;
    arena.New<Tracked>(log, 1);
    arena.Clear();
    EXPECT_EQ(log, std::vector<int>{1});
    EXPECT_EQ(arena.BytesReserved(), 0u);
    arena.New<Tracked>(log, 2);
    arena.Clear();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(TVITArena, ArenasUnderAPoolReuseItsBlocksAndGiveThemBack)
{
    TVITBlockPool pool;
    std::vector<int> log;
    {
        ScopedVITBlockPool installed(pool);
        TVITArena first;
        std::vector<Wide *> wides;
        for (int i = 0; i < 300; ++i)
            wides.push_back(first.New<Wide>(Wide{double(i), char(i)}));
        // Larger than a pool block: one block of its own, not the pool's.
        char *big = first.NewArray<char>(TVITBlockPool::BlockBytes * 3);
        big[TVITBlockPool::BlockBytes * 3 - 1] = 'x';
        first.New<Tracked>(log, 1);
        for (int i = 0; i < 300; ++i) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wides[std::size_t(i)]) % 16, 0u);
            EXPECT_EQ(wides[std::size_t(i)]->a, double(i));
        }
        const std::size_t taken = pool.BlocksTaken();
        EXPECT_GE(taken * TVITBlockPool::BlockBytes, 300 * sizeof(Wide));
        EXPECT_EQ(pool.BlocksHeld(), taken);
        first.Clear();
        EXPECT_EQ(log, std::vector<int>{1});
        EXPECT_EQ(pool.BlocksTaken(), 0u);
        EXPECT_EQ(pool.BlocksHeld(), taken);

        // The next arenas are served from what came back.
        TVITArena second, third;
        for (int i = 0; i < 100; ++i) {
            second.New<Wide>(Wide{double(i), char(i)});
            third.New<Wide>(Wide{double(i), char(i)});
        }
        EXPECT_EQ(pool.BlocksHeld(), taken);
    }
    EXPECT_EQ(pool.BlocksTaken(), 0u);
    // Out of the pool's scope, arenas use the heap again.
    TVITArena plain;
    plain.New<Wide>();
    EXPECT_EQ(pool.BlocksTaken(), 0u);
}

} // namespace
