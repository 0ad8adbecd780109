#pragma once

// Arrays shaped by the calendar: one value per week, day, period, gap,
// segment or segmenta (and their nestings), plus the small fixed axes indexed
// by an enumeration. A nested dynamic array ([w][d][h]) is one contiguous
// block with computed offsets; the engine reads these in its inner loops.

#include "core/enums.h"
#include "core/fault.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>

namespace pk {

// Kind of the gap between two consecutive periods: noon break, evening
// break, big break, no break.
enum class TJianKind : std::uint8_t { jk午间, jk晚间, jk大间, jk无间 };

// ---- Fixed axes --------------------------------------------------------------

// N slots indexed by an enumeration (or a subrange of integers) whose first
// value is Low.
template <typename E, typename T, int N, int Low = 0>
struct EnumArray {
    std::array<T, N> v{};

    static constexpr int size() { return N; }
    T &operator[](E e) { return v[slot(e)]; }
    const T &operator[](E e) const { return v[slot(e)]; }
    T *begin() { return v.data(); }
    T *end() { return v.data() + N; }
    const T *begin() const { return v.data(); }
    const T *end() const { return v.data() + N; }
    void fill(const T &value) { v.fill(value); }
    bool operator==(const EnumArray &) const = default;

private:
    static std::size_t slot(E e)
    {
        const int i = static_cast<int>(e) - Low;
        assert(i >= 0 && i < N);
        return static_cast<std::size_t>(i);
    }
};

template <typename T> using TKArray = EnumArray<KType, T, 2>;
template <typename T> using TQArray = EnumArray<QType, T, 4>;
template <typename T> using TSArray = EnumArray<SType, T, 4>;
// Morning and afternoon only: SType A and P.
template <typename T> using TAPArray = EnumArray<SType, T, 2, static_cast<int>(SType::A)>;
template <typename T> using TGH12Array = EnumArray<int, T, 2, 1>;
// Regular and make-up time by good-period grade.
template <typename T> using TCVArray = EnumArray<QType, TGH12Array<T>, 2>;
template <typename T> using TYRArray = EnumArray<EType, T, 2, static_cast<int>(EType::Y)>;
template <typename T> using T午晚间Array = EnumArray<TJianKind, T, 2, static_cast<int>(TJianKind::jk午间)>;
template <typename T> using TLLLArray = EnumArray<int, T, 3, 1>;
template <typename T> using TLL12Array = EnumArray<int, T, 2, 1>;
template <typename T> using TMLLLArray = EnumArray<int, T, 2, 2>;
template <typename T> using TWeekKindArray = EnumArray<TWeekKind, T, 3>;
template <typename T> using TKexArray = EnumArray<TKex, T, 4>;
template <typename T> using TRNLTendArray = EnumArray<TRNLTend, T, 3>;
template <typename T> using TBistKindArray = EnumArray<TBistKind, T, 3>;
template <typename T> using TMastDimArray = EnumArray<TDim, T, 3, static_cast<int>(TDim::班)>;
template <typename T> using TW01Array = EnumArray<int, T, 2, 0>;
template <typename T> using TA12Array = EnumArray<int, T, 2, 1>;

// ---- Dynamic axes ------------------------------------------------------------

template <typename T, int R> class CalArray;

// A view of the inner levels of a CalArray: a[w] of a week × day × period
// array is a day × period view over the same block.
template <typename T, int R>
class CalView {
public:
    CalView(T *data, const int *dims, const std::size_t *strides) : m_data(data), m_dims(dims), m_strides(strides) {}

    int Length() const { return m_dims[0]; }
    decltype(auto) operator[](int i) const
    {
        assert(i >= 0 && i < m_dims[0]);
        if constexpr (R == 1)
            return m_data[i];
        else
            return CalView<T, R - 1>(m_data + std::size_t(i) * m_strides[0], m_dims + 1, m_strides + 1);
    }
    T *begin() const requires(R == 1) { return m_data; }
    T *end() const requires(R == 1) { return m_data + m_dims[0]; }

private:
    T *m_data;
    const int *m_dims;
    const std::size_t *m_strides;
};

// R dynamic levels over one block; element [i][j][k] sits at
// i * stride0 + j * stride1 + k. A value type: copies own their block.
template <typename T, int R>
class CalArray {
    static_assert(R >= 1 && R <= 4);

public:
    using Elem = T;
    static constexpr int Rank = R;
    using Dims = std::array<int, R>;

