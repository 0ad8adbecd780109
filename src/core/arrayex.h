#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace pk {

// Length of any array-like value: the calendar-shaped arrays answer
// Length(), standard containers size().
template <typename A>
int lengthOf(const A &a)
{
    if constexpr (requires { a.Length(); })
        return static_cast<int>(a.Length());
    else
        return static_cast<int>(std::size(a));
}

// The program's growable array: one contiguous, 0-based block of T with list
// operations. A copy owns its own elements (value semantics). Elements are
// compared with T's ==, so pointers compare by identity; the array never owns
// the objects it points to.
template <typename T>
class TArrayEx {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    TArrayEx() = default;
    TArrayEx(std::initializer_list<T> values) : FData(values) {}
    explicit TArrayEx(std::vector<T> values) : FData(std::move(values)) {}

    static TArrayEx Create(std::initializer_list<T> values) { return TArrayEx(values); }

    // Unchecked, like the plain array it wraps: 0 <= i < GetLen().
    T &operator[](std::ptrdiff_t i) { return FData[static_cast<std::size_t>(i)]; }
    const T &operator[](std::ptrdiff_t i) const { return FData[static_cast<std::size_t>(i)]; }

    std::ptrdiff_t GetLen() const { return static_cast<std::ptrdiff_t>(FData.size()); }
    int size() const { return static_cast<int>(FData.size()); }
    bool isEmpty() const { return FData.empty(); }

    // New elements are value-initialised (zero, nullptr, empty text).
    void SetLen(std::ptrdiff_t n) { FData.resize(static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0))); }

    void Append(const T &value) { FData.push_back(value); }
    void Append(T &&value) { FData.push_back(std::move(value)); }
    void Append(const TArrayEx &other)
    {
        // Appending an array to itself must not read from storage that the
        // insert reallocates.
        if (&other == this) {
            const std::size_t n = FData.size();
            FData.reserve(2 * n);
            for (std::size_t i = 0; i < n; ++i)
                FData.push_back(FData[i]);
            return;
        }
        FData.insert(FData.end(), other.FData.begin(), other.FData.end());
    }
    void Append(std::initializer_list<T> values) { FData.insert(FData.end(), values.begin(), values.end()); }

    // Inserts before index (clamped to 0..count); returns where it went.
    std::ptrdiff_t Insert(std::ptrdiff_t index, const T &value)
    {
        index = std::clamp<std::ptrdiff_t>(index, 0, GetLen());
        FData.insert(FData.begin() + index, value);
        return index;
    }

    // Removes up to count elements from `from`; a start past the end does
    // nothing and a range running past the end is cut there.
    void Delete(std::ptrdiff_t from, std::ptrdiff_t count)
    {
        const std::ptrdiff_t n = GetLen();
        if (from < 0 || count <= 0 || from >= n)
            return;
        if (from + count > n)
            count = n - from;
        FData.erase(FData.begin() + from, FData.begin() + from + count);
    }
    void Delete(std::ptrdiff_t index) { Delete(index, 1); }

    // True and the index of the first element equal to item; index untouched
    // when there is none.
    bool Find(const T &item, int &index) const
    {
        for (std::size_t i = 0; i < FData.size(); ++i) {
            if (FData[i] == item) {
                index = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }
    bool Contains(const T &item) const
    {
        int ignored = 0;
        return Find(item, ignored);
    }
    int IndexOf(const T &item) const
    {
        int i = -1;
        Find(item, i);
        return i;
    }

    void SetValue(std::initializer_list<T> values) { FData.assign(values); }
    void Clear() { FData.clear(); }

    TArrayEx Clone() const { return *this; }
    TArrayEx SubArray(std::ptrdiff_t from, std::ptrdiff_t count) const
    {
        TArrayEx r;
        const std::ptrdiff_t n = GetLen();
        if (from < 0 || count <= 0 || from >= n)
            return r;
        count = std::min(count, n - from);
        r.FData.assign(FData.begin() + from, FData.begin() + from + count);
        return r;
    }
    const std::vector<T> &ToArray() const { return FData; }

    void Sort() { std::stable_sort(FData.begin(), FData.end()); }
    template <typename Less>
    void Sort(Less less) { std::stable_sort(FData.begin(), FData.end(), less); }

    friend bool operator==(const TArrayEx &a, const TArrayEx &b) { return a.FData == b.FData; }

    iterator begin() { return FData.begin(); }
    iterator end() { return FData.end(); }
    const_iterator begin() const { return FData.begin(); }
    const_iterator end() const { return FData.end(); }
    T *data() { return FData.data(); }
    const T *data() const { return FData.data(); }

private:
    std::vector<T> FData;
};

} // namespace pk
