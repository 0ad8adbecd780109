/*
 * The oracle never stops at a mismatch: every check appends a short text naming the owner and what
 * differs to one shared list, so a single run reports every broken structure at once. run compares
 * each pattern's kept records with what its week-hours give, then the entity registrations, the
 * figures and the lists of lesson pieces (with each piece's links), and after those the cell
 * occupants, the positions and the element tallies. Each later check rebuilds its expected values
 * straight from the pattern week-hours and placed pieces, not from what an earlier check accepted.
 * No check changes the task; the oracle only reads.
 */
#pragma once

// Recomputes from scratch what the patterns, lesson pieces, figures,
// positions and timetable cells keep incrementally, and lists every place
// where the kept state differs: each pattern's filings and run counts from
// its week-hours, its registrations with every entity, each piece's links
// and lists, every cell's occupants from the placed pieces, every built
// position's cells and lodgers, and each element's counts against the
// lessons of its patterns. An empty list means the timetable is consistent.

#include "../../model/entity_oracle.h"

#include "core/calendar.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "model/inst.h"
#include "model/plan/elem.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace pktest {

namespace lesson_detail {

using namespace pk;
using oracle_detail::sameBag;

// Copies a kept std::vector of pointers into a QList so it can be compared with an expected QList.
template <typename T>
QList<T *> listOf(const std::vector<T *> &v)
{
    return QList<T *>(v.begin(), v.end());
}

// Copies any range that yields T pointers into a QList, for kept containers that are not vectors;
// T must be given explicitly because it cannot be deduced from L.
template <typename T, typename L>
QList<T *> listOf(const L &l)
{
    QList<T *> r;
    for (T *x : l)
        r.append(x);
    return r;
}

class LessonOracle {
public:
    // W is the calendar's NUM_W and serves as the number of weeks in every per-week loop below,
    // e.g. the size of each run-count row and of each per-week slot array.
    explicit LessonOracle(const TInst &inst) : inst(inst), calen(*inst.FCalen), W(calen.NUM_W()) {}

    // Returns the accumulated fault texts; a task without a calendar gives an empty list with
    // nothing checked.
    QStringList run()
    {
        if (!inst.FCalen)
            return faults;
        for (TPatt *p : inst.FPatts)
            pattern(p);
        registrations();
        figures();
        pieces();
        cells();
        positions();
        elements();
        return faults;
    }

private:
    const TInst &inst;
    const TCalen &calen;
    const int W;
    // Filled by fault() and returned whole by run(); it is never cleared, so each oracle object is
    // meant for a single run.
    QStringList faults;

    void fault(const QString &what) { faults.append(what); }
    // Labels a pattern in messages by its index and the titles of the elements it records, e.g.
    // "pattern 3 (A,B)".
    QString name(const TPatt *p) const
    {
        QStringList t;
        for (const auto &e : p->FElems_)
            t.append(e->Elem->Title());
        return QStringLiteral("pattern %1 (%2)").arg(p->Index()).arg(t.join(u','));
    }

    // A pattern's filings for one key type match when the kept count of keys equals the expected
    // count and every expected key is found with the same week-hours; expected holds, per key, the
    // week-hours whose element involves that key.
    template <typename K>
    void filings(const TPatt *p, const char *what, const TPattFilings<K> &kept,
                 const std::map<K *, QList<TElean *>> &expected)
    {
        bool same = kept.size() == int(expected.size());
        for (const auto &[key, eleans] : expected) {
            const TPattFiling<K> *f = kept.Find(key);
            same = same && f && sameBag(listOf<TElean>(f->Eleans), eleans);
        }
        if (!same)
            fault(name(p) + QStringLiteral(": %1 filings").arg(what));
    }

    // Runs of consecutive offsets per week, from scratch.
    static std::vector<std::vector<int>> runsOf(const std::set<std::pair<int, int>> &occupied, int rows, int weeks)
    {
        // nol[k][w] counts the runs of exactly k consecutive occupied offsets in week w and
        // nol[0][w] counts all runs of that week. h runs one past the last row so a run reaching
        // the last row is still closed. Example: rows 4, week 0 occupied at offsets 0, 1 and 3:
        // the run of 2 closes at h 2, the run of 1 closes at h 4, giving nol[2][0] 1, nol[1][0] 1
        // and nol[0][0] 2.
        std::vector<std::vector<int>> nol(std::size_t(rows + 1), std::vector<int>(std::size_t(weeks), 0));
        for (int w = 0; w < weeks; ++w) {
            int run = 0;
            for (int h = 0; h <= rows; ++h) {
                if (h < rows && occupied.count({h, w})) {
                    ++run;
                    continue;
                }
                if (run > 0) {
                    ++nol[std::size_t(run)][std::size_t(w)];
                    ++nol[0][std::size_t(w)];
                }
                run = 0;
            }
        }
        return nol;
    }

