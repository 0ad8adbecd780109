#pragma once

// The effective pre-set and not-scheduled values of a class or a teacher:
// its own value merged with those of the groups it belongs to, where a
// group's value is skipped at the times its exception table lists the member.
// Classes and teachers merge alike; only their group kinds differ.

#include "core/array_routines.h"
#include "core/enums.h"
#include "model/entities/groups.h"
#include "model/tables/grid.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

#include <QList>

namespace pk {

// The member's own level at (d, h) made worse by the worst level of the
// groups that do not except it there.
template <typename Group>
EType CalcEffective不排(EType own, const QList<Group *> &groups, const TObject *member, int d, int h)
{
    EType fromGroups = EType::G;
    for (const Group *g : groups) {
        if (!g->FRG组设不排表)
            continue;
        const EType level = g->FRG组设不排表->GetDH(d, h);
        if (level == EType::G)
            continue;
        if (g->FRG组设不排例外表 &&
            g->FRG组设不排例外表->GetDHVAsArray(d, h).contains(const_cast<TObject *>(member)))
            continue;
        fromGroups = ETypeHelper::CalcWorse(fromGroups, level);
    }
    return ETypeHelper::CalcWorse(own, fromGroups);
}

// The member's own pre-set value at (w, d, h) merged with its groups'. The
// course and the objects merge apart: a conflict empties that part for good,
// while the other part goes on merging.
template <typename Group>
TRG预排表::TWDHValue CalcEffective预排(const TRG预排表 *own, const QList<Group *> &groups, const TObject *member,
                                      int w, int d, int h)
{
    TRG预排表::TWDHValue r;
    if (own)
        own->CheckWDH(w, d, h, r.Course, r.Obj);
    bool courseOn = true;
    bool objOn = true;
    for (const Group *g : groups) {
        if (!courseOn && !objOn)
            break;
        TCourse *course = nullptr;
        QList<TObject *> obj;
        if (!g->FRG组设预排表 || !g->FRG组设预排表->CheckWDH(w, d, h, course, obj))
            continue;
        if (g->FRG组设预排例外表 && g->FRG组设预排例外表->CheckWDHObj(w, d, h, member))
            continue;
        if (courseOn && course && r.Course != course) {
            if (!r.Course) {
                r.Course = course;
            } else {
                r.Course = nullptr;
                courseOn = false;
            }
        }
        if (objOn && !obj.isEmpty() && !CheckSameObjArrays(r.Obj, obj)) {
            if (r.Obj.isEmpty()) {
                r.Obj = obj;
            } else {
                r.Obj.clear();
                objOn = false;
            }
        }
    }
    return r;
}

// Fills `effective` (an empty table of the member's dimension) at every
// working week-day-period, days outer, weeks inner.
template <typename Group>
void FillEffective预排(TRG预排表 &effective, const TRG预排表 *own, const QList<Group *> &groups,
                      const TObject *member)
{
    const TCalen &calen = gridCalen("FillEffective预排");
    for (int d = 0; d < calen.NUM_D(); ++d)
        for (int h = 0; h < calen.NUM_H(); ++h) {
            if (!calen.CheckWork_DH(d, h))
                continue;
            for (int w = 0; w < calen.NUM_W(); ++w) {
                const TRG预排表::TWDHValue v = CalcEffective预排(own, groups, member, w, d, h);
                if (v.Having())
                    effective.WDHSet(w, d, h, v);
            }
        }
}

template <typename Group>
void FillEffective不排(TRG日节警戒表 &effective, const TRG日节警戒表 *own, const QList<Group *> &groups,
                      const TObject *member)
{
    const TCalen &calen = gridCalen("FillEffective不排");
    for (int d = 0; d < calen.NUM_D(); ++d)
        for (int h = 0; h < calen.NUM_H(); ++h) {
            if (!calen.CheckWork_DH(d, h))
                continue;
            const EType level = CalcEffective不排(own ? own->GetDH(d, h) : EType::G, groups, member, d, h);
            if (level != EType::G)
                effective.DHSet(d, h, level);
        }
}

} // namespace pk
