// The arena the pattern indexes, the evaluation tree and the what-if
// evaluations share: objects keep their values and alignment across blocks,
// are destroyed newest first, and a constructor that throws leaves nothing to
// destroy; blocks that grow with a large owner waste little; under a pool the
// arenas take its blocks, give them back when cleared and reuse them.

#include "core/arena.h"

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

// A node with a destructor and a wide alignment, as the tree's are.
struct alignas(16) WideTracked {
    WideTracked(std::vector<int> &log, int id) : log(&log), id(id) {}
    ~WideTracked() { log->push_back(id); }
    std::vector<int> *log;
    int id;
};

bool aligned(const void *p, std::size_t a) { return reinterpret_cast<std::uintptr_t>(p) % a == 0; }

TEST(TArena, ObjectsKeepTheirValuesAndAlignmentAcrossBlocks)
{
    std::vector<int> log;
    {
        TArena arena(128, 512);
        std::vector<Wide *> wides;
        std::vector<char *> chars;
        std::vector<WideTracked *> nodes;
        std::vector<int *> arrays;
        for (int i = 0; i < 500; ++i) {
            chars.push_back(arena.New<char>(char(i)));
            wides.push_back(arena.New<Wide>(Wide{double(i), char(i)}));
            nodes.push_back(arena.New<WideTracked>(log, i));
            arrays.push_back(arena.NewArray<int>(std::size_t(i % 7 + 1)));
            arrays.back()[i % 7] = i;
        }
        for (std::size_t i = 0; i < 500; ++i) {
            EXPECT_TRUE(aligned(wides[i], 16));
            EXPECT_TRUE(aligned(nodes[i], 16));
            EXPECT_EQ(wides[i]->a, double(i));
            EXPECT_EQ(*chars[i], char(i));
            EXPECT_EQ(nodes[i]->id, int(i));
            for (std::size_t k = 0; k < i % 7; ++k)
                EXPECT_EQ(arrays[i][k], 0) << "arrays start zeroed";
            EXPECT_EQ(arrays[i][i % 7], int(i));
        }
        EXPECT_EQ(arena.ObjectCount(), 1500u);
        EXPECT_GE(arena.BytesReserved(), arena.BytesUsed());
        EXPECT_GT(arena.BytesUsed(), 500 * (sizeof(Wide) + sizeof(WideTracked)));
        EXPECT_TRUE(log.empty());
    }
    ASSERT_EQ(log.size(), 500u);
    EXPECT_EQ(log.front(), 499);
    EXPECT_EQ(log.back(), 0);
}

TEST(TArena, DestroysNewestFirstAndSkipsAFailedConstruction)
{
    std::vector<int> log;
    {
        TArena arena(128, 512);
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
    TArena arena(512, 512);
    arena.New<Tracked>(log, 1);
    arena.Clear();
    EXPECT_EQ(log, std::vector<int>{1});
    EXPECT_EQ(arena.BytesReserved(), 0u);
    EXPECT_EQ(arena.ObjectCount(), 0u);
    arena.New<Tracked>(log, 2);
    arena.Clear();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(TArena, GrowingBlocksWasteLittleAndAnOversizeRequestFits)
{
    // Later blocks grow with what the arena holds: 8 MB in small pieces
    // wastes at most the last block's unused part.
    TArena arena(64 * 1024, 64 * 1024);
    const std::size_t n = 8 * 1024 * 1024 / sizeof(Wide);
    for (std::size_t i = 0; i < n; ++i)
        arena.New<Wide>();
    EXPECT_LT(arena.BytesReserved(), arena.BytesUsed() + arena.BytesUsed() / 3);

    // A request larger than any block so far gets a block that holds it.
    TArena small(256, 1024);
    small.New<char>('a');
    char *big = small.NewArray<char>(100000);
    big[99999] = 'z';
    EXPECT_GE(small.BytesReserved(), 100000u + 256u);
    EXPECT_EQ(big[0], 0);
}

TEST(TArena, ArenasUnderAPoolReuseItsBlocksAndGiveThemBack)
{
    TArenaBlockPool pool;
    std::vector<int> log;
    {
        ScopedArenaBlockPool installed(pool);
        ASSERT_EQ(TArenaBlockPool::Current(), &pool);
        TArena first(512, 512, TArenaBlockPool::Current());
        std::vector<Wide *> wides;
        for (int i = 0; i < 300; ++i)
            wides.push_back(first.New<Wide>(Wide{double(i), char(i)}));
        // Larger than a pool block: one block of its own, not the pool's.
        char *big = first.NewArray<char>(TArenaBlockPool::BlockBytes * 3);
        big[TArenaBlockPool::BlockBytes * 3 - 1] = 'x';
        first.New<Tracked>(log, 1);
        for (std::size_t i = 0; i < 300; ++i) {
            EXPECT_TRUE(aligned(wides[i], 16));
            EXPECT_EQ(wides[i]->a, double(i));
        }
        const std::size_t taken = pool.BlocksTaken();
        EXPECT_GE(taken * TArenaBlockPool::BlockBytes, 300 * sizeof(Wide));
        EXPECT_EQ(pool.BlocksHeld(), taken);
        first.Clear();
        EXPECT_EQ(log, std::vector<int>{1});
        EXPECT_EQ(pool.BlocksTaken(), 0u);
        EXPECT_EQ(pool.BlocksHeld(), taken);

        // The next arenas are served from what came back.
        TArena second(512, 512, &pool), third(512, 512, &pool);
        for (int i = 0; i < 100; ++i) {
            second.New<Wide>(Wide{double(i), char(i)});
            third.New<Wide>(Wide{double(i), char(i)});
        }
        EXPECT_EQ(pool.BlocksHeld(), taken);

        // An arena that does not ask for the pool keeps to the heap.
        TArena own(512, 512);
        for (int i = 0; i < 100; ++i)
            own.New<Wide>();
        EXPECT_EQ(pool.BlocksHeld(), taken);
    }
    EXPECT_EQ(pool.BlocksTaken(), 0u);
    EXPECT_EQ(TArenaBlockPool::Current(), nullptr);
}

} // namespace