    // Rebuilds, from the pattern's own week-hours alone, every per-key grouping the pattern keeps,
    // then compares them one by one.
    void pattern(const TPatt *p)
    {
        std::map<TCourse *, QList<TElean *>> courses;
        std::map<TCoursub *, QList<TElean *>> coursubs;
        std::map<TBan *, QList<TElean *>> bans;
        std::map<TTeacher *, QList<TElean *>> teachers;
        std::map<TRes *, QList<TElean *>> rooms;
        std::map<TElem *, QList<TElean *>> elems;
        std::map<std::pair<TBan *, int>, QList<TElean *>> bells;
        std::map<std::tuple<TTeacher *, int>, QList<TElean *>> tells;
        std::map<std::tuple<TTeacher *, int, int>, QList<TElean *>> teans;
        QList<TBanWHour *> beans;
        int noh = 0;
        for (TElean *e : p->FEleans) {
            TElem *elem = e->Elem;
            // A week-hour whose element is no longer in the task ends this pattern's check at
            // once, so none of the later steps reads that element's fields.
            if (!inst.FElems.contains(elem)) {
                fault(name(p) + QStringLiteral(": a week-hour of a freed element"));
                return;
            }
            // The pattern's length is one past its largest offset: week-hours at offsets 0 and 2
            // give a length of 3.
            noh = std::max(noh, int(e->H) + 1);
            courses[elem->FCourse].append(e);
            if (elem->FCoursub)
                coursubs[elem->FCoursub].append(e);
            elems[elem].append(e);
            for (TBan *b : elem->FBans) {
                bans[b].append(e);
                bells[{b, e->H}].append(e);
                // One class week cell per class of the element and per week-hour; repeats are
                // kept, because their count decides fullness further down.
                beans.append(b->WAHArray_Bean()[e->W][e->H]);
            }
            // Elements with no teacher are filed under a null teacher key, so the null key has its
            // own filings and teacher records.
            if (elem->FTeachers.isEmpty()) {
                teachers[nullptr].append(e);
                tells[{nullptr, e->H}].append(e);
                teans[{nullptr, e->W, e->H}].append(e);
            }
            for (TTeacher *t : elem->FTeachers) {
                teachers[t].append(e);
                tells[{t, e->H}].append(e);
                teans[{t, e->W, e->H}].append(e);
            }
            // Likewise an element that needs no room is filed under a null room key.
            if (elem->FResNeeds.isEmpty())
                rooms[nullptr].append(e);
            for (TRes *r : elem->FResNeeds.keys())
                rooms[r].append(e);
        }
        filings(p, "course", p->FCourses_, courses);
        filings(p, "subdivision", p->FCoursubs_, coursubs);
        filings(p, "class", p->FBans_, bans);
        filings(p, "teacher", p->FTeachers_, teachers);
        filings(p, "room", p->FReses_, rooms);
        if (!sameBag(listOf<TBanWHour>(p->FBeans), beans))
            fault(name(p) + QStringLiteral(": class week cells"));
        if (p->NOH() != noh)
            fault(name(p) + QStringLiteral(": length"));

        // Element records and their run counts.
        const int rows = calen.SEGANOHMax();
        bool recordsSame = p->FElems_.size() == elems.size();
        for (const auto &[elem, eleans] : elems) {
            // A missing record, or one whose week-hours differ, already fails the check, so its
            // run counts are not compared.
            const TPatt::TElemAbout *a = p->ElemAboutOf(elem);
            if (!a || !sameBag(listOf<TElean>(a->Eleans), eleans)) {
                recordsSame = false;
                continue;
            }
            std::set<std::pair<int, int>> occupied;
            for (TElean *e : eleans)
                occupied.insert({e->H, e->W});
            const auto nol = runsOf(occupied, rows, W);
            for (int k = 0; k <= rows; ++k)
                for (int w = 0; w < W; ++w)
                    recordsSame = recordsSame && a->Nol[std::size_t(k)].Seprs[std::size_t(w)] == nol[std::size_t(k)][std::size_t(w)];
        }
        if (!recordsSame)
            fault(name(p) + QStringLiteral(": element records or run counts"));
        // ElemNEO must be non-null exactly when the pattern touches one element.
        if ((elems.size() == 1) != (p->ElemNEO() != nullptr))
            fault(name(p) + QStringLiteral(": single element"));

        // Class-offset, teacher-offset and teacher-week-offset records.
        bool bellsSame = int(bells.size()) == p->BellCount();
        for (const auto &[key, eleans] : bells) {
            TPatt::TBellAbout *b = nullptr;
            bellsSame = bellsSame && p->TryGetBellAbout(key.first, key.second, b) &&
                        sameBag(listOf<TElean>(b->Eleans), eleans);
            // The loop only runs while everything matches, so a failed TryGetBellAbout never leads
            // to reading a null b. Each week's slot must hold the pair's week-hour of that week,
            // or null when the pair has none in it.
            for (int w = 0; bellsSame && w < W; ++w) {
                TElean *expected = nullptr;
                for (TElean *e : eleans)
                    if (e->W == w)
                        expected = e;
                bellsSame = b->WArray_Elean[std::size_t(w)] == expected;
            }
        }
        if (!bellsSame)
            fault(name(p) + QStringLiteral(": class-offset records"));
        // Teacher-less week-hours use the task's cells stored under the null teacher instead of a
        // teacher's own cells.
        const auto noTellHours = inst.FTeachers_HArray_Tell.value(nullptr);
        const auto noTeanHours = inst.FTeachers_WAHArray_Tean.value(nullptr);
        bool tellsSame = tells.size() == p->FTells_.size() && teans.size() == p->FTeans_.size();
        for (const auto &[key, eleans] : tells) {
            TTeacher *t = std::get<0>(key);
            TTeacherHour *cell = t ? t->HArray_Tell()[std::get<1>(key)] : noTellHours[std::get<1>(key)];
            const TPatt::TTellAbout *r = p->TellAboutOf(cell);
            tellsSame = tellsSame && r && sameBag(listOf<TElean>(r->Eleans), eleans);
        }
        // Besides its own week-hours, each teacher-week-offset record must point at the
        // teacher-offset record of the same teacher and offset, and that record's slot for the
        // week must point back at it.
        for (const auto &[key, eleans] : teans) {
            TTeacher *t = std::get<0>(key);
            const int w = std::get<1>(key), h = std::get<2>(key);
            TTeacherWHour *cell = t ? t->WAHArray_Tean()[w][h] : noTeanHours[w][h];
            const TPatt::TTeanAbout *r = p->TeanAboutOf(cell);
            tellsSame = tellsSame && r && sameBag(listOf<TElean>(r->Eleans), eleans) &&
                        r->TellAbout == p->TellAboutOf(t ? t->HArray_Tell()[h] : noTellHours[h]) &&
                        r->TellAbout->WArray_TeanAbout[std::size_t(w)] == r;
        }
        if (!tellsSame)
            fault(name(p) + QStringLiteral(": teacher-offset records"));

        // Kind, fullness and figure.
        TPTK kind = TPTK::xpt;
        if (elems.size() == 1) {
            const QList<TElean *> &e = elems.begin()->second;
            // With one week the pattern is every-week when each offset up to its length is filled,
            // e.g. length 3 with 3 week-hours.
            if (W == 1) {
                kind = int(e.size()) == noh ? TPTK::swpt : TPTK::xpt;
            } else {
                int side[2] = {0, 0};
                for (TElean *x : e)
                    ++side[x->W];
                // Each week is rated 0 when empty, 2 when it fills all offsets, 1 otherwise.
                // Every-week needs 2 and 2; one-week needs 2 in one week and 0 in the other, e.g.
                // length 2 with both week-hours in week 0; every mixed case is a combination.
                const auto rate = [&](int n) { return n == 0 ? 0 : (n == noh ? 2 : 1); };
                const int a = rate(side[0]), b = rate(side[1]);
                kind = a == 2 && b == 2 ? TPTK::swpt : ((a == 2 && b == 0) || (a == 0 && b == 2) ? TPTK::sspt : TPTK::xpt);
            }
        }
        if (p->PTK() != kind)
            fault(name(p) + QStringLiteral(": kind"));
        // Full means every (class, offset) pair has a cell in every week: one class over offsets 0
        // and 1 with two weeks needs 2 pairs times 2 weeks, so 4 class week cells.
        const bool full = int(beans.size()) == int(bells.size()) * W;
        if (p->IsFull() != full)
            fault(name(p) + QStringLiteral(": fullness"));
        if (full) {
            // The shape is the class-hour cells of the pairs in key order; a full pattern's figure
            // must match it for the pattern's kind and must list the pattern back.
            QList<TBanHour *> shape;
            for (const auto &[key, eleans] : bells)
                shape.append(key.first->HArray_Bell()[key.second]);
            if (!p->FPigure || !p->FPigure->CheckMatch(p->Q(), shape) || !p->FPigure->FPatts.contains(p))
                fault(name(p) + QStringLiteral(": figure"));
        } else if (p->FPigure) {
            fault(name(p) + QStringLiteral(": a figure of a pattern that is not full"));
        }
    }

