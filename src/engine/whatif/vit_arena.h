#pragma once

// Storage of one move's what-if nodes. A move's evaluation is built in one go
// and freed with the move, so each move takes its nodes from one arena: a few
// blocks instead of one allocation per node. Unlike the pattern index's
// arena, nodes here have destructors (they leave their tree node's list of
// mates), which run in reverse order of creation when the arena is freed.
//
// Inside an automatic run every turn builds and frees a few hundred
// evaluations; their arenas take fixed-size blocks from the run's pool and
// give them back, so the run neither returns that memory to the system nor
// faults it in again turn after turn.

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace pk {

// Blocks of one size for the arenas made while it is installed (see
// ScopedVITBlockPool). It keeps what they give back until it is destroyed,
// which must come after every arena that took from it.
class TVITBlockPool {
public:
    // Small enough that a typical evaluation's last block wastes little,
    // large enough that most nodes and arrays fit.
    static constexpr std::size_t BlockBytes = 2048;

    TVITBlockPool() = default;
    ~TVITBlockPool()
    {
        for (void *b : FFree)
            ::operator delete(b);
    }
    TVITBlockPool(const TVITBlockPool &) = delete;
    TVITBlockPool &operator=(const TVITBlockPool &) = delete;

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

    // The pool new arenas take from, nullptr for none.
    static TVITBlockPool *&Current()
    {
        static TVITBlockPool *current = nullptr;
        return current;
    }

private:
    std::vector<void *> FFree;
    std::size_t FTaken = 0;
};

// Installs a pool for the arenas made in its scope.
class ScopedVITBlockPool {
public:
    explicit ScopedVITBlockPool(TVITBlockPool &pool) : FPrevious(TVITBlockPool::Current())
    {
        TVITBlockPool::Current() = &pool;
    }
    ~ScopedVITBlockPool() { TVITBlockPool::Current() = FPrevious; }
    ScopedVITBlockPool(const ScopedVITBlockPool &) = delete;
    ScopedVITBlockPool &operator=(const ScopedVITBlockPool &) = delete;

private:
    TVITBlockPool *FPrevious;
};

class TVITArena {
public:
    // Takes its blocks from the installed pool when there is one, else from
    // the heap, the first of firstBlock bytes.
    explicit TVITArena(std::size_t firstBlock = 512)
        : FPool(TVITBlockPool::Current()), FNextBlock(std::max<std::size_t>(firstBlock, 128))
    {
    }
    ~TVITArena() { Clear(); }
    TVITArena(const TVITArena &) = delete;
    TVITArena &operator=(const TVITArena &) = delete;

    template <typename T, typename... A>
    T *New(A &&...args)
    {
        if constexpr (std::is_trivially_destructible_v<T>) {
            return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<A>(args)...);
        } else {
            static_assert(alignof(T) <= alignof(std::max_align_t));
            // The record is written once the constructor has returned, so one
            // that throws leaves nothing to destroy.
            void *at = Allocate(OffsetOf<T>() + sizeof(T), std::max(alignof(Finalizer), alignof(T)));
            T *item = ::new (static_cast<std::byte *>(at) + OffsetOf<T>()) T(std::forward<A>(args)...);
            auto *f = ::new (at) Finalizer{FFinalizers, item, [](void *p) { static_cast<T *>(p)->~T(); }};
            FFinalizers = f;
            return item;
        }
    }

    // n value-initialised entries beside the nodes (counts, flags, small
    // lists); never destroyed one by one.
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

    // Destroys every object, newest first, and returns the blocks.
    void Clear()
    {
        while (FFinalizers) {
            Finalizer *f = FFinalizers;
            FFinalizers = f->Next;
            f->Destroy(f->Item);
        }
        while (FBlocks) {
            Block *next = FBlocks->Next;
            if (FPool && FBlocks->Size == kPoolPayload)
                FPool->Give(FBlocks);
            else
                ::operator delete(FBlocks);
            FBlocks = next;
        }
        FUsed = 0;
        FReserved = 0;
        FUsedTotal = 0;
    }

    std::size_t BytesReserved() const { return FReserved; }
    // Bytes handed out, with their alignment padding.
    std::size_t BytesUsed() const { return FUsedTotal; }

private:
    struct Finalizer {
        Finalizer *Next;
        void *Item;
        void (*Destroy)(void *);
    };
    struct alignas(std::max_align_t) Block {
        Block *Next;
        std::size_t Size;
    };
    static constexpr std::size_t kPoolPayload = TVITBlockPool::BlockBytes - sizeof(Block);

    // Where T starts after its record: the record's size rounded up to T's
    // alignment.
    template <typename T>
    static constexpr std::size_t OffsetOf()
    {
        return (sizeof(Finalizer) + alignof(T) - 1) / alignof(T) * alignof(T);
    }

    void *Allocate(std::size_t size, std::size_t align)
    {
        std::size_t at = (FUsed + align - 1) & ~(align - 1);
        if (!FBlocks || at + size > FBlocks->Size) {
            NewBlock(size + align);
            at = 0;
        }
        FUsedTotal += at + size - FUsed;
        FUsed = at + size;
        return reinterpret_cast<std::byte *>(FBlocks + 1) + at;
    }

    void NewBlock(std::size_t atLeast)
    {
        if (FPool) {
            // Pool blocks, or one of its own for what does not fit one.
            const bool pooled = atLeast <= kPoolPayload;
            const std::size_t size = pooled ? kPoolPayload : atLeast;
            auto *b = static_cast<Block *>(pooled ? FPool->Take() : ::operator new(sizeof(Block) + size));
            b->Next = FBlocks;
            b->Size = size;
            FBlocks = b;
            FUsed = 0;
            FReserved += sizeof(Block) + size;
            return;
        }
        const std::size_t size = std::max(FNextBlock, atLeast);
        auto *b = static_cast<Block *>(::operator new(sizeof(Block) + size));
        b->Next = FBlocks;
        b->Size = size;
        FBlocks = b;
        FUsed = 0;
        FReserved += sizeof(Block) + size;
        // The first block is sized to fit most owners; the rest only top up.
        FNextBlock = std::max<std::size_t>(size / 2, 512);
    }

    TVITBlockPool *FPool;
    Block *FBlocks = nullptr;
    Finalizer *FFinalizers = nullptr;
    std::size_t FUsed = 0;
    std::size_t FReserved = 0;
    std::size_t FUsedTotal = 0;
    std::size_t FNextBlock;
};

} // namespace pk
