#pragma once

#include "core/fault.h"

#include <QHash>
#include <QList>

#include <memory>

namespace pk {

// A dictionary from an object to a value that keeps its keys in the order
// they were entered, so that whatever walks it (writers, the grid texts)
// gives the same result every time. Lookups are hashed; removal searches
// the key list, which stays short (one entry per course, grade, …).
template <typename K, typename V>
class TOrderedDict {
public:
    bool contains(K *key) const { return m_hash.contains(key); }
    V value(K *key, const V &fallback = V()) const { return m_hash.value(key, fallback); }
    // A key already there raises `where`.
    void insert(K *key, const V &value, const char *where)
    {
        if (m_hash.contains(key))
            raise(where);
        m_hash.insert(key, value);
        m_keys.append(key);
    }
    // Sets the value of a key, entering the key when it is new.
    void assign(K *key, const V &value)
    {
        if (!m_hash.contains(key))
            m_keys.append(key);
        m_hash.insert(key, value);
    }
    void remove(K *key)
    {
        if (m_hash.remove(key))
            m_keys.removeOne(key);
    }
    const QList<K *> &keys() const { return m_keys; }
    int size() const { return int(m_keys.size()); }
    bool isEmpty() const { return m_keys.isEmpty(); }

private:
    QHash<K *, V> m_hash;
    QList<K *> m_keys;
};

// The same with owned values: removing a key frees its value.
template <typename K, typename V>
class TOwnedDict {
public:
    TOwnedDict() = default;
    TOwnedDict(const TOwnedDict &) = delete;
    TOwnedDict &operator=(const TOwnedDict &) = delete;
    ~TOwnedDict() { clear(); }

    bool contains(K *key) const { return m_dict.contains(key); }
    V *value(K *key) const { return m_dict.value(key, nullptr); }
    // Takes the value; a key already there raises `where` and frees it.
    V *insert(K *key, std::unique_ptr<V> value, const char *where)
    {
        V *v = value.get();
        m_dict.insert(key, v, where);
        value.release();
        return v;
    }
    void remove(K *key)
    {
        V *v = m_dict.value(key, nullptr);
        m_dict.remove(key);
        delete v;
    }
    void clear()
    {
        const QList<K *> keys = m_dict.keys();
        for (K *k : keys)
            remove(k);
    }
    const QList<K *> &keys() const { return m_dict.keys(); }
    int size() const { return m_dict.size(); }
    bool isEmpty() const { return m_dict.isEmpty(); }

private:
    TOrderedDict<K, V *> m_dict;
};

} // namespace pk