    // Display names of each owner type, used only in fault texts.
    static QString labelOf(const TCourse *c) { return c->FName; }
    static QString labelOf(const TCoursub *c) { return c->Name(); }
    static QString labelOf(const TBan *c) { return c->FName; }
    static QString labelOf(const TTeacher *c) { return c->FName; }
    static QString labelOf(const TRes *c) { return c->FName; }
    static QString labelOf(const TElem *c) { return c->Title(); }

    // For every owner and every kind, the owner's kept pattern set must equal the patterns that
    // file it, with no pattern listed twice, which the QSet size comparison catches.
    template <typename Owner>
    void ownerPatts(const char *what, const QList<Owner *> &owners,
                    QList<TPatt *> (*expected)(const TInst &, Owner *, QType))
    {
        for (Owner *o : owners)
            for (QType q : AllQTypes) {
                const QList<TPatt *> kept = o->FPatts[q].toList();
                const QList<TPatt *> want = expected(inst, o, q);
                if (!sameBag(kept, want) || QSet<TPatt *>(kept.begin(), kept.end()).size() != kept.size())
                    fault(QStringLiteral("%1 %2: patterns of kind %3").arg(what, labelOf(o)).arg(QTypeHelper::ToCHCHAR(q)));
            }
    }

    // The expected patterns of one key: those of kind q whose filings, chosen by the accessor,
    // contain the key.
    template <typename K>
    static QList<TPatt *> keyed(const TInst &inst, K *key, QType q, const TPattFilings<K> &(*of)(const TPatt *))
    {
        QList<TPatt *> r;
        for (TPatt *p : inst.FPatts)
            if (p->Q() == q && of(p).Find(key))
                r.append(p);
        return r;
    }