    CalArray() { m_dims.fill(0); computeStrides(); }
    explicit CalArray(const Dims &dims) { resize(dims); }
    CalArray(const CalArray &o) : m_dims(o.m_dims), m_strides(o.m_strides), m_count(o.m_count)
    {
        m_data = std::make_unique<T[]>(m_count);
        for (std::size_t i = 0; i < m_count; ++i)
            m_data[i] = o.m_data[i];
    }
    // A moved-from array is left empty, never with lengths but no block.
    CalArray(CalArray &&o) noexcept
        : m_dims(o.m_dims), m_strides(o.m_strides), m_data(std::move(o.m_data)), m_count(o.m_count)
    {
        o.reset();
    }
    CalArray &operator=(const CalArray &o)
    {
        if (this != &o) {
            CalArray c(o);
            *this = std::move(c);
        }
        return *this;
    }
    CalArray &operator=(CalArray &&o) noexcept
    {
        if (this != &o) {
            m_dims = o.m_dims;
            m_strides = o.m_strides;
            m_data = std::move(o.m_data);
            m_count = o.m_count;
            o.reset();
        }
        return *this;
    }

    // One-level arrays from a list of values.
    static CalArray from(std::initializer_list<T> values) requires(R == 1)
    {
        CalArray a(Dims{int(values.size())});
        std::size_t i = 0;
        for (const T &x : values)
            a.m_data[i++] = x;
        return a;
    }

    int Length() const { return m_dims[0]; }
    int dim(int level) const { return m_dims[std::size_t(level)]; }
    const Dims &dims() const { return m_dims; }
    std::size_t count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    decltype(auto) operator[](int i)
    {
        assert(i >= 0 && i < m_dims[0]);
        if constexpr (R == 1)
            return (m_data[std::size_t(i)]);
        else
            return CalView<T, R - 1>(m_data.get() + std::size_t(i) * m_strides[0], m_dims.data() + 1, m_strides.data() + 1);
    }
    decltype(auto) operator[](int i) const
    {
        assert(i >= 0 && i < m_dims[0]);
        if constexpr (R == 1)
            return (static_cast<const T &>(m_data[std::size_t(i)]));
        else
            return CalView<const T, R - 1>(m_data.get() + std::size_t(i) * m_strides[0], m_dims.data() + 1, m_strides.data() + 1);
    }
    // Direct access without the views: a(w, d, h).
    template <typename... I>
    T &operator()(I... idx) requires(sizeof...(I) == R) { return m_data[offset({int(idx)...})]; }
    template <typename... I>
    const T &operator()(I... idx) const requires(sizeof...(I) == R) { return m_data[offset({int(idx)...})]; }

    // The whole block, outermost level slowest.
    T *data() { return m_data.get(); }
    const T *data() const { return m_data.get(); }
    T *begin() { return m_data.get(); }
    T *end() { return m_data.get() + m_count; }
    const T *begin() const { return m_data.get(); }
    const T *end() const { return m_data.get() + m_count; }

    void fill(const T &value)
    {
        for (std::size_t i = 0; i < m_count; ++i)
            m_data[i] = value;
    }

    // New lengths in place: elements still in range keep their values, new
    // ones are zero, nil, false or empty.
    void resize(const Dims &dims)
    {
        std::size_t n = 1;
        for (int d : dims) {
            if (d < 0 || d > 127)
                raise("TCalenArrays.CreateArray");
            n *= std::size_t(d);
        }
        auto fresh = std::make_unique<T[]>(n);
        Dims old = m_dims;
        const bool hadData = m_data != nullptr;
        std::array<std::size_t, R> oldStrides = m_strides;
        Dims keep;
        for (int l = 0; l < R; ++l)
            keep[l] = hadData ? std::min(old[l], dims[l]) : 0;
        m_dims = dims;
        computeStrides();
        if (hadData)
            copyKept(fresh.get(), keep, oldStrides, 0, 0, 0);
        m_data = std::move(fresh);
        m_count = n;
    }
    void SetLength(int n) requires(R == 1) { resize(Dims{n}); }

    bool operator==(const CalArray &o) const
    {
        if (m_dims != o.m_dims)
            return false;
        for (std::size_t i = 0; i < m_count; ++i)
            if (!(m_data[i] == o.m_data[i]))
                return false;
        return true;
    }

private:
    void reset()
    {
        m_dims.fill(0);
        computeStrides();
        m_data.reset();
        m_count = 0;
    }
    std::size_t offset(const Dims &idx) const
    {
        std::size_t off = 0;
        for (int l = 0; l < R; ++l) {
            assert(idx[l] >= 0 && idx[l] < m_dims[l]);
            off += std::size_t(idx[l]) * m_strides[l];
        }
        return off;
    }
    void computeStrides()
    {
        std::size_t s = 1;
        for (int l = R - 1; l >= 0; --l) {
            m_strides[l] = s;
            s *= std::size_t(m_dims[l]);
        }
    }
    void copyKept(T *fresh, const Dims &keep, const std::array<std::size_t, R> &oldStrides, int level,
                  std::size_t oldOff, std::size_t newOff)
    {
        for (int i = 0; i < keep[level]; ++i) {
            const std::size_t o = oldOff + std::size_t(i) * oldStrides[level];
            const std::size_t n = newOff + std::size_t(i) * m_strides[level];
            if (level == R - 1)
                fresh[n] = std::move(m_data[o]);
            else
                copyKept(fresh, keep, oldStrides, level + 1, o, n);
        }
    }

