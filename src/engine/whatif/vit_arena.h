#pragma once

// Storage of one move's what-if nodes. A move's evaluation is built in one go
// and freed with the move, and a pass keeps tens of thousands of moves, so
// each move takes its nodes from one arena: a few blocks instead of one
// allocation per node. Unlike the pattern index's arena, nodes here have
// destructors (they leave their tree node's list of mates), which run in
// reverse order of creation when the arena is freed.

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace pk {

class TVITArena {
public:
    explicit TVITArena(std::size_t firstBlock = 512) : FNextBlock(std::max<std::size_t>(firstBlock, 128)) {}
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

    Block *FBlocks = nullptr;
    Finalizer *FFinalizers = nullptr;
    std::size_t FUsed = 0;
    std::size_t FReserved = 0;
    std::size_t FUsedTotal = 0;
    std::size_t FNextBlock;
};

} // namespace pk