    void registrations()
    {
        // The lambdas capture nothing, so they convert to the plain function pointers ownerPatts
        // and keyed take; the explicit template arguments keep deduction from failing on that
        // conversion.
        ownerPatts<TCourse>("course", inst.FCourses, [](const TInst &i, TCourse *c, QType q) {
            return keyed<TCourse>(i, c, q, [](const TPatt *p) -> const TPattFilings<TCourse> & { return p->FCourses_; });
        });
        ownerPatts<TCoursub>("subdivision", inst.FCoursubs, [](const TInst &i, TCoursub *c, QType q) {
            return keyed<TCoursub>(i, c, q, [](const TPatt *p) -> const TPattFilings<TCoursub> & { return p->FCoursubs_; });
        });
        ownerPatts<TBan>("class", inst.FBans, [](const TInst &i, TBan *c, QType q) {
            return keyed<TBan>(i, c, q, [](const TPatt *p) -> const TPattFilings<TBan> & { return p->FBans_; });
        });
        ownerPatts<TTeacher>("teacher", inst.FTeachers, [](const TInst &i, TTeacher *c, QType q) {
            return keyed<TTeacher>(i, c, q, [](const TPatt *p) -> const TPattFilings<TTeacher> & { return p->FTeachers_; });
        });
        ownerPatts<TRes>("room", inst.FReses, [](const TInst &i, TRes *c, QType q) {
            return keyed<TRes>(i, c, q, [](const TPatt *p) -> const TPattFilings<TRes> & { return p->FReses_; });
        });
        ownerPatts<TElem>("element", inst.FElems, [](const TInst &i, TElem *e, QType q) {
            QList<TPatt *> r;
            for (TPatt *p : i.FPatts)
                if (p->Q() == q && p->ElemAboutOf(e))
                    r.append(p);
            return r;
        });
        // Every element's combination set per kind must be exactly the combination patterns
        // recording it. Its simple slots, indexed by length 1 to 3 and for one-week slots also by
        // week, may be empty, but a filled slot must hold a live pattern of the right kind,
        // element, length and week.
        for (TElem *e : inst.FElems)
            for (QType q : AllQTypes) {
                QList<TPatt *> x;
                for (TPatt *p : inst.FPatts)
                    if (p->Q() == q && p->PTK() == TPTK::xpt && p->ElemAboutOf(e))
                        x.append(p);
                if (!sameBag(e->FXPatts[q].toList(), x))
                    fault(QStringLiteral("element %1: combinations").arg(e->Title()));
                for (int lll = 1; lll <= 3; ++lll) {
                    TPatt *well = e->FPattSimpleWell[q][lll];
                    if (well && (!inst.FPatts.contains(well) || well->PTK() != TPTK::swpt || well->ElemNEO() != e ||
                                 well->NOH() != lll || well->Q() != q))
                        fault(QStringLiteral("element %1: every-week slot").arg(e->Title()));
                    for (int w = 0; w < 2; ++w) {
                        TPatt *side = e->FPattSimpleSided[q][lll][w];
                        if (side && (!inst.FPatts.contains(side) || side->PTK() != TPTK::sspt ||
                                     side->ElemNEO() != e || side->NOH() != lll || side->SidedW() != w))
                            fault(QStringLiteral("element %1: one-week slot").arg(e->Title()));
                    }
                }
            }
        // The reverse direction: every pattern must sit where its kind puts it, in the task's
        // combinations or in its element's matching slot.
        for (TPatt *p : inst.FPatts) {
            if (p->PTK() == TPTK::xpt && !inst.FXPatts.contains(p))
                fault(name(p) + QStringLiteral(": not among the combinations"));
            if (p->PTK() == TPTK::swpt && p->ElemNEO()->FPattSimpleWell[p->Q()][p->NOH()] != p)
                fault(name(p) + QStringLiteral(": not in its element's every-week slot"));
            if (p->PTK() == TPTK::sspt && p->ElemNEO()->FPattSimpleSided[p->Q()][p->NOH()][p->SidedW()] != p)
                fault(name(p) + QStringLiteral(": not in its element's one-week slot"));
        }
        // The task's combination set may hold nothing but live combination patterns.
        for (TPatt *p : inst.FXPatts)
            if (!inst.FPatts.contains(p) || p->PTK() != TPTK::xpt)
                fault(QStringLiteral("a combination that is no pattern of the task"));
    }

