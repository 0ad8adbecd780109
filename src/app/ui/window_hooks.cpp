/*
 * Holds one process-wide hook table; ScopedWindowHooks moves the old table aside and moves it back
 * when its scope ends.
 */
#include "app/ui/window_hooks.h"

namespace pk {

TWindowHooks &windowHooks()
{
    static TWindowHooks hooks;
    return hooks;
}

ScopedWindowHooks::ScopedWindowHooks(TWindowHooks hooks) : m_previous(std::move(windowHooks()))
{
    windowHooks() = std::move(hooks);
}

ScopedWindowHooks::~ScopedWindowHooks() { windowHooks() = std::move(m_previous); }

} // namespace pk
