#pragma once

#include "core/notifier.h"

#include <QString>

#include <exception>

namespace pk {

// Runs one user command of a window. Nothing may cross Qt's event loop as an
// exception: an internal fault is reported and the window goes on.
template <typename F>
void Guarded(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        notifier().error(QString(), QString::fromUtf8(e.what()));
    }
}

} // namespace pk