    // The task keeps exactly the distinct figures its patterns point at; each figure lists exactly
    // those patterns and is what a lookup by its own kind and class-hour cells returns.
    void figures()
    {
        QList<TPigure *> used;
        for (TPatt *p : inst.FPatts)
            if (p->FPigure && !used.contains(p->FPigure))
                used.append(p->FPigure);
        if (!sameBag(inst.FPigures.toList(), used))
            fault(QStringLiteral("figures: not exactly those of the full patterns"));
        for (TPigure *f : inst.FPigures) {
            QList<TPatt *> mine;
            for (TPatt *p : inst.FPatts)
                if (p->FPigure == f)
                    mine.append(p);
            if (!sameBag(f->FPatts.toList(), mine))
                fault(QStringLiteral("figure: patterns"));
            QList<TBanHour *> bells(f->Bells().begin(), f->Bells().end());
            TPigure *found = nullptr;
            if (!TPigure::FindItem(f->Q(), bells, found) || found != f)
                fault(QStringLiteral("figure: not found by its shape"));
        }
    }

    // Splits each pattern's pieces into placed and waiting by Settled() and compares both with the
    // pattern's kept lists; the task's three lists must be the unions over all patterns.
    void pieces()
    {
        QList<TParket *> all, settled, waiting;
        for (TPatt *p : inst.FPatts) {
            QList<TParket *> pw, ps;
            for (TParket *x : p->FParkets) {
                if (x->Patt() != p)
                    fault(name(p) + QStringLiteral(": a lesson of another pattern"));
                (x->Settled() ? ps : pw).append(x);
                piece(p, x);
            }
            if (!sameBag(p->FWaitingParkets.toList(), pw) || !sameBag(p->FSettledParkets.toList(), ps))
                fault(name(p) + QStringLiteral(": waiting or placed lessons"));
            all += p->FParkets.toList();
            settled += ps;
            waiting += pw;
        }
        if (!sameBag(inst.FParkets.toList(), all) || !sameBag(inst.FSettledParkets.toList(), settled) ||
            !sameBag(inst.FWaitingParkets.toList(), waiting))
            fault(QStringLiteral("task lesson lists"));
        // Generic lambda: each class, teacher or room must keep exactly the pieces whose pattern
        // files it. Only real entities are looped over, so pieces filed under a null key are
        // expected nowhere.
        const auto entityPieces = [&](const char *what, auto owners, auto keysOf) {
            for (auto *o : owners) {
                QList<TParket *> want;
                for (TParket *x : all)
                    if (keysOf(x->Patt()).contains(o))
                        want.append(x);
                if (!sameBag(o->FParkets.toList(), want))
                    fault(QStringLiteral("%1 %2: lessons").arg(what, o->FName));
            }
        };
        entityPieces("class", inst.FBans, [](const TPatt *p) { return p->FBans_.Keys(); });
        entityPieces("teacher", inst.FTeachers, [](const TPatt *p) { return p->FTeachers_.Keys(); });
        entityPieces("room", inst.FReses, [](const TPatt *p) { return p->FReses_.Keys(); });
    }

