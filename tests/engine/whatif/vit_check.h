#pragma once

// The what-if layer's invariant checks, shared by its harness and by any
// test that executes moves: the kept tree against a rebuilt one (the
// engine's own check, engine/check/tree_check.h, which the assertion mode
// runs too), the stale counters of every cached evaluation, and the mate
// lists of a tree.

#include "../tree/hit_probe.h"

#include "core/calendar.h"
#include "engine/whatif/vari.h"
#include "engine/whatif/vit_ban.h"
#include "engine/whatif/vit_course.h"
#include "engine/whatif/vit_elem.h"
#include "engine/whatif/vit_res.h"
#include "engine/whatif/vit_teacher.h"
#include "engine/whatif/vito.h"
#include "model/entities/course.h"
#include "model/inst.h"
#include "model/plan/elem.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace pktest {

// The kept tree against one rebuilt from the placement (the engine's check,
// tree_check.h), as text: the first few differences.
inline QStringList keptVersusRebuilt(pk::TInst &inst, bool teacherSide)
{
    QStringList r;
    for (const pk::TProbeDifference &d : pk::KeptVersusRebuilt(inst, teacherSide)) {
        if (r.size() == 8) {
            r.append(QStringLiteral("…"));
            break;
        }
        r.append(d.Text());
    }
    return r;
}

// The stale counters of one evaluation: every entity station counts its
// stale items, the root its stale stations; a stale item lies under a stale
// station.
inline QStringList staleCounterFaults(const pk::TVITO &o)
{
    using namespace pk;
    QStringList faults;
    int staleStations = 0;
    const auto station = [&](const TVITStation *s, int staleItems) {
        if (s->Debuilded())
            ++staleStations;
        if (s->CountOfSubDebuildeds != staleItems)
            faults.append(QStringLiteral("a station counts %1 stale items of %2").arg(s->CountOfSubDebuildeds).arg(staleItems));
        if (staleItems > 0 && !s->SelfDebuilded)
            faults.append(QStringLiteral("a stale item under a station that was not debuilt"));
    };
    const auto stale = [](const auto &list) {
        int n = 0;
        for (const TVITEM *it : list)
            n += it->SelfDebuilded;
        return n;
    };
    for (const TVITCourse *s : o.ArrayVITCourses)
        station(s, stale(s->ArrayVITWDHours));
    for (const TVITElem *s : o.ArrayVITElems)
        station(s, stale(s->ArrayVITWDHours) + stale(s->ArrayVITWDSegmentas) + stale(s->ArrayVITWDKobs) +
                       stale(s->ArrayVITWDays));
    for (const TVITBan *s : o.ArrayVITBans)
        station(s, stale(s->ArrayVITWDHours) + stale(s->ArrayVITWDQobs) + stale(s->ArrayVITKexs) +
                       stale(s->ArrayVITWD无间s) + stale(s->ArrayVITCmx2WDKobs) + stale(s->ArrayVITCmx3WDays) +
                       stale(s->ArrayVITBists) + stale(s->ArrayVITBistls));
    for (const TVITTeacher *s : o.ArrayVITTeachers)
        if (s->Debuilded())
            ++staleStations;
    for (const TVITRes *s : o.ArrayVITReses)
        if (s->Debuilded())
            ++staleStations;
    for (const TVITTmx *s : o.ArrayVITTmxs)
        if (s->Debuilded())
            ++staleStations;
    if (o.CountOfSubDebuildeds != staleStations)
        faults.append(QStringLiteral("the root counts %1 stale stations of %2").arg(o.CountOfSubDebuildeds).arg(staleStations));
    return faults;
}

// The tree nodes that still list a what-if mate.
inline int nodesWithMates(const pk::THITO &o)
{
    using namespace pk;
    int n = o.VITs != nullptr;
    const auto count = [&n](const auto &items) {
        for (const THITEM *it : items)
            n += it && it->VITs;
    };
    for (const THITCourse *s : o.HITCourses) {
        n += s->VITs != nullptr;
        count(s->ArrayHITWDHours);
    }
    for (const THITElem *s : o.HITElems) {
        n += s->VITs != nullptr;
        count(s->ArrayHITWDHours);
        count(s->ArrayHITWDSegmentas);
        count(s->ArrayHITWDKobs);
        count(s->ArrayHITWDays);
    }
    for (const THITBan *s : o.HITBans) {
        n += s->VITs != nullptr;
        count(s->ArrayHITWDHours);
        count(s->ArrayHITWDQobs);
        count(s->ArrayHITKexs);
        count(s->ArrayHITWD无间s);
        for (const auto &items : s->ArrayHITCmx2WDKobs)
            count(items);
        for (const auto &items : s->ArrayHITCmx3WDays)
            count(items);
        count(s->HITBists);
        count(s->HITBistls);
    }
    for (const THITTeacher *s : o.HITTeachers)
        n += s->VITs != nullptr;
    for (const THITRes *s : o.HITReses)
        n += s->VITs != nullptr;
    for (const THITTmx *s : o.HITTmxs)
        n += s->VITs != nullptr;
    return n;
}

// The tree stations an evaluation mirrors.
inline std::vector<const pk::THITEM *> stationsOf(const pk::TVITO &o)
{
    std::vector<const pk::THITEM *> r;
    const auto add = [&r](const auto &list) {
        for (const pk::TVITEM *s : list)
            r.push_back(s->HIT);
    };
    add(o.ArrayVITCourses);
    add(o.ArrayVITElems);
    add(o.ArrayVITBans);
    add(o.ArrayVITTeachers);
    add(o.ArrayVITReses);
    add(o.ArrayVITTmxs);
    return r;
}

} // namespace pktest
