#pragma once

// An ordered list whose items carry their own place in it: appending and
// removing are O(1) and keep the order of the others, so lists whose order
// reaches a file, a board or a scheduling decision can still lose any item
// at once. The item owns the link (one link per list it can be in); the list
// owns nothing.

#include "core/fault.h"

#include <QList>

#include <cstddef>
#include <iterator>

namespace pk {

template <typename T>
class TChain;

template <typename T>
class TChainLink {
public:
    TChainLink() = default;
    // A link still in a list leaves it: an item never outlives its place.
    ~TChainLink()
    {
        if (FChain)
            FChain->remove(*this);
    }
    TChainLink(const TChainLink &) = delete;
    TChainLink &operator=(const TChainLink &) = delete;

    bool Linked() const { return FChain != nullptr; }
    const TChain<T> *Chain() const { return FChain; }

private:
    friend class TChain<T>;
    T *FItem = nullptr;
    TChainLink *FPrev = nullptr;
    TChainLink *FNext = nullptr;
    TChain<T> *FChain = nullptr;
};

template <typename T>
class TChain {
public:
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T *;
        using difference_type = std::ptrdiff_t;
        using pointer = T *const *;
        using reference = T *;

        const_iterator() = default;
        const_iterator(const TChain *chain, const TChainLink<T> *link) : m_chain(chain), m_link(link) {}
        T *operator*() const { return m_link->FItem; }
        const_iterator &operator++()
        {
            m_link = m_link->FNext;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator r = *this;
            ++*this;
            return r;
        }
        const_iterator &operator--()
        {
            m_link = m_link ? m_link->FPrev : m_chain->FTail;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator r = *this;
            --*this;
            return r;
        }
        bool operator==(const const_iterator &o) const { return m_link == o.m_link; }
        bool operator!=(const const_iterator &o) const { return m_link != o.m_link; }

    private:
        const TChain *m_chain = nullptr;
        const TChainLink<T> *m_link = nullptr;
    };
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    TChain() = default;
    ~TChain() { clear(); }
    TChain(const TChain &) = delete;
    TChain &operator=(const TChain &) = delete;

    // The link must not be in any list.
    void append(TChainLink<T> &link, T *item)
    {
        if (link.FChain)
            raise("TChain.append");
        link.FItem = item;
        link.FChain = this;
        link.FPrev = FTail;
        link.FNext = nullptr;
        if (FTail)
            FTail->FNext = &link;
        else
            FHead = &link;
        FTail = &link;
        ++FCount;
    }
    // The link must be in this list.
    void remove(TChainLink<T> &link)
    {
        if (link.FChain != this)
            raise("TChain.remove");
        if (link.FPrev)
            link.FPrev->FNext = link.FNext;
        else
            FHead = link.FNext;
        if (link.FNext)
            link.FNext->FPrev = link.FPrev;
        else
            FTail = link.FPrev;
        link.FPrev = link.FNext = nullptr;
        link.FChain = nullptr;
        --FCount;
    }
    // Every link leaves; the items stay as they are.
    void clear()
    {
        while (FHead)
            remove(*FHead);
    }

    int size() const { return FCount; }
    int count() const { return FCount; }
    bool isEmpty() const { return FCount == 0; }
    T *first() const { return FHead ? FHead->FItem : nullptr; }
    T *last() const { return FTail ? FTail->FItem : nullptr; }

    const_iterator begin() const { return const_iterator(this, FHead); }
    const_iterator end() const { return const_iterator(this, nullptr); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    // Linear: for checks and tests, not for hot paths.
    bool contains(const T *item) const { return indexOf(item) >= 0; }
    int indexOf(const T *item) const
    {
        int i = 0;
        for (const TChainLink<T> *l = FHead; l; l = l->FNext, ++i)
            if (l->FItem == item)
                return i;
        return -1;
    }
    QList<T *> toList() const
    {
        QList<T *> r;
        r.reserve(FCount);
        for (const TChainLink<T> *l = FHead; l; l = l->FNext)
            r.append(l->FItem);
        return r;
    }
    operator QList<T *>() const { return toList(); }

private:
    TChainLink<T> *FHead = nullptr;
    TChainLink<T> *FTail = nullptr;
    int FCount = 0;
};

} // namespace pk