    // Checks one piece's links against its pattern's records; a failed week-hour link ends the
    // check, since every later step finds links through EleanetOf.
    void piece(const TPatt *p, TParket *x)
    {
        const QString n = name(p) + QStringLiteral(" lesson");
        const auto links = x->Eleanets();
        // Week-hour links are parallel to the pattern's week-hours by index, and each carries one
        // class-cell slot per class of its element.
        bool ok = links.size() == p->FEleans.size();
        for (std::size_t i = 0; ok && i < links.size(); ++i)
            ok = links[i].FElean == p->FEleans[i] && links[i].FElem == p->FEleans[i]->Elem &&
                 int(links[i].FArrayBeanites.size()) == p->FEleans[i]->Elem->FBans.size() && links[i].FParket == x;
        if (!ok) {
            fault(n + QStringLiteral(": week-hour links"));
            return;
        }
        const auto bellets = x->Bellets();
        // Class-period links exist only for full patterns, one per class-offset record in the same
        // order, and their per-week slots must name the links of that record's week-hours.
        ok = p->IsFull() ? bellets.size() == p->FBells_.size() : bellets.empty();
        for (std::size_t j = 0; ok && j < bellets.size(); ++j) {
            ok = bellets[j].FBell == p->FBells_[j]->Bell && bellets[j].FPattBellAbout == p->FBells_[j].get();
            for (int w = 0; ok && w < W; ++w) {
                TElean *e = p->FBells_[j]->WArray_Elean[std::size_t(w)];
                ok = bellets[j].FWArray_Eleanet[std::size_t(w)] == (e ? x->EleanetOf(e) : nullptr);
            }
        }
        if (!ok)
            fault(n + QStringLiteral(": class-period links"));

        // Teacher links: one per teacher-offset record that has a teacher.
        int tells = 0, teans = 0;
        ok = true;
        for (const auto &r : p->FTells_) {
            if (!r->Tell->Teacher)
                continue;
            ++tells;
            TParketTeacherHour *l = x->TelletOf(r->Tell);
            QList<TParketElemWHour *> want;
            for (TElean *e : r->Eleans)
                want.append(x->EleanetOf(e));
            ok = ok && l && l->FPattTellAbout == r.get() && sameBag(listOf<TParketElemWHour>(l->FEleanets), want);
        }
        for (const auto &r : p->FTeans_) {
            if (!r->Tean->Teacher)
                continue;
            ++teans;
            TParketTeacherWHour *l = x->TeanetOf(r->Tean);
            QList<TParketElemWHour *> want;
            for (TElean *e : r->Eleans)
                want.append(x->EleanetOf(e));
            ok = ok && l && l->FPattTeanAbout == r.get() && sameBag(listOf<TParketElemWHour>(l->FEleanets), want) &&
                 l->FTellet == x->TelletOf(r->TellAbout->Tell) && l->FTellet->FWArray_Teanet[std::size_t(r->Tean->W)] == l;
        }
        ok = ok && tells == int(x->Tellets().size()) && teans == int(x->Teanets().size());
        if (!ok)
            fault(n + QStringLiteral(": teacher links"));

        // Placement.
        if (!x->Settled()) {
            bool clear = !x->Posite();
            for (const auto &l : links)
                clear = clear && !l.FWDHour && std::all_of(l.FArrayBeanites.begin(), l.FArrayBeanites.end(),
                                                            [](TBanWDHour *c) { return c == nullptr; });
            for (const auto &b : bellets)
                clear = clear && !b.FBellite;
            for (const auto &t : x->Tellets())
                clear = clear && !t->FTellite;
            if (!clear)
                fault(n + QStringLiteral(": a waiting lesson with a place"));
            return;
        }
        // A placed piece's position must be its pattern figure's position at the piece's time, and
        // the position must give the same time back.
        TPosite *pos = x->Posite();
        if (!pos || !p->FPigure || pos->Pigure() != p->FPigure || pos->Postime() != x->Postime() ||
            p->FPigure->PositeAt(x->Postime()) != pos) {
            fault(n + QStringLiteral(": position"));
            return;
        }
        // Placing shifts every offset by the start hour: a week-hour at offset 1 placed at hour 3
        // must point at hour 4 of its own week and of day d, in the calendar and in each of its
        // classes.
        const int d = x->Postime()->Day->Index, s = x->Postime()->Hour->Index;
        ok = true;
        for (const auto &l : links) {
            ok = ok && l.FWDHour == calen.ArrayWDHours()(l.FElean->W, d, l.FElean->H + s);
            for (qsizetype i = 0; ok && i < l.FElem->FBans.size(); ++i)
                ok = l.FArrayBeanites[std::size_t(i)] == l.FElem->FBans[i]->FArrayWDHours(l.FElean->W, d, l.FElean->H + s);
        }
        for (const auto &b : bellets)
            ok = ok && b.FBellite == b.FBell->Ban->FArrayDHours(d, b.FBell->H + s);
        for (const auto &t : x->Tellets())
            ok = ok && t->FTellite == t->FTell->Teacher->FArrayDHours(d, t->FTell->H + s);
        if (!ok)
            fault(n + QStringLiteral(": placed links"));
    }