    Dims m_dims{};
    std::array<std::size_t, R> m_strides{};
    std::unique_ptr<T[]> m_data;
    std::size_t m_count = 0;
};

namespace calen_detail {
template <typename X> struct Nest { using type = CalArray<X, 1>; };
template <typename T, int R> struct Nest<CalArray<T, R>> { using type = CalArray<T, R + 1>; };
} // namespace calen_detail

// TDArray<THArray<T>> is one day × period block (CalArray<T, 2>).
template <typename X> using TWArray = typename calen_detail::Nest<X>::type;
template <typename X> using TDArray = typename calen_detail::Nest<X>::type;
template <typename X> using THArray = typename calen_detail::Nest<X>::type;
template <typename X> using TJArray = typename calen_detail::Nest<X>::type;
template <typename X> using TSEGArray = typename calen_detail::Nest<X>::type;
template <typename X> using TSEGAArray = typename calen_detail::Nest<X>::type;
template <typename X> using TXArray = typename calen_detail::Nest<X>::type;
template <typename X> using TRPArray = typename calen_detail::Nest<X>::type;
template <typename X> using T课路Array = typename calen_detail::Nest<X>::type;
template <typename X> using T课头Array = typename calen_detail::Nest<X>::type;

// ---- Sizing and filling by the current calendar ------------------------------

enum class CalAxis { W, D, H, J, SEG, SEGA };

// The count of one axis of the current calendar; raises "TCalenArrays.Count"
// when no calendar is current.
int calenCount(CalAxis axis);

template <typename T> using PlainSlot = T;
template <typename T> using KSlots = TKArray<T>;
template <typename T> using QSlots = TQArray<T>;
template <typename T> using SSlots = TSArray<T>;

// The family of class-level operations of one shaping class: the dynamic
// levels are the calendar axes given, Slot<T> is the fixed inner level
// (none for PlainSlot).
template <template <typename> class Slot, CalAxis... Axes>
struct CalenShaped {
    static constexpr int Rank = int(sizeof...(Axes));
    template <typename T> using ArrayOf = CalArray<Slot<T>, Rank>;

    template <typename T>
    static ArrayOf<T> CreateArray()
    {
        return ArrayOf<T>(typename ArrayOf<T>::Dims{calenCount(Axes)...});
    }
    // For code that runs before a calendar exists (the making record, the
    // new-task model): one count per dynamic level.
    template <typename T, typename... C>
    static ArrayOf<T> CreateArraySized(C... counts) requires(sizeof...(C) == sizeof...(Axes))
    {
        return ArrayOf<T>(typename ArrayOf<T>::Dims{int(counts)...});
    }
    template <typename T>
    static ArrayOf<T> CreateArray(const T &value)
    {
        ArrayOf<T> a = CreateArray<T>();
        FillArray<T>(a, value);
        return a;
    }
    // Gives an array the caller holds the calendar's lengths in place.
    template <typename T>
    static void SizeArray(ArrayOf<T> &a)
    {
        a.resize(typename ArrayOf<T>::Dims{calenCount(Axes)...});
    }
    template <typename T>
    static void FillArray(ArrayOf<T> &a, const T &value)
    {
        for (Slot<T> &slot : a) {
            if constexpr (std::is_same_v<Slot<T>, T>)
                slot = value;
            else
                slot.fill(value);
        }
    }
};

// Fixed axes only fill.
template <template <typename> class Slot>
struct CalenFixed {
    template <typename T>
    static void FillArray(Slot<T> &a, const T &value) { a.fill(value); }
};

// Arrays whose length is a count the caller gives (campuses, rule parts,
// progress-group runs and heads).
template <typename T>
CalArray<T, 1> CreateCountedArray(int n, const T &value = T())
{
    CalArray<T, 1> a(typename CalArray<T, 1>::Dims{n});
    a.fill(value);
    return a;
}
// Two counted levels: a progress group's runs × heads.
template <typename T>
CalArray<T, 2> CreateCountedArray2(int n1, int n2)
{
    return CalArray<T, 2>(typename CalArray<T, 2>::Dims{n1, n2});
}

} // namespace pk
