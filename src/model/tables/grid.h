#pragma once

#include "core/calendar.h"
#include "core/current_task.h"
#include "core/fault.h"
#include "core/text_utils.h"

#include <QList>
#include <QStringList>

namespace pk {

// The current calendar, which sizes every table of the task; the fault
// `where` when the current task has none.
inline TCalen &gridCalen(const char *where)
{
    TCalen *calen = currentCalen();
    if (!calen)
        raise(where);
    return *calen;
}

// One item "D<d>H<h>(members)" of an exception text: the working day-period
// (`where` when it rests) and the text between the parentheses.
inline QString takeExceptionItem(const QString &item, const TCalen &calen, const char *where, int &d, int &h)
{
    QString rest = item;
    d = TDay::LeftPickupDIndex(rest, calen.NUM_D());
    h = THour::LeftPickupHIndex(rest, calen.NUM_H());
    if (!calen.CheckWork_DH(d, h))
        raise(where);
    if (rest.startsWith(u'('))
        rest.remove(0, 1);
    if (rest.endsWith(u')'))
        rest.chop(1);
    return rest;
}

template <class Members>
struct ExceptionItem {
    int d;
    int h;
    Members members;
};

// The items of an exception text, each item's members read by `read`; every
// item is read before the caller changes its table.
template <class Members, class Read>
QList<ExceptionItem<Members>> readExceptionItems(const QString &fns, const char *where, Read read)
{
    const TCalen &calen = gridCalen(where);
    QStringList items;
    SplitOutsideBrackets(fns, u',', u'(', u')', items);
    QList<ExceptionItem<Members>> parsed;
    for (const QString &item : items) {
        ExceptionItem<Members> it{};
        it.members = read(takeExceptionItem(item, calen, where, it.d, it.h));
        parsed.append(it);
    }
    return parsed;
}

} // namespace pk
