#pragma once
#include "engine/above_model.h"

// The lists and slot tables of one pattern index. The index is built in one
// go and freed in one go, so its items and these come from one arena: a
// handful of blocks per pattern instead of one allocation per item.

#include "core/arena.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace pk {

// A growable list in an arena, in insertion order. The lists of an index hold
// what one pattern brings to one item, a few entries each, so removal (only
// runs are ever removed, while the index is filed) searches.
template <typename T>
class TPITVec {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    void Append(TArena &arena, T v)
    {
        if (FSize == FCap)
            Grow(arena);
        FData[FSize++] = v;
    }
    void Prepend(TArena &arena, T v)
    {
        if (FSize == FCap)
            Grow(arena);
        std::memmove(static_cast<void *>(FData + 1), FData, sizeof(T) * std::size_t(FSize));
        FData[0] = v;
        ++FSize;
    }
    // Takes out the first entry equal to v, keeping the order of the rest.
    bool Remove(const T &v)
    {
        for (int i = 0; i < FSize; ++i)
            if (FData[i] == v) {
                std::memmove(static_cast<void *>(FData + i), FData + i + 1, sizeof(T) * std::size_t(FSize - i - 1));
                --FSize;
                return true;
            }
        return false;
    }
    int IndexOf(const T &v) const
    {
        for (int i = 0; i < FSize; ++i)
            if (FData[i] == v)
                return i;
        return -1;
    }
    bool Contains(const T &v) const { return IndexOf(v) >= 0; }

    int size() const { return FSize; }
    bool isEmpty() const { return FSize == 0; }
    const T *begin() const { return FData; }
    const T *end() const { return FData + FSize; }
    T *begin() { return FData; }
    T *end() { return FData + FSize; }
    const T &operator[](int i) const { return FData[i]; }
    T &operator[](int i) { return FData[i]; }
    const T &first() const { return FData[0]; }
    const T &last() const { return FData[FSize - 1]; }

private:
    void Grow(TArena &arena)
    {
        const int cap = FCap == 0 ? 2 : FCap * 2;
        T *data = static_cast<T *>(arena.Allocate(sizeof(T) * std::size_t(cap), alignof(T)));
        if (FSize)
            std::memcpy(static_cast<void *>(data), FData, sizeof(T) * std::size_t(FSize));
        FData = data;
        FCap = cap;
    }

    T *FData = nullptr;
    int FSize = 0;
    int FCap = 0;
};

// Items keyed by a small dense index (a week, an offset, or week × NOH +
// offset): a slot per key for O(1) lookup, and the items in the order they
// were made for the walks.
template <typename T>
class TPITSlots {
public:
    void Init(TArena &arena, int n)
    {
        FSlots = arena.NewArray<T *>(std::size_t(n));
        FCount = n;
    }
    T *At(int key) const { return key >= 0 && key < FCount ? FSlots[key] : nullptr; }
    void Put(TArena &arena, int key, T *item)
    {
        FSlots[key] = item;
        FItems.Append(arena, item);
    }
    int SlotCount() const { return FCount; }
    const TPITVec<T *> &Items() const { return FItems; }
    int size() const { return FItems.size(); }
    const auto begin() const { return FItems.begin(); }
    const auto end() const { return FItems.end(); }

private:
    T **FSlots = nullptr;
    int FCount = 0;
    TPITVec<T *> FItems;
};

} // namespace pk