    // Only placed pieces occupy cells; class cells hold one occupant, while teacher and room cells
    // hold lists.
    void cells()
    {
        // Expected occupants, from the placed pieces only.
        std::map<TBanWDHour *, QList<TParketElemWHour *>> banWD;
        std::map<TBanDHour *, QList<TParketBanHour *>> banD;
        std::map<TTeacherWDHour *, QList<TParketElemWHour *>> teacherWD;
        std::map<TTeacherDHour *, QList<TParketTeacherHour *>> teacherD;
        std::map<TResWDHour *, QList<TParketElemWHour *>> resWD;
        for (TParket *x : inst.FSettledParkets) {
            for (auto &l : x->Eleanets()) {
                const int w = l.FWDHour->Week->Index, d = l.FWDHour->Day->Index, h = l.FWDHour->Hour->Index;
                for (TBan *b : l.FElem->FBans)
                    banWD[b->FArrayWDHours(w, d, h)].append(&l);
                for (TTeacher *t : l.FElem->FTeachers)
                    teacherWD[t->FArrayWDHours(w, d, h)].append(&l);
                for (TRes *r : l.FElem->FResNeeds.keys())
                    resWD[r->FArrayWDHours(w, d, h)].append(&l);
            }
            for (auto &b : x->Bellets())
                banD[b.FBellite].append(&b);
            for (const auto &t : x->Tellets())
                teacherD[t->FTellite].append(t.get());
        }
        // Two occupants of one class cell are reported as a clash; the kept cell is then compared
        // with the first of them.
        for (const auto &[cell, links] : banWD)
            if (links.size() > 1)
                fault(QStringLiteral("class %1: two lessons at one week-day-period").arg(cell->Owner->FName));
        for (const auto &[cell, links] : banD)
            if (links.size() > 1)
                fault(QStringLiteral("class %1: two lessons at one day-period").arg(cell->Owner->FName));
        for (TBan *b : inst.FBans)
            for (TBanWDHour *c : b->FArrayWDHours)
                if (c && c->FEleanet != (banWD.count(c) ? banWD[c].first() : nullptr))
                    fault(QStringLiteral("class %1: week-day-period cell").arg(b->FName));
        for (TBan *b : inst.FBans)
            for (TBanDHour *c : b->FArrayDHours)
                if (c && c->FBellet != (banD.count(c) ? banD[c].first() : nullptr))
                    fault(QStringLiteral("class %1: day-period cell").arg(b->FName));
        for (TTeacher *t : inst.FTeachers) {
            for (TTeacherWDHour *c : t->FArrayWDHours)
                if (c && !sameBag(listOf<TParketElemWHour>(c->FEleanets), teacherWD[c]))
                    fault(QStringLiteral("teacher %1: week-day-period cell").arg(t->FName));
            for (TTeacherDHour *c : t->FArrayDHours)
                if (c && !sameBag(listOf<TParketTeacherHour>(c->FTellets), teacherD[c]))
                    fault(QStringLiteral("teacher %1: day-period cell").arg(t->FName));
        }
        for (TRes *r : inst.FReses)
            for (TResWDHour *c : r->FArrayWDHours)
                if (c && !sameBag(listOf<TParketElemWHour>(c->FEleanets), resWD[c]))
                    fault(QStringLiteral("room %1: week-day-period cell").arg(r->FName));
    }

