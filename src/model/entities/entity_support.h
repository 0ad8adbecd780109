#pragma once

// Small pieces the entity classes share: their timetable cells, their
// per-day-period lists, their place in the task's user-ordered lists.

#include "core/calen_arrays.h"
#include "core/calendar.h"
#include "model/tables/grid.h"
#include "model/tables/warning_table.h"

#include <QList>

namespace pk {

// One cell per working day-period and one per week and working day-period,
// each day-period cell linked to its week cells; rest slots stay empty.
template <typename DCell, typename WDCell, typename O>
void buildDayCells(O *owner, CalArray<DCell *, 2> &dHours, CalArray<WDCell *, 3> &wdHours, const char *where)
{
    const TCalen &calen = gridCalen(where);
    const int W = calen.NUM_W(), D = calen.NUM_D(), H = calen.NUM_H();
    wdHours.resize({W, D, H});
    dHours.resize({D, H});
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            for (int h = 0; h < H; ++h)
                if (calen.CheckWork_DH(d, h))
                    wdHours(w, d, h) = new WDCell(owner, w, d, h);
    for (int d = 0; d < D; ++d)
        for (int h = 0; h < H; ++h)
            if (calen.CheckWork_DH(d, h)) {
                auto *cell = new DCell(owner, d, h);
                for (int w = 0; w < W; ++w)
                    cell->WArray.push_back(wdHours(w, d, h));
                dHours(d, h) = cell;
            }
}

template <typename DCell, typename WDCell>
void freeDayCells(CalArray<DCell *, 2> &dHours, CalArray<WDCell *, 3> &wdHours)
{
    for (DCell *&c : dHours) {
        delete c;
        c = nullptr;
    }
    for (WDCell *&c : wdHours) {
        delete c;
        c = nullptr;
    }
}

// Compares every working day-period cell with the same cell of the
// permanent task's owner, filling the report with those that differ.
template <typename DCell, typename Report>
bool compareDayCells(const CalArray<DCell *, 2> &mine, const CalArray<DCell *, 2> &perm, Report &report)
{
    report.Clear();
    for (int d = 0; d < mine.dim(0); ++d)
        for (int h = 0; h < mine.dim(1); ++h) {
            const DCell *cell = mine(d, h);
            if (!cell)
                continue;
            const DCell *other = d < perm.dim(0) && h < perm.dim(1) ? perm(d, h) : nullptr;
            typename decltype(report.DHChanges)::value_type change;
            if (cell->LSTZ_CheckAdjusted(other, change)) {
                report.DHours.append(TDHour::GetItem(d, h));
                report.DHChanges.append(change);
            }
        }
    return report.Adjusted();
}

// Per day-period an empty list (the lists of rest day-periods stay unused).
template <typename T>
void sizeDayLists(CalArray<QList<T *>, 2> &lists, const char *where)
{
    const TCalen &calen = gridCalen(where);
    lists.resize({calen.NUM_D(), calen.NUM_H()});
}

// The editors change a table only where the value changes: setting the level
// a day-period already has, adding an exception member already there or
// removing one that is not, raises `where`.
inline void setLevelOnce(TRG日节警戒表 &table, int d, int h, EType value, const char *where)
{
    if (table.GetDH(d, h) == value)
        raise(where);
    table.DHSet(d, h, value);
}

inline void addExceptionOnce(TRG日节警戒例外表 &table, int d, int h, TObject *obj, const char *where)
{
    if (table.GetDHVAsArray(d, h).contains(obj))
        raise(where);
    table.DHAddObj(d, h, obj);
}

inline void removeExceptionOnce(TRG日节警戒例外表 &table, int d, int h, TObject *obj, const char *where)
{
    if (!table.GetDHVAsArray(d, h).contains(obj))
        raise(where);
    table.DHRemoveObj(d, h, obj);
}

// Exchanges the item with its neighbour in a user-ordered list (step -1:
// the previous one, +1: the next one); nothing at either end.
template <typename T>
void moveInList(QList<T *> &list, T *item, int step)
{
    const qsizetype i = list.indexOf(item);
    const qsizetype j = i + step;
    if (i < 0 || j < 0 || j >= list.size())
        return;
    list.swapItemsAt(i, j);
}

// The first item of `items` not yet in `into` is appended, in order.
template <typename T, typename U>
void appendOnce(QList<T *> &into, const QList<U *> &items)
{
    for (U *item : items) {
        T *p = item;
        if (!into.contains(p))
            into.append(p);
    }
}

// No item stands twice in the list.
template <typename T>
bool noRepeats(const QList<T *> &items)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.indexOf(items[i]) != i)
            return false;
    return true;
}

// Same length and every item of the first in the second.
template <typename T>
bool sameItems(const QList<T *> &a, const QList<T *> &b)
{
    if (a.size() != b.size())
        return false;
    for (T *item : a)
        if (!b.contains(item))
            return false;
    return true;
}

} // namespace pk
