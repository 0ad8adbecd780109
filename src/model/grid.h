#pragma once

#include "core/current_task.h"
#include "core/fault.h"

namespace pk {

class TCalen;

// The current calendar, which sizes every table of the task; the fault
// `where` when the current task has none.
inline TCalen &gridCalen(const char *where)
{
    TCalen *calen = currentCalen();
    if (!calen)
        raise(where);
    return *calen;
}

} // namespace pk