    // Positions exist only for figures whose positions are built, and only those are checked.
    void positions()
    {
        std::map<TBanDHour *, QList<TPosite *>> covering;
        for (TPigure *f : inst.FPigures) {
            if (!f->PositesBuilt())
                continue;
            for (TPosite *pos : f->Posites()) {
                std::map<TParket *, int> lodgers;
                // Each covered cell must be the one CalcBellite gives for the figure's class-hour
                // and the position's time. A piece lodges in the position as many times as it
                // holds covered cells, e.g. a placed piece holding 2 of the 3 covered cells counts
                // 2.
                for (std::size_t i = 0; i < f->Bells().size(); ++i) {
                    TBanDHour *cell = pos->Bellites()[i];
                    if (cell != f->CalcBellite(f->Bells()[i], pos->Postime()))
                        fault(QStringLiteral("position: covered cells"));
                    covering[cell].append(pos);
                    if (cell && cell->FBellet)
                        ++lodgers[cell->FBellet->FParket];
                }
                bool same = int(lodgers.size()) == int(pos->Lodgers().size());
                for (const auto &[x, n] : lodgers)
                    same = same && pos->LodgerCount(x) == n;
                if (!same)
                    fault(QStringLiteral("position: lodgers"));
            }
        }
        // Each class day-period cell must list exactly the built positions covering it; cells
        // covered by none must list none.
        for (TBan *b : inst.FBans)
            for (TBanDHour *c : b->FArrayDHours)
                if (c && !sameBag(listOf<TPosite>(c->FPosites), covering[c]))
                    fault(QStringLiteral("class %1: positions covering a cell").arg(b->FName));
    }

    // Checks each element's run tallies against the pieces that realise them.
    void elements()
    {
        for (TElem *e : inst.FElems) {
            for (QType q : AllQTypes) {
                // Total lessons per kind are runs weighted by their length: 2 single runs and 1
                // run of 3 make 5, which must equal F课节数.
                const TWTASInt lessons = e->FNol[q][1] + e->FNol[q][2] * 2 + e->FNol[q][3] * 3;
                if (lessons != e->F课节数[q])
                    fault(QStringLiteral("element %1: lessons and runs").arg(e->Title()));
                for (int lll = 1; lll <= 3; ++lll) {
                    int side0 = 0, side1 = 0;
                    // With one week both one-week counts stay 0.
                    if (W == 2) {
                        side0 = e->FPattSimpleSided[q][lll][0] ? e->FPattSimpleSided[q][lll][0]->FParkets.size() : 0;
                        side1 = e->FPattSimpleSided[q][lll][1] ? e->FPattSimpleSided[q][lll][1]->FParkets.size() : 0;
                        if (side0 > 0 && side1 > 0) {
                            fault(QStringLiteral("element %1: one-week lessons in both weeks").arg(e->Title()));
                            continue;
                        }
                    }
                    // Per week, runs of length lll come from every-week pieces, from one-week
                    // pieces in their own week, and from each combination's runs of that length
                    // times its pieces. Example: 2 every-week pieces and a combination with one
                    // week-0 run of that length and 3 pieces give 5 for week 0.
                    const int well = e->FPattSimpleWell[q][lll] ? e->FPattSimpleWell[q][lll]->FParkets.size() : 0;
                    for (int w = 0; w < W; ++w) {
                        int have = well + (w == 0 ? side0 : side1);
                        for (TPatt *x : e->FXPatts[q]) {
                            const TPatt::TElemAbout *a = x->ElemAboutOf(e);
                            // Combinations whose run-count rows stop below this length add
                            // nothing.
                            if (lll < int(a->Nol.size()))
                                have += a->Nol[std::size_t(lll)].Seprs[std::size_t(w)] * x->FParkets.size();
                        }
                        if (have != e->FNol[q][lll].Seprs[std::size_t(w)] || e->FNol[q][lll].Seprs[std::size_t(w)] < 0)
                            fault(QStringLiteral("element %1: %2 runs of %3 in week %4: %5 lessons for %6")
                                      .arg(e->Title())
                                      .arg(QTypeHelper::ToCHCHAR(q))
                                      .arg(lll)
                                      .arg(w)
                                      .arg(have)
                                      .arg(e->FNol[q][lll].Seprs[std::size_t(w)]));
                    }
                }
            }
        }
    }
};

} // namespace lesson_detail

// A fresh oracle per call, as each object keeps its own fault list.
inline QStringList lessonFaults(const pk::TInst &inst) { return lesson_detail::LessonOracle(inst).run(); }

// Everything the model and the timetable keep, against a recount.
inline QStringList allFaults(const pk::TInst &inst) { return entityFaults(inst) + lessonFaults(inst); }

} // namespace pktest
