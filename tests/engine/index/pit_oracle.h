/*
 * Each model object gets a short label from a nameOf overload, and listOf joins labels in
 * container order, so dumpIndex can turn an index into lines of text whose equality means equal
 * items, counts and orders. runFaults works out the expected runs from the slots of each element's
 * week-hours alone, then checks the root run list and each element, class and teacher registration
 * against them. cellFaults places every settled lesson's index at that lesson's day and start
 * hour, then compares the result with the class, teacher and room cells of the whole calendar.
 * dumpIndex and cellFaults read the current instance and calendar, so a task must be current when
 * they run.
 */
#pragma once

// Checks of pattern indexes: a canonical text of an index (every item, count
// and list in its order) to compare a kept index with one built afresh; the
// run registrations against the maximal runs of occupied offsets; and the
// indexes read at every placed lesson against the timetable cells.

#include "core/calendar.h"
#include "engine/index/pito.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/exclusions.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <map>
#include <tuple>

namespace pktest {

// Classes, courses, subdivisions, elements and groups are dereferenced without a check. Teachers
// and rooms may be null in index items (a null teacher stands for the elements that have no
// teacher, as runFaults checks), so they print "-".
inline QString nameOf(const pk::TBan *b) { return b->FName; }
inline QString nameOf(const pk::TTeacher *t) { return t ? t->FName : QStringLiteral("-"); }
inline QString nameOf(const pk::TRes *r) { return r ? r->FName : QStringLiteral("-"); }
inline QString nameOf(const pk::TCourse *c) { return c->FName; }
inline QString nameOf(const pk::TCoursub *s) { return s->Name(); }
inline QString nameOf(const pk::TElem *e) { return e->Title(); }
inline QString nameOf(const pk::TTmx *x) { return x->Caption(); }
// A week-hour prints as week index and hour index, e.g. week 1 hour 3 gives "1:3".
inline QString nameOf(const pk::TWHour *x) { return QStringLiteral("%1:%2").arg(x->Week->Index).arg(x->Hour->Index); }
// An element's week-hour prints as title, '@' and its week-hour, e.g. "T@0:2", so two eleans of
// the same element stay apart.
inline QString nameOf(const pk::TElean *e) { return nameOf(e->Elem) + u'@' + nameOf(e->WHour); }
inline QString nameOf(const pk::TWeek *w) { return QString::number(w->Index); }
inline QString nameOf(const pk::THour *h) { return QString::number(h->Index); }

// Accepts any range of pointers that has a nameOf overload. The order is kept so that a reordered
// list compares unequal. An empty range gives "[]".
template <typename V>
QString listOf(const V &items)
{
    QStringList r;
    for (const auto *x : items)
        r.append(nameOf(x));
    return u'[' + r.join(u',') + u']';
}

// Seven significant digits in 'g' form, e.g. 1/3 gives "0.3333333" and 0.5 gives "0.5", so noise
// below that precision does not make two dumps differ.
inline QString num(double v) { return QString::number(v, 'g', 7); }

// Every item of the index, one line each, in the index's own order.
inline QStringList dumpIndex(const pk::TPITO &o)
{
    using namespace pk;
    // One line per item; comparing two dumps compares these lists line by line.
    QStringList out;
    const auto add = [&](const QString &s) { out.append(s); };
    // The header carries the kind, the offset count, the weight and every elean in index order.
    add(QStringLiteral("pito q=%1 noh=%2 weight=%3 eleans=%4")
            .arg(int(o.Q()))
            .arg(o.NOH())
            .arg(num(o.Weight()))
            .arg(listOf(o.Eleans())));
    // Each course, then its course week-hours with the number of classes counted there.
    for (const TPITCourse *c : o.PITCourses()) {
        add(QStringLiteral("course %1 %2").arg(nameOf(c->Course), listOf(c->Eleans)));
        for (const TPITCourseWHour *x : c->PITWHoururs)
            add(QStringLiteral("  cw %1 %2 bans=%3").arg(nameOf(x->WHourur), listOf(x->Eleans)).arg(x->班数));
    }
    for (const TPITCoursub *s : o.PITCoursubs())
        add(QStringLiteral("coursub %1 %2").arg(nameOf(s->Coursub), listOf(s->Eleans)));
    // A run prints as element, week, head-tail, length and its week-hours, e.g.
    // "E/w0:1-3(3)[0:1,0:2,0:3]".
    const auto runText = [&](const TPIT节连 *r) -> QString {
        return QStringLiteral("%1/w%2:%3-%4(%5)%6")
            .arg(nameOf(r->PITElem->Elem))
            .arg(r->W)
            .arg(r->HeadOffset())
            .arg(r->TailOffset())
            .arg(r->lll)
            .arg(listOf(r->WHoururs));
    };
    const auto runList = [&](const TPIT节连s &runs) -> QString {
        QStringList r;
        for (const TPIT节连 *x : runs)
            r.append(runText(x));
        return u'{' + r.join(u';') + u'}';
    };
    // For owners that hold at most one run per slot (elements and classes): an empty field means
    // no run covers, starts or ends there. Teachers hold lists and are printed separately below.
    const auto slotRuns = [&](const TPIT节连Slots &s) {
        add(QStringLiteral("  runs %1").arg(runList(s.PIT节连s)));
        for (int i = 0; i < o.SlotCount(); ++i)
            add(QStringLiteral("  slot %1 at=%2 start=%3 end=%4")
                    .arg(i)
                    .arg(s.WHoururs_节连[i] ? runText(s.WHoururs_节连[i]) : QString())
                    .arg(s.节连起点WHoururs[i] ? runText(s.节连起点WHoururs[i]) : QString())
                    .arg(s.节连末点WHoururs[i] ? runText(s.节连末点WHoururs[i]) : QString()));
    };
    // Each element with its enabled lesson value, lesson count and campus index.
    for (const TPITElem *e : o.PITElems()) {
        add(QStringLiteral("elem %1 value=%2 n=%3 xiao=%4")
                .arg(nameOf(e->Elem), num(e->课值Enabled), e->课数().ToFNS())
                .arg(e->XiaoIndex));
        // Only slots the element occupies are printed.
        for (int i = 0; i < o.SlotCount(); ++i)
            if (e->WHoururs_Elean[i])
                add(QStringLiteral("  at %1 %2").arg(i).arg(nameOf(e->WHoururs_Elean[i])));
        for (const TPITElemWeek *w : e->PITWeeks)
            add(QStringLiteral("  week %1 %2 hours=%3 value=%4 n=%5 runs=%6")
                    .arg(nameOf(w->Week), listOf(w->Eleans), listOf(w->有课Hoururs), num(w->课值Enabled))
                    .arg(w->课数())
                    .arg(w->堂数()));
        for (const TPITElemHour *h : e->PITHoururs)
            add(QStringLiteral("  hour %1 %2").arg(nameOf(h->Hourur), listOf(h->Weeks)));
        slotRuns(e->Runs);
    }
    // Each class with its lesson count and enabled load, then per week, per hour, per cell and per
    // kind.
    for (const TPITBan *b : o.PITBans()) {
        add(QStringLiteral("ban %1 n=%2 load=%3").arg(nameOf(b->Ban)).arg(b->课数).arg(num(b->课负Enabled)));
        for (const TPITBanWeek *w : b->PITWeeks) {
            // Per-course counts kept for the week, in the index's own order.
            QStringList cmx;
            for (const auto &c : w->Cmx23各科课数)
                cmx.append(nameOf(c.Course) + u'=' + QString::number(c.Count));
            add(QStringLiteral("  week %1 %2 n=%3 load=%4 cmx=%5 cells=%6")
                    .arg(nameOf(w->Week), listOf(w->Eleans))
                    .arg(w->课数)
                    .arg(num(w->课负Enabled), cmx.join(u','))
                    .arg(w->PITWHoururs.size()));
        }
        // Per hour: the bell's class and hour, the count, the computed value and the picture text.
        for (const TPITBanHour *h : b->PITHoururs)
            add(QStringLiteral("  hour %1 bell=%2:%3 n=%4 ewa=%5 text=%6 cells=%7")
                    .arg(nameOf(h->Hourur), nameOf(h->Bell->Ban))
                    .arg(h->Bell->H)
                    .arg(h->课数)
                    .arg(h->CalcEWA())
                    .arg(h->GetPicText().join(u'|'))
                    .arg(h->PITWHoururs.size()));
        for (const TPITBanWHour *x : b->PITWHoururs)
            add(QStringLiteral("  cell %1 %2 week=%3 hour=%4")
                    .arg(nameOf(x->WHourur), nameOf(x->Elean), nameOf(x->PITWeek->Week), nameOf(x->PITHourur->Hourur)));
        // One value per week, from 0 to NUM_W - 1, then the kind's total.
        for (const TPITBanKex *k : b->PITKexList) {
            QStringList ws;
            for (int w = 0; w < o.NUM_W(); ++w)
                ws.append(num(k->WArray_KexValueEnabled[w]));
            add(QStringLiteral("  kex %1 %2 %3 total=%4").arg(int(k->Kex)).arg(listOf(k->Eleans), ws.join(u','), num(k->KexValueEnabled)));
        }
        slotRuns(b->Runs);
    }
    // Each teacher with its lesson count; a null teacher prints as "-".
    for (const TPITTeacher *t : o.PITTeachers()) {
        add(QStringLiteral("teacher %1 n=%2").arg(nameOf(t->Teacher)).arg(t->课数));
        for (const TPITTeacherWeek *w : t->PITWeeks) {
            QStringList xs;
            // One count per campus of the current instance, so the dump depends on the task that
            // is current.
            for (int i = 0; i < int(pk::currentInst()->FXiaos.size()); ++i)
                xs.append(QString::number(w->Array校区课数s[i]));
            add(QStringLiteral("  week %1 %2 n=%3 xiao=%4 cells=%5")
                    .arg(nameOf(w->Week), listOf(w->Eleans))
                    .arg(w->课数)
                    .arg(xs.join(u','))
                    .arg(w->PITWHoururs.size()));
        }
        for (const TPITTeacherHour *h : t->PITHoururs)
            add(QStringLiteral("  hour %1 tell=%2:%3 n=%4 %5 cells=%6")
                    .arg(nameOf(h->Hourur), nameOf(h->Tell->Teacher))
                    .arg(h->Tell->H)
                    .arg(h->课数)
                    .arg(listOf(h->Eleans))
                    .arg(h->PITWHoururs.size()));
        for (const TPITTeacherWHour *x : t->PITWHoururs)
            add(QStringLiteral("  cell %1 n=%2 %3 %4 week=%5 hour=%6")
                    .arg(nameOf(x->WHourur))
                    .arg(x->课数)
                    .arg(listOf(x->Eleans), listOf(x->Elems), nameOf(x->PITWeek->Week), nameOf(x->PITHourur->Hourur)));
        // Subdivisions connected to the teacher, each with its count and eleans.
        for (const auto *c : t->Coursubs_About)
            add(QStringLiteral("  coursub %1 n=%2 %3").arg(nameOf(c->Coursub)).arg(c->课数).arg(listOf(c->Eleans)));
        // A group is named by its position in the teacher's FTPGs; a group not found there prints
        // -1.
        for (const TPITTeacherTPG *g : t->PITTPGs)
            add(QStringLiteral("  tpg %1 n=%2 %3").arg(t->Teacher->FTPGs.indexOf(g->TPG)).arg(g->课数).arg(listOf(g->Eleans)));
        // Teacher runs are lists at every slot, so each slot prints three run lists, any of them
        // possibly "{}".
        add(QStringLiteral("  runs %1").arg(runList(t->Runs.PIT节连s)));
        for (int i = 0; i < o.SlotCount(); ++i)
            add(QStringLiteral("  slot %1 at=%2 start=%3 end=%4")
                    .arg(i)
                    .arg(runList(t->Runs.WHoururs_节连[i]), runList(t->Runs.节连起点WHoururs[i]),
                         runList(t->Runs.节连末点WHoururs[i])));
    }
    // Each room with its use, per week, per hour and per cell.
    for (const TPITRes *r : o.PITReses()) {
        add(QStringLiteral("res %1 use=%2 %3").arg(nameOf(r->Res)).arg(r->RP用量).arg(listOf(r->Eleans)));
        for (const TPITResWeek *w : r->PITWeeks)
            add(QStringLiteral("  week %1 use=%2 %3 cells=%4")
                    .arg(nameOf(w->Week))
                    .arg(w->RP用量)
                    .arg(listOf(w->Eleans))
                    .arg(w->PITWHoururs.size()));
        for (const TPITResHour *h : r->PITHoururs)
            add(QStringLiteral("  hour %1 rell=%2:%3 use=%4 %5 cells=%6")
                    .arg(nameOf(h->Hourur), nameOf(h->Rell->Res))
                    .arg(h->Rell->H)
                    .arg(h->RP用量)
                    .arg(listOf(h->Eleans))
                    .arg(h->PITWHoururs.size()));
        for (const TPITResWHour *x : r->PITWHoururs)
            add(QStringLiteral("  cell %1 use=%2 %3 %4 week=%5 hour=%6")
                    .arg(nameOf(x->WHourur))
                    .arg(x->RP用量)
                    .arg(listOf(x->Eleans), listOf(x->Elems), nameOf(x->PITWeek->Week), nameOf(x->PITHourur->Hourur)));
    }
    // Each group's cells list how many times each teacher appears there.
    for (const TPITTmx *x : o.PITTmxs()) {
        add(QStringLiteral("tmx %1").arg(nameOf(x->Tmx)));
        for (const TPITTmxWHour *c : x->PITWHoururs) {
            QStringList ts;
            for (const auto &t : c->Teachers_现身数)
                ts.append(nameOf(t.Teacher) + u'=' + QString::number(t.Count));
            add(QStringLiteral("  cell %1 %2").arg(nameOf(c->WHourur), ts.join(u',')));
        }
    }
    // The root run list comes last, so a run present only at the root still changes the dump.
    add(QStringLiteral("runs %1").arg(runList(o.PIT节连s())));
    return out;
}

// The run registrations of every item against the maximal runs of the
// element's occupied offsets, found afresh from the pattern's week-hours.
inline QStringList runFaults(const pk::TPITO &o)
{
    using namespace pk;
    // Each mismatch adds one line; an empty result means the registrations agree.
    QStringList faults;
    // Expected runs: element → (week, head, tail).
    std::map<std::tuple<const TElem *, int, int>, int> expected; // (elem, w, head) → tail
    // Slots each element occupies, taken from SlotOf for each of its eleans.
    QHash<const TElem *, QList<int>> occupied;                   // slots
    for (const TElean *e : o.Eleans())
        occupied[e->Elem].append(o.SlotOf(e));
    // A run head is an occupied hour whose earlier hour in the same week is free; the tail grows
    // while the next hour is occupied. E.g. hours 1, 2, 3 and 5 of week 0 give (0,1)→3 and
    // (0,5)→5. The NOH bound stops a run at the week's end.
    for (auto it = occupied.cbegin(); it != occupied.cend(); ++it)
        for (int w = 0; w < o.NUM_W(); ++w)
            for (int h = 0; h < o.NOH(); ++h) {
                if (!it.value().contains(o.Slot(w, h)) || (h > 0 && it.value().contains(o.Slot(w, h - 1))))
                    continue;
                int t = h;
                while (t + 1 < o.NOH() && it.value().contains(o.Slot(w, t + 1)))
                    ++t;
                expected[{it.key(), w, h}] = t;
            }
    // A duplicate or a missing run at the root changes the count even when every run it does hold
    // matches.
    if (o.PIT节连s().size() != int(expected.size()))
        faults.append(QStringLiteral("root holds %1 runs, expected %2").arg(o.PIT节连s().size()).arg(expected.size()));
    for (const TPIT节连 *r : o.PIT节连s()) {
        // A root run must start at an expected head, end at the expected tail, and have a length
        // and week-hour list of tail - head + 1 items, e.g. 3 for 1-3.
        const auto it = expected.find({r->PITElem->Elem, r->W, r->HeadOffset()});
        if (it == expected.end() || it->second != r->TailOffset() || r->lll != r->TailOffset() - r->HeadOffset() + 1 ||
            r->WHoururs.size() != r->lll)
            faults.append(QStringLiteral("unexpected run of %1 w%2 %3-%4")
                              .arg(nameOf(r->PITElem->Elem))
                              .arg(r->W)
                              .arg(r->HeadOffset())
                              .arg(r->TailOffset()));
        // The listed week-hours must be the run's week, with hours rising by one from the head.
        for (int i = 0; i < r->WHoururs.size(); ++i)
            if (r->WHoururs[i]->Hour->Index != r->HeadOffset() + i || r->WHoururs[i]->Week->Index != r->W)
                faults.append(QStringLiteral("run of %1 lists its offsets out of order").arg(nameOf(r->PITElem->Elem)));
    }
    // What each owner should hold at each slot.
    const auto check = [&](const QString &owner, const pk::TElem *elemFilter, const QList<const TElem *> &elems,
                           auto covering, auto starting, auto ending, auto list) {
        // A slot decodes week-major: with NOH 7, slot 9 is week 1, offset 2.
        for (int s = 0; s < o.SlotCount(); ++s) {
            QList<const TPIT节连 *> at, start, end;
            for (const TPIT节连 *r : o.PIT节连s()) {
                if (!elems.contains(r->PITElem->Elem) || (elemFilter && r->PITElem->Elem != elemFilter))
                    continue;
                const int w = s / o.NOH(), h = s % o.NOH();
                if (r->W == w && h >= r->HeadOffset() && h <= r->TailOffset())
                    at.append(r);
                if (r->W == w && h == r->HeadOffset())
                    start.append(r);
                if (r->W == w && h == r->TailOffset())
                    end.append(r);
            }
            // Lists are sorted by pointer value, so order is ignored but duplicates still count.
            const auto sorted = [](QList<const TPIT节连 *> v) {
                std::sort(v.begin(), v.end());
                return v;
            };
            if (sorted(covering(s)) != sorted(at) || sorted(starting(s)) != sorted(start) ||
                sorted(ending(s)) != sorted(end))
                faults.append(QStringLiteral("%1: wrong registrations at slot %2").arg(owner).arg(s));
        }
        // The owner's full list must be exactly the root runs of its elements.
        QList<const TPIT节连 *> all;
        for (const TPIT节连 *r : o.PIT节连s())
            if (elems.contains(r->PITElem->Elem))
                all.append(r);
        QList<const TPIT节连 *> held = list();
        std::sort(all.begin(), all.end());
        std::sort(held.begin(), held.end());
        if (all != held)
            faults.append(QStringLiteral("%1: wrong run list").arg(owner));
    };
    // one turns a single pointer, as held by elements and classes, into a list, with null as
    // empty; many copies a teacher's run list.
    const auto one = [](const TPIT节连 *r) { return r ? QList<const TPIT节连 *>{r} : QList<const TPIT节连 *>{}; };
    const auto many = [](const TPIT节连s &v) {
        QList<const TPIT节连 *> r;
        for (const TPIT节连 *x : v)
            r.append(x);
        return r;
    };
    // An element sees only its own runs.
    for (const TPITElem *e : o.PITElems())
        check(QStringLiteral("element ") + nameOf(e->Elem), nullptr, {e->Elem},
              [&](int s) { return one(e->Runs.WHoururs_节连[s]); }, [&](int s) { return one(e->Runs.节连起点WHoururs[s]); },
              [&](int s) { return one(e->Runs.节连末点WHoururs[s]); }, [&] { return many(e->Runs.PIT节连s); });
    // A class sees the runs of every element that has the class among its bans.
    for (const TPITBan *b : o.PITBans()) {
        QList<const TElem *> elems;
        for (const TPITElem *e : o.PITElems())
            if (e->Elem->FBans.contains(b->Ban))
                elems.append(e->Elem);
        check(QStringLiteral("class ") + nameOf(b->Ban), nullptr, elems,
              [&](int s) { return one(b->Runs.WHoururs_节连[s]); }, [&](int s) { return one(b->Runs.节连起点WHoururs[s]); },
              [&](int s) { return one(b->Runs.节连末点WHoururs[s]); }, [&] { return many(b->Runs.PIT节连s); });
    }
    // A null teacher's entry covers the elements with no teacher.
    for (const TPITTeacher *t : o.PITTeachers()) {
        QList<const TElem *> elems;
        for (const TPITElem *e : o.PITElems())
            if (t->Teacher ? e->Elem->FTeachers.contains(t->Teacher) : e->Elem->FTeachers.isEmpty())
                elems.append(e->Elem);
        check(QStringLiteral("teacher ") + nameOf(t->Teacher), nullptr, elems,
              [&](int s) { return many(t->Runs.WHoururs_节连[s]); }, [&](int s) { return many(t->Runs.节连起点WHoururs[s]); },
              [&](int s) { return many(t->Runs.节连末点WHoururs[s]); }, [&] { return many(t->Runs.PIT节连s); });
    }
    return faults;
}

// Every placed lesson read through its pattern's index at its start, summed
// per cell, against what the class, teacher and room cells hold.
inline QStringList cellFaults(const pk::TInst &inst)
{
    using namespace pk;
    QStringList faults;
    using Key = std::tuple<const void *, int, int, int>;
    std::map<Key, QStringList> fromIndex, fromCells;
    std::map<Key, int> useFromIndex;
    // Only settled lessons contribute; a lesson whose pattern lacks an index is reported and
    // skipped.
    for (TParket *piece : inst.FSettledParkets) {
        const TPITO *o = piece->Patt()->PITObj();
        if (!o) {
            faults.append(QStringLiteral("a placed lesson's pattern has no index"));
            continue;
        }
        // A cell at offset k of a lesson placed at hour s lands at hour s + k of its own week,
        // e.g. start 2, offset 1 gives hour 3.
        const int d = piece->Postime()->Day->Index;
        const int s = piece->Postime()->Hour->Index;
        // A class cell adds the elean held there.
        for (const TPITBan *b : o->PITBans())
            for (const TPITBanWHour *x : b->PITWHoururs)
                fromIndex[{b->Ban, x->WHourur->Week->Index, d, s + x->WHourur->Hour->Index}].append(nameOf(x->Elean));
        // Teacher cells add each element's title. The null teacher has no cells in the calendar,
        // so it is left out.
        for (const TPITTeacher *t : o->PITTeachers())
            if (t->Teacher)
                for (const TPITTeacherWHour *x : t->PITWHoururs)
                    for (const TElem *e : x->Elems)
                        fromIndex[{t->Teacher, x->WHourur->Week->Index, d, s + x->WHourur->Hour->Index}].append(nameOf(e));
        // Room use is summed over every lesson touching the cell, then compared as a number.
        for (const TPITRes *r : o->PITReses())
            if (r->Res)
                for (const TPITResWHour *x : r->PITWHoururs)
                    useFromIndex[{r->Res, x->WHourur->Week->Index, d, s + x->WHourur->Hour->Index}] += x->RP用量;
    }
    // The whole calendar is walked, so a cell filled with no settled lesson behind it also shows
    // up.
    const TCalen &calen = *currentCalen();
    for (int w = 0; w < calen.NUM_W(); ++w)
        for (int d = 0; d < calen.NUM_D(); ++d)
            for (int h = 0; h < calen.NUM_H(); ++h) {
                // A class cell holds at most one eleanet.
                for (TBan *b : inst.FBans)
                    if (const TBanWDHour *c = b->FArrayWDHours(w, d, h); c && c->FEleanet)
                        fromCells[{b, w, d, h}].append(nameOf(c->FEleanet->FElean));
                for (TTeacher *t : inst.FTeachers)
                    if (const TTeacherWDHour *c = t->FArrayWDHours(w, d, h))
                        for (const TParketElemWHour *l : c->FEleanets)
                            fromCells[{t, w, d, h}].append(nameOf(l->FElem));
                // Rooms are compared cell by cell, with a missing index entry counting as 0 use.
                for (TRes *r : inst.FReses)
                    if (const TResWDHour *c = r->FArrayWDHours(w, d, h)) {
                        const int want = c->Calc用数();
                        const auto it = useFromIndex.find({r, w, d, h});
                        const int got = it == useFromIndex.end() ? 0 : it->second;
                        if (want != got)
                            faults.append(QStringLiteral("room %1 at %2/%3/%4: cells use %5, indexes %6")
                                              .arg(r->FName)
                                              .arg(w)
                                              .arg(d)
                                              .arg(h)
                                              .arg(want)
                                              .arg(got));
                    }
            }
    // Sorting both sides makes the lesson order irrelevant. Map equality then fails on a key
    // present on one side only or on any differing name list.
    for (auto &[k, v] : fromIndex)
        v.sort();
    for (auto &[k, v] : fromCells)
        v.sort();
    if (fromIndex != fromCells)
        faults.append(QStringLiteral("class or teacher cells differ from the indexes read at the placed lessons"));
    return faults;
}

} // namespace pktest
