#pragma once

// A lookup by key pointer for the lists a pattern's index or a move's
// what-if evaluation keeps in its arena. Those lists usually hold a handful
// of entries and are searched in order; a task may still give one of them
// thousands (30,000 exclusion groups of the same teachers), and a search per
// entry then costs the square of their number. Such a list gets this table
// once it is long: open addressing in the same arena, freed with it. The
// lists keep their order; the table only finds.

#include "core/arena.h"

#include <cstddef>
#include <cstdint>

namespace pk {

template <typename V>
class TArenaPtrMap {
public:
    // Lists up to this long are searched in order and have no table.
    static constexpr int LongList = 16;

    bool Active() const { return FSlots != nullptr; }

    // The value filed under key, or nullptr; only for an active table.
    V *Find(const void *key) const
    {
        if (!key)
            return FNullValue;
        for (std::size_t i = Home(key);; i = (i + 1) & FMask) {
            const Slot &s = FSlots[i];
            if (s.Key == key)
                return s.Value;
            if (!s.Key)
                return nullptr;
        }
    }

    // Files a key that is not in the table yet.
    void Insert(TArena &arena, const void *key, V *value)
    {
        // Lessons without a teacher or a room are filed under no entity; a
        // null key would read as an empty slot.
        if (!key) {
            if (!FSlots)
                Grow(arena);
            FNullValue = value;
            return;
        }
        // At most half full, so a miss ends soon.
        if (2 * (FCount + 1) > FMask + 1)
            Grow(arena);
        Place(key, value);
        ++FCount;
    }

private:
    struct Slot {
        const void *Key;
        V *Value;
    };

    std::size_t Home(const void *key) const
    {
        // Fibonacci hashing of the address: the top bits spread well.
        const std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(h >> FShift);
    }

    void Place(const void *key, V *value)
    {
        std::size_t i = Home(key);
        while (FSlots[i].Key)
            i = (i + 1) & FMask;
        FSlots[i] = {key, value};
    }

    void Grow(TArena &arena)
    {
        const Slot *old = FSlots;
        const std::size_t oldSize = FSlots ? FMask + 1 : 0;
        const std::size_t size = oldSize ? 2 * oldSize : 4 * std::size_t(LongList);
        // The old table stays in the arena until it is cleared: together
        // the tables take about twice the last one.
        FSlots = arena.NewArray<Slot>(size);
        FMask = size - 1;
        FShift = 64;
        for (std::size_t s = size; s > 1; s >>= 1)
            --FShift;
        for (std::size_t i = 0; i < oldSize; ++i)
            if (old[i].Key)
                Place(old[i].Key, old[i].Value);
    }

    Slot *FSlots = nullptr;
    std::size_t FMask = 0;
    std::size_t FCount = 0;
    int FShift = 64;
    V *FNullValue = nullptr;
};

} // namespace pk
