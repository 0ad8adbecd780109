#pragma once

// Where every lesson of a task is ("day.period", "-" for waiting), in the
// task's order: two runs that made the same timetable give the same list.

#include "core/calendar.h"
#include "model/lessons/parket.h"
#include "model/inst.h"

#include <QStringList>

namespace pktest {

inline QStringList placement(const pk::TInst &inst)
{
    QStringList r;
    for (const pk::TParket *p : inst.FParkets)
        r.append(p->Settled() ? QStringLiteral("%1.%2").arg(p->Postime()->Day->Index).arg(p->Postime()->Hour->Index)
                              : QStringLiteral("-"));
    return r;
}

} // namespace pktest
