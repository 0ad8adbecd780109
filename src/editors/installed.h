#pragma once

#include "core/fault.h"

namespace pk {

// A process-wide read-only service of the windows (what a picker lists, what
// the scheduling-scope dialog reads), set by whoever knows the task and read
// through one accessor; tests put a double in place for one scope.
template <typename T>
class TInstalled {
public:
    // The installed one; the fault `where` when none is.
    static const T &Get(const char *where)
    {
        if (!s_current)
            raise(where);
        return *s_current;
    }
    // Installs s (not owned); nullptr removes it. Returns the previous one.
    static const T *Set(const T *s)
    {
        const T *previous = s_current;
        s_current = s;
        return previous;
    }

private:
    static inline const T *s_current = nullptr;
};

template <typename T>
class TScopedInstall {
public:
    explicit TScopedInstall(const T *s) : m_previous(TInstalled<T>::Set(s)) {}
    ~TScopedInstall() { TInstalled<T>::Set(m_previous); }
    TScopedInstall(const TScopedInstall &) = delete;
    TScopedInstall &operator=(const TScopedInstall &) = delete;

private:
    const T *m_previous;
};

} // namespace pk
