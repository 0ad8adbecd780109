#pragma once

// Bump storage for structures built in one go and freed in one go (a
// pattern's index, the evaluation tree, a move's what-if evaluation): a few
// blocks instead of one allocation per node. Objects with destructors get a
// small record so that Clear runs them, newest first; the rest are never
// destroyed one by one.
//
// An arena may take its blocks from a pool of fixed-size blocks (see
// TArenaBlockPool): owners built and freed by the hundred, turn after turn,
// then reuse the same memory instead of faulting in fresh pages each time.

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace pk {

// Blocks of one size for the arenas that take from it. It keeps what they
// give back until it is destroyed, which must come after every arena that
// took from it.
class TArenaBlockPool {
public:
    // Small enough that a typical what-if evaluation's last block wastes
    // little, large enough that most nodes and arrays fit.
    static constexpr std::size_t BlockBytes = 2048;

    TArenaBlockPool() = default;
    ~TArenaBlockPool()
    {
        for (void *b : FFree)
            ::operator delete(b);
    }
    TArenaBlockPool(const TArenaBlockPool &) = delete;
    TArenaBlockPool &operator=(const TArenaBlockPool &) = delete;

    void *Take()
    {
        ++FTaken;
        if (FFree.empty())
            return ::operator new(BlockBytes);
        void *b = FFree.back();
        FFree.pop_back();
        return b;
    }
    void Give(void *b)
    {
        --FTaken;
        FFree.push_back(b);
    }
    // Blocks out in arenas, and all the pool has made.
    std::size_t BlocksTaken() const { return FTaken; }
    std::size_t BlocksHeld() const { return FTaken + FFree.size(); }

    // The pool installed for the owners that ask for one (the automatic
    // run's), nullptr for none.
    static TArenaBlockPool *&Current()
    {
        static TArenaBlockPool *current = nullptr;
        return current;
    }

private:
    std::vector<void *> FFree;
    std::size_t FTaken = 0;
};

// Installs a pool for its scope.
class ScopedArenaBlockPool {
public:
    explicit ScopedArenaBlockPool(TArenaBlockPool &pool) : FPrevious(TArenaBlockPool::Current())
    {
        TArenaBlockPool::Current() = &pool;
    }
    ~ScopedArenaBlockPool() { TArenaBlockPool::Current() = FPrevious; }
    ScopedArenaBlockPool(const ScopedArenaBlockPool &) = delete;
    ScopedArenaBlockPool &operator=(const ScopedArenaBlockPool &) = delete;

private:
    TArenaBlockPool *FPrevious;
};

class TArena {
public:
    // Without a pool the first block has firstBlock bytes, sized by the
    // owner to hold most of what it needs; later ones top up, each at least
    // leastBlock bytes or a quarter of what the arena holds, so a large
    // owner takes few blocks. With a pool every block is one of the pool's,
    // and a request larger than that gets a block of its own.
    TArena(std::size_t firstBlock, std::size_t leastBlock, TArenaBlockPool *pool = nullptr)
        : FPool(pool), FFirstBlock(std::max<std::size_t>(firstBlock, 128)), FLeastBlock(leastBlock)
    {
    }
    ~TArena() { Clear(); }
    TArena(const TArena &) = delete;
    TArena &operator=(const TArena &) = delete;

    template <typename T, typename... A>
    T *New(A &&...args)
    {
        ++FObjects;
        if constexpr (std::is_trivially_destructible_v<T>) {
            return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<A>(args)...);
        } else {
            static_assert(alignof(T) <= alignof(std::max_align_t));
            // The record is linked once the constructor has returned, so one
            // that throws leaves nothing to destroy.
            void *at = Allocate(OffsetOf<T>() + sizeof(T), std::max(alignof(Finalizer), alignof(T)));
            T *item = ::new (static_cast<std::byte *>(at) + OffsetOf<T>()) T(std::forward<A>(args)...);
            FFinalizers = ::new (at) Finalizer{FFinalizers, &Destroy<T>};
            return item;
        }
    }

    // n value-initialised entries (zero for numbers and pointers); never
    // destroyed one by one.
    template <typename T>
    T *NewArray(std::size_t n)
    {
        static_assert(std::is_trivially_destructible_v<T>);
        if (n == 0)
            return nullptr;
        T *p = static_cast<T *>(Allocate(sizeof(T) * n, alignof(T)));
        for (std::size_t i = 0; i < n; ++i)
            ::new (p + i) T();
        return p;
    }

    // Uninitialised bytes, for lists that copy into them.
    void *Allocate(std::size_t size, std::size_t align)
    {
        std::size_t at = (FUsed + align - 1) & ~(align - 1);
        if (!FBlocks || at + size > FBlocks->Size) {
            NewBlock(size + align);
            at = 0;
        }
        FBytesUsed += at + size - FUsed;
        FUsed = at + size;
        return reinterpret_cast<std::byte *>(FBlocks + 1) + at;
    }

    // Destroys every object, newest first, and returns the blocks; the arena
    // serves again afterwards.
    void Clear()
    {
        while (FFinalizers) {
            Finalizer *f = FFinalizers;
            FFinalizers = f->Next;
            f->Destroy(f);
        }
        while (FBlocks) {
            Block *next = FBlocks->Next;
            if (FPool && FBlocks->Size == kPoolPayload)
                FPool->Give(FBlocks);
            else
                ::operator delete(FBlocks);
            FBlocks = next;
        }
        FUsed = FReserved = FBytesUsed = FObjects = 0;
    }

    // Bytes taken from the system or the pool, bytes handed out (with their
    // alignment padding), and objects made with New: for the benchmarks.
    std::size_t BytesReserved() const { return FReserved; }
    std::size_t BytesUsed() const { return FBytesUsed; }
    std::size_t ObjectCount() const { return FObjects; }

private:
    struct Finalizer {
        Finalizer *Next;
        void (*Destroy)(Finalizer *);
    };
    struct alignas(std::max_align_t) Block {
        Block *Next;
        std::size_t Size;
    };
    static constexpr std::size_t kPoolPayload = TArenaBlockPool::BlockBytes - sizeof(Block);

    // Where T starts after its record: the record's size rounded up to T's
    // alignment.
    template <typename T>
    static constexpr std::size_t OffsetOf()
    {
        return (sizeof(Finalizer) + alignof(T) - 1) / alignof(T) * alignof(T);
    }
    template <typename T>
    static void Destroy(Finalizer *f)
    {
        std::launder(reinterpret_cast<T *>(reinterpret_cast<std::byte *>(f) + OffsetOf<T>()))->~T();
    }

    void NewBlock(std::size_t atLeast)
    {
        // Under a pool, a block is the pool's exactly when it has the pool's
        // size: what does not fit one gets a larger block of its own.
        const bool pooled = FPool && atLeast <= kPoolPayload;
        std::size_t size;
        if (FPool)
            size = pooled ? kPoolPayload : atLeast;
        else if (!FBlocks)
            size = std::max(FFirstBlock, atLeast);
        else
            size = std::max({atLeast, FLeastBlock, FReserved / 4});
        auto *b = static_cast<Block *>(pooled ? FPool->Take() : ::operator new(sizeof(Block) + size));
        b->Next = FBlocks;
        b->Size = size;
        FBlocks = b;
        FUsed = 0;
        FReserved += sizeof(Block) + size;
    }

    TArenaBlockPool *FPool;
    Block *FBlocks = nullptr;
    Finalizer *FFinalizers = nullptr;
    std::size_t FUsed = 0;
    std::size_t FReserved = 0;
    std::size_t FBytesUsed = 0;
    std::size_t FObjects = 0;
    std::size_t FFirstBlock;
    std::size_t FLeastBlock;
};

} // namespace pk
