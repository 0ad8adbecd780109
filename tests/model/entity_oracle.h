/*
 * Checks a built task against state recomputed from its flat lists. An Oracle holds a const
 * reference to the task and a list of fault strings. run() calls each check in a fixed order; each
 * check scans the task's lists of classes, teachers, elements, groups, exclusions and requirements
 * to rebuild one derived structure and compares it with the one the task keeps. Checks only append
 * to the shared fault list and never stop early, so one broken link can produce messages from
 * several later checks. The cell and requirement checks return at once when the task has no
 * calendar, and entityFaults builds a fresh Oracle for each call.
 */
#pragma once

// Recomputes from scratch what the school entities keep incrementally (the
// name registries, the element tallies and records, the group memberships,
// the kind groups, the exclusions' filing, the references in every table)
// and the links of the time-range requirements, and lists every place where
// the kept state differs. An empty list means the task is consistent.

#include "core/calendar.h"
#include "model/lessons/cells.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/exclusions.h"
#include "model/entities/grade.h"
#include "model/entities/groups.h"
#include "model/entities/name_space.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/requirements/requirements.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>
#include <type_traits>
#include <utility>

namespace pktest {

namespace oracle_detail {

// Drops order and duplicates, so callers that must also catch a pointer listed twice compare the
// list sizes as well.
template <typename T>
QSet<T *> setOf(const QList<T *> &list)
{
    return QSet<T *>(list.begin(), list.end());
}

// Same items the same number of times, in any order.
template <typename T>
bool sameBag(QList<T *> a, QList<T *> b)
{
    // The size test must come first: std::equal reads as many items from b as a holds, so a longer
    // a would run past b's end.
    if (a.size() != b.size())
        return false;
    // Both lists are taken by value, so sorting by pointer value leaves the caller's lists
    // untouched; for example [a,b,a] and [a,a,b] compare equal, while [a,b] and [a,a] do not.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return std::equal(a.begin(), a.end(), b.begin());
}

// Its only state is the accumulated fault list, so one Oracle is meant for a single run().
class Oracle {
public:
    // Only a reference is kept, so the task must outlive the oracle; every check only reads it.
    explicit Oracle(const pk::TInst &inst) : inst(inst) {}

    // A second call on the same object appends every fault again, because faults is never cleared.
    // Entity checks run before requirements(), which skips missing course records and relies on
    // classes() having reported them.
    QStringList run()
    {
        registries();
        handles();
        subdivisions();
        kindGroups();
        elements();
        classes();
        teachers();
        memberships();
        exclusions();
        tables();
        cells();
        requirements();
        return faults;
    }

private:
    // Read-only view of the task under check.
    const pk::TInst &inst;
    // Human-readable messages in the order found; empty means consistent.
    QStringList faults;

    void fault(const QString &what) { faults.append(what); }

    // Rebuilds the name-to-item hash from the list. When two items share a name, both a duplicate
    // fault and the later item taking the expected slot follow, so a kept dictionary that holds
    // either item can then also differ.
    template <typename T, typename Name>
    void registry(const char *what, const QList<T *> &list, const QHash<QString, T *> &names, Name name)
    {
        QHash<QString, T *> expected;
        for (T *item : list) {
            if (expected.contains(name(item)))
                fault(QStringLiteral("%1: two named %2").arg(what, name(item)));
            expected.insert(name(item), item);
        }
        // QHash equality compares key/value pairs regardless of order, so a stale name, a missing
        // name or a name bound to another item all fail here.
        if (expected != names)
            fault(QStringLiteral("%1: name dictionary differs from the list").arg(what));
    }

    void registries()
    {
        using namespace pk;
        // Generic lambda, so one helper serves every entity type that has an FName field.
        const auto byName = [](auto *x) { return x->FName; };
        registry("courses", inst.FCourses, inst.FNames_Course, byName);
        registry("grades", inst.FGrades, inst.FNames_Grade, byName);
        registry("campuses", inst.FXiaos, inst.FNames_Xiao, byName);
        registry("classes", inst.FBans, inst.FNames_Ban, byName);
        registry("teachers", inst.FTeachers, inst.FNames_Teacher, byName);
        registry("rooms", inst.FReses, inst.FNames_Res, byName);
        // Subdivisions and groups take their names from methods rather than from a stored field.
        registry("subdivisions", inst.FCoursubs, inst.FNames_Coursub, [](TCoursub *s) { return s->Name(); });
        registry("class groups", inst.FBanGroups, inst.FNames_BanGroup, [](TBanGroup *g) { return g->CalcName(); });
        registry("teacher groups", inst.FTeacherGroups, inst.FNames_TeacherGroup,
                 [](TTeacherGroup *g) { return g->CalcName(); });
    }

    // Classes and class groups share one name space, FNames_BanX, and teachers and teacher groups
    // share another. Each entry there is a handle whose Obj() is the class, group, teacher or
    // group it stands for.
    void handles()
    {
        using namespace pk;
        QHash<QString, TObject *> bans;
        QSet<TBanX *> banXs;
        for (TBan *b : inst.FBans) {
            // A duplicate class name simply overwrites here; registries() has already reported it.
            bans.insert(b->FName, b);
            banXs.insert(b->FBanX.get());
        }
        for (TBanGroup *g : inst.FBanGroups) {
            // A group whose computed name equals a class name would make the shared dictionary
            // ambiguous.
            if (bans.contains(g->CalcName()))
                fault(QStringLiteral("class group %1 named like a class").arg(g->CalcName()));
            bans.insert(g->CalcName(), g);
            banXs.insert(g->FBanX.get());
        }
        // Handles are unwrapped with Obj() so that the comparison is between the entities
        // themselves.
        QHash<QString, TObject *> keptBans;
        for (auto it = inst.FNames_BanX.begin(); it != inst.FNames_BanX.end(); ++it)
            keptBans.insert(it.key(), it.value()->Obj());
        // The set test catches wrong or missing handles, and the size test catches a handle listed
        // twice: FBanXs [x1, x2, x2] gives the set {x1, x2}, but size 3 differs from 2.
        if (keptBans != bans || setOf(inst.FBanXs) != banXs || inst.FBanXs.size() != banXs.size())
            fault(QStringLiteral("class-or-group names differ"));

        QHash<QString, TObject *> teachers;
        QSet<TTeacherX *> teacherXs;
        for (TTeacher *t : inst.FTeachers) {
            teachers.insert(t->FName, t);
            teacherXs.insert(t->FTeacherX.get());
        }
        for (TTeacherGroup *g : inst.FTeacherGroups) {
            if (teachers.contains(g->CalcName()))
                fault(QStringLiteral("teacher group %1 named like a teacher").arg(g->CalcName()));
            teachers.insert(g->CalcName(), g);
            teacherXs.insert(g->FTeacherX.get());
        }
        QHash<QString, TObject *> keptTeachers;
        for (auto it = inst.FNames_TeacherX.begin(); it != inst.FNames_TeacherX.end(); ++it)
            keptTeachers.insert(it.key(), it.value()->Obj());
        if (keptTeachers != teachers || setOf(inst.FTeacherXs) != teacherXs ||
            inst.FTeacherXs.size() != teacherXs.size())
            fault(QStringLiteral("teacher-or-group names differ"));
    }

    // For each course, collects the subdivisions that point back to it and compares them with the
    // course's own list and with its FExt-keyed dictionary.
    void subdivisions()
    {
        using namespace pk;
        for (TCourse *c : inst.FCourses) {
            QList<TCoursub *> mine;
            // Two subdivisions of one course with the same FExt collapse to one entry, so the
            // dictionary test fails when the kept dictionary has both.
            QHash<QString, TCoursub *> exts;
            for (TCoursub *s : inst.FCoursubs)
                if (s->FCourse == c) {
                    mine.append(s);
                    exts.insert(s->FExt, s);
                }
            if (!sameBag(mine, c->FCoursubs) || exts != c->FExts_Coursub)
                fault(QStringLiteral("course %1: subdivisions differ").arg(c->FName));
            // Each course must have at least one subdivision.
            if (c->FCoursubs.isEmpty())
                fault(QStringLiteral("course %1 has no subdivision").arg(c->FName));
            bool voidOne = false;
            for (TCoursub *s : c->FCoursubs)
                voidOne = voidOne || s->IsVoid();
            // A void subdivision may only appear as the course's single subdivision.
            if (voidOne && c->FCoursubs.size() != 1)
                fault(QStringLiteral("course %1: a void subdivision beside others").arg(c->FName));
        }
        // Catches subdivisions left behind after their course left FCourses.
        for (TCoursub *s : inst.FCoursubs)
            if (!inst.FCourses.contains(s->FCourse))
                fault(QStringLiteral("subdivision %1 of a freed course").arg(s->FExt));
    }

    // Each grade- or campus-kind group must be the one its grade or campus points to, the
    // singleton kinds must match the task's kept pointers, and owners must hold live groups.
    void kindGroups()
    {
        using namespace pk;
        QList<TBanGroup *> all;
        for (TBanGroup *g : inst.FBanGroups) {
            if (g->FGroupKind == TBGK::bgkAll)
                all.append(g);
            // The contains test comes first, so GKGrade() is only dereferenced when that grade is
            // still in the task.
            if (g->FGroupKind == TBGK::bgkGrade &&
                (!inst.FGrades.contains(g->GKGrade()) || g->GKGrade()->FBanGroup != g))
                fault(QStringLiteral("grade class group %1 not its grade's").arg(g->CalcName()));
            if (g->FGroupKind == TBGK::bgkXiao && (!inst.FXiaos.contains(g->GKXiao()) || g->GKXiao()->FBanGroup != g))
                fault(QStringLiteral("campus class group %1 not its campus's").arg(g->CalcName()));
        }
        // At most one all-classes group may exist, and the kept pointer must equal it; with no
        // such group, the kept pointer must be null.
        if (all.size() > 1 || (all.isEmpty() ? nullptr : all.first()) != inst.FBanGroupGKAll)
            fault(QStringLiteral("all-classes group"));
        // Every grade needs both a class group and a teacher group, and both must be listed in the
        // task.
        for (TGrade *g : inst.FGrades)
            if (!g->FBanGroup || !inst.FBanGroups.contains(g->FBanGroup) || !g->FTeacherGroup ||
                !inst.FTeacherGroups.contains(g->FTeacherGroup))
                fault(QStringLiteral("grade %1 lacks a group").arg(g->FName));
        for (TXiao *x : inst.FXiaos)
            if (!x->FBanGroup || !inst.FBanGroups.contains(x->FBanGroup))
                fault(QStringLiteral("campus %1 lacks its group").arg(x->FName));

        QList<TTeacherGroup *> tAll, tZhuren;
        for (TTeacherGroup *g : inst.FTeacherGroups) {
            // Custom groups have no owner to point back to, so they are only counted out of the
            // kind checks.
            switch (g->FGroupKind) {
            case TTGK::tgkAll:
                tAll.append(g);
                break;
            case TTGK::tgkZhuren:
                tZhuren.append(g);
                break;
            case TTGK::tgkGrade:
                if (!inst.FGrades.contains(g->GKGrade()) || g->GKGrade()->FTeacherGroup != g)
                    fault(QStringLiteral("grade teacher group %1").arg(g->CalcName()));
                break;
            case TTGK::tgkCourse:
                if (!inst.FCourses.contains(g->GKCourse()) || g->GKCourse()->FTeacherGroup != g)
                    fault(QStringLiteral("course teacher group %1").arg(g->CalcName()));
                break;
            case TTGK::tgkCoursub:
                if (!inst.FCoursubs.contains(g->GKCoursub()) || g->GKCoursub()->FTeacherGroup != g ||
                    g->GKCoursub()->IsVoid())
                    fault(QStringLiteral("subdivision teacher group %1").arg(g->CalcName()));
                break;
            case TTGK::tgkCustom:
                break;
            }
        }
        if (tAll.size() > 1 || (tAll.isEmpty() ? nullptr : tAll.first()) != inst.FTeacherGroupGKAll)
            fault(QStringLiteral("all-teachers group"));
        if (tZhuren.size() > 1 || (tZhuren.isEmpty() ? nullptr : tZhuren.first()) != inst.FTeacherGroupGKZhuren)
            fault(QStringLiteral("head-teachers group"));
        for (TCourse *c : inst.FCourses)
            if (!c->FTeacherGroup || !inst.FTeacherGroups.contains(c->FTeacherGroup))
                fault(QStringLiteral("course %1 lacks its teacher group").arg(c->FName));
        // Void subdivisions must have no teacher group; all others need one that is listed in the
        // task.
        for (TCoursub *s : inst.FCoursubs)
            if (s->IsVoid() ? s->FTeacherGroup != nullptr
                            : (!s->FTeacherGroup || !inst.FTeacherGroups.contains(s->FTeacherGroup)))
                fault(QStringLiteral("subdivision %1: teacher group").arg(s->Name()));
    }

    // Derives each element's grades and campuses and the combined-element list, then the element
    // lists kept by courses, subdivisions and rooms.
    void elements()
    {
        using namespace pk;
        QList<TElem *> combined;
        for (TElem *e : inst.FElems) {
            // An element counts as combined when it has more than one class.
            if (e->FBans.size() > 1)
                combined.append(e);
            QList<TGrade *> grades;
            QList<TXiao *> xiaos;
            for (TBan *b : e->FBans) {
                // Classes with no grade or campus add nothing, and each grade or campus is listed
                // once: classes b1 and b2 both in grade G give [G].
                if (b->FGrade && !grades.contains(b->FGrade))
                    grades.append(b->FGrade);
                if (b->FXiao && !xiaos.contains(b->FXiao))
                    xiaos.append(b->FXiao);
            }
            if (!sameBag(grades, e->FGrades) || !sameBag(xiaos, e->FXiaos))
                fault(QStringLiteral("element %1: grades or campuses").arg(e->GetCoursubTitle()));
        }
        if (!sameBag(combined, inst.F合班Elems))
            fault(QStringLiteral("combined elements"));
        for (TCourse *c : inst.FCourses) {
            QList<TElem *> elems;
            // Maps each class to the subdivision it takes for this course. If two elements of one
            // course share a class, the later element's subdivision wins.
            QHash<TBan *, TCoursub *> bansCoursub;
            for (TElem *e : inst.FElems)
                if (e->FCourse == c) {
                    elems.append(e);
                    for (TBan *b : e->FBans)
                        bansCoursub.insert(b, e->FCoursub);
                }
            if (!sameBag(elems, c->FElems) || bansCoursub != c->FBans_Coursub)
                fault(QStringLiteral("course %1: elements or classes' subdivisions").arg(c->FName));
        }
        for (TCoursub *s : inst.FCoursubs) {
            QList<TElem *> elems;
            QList<TBan *> bans;
            for (TElem *e : inst.FElems)
                if (e->FCoursub == s) {
                    elems.append(e);
                    // Classes are appended with repetition, so a class in two elements of one
                    // subdivision must also appear twice in the kept FBans.
                    bans.append(e->FBans);
                }
            if (!sameBag(elems, s->FElems) || !sameBag(bans, s->FBans))
                fault(QStringLiteral("subdivision %1: elements or classes").arg(s->Name()));
        }
        // A room's elements are those whose FResNeeds names it.
        for (TRes *r : inst.FReses) {
            QList<TElem *> elems;
            for (TElem *e : inst.FElems)
                if (e->FResNeeds.contains(r))
                    elems.append(e);
            if (!sameBag(elems, r->FElems))
                fault(QStringLiteral("room %1: elements").arg(r->FName));
        }
    }

    // Per class: its elements, one course record per course, pointing at the element, and lesson
    // totals per QType, plus two-way links with the grade and campus.
    void classes()
    {
        using namespace pk;
        for (TBan *b : inst.FBans) {
            QList<TElem *> elems;
            QSet<TCourse *> courses;
            // One running total per QType, filled from every element that includes this class.
            TQArray<int> totals{};
            for (TElem *e : inst.FElems)
                if (e->FBans.contains(b)) {
                    elems.append(e);
                    courses.insert(e->FCourse);
                    // The class's record for the element's course must point to this very element.
                    // If a class has two elements of one course, the record can match only one of
                    // them, so the other is reported.
                    if (b->FCourses_About.value(e->FCourse) == nullptr ||
                        b->FCourses_About.value(e->FCourse)->Elem != e)
                        fault(QStringLiteral("class %1: record of %2").arg(b->FName, e->FCourse->FName));
                    for (QType q : AllQTypes)
                        totals[q] += e->F课节数[q].Total;
                }
            // The record keys must be exactly the courses of the class's elements: no more, no
            // fewer.
            if (!sameBag(elems, b->FElems) || setOf(b->FCourses_About.keys()) != courses)
                fault(QStringLiteral("class %1: elements or records").arg(b->FName));
            // One fault per QType whose kept total differs.
            for (QType q : AllQTypes)
                if (b->F课节数[q].Total != totals[q])
                    fault(QStringLiteral("class %1: lesson count").arg(b->FName));
            // Back-links from the class to its grade and campus; the reverse direction is checked
            // below.
            if (b->FGrade && !b->FGrade->FBans.contains(b))
                fault(QStringLiteral("class %1 missing from its grade").arg(b->FName));
            if (b->FXiao && !b->FXiao->FBans.contains(b))
                fault(QStringLiteral("class %1 missing from its campus").arg(b->FName));
        }
        for (TGrade *g : inst.FGrades) {
            QList<TBan *> bans;
            for (TBan *b : inst.FBans)
                if (b->FGrade == g)
                    bans.append(b);
            if (!sameBag(bans, g->FBans))
                fault(QStringLiteral("grade %1: classes").arg(g->FName));
        }
        for (TXiao *x : inst.FXiaos) {
            QList<TBan *> bans;
            for (TBan *b : inst.FBans)
                if (b->FXiao == x)
                    bans.append(b);
            if (!sameBag(bans, x->FBans))
                fault(QStringLiteral("campus %1: classes").arg(x->FName));
        }
    }

    // Compares one teacher's kept dictionary of tallies, keyed by grade, campus, course or
    // subdivision, with the elements expected under each key. It also checks that each tally's
    // per-QType count equals the sum of Total over those elements.
    template <typename Tally, typename Key>
    void tally(const pk::TTeacher *t, const char *what, const pk::TOwnedDict<Key, Tally> &kept,
               const std::map<Key *, QList<pk::TElem *>> &expected)
    {
        using namespace pk;
        // Only the size test catches an extra kept key; the loop below only visits expected keys.
        if (kept.size() != int(expected.size()))
            fault(QStringLiteral("teacher %1: %2 tallies").arg(t->FName, what));
        for (const auto &[key, elems] : expected) {
            Tally *tally = kept.value(key);
            if (!tally || !sameBag(tally->FElems, elems)) {
                fault(QStringLiteral("teacher %1: a %2 tally's elements").arg(t->FName, what));
                // Skips the count check when the tally is missing, so a null tally is never
                // dereferenced.
                continue;
            }
            for (QType q : AllQTypes) {
                int sum = 0;
                for (TElem *e : elems)
                    sum += e->F课节数[q].Total;
                // A tally's count per QType is a plain int here, unlike an element's, which is
                // read through .Total.
                if (tally->F课节数[q] != sum)
                    fault(QStringLiteral("teacher %1: a %2 tally's count").arg(t->FName, what));
            }
        }
    }

    // Checks head teachers, then each teacher's elements, tallies, subdivisions with FLPE set and
    // lesson counts, and finally each grade's, campus's, course's and subdivision's teacher list.
    void teachers()
    {
        using namespace pk;
        // Head teachers are rebuilt from the classes' FZhuren pointers, each once.
        QSet<TTeacher *> zhurens;
        for (TBan *b : inst.FBans)
            if (b->FZhuren) {
                zhurens.insert(b->FZhuren);
                if (!inst.FTeachers.contains(b->FZhuren))
                    fault(QStringLiteral("class %1 headed by a freed teacher").arg(b->FName));
            }
        // The size test catches a head teacher listed twice in FZhurens.
        if (setOf(inst.FZhurens) != zhurens || inst.FZhurens.size() != zhurens.size())
            fault(QStringLiteral("head teachers"));
        for (TTeacher *t : inst.FTeachers) {
            QList<TBan *> headed;
            for (TBan *b : inst.FBans)
                if (b->FZhuren == t)
                    headed.append(b);
            if (!sameBag(headed, t->FZhurenBans))
                fault(QStringLiteral("teacher %1: classes headed").arg(t->FName));

            QList<TElem *> elems;
            // std::map's operator[] creates an empty list the first time a key is seen, so only
            // keys with at least one element appear.
            std::map<TGrade *, QList<TElem *>> grades;
            std::map<TXiao *, QList<TElem *>> xiaos;
            std::map<TCourse *, QList<TElem *>> courses;
            std::map<TCoursub *, QList<TElem *>> coursubs;
            QSet<TCoursub *> lpe;
            int total = 0, counted = 0;
            for (TElem *e : inst.FElems)
                if (e->FTeachers.contains(t)) {
                    elems.append(e);
                    for (TGrade *g : e->FGrades)
                        grades[g].append(e);
                    for (TXiao *x : e->FXiaos)
                        xiaos[x].append(e);
                    courses[e->FCourse].append(e);
                    // An element with no subdivision adds to no subdivision tally.
                    if (e->FCoursub) {
                        coursubs[e->FCoursub].append(e);
                        if (e->FCoursub->FLPE)
                            lpe.insert(e->FCoursub);
                    }
                    for (QType q : AllQTypes) {
                        total += e->F课节数[q].Total;
                        // counted adds only the QTypes whose setting enables Enabled_教师课量当作:
                        // totals 4 and 2 on two types with only the first enabled give total 6 and
                        // counted 4.
                        if (inst.FQECSetting[q].Enabled_教师课量当作)
                            counted += e->F课节数[q].Total;
                    }
                }
            if (!sameBag(elems, t->FElems))
                fault(QStringLiteral("teacher %1: elements").arg(t->FName));
            tally(t, "grade", t->FGrades_About, grades);
            tally(t, "campus", t->FXiaos_About, xiaos);
            tally(t, "course", t->FCourses_About, courses);
            tally(t, "subdivision", t->FCoursubs_About, coursubs);
            if (setOf(t->FCoursubsLPE) != lpe || t->FCoursubsLPE.size() != lpe.size())
                fault(QStringLiteral("teacher %1: main subjects").arg(t->FName));
            // The teacher's F课节数.Total must match total, and F课节数当作 must match counted.
            if (t->F课节数.Total != total || t->F课节数当作 != counted)
                fault(QStringLiteral("teacher %1: lesson counts").arg(t->FName));
        }
        // These lists are checked against the teachers' tally dictionaries, not against the
        // elements, so a wrong tally can also show up as a wrong teacher list.
        for (TGrade *g : inst.FGrades)
            checkTeachersOf(QStringLiteral("grade ") + g->FName, g->FTeachers,
                            [g](TTeacher *t) { return t->FGrades_About.contains(g); });
        for (TXiao *x : inst.FXiaos)
            checkTeachersOf(QStringLiteral("campus ") + x->FName, x->FTeachers,
                            [x](TTeacher *t) { return t->FXiaos_About.contains(x); });
        for (TCourse *c : inst.FCourses)
            checkTeachersOf(QStringLiteral("course ") + c->FName, c->FTeachers,
                            [c](TTeacher *t) { return t->FCourses_About.contains(c); });
        for (TCoursub *s : inst.FCoursubs)
            checkTeachersOf(QStringLiteral("subdivision ") + s->Name(), s->FTeachers,
                            [s](TTeacher *t) { return t->FCoursubs_About.contains(s); });
    }

    // Expected teachers are those for which has() holds, gathered in FTeachers order; sameBag
    // ignores that order.
    template <typename Has>
    void checkTeachersOf(const QString &what, const QList<pk::TTeacher *> &kept, Has has)
    {
        QList<pk::TTeacher *> expected;
        for (pk::TTeacher *t : inst.FTeachers)
            if (has(t))
                expected.append(t);
        if (!sameBag(expected, kept))
            fault(what + QStringLiteral(": teachers"));
    }

    // The members a kind stands for, computed without the groups' own lists.
    QList<pk::TBan *> membersOf(const pk::TBanGroup *g) const
    {
        using namespace pk;
        QList<TBan *> r;
        for (TBan *b : inst.FBans) {
            // A kind not named in this test yields no members.
            const bool in = g->FGroupKind == TBGK::bgkAll || (g->FGroupKind == TBGK::bgkGrade && b->FGrade == g->GKGrade()) ||
                            (g->FGroupKind == TBGK::bgkXiao && b->FXiao == g->GKXiao()) ||
                            (g->FGroupKind == TBGK::bgkCustom && g->FCustomMembers.contains(b));
            if (in)
                r.append(b);
        }
        return r;
    }

    // Head-teacher groups hold teachers who head any class. Grade, course and subdivision groups
    // hold teachers of any element in that grade, course or subdivision. Custom groups hold their
    // stored members.
    QList<pk::TTeacher *> membersOf(const pk::TTeacherGroup *g) const
    {
        using namespace pk;
        QList<TTeacher *> r;
        for (TTeacher *t : inst.FTeachers) {
            bool in = false;
            switch (g->FGroupKind) {
            case TTGK::tgkAll:
                in = true;
                break;
            case TTGK::tgkZhuren:
                // The loop keeps scanning once in is true, but the || skips the comparison for the
                // remaining classes.
                for (TBan *b : inst.FBans)
                    in = in || b->FZhuren == t;
                break;
            case TTGK::tgkGrade:
            case TTGK::tgkCourse:
            case TTGK::tgkCoursub:
                for (TElem *e : inst.FElems)
                    in = in || (e->FTeachers.contains(t) &&
                                ((g->FGroupKind == TTGK::tgkGrade && e->FGrades.contains(g->GKGrade())) ||
                                 (g->FGroupKind == TTGK::tgkCourse && e->FCourse == g->GKCourse()) ||
                                 (g->FGroupKind == TTGK::tgkCoursub && e->FCoursub == g->GKCoursub())));
                break;
            case TTGK::tgkCustom:
                in = g->FCustomMembers.contains(t);
                break;
            }
            if (in)
                r.append(t);
        }
        return r;
    }

    // Compares each group's members with the kind-derived set, each member's group list with the
    // groups that contain it, and each class group's per-course member counts.
    void memberships()
    {
        using namespace pk;
        std::map<TBan *, QList<TBanGroup *>> banGroups;
        for (TBanGroup *g : inst.FBanGroups) {
            const QList<TBan *> members = membersOf(g);
            if (!sameBag(members, g->Members()))
                fault(QStringLiteral("class group %1: members").arg(g->CalcName()));
            for (TBan *b : members)
                banGroups[b].append(g);
            // Counts, for each course, how many members hold a record of it: members b1 (math,
            // art) and b2 (math) give {math: 2, art: 1}.
            std::map<TCourse *, int> counts;
            for (TBan *b : members)
                for (TCourse *c : b->FCourses_About.keys())
                    ++counts[c];
            // The size test catches kept courses absent from the counts, such as a leftover entry.
            bool same = int(counts.size()) == g->FCourses.size();
            for (const auto &[c, n] : counts)
                same = same && g->FCourses.value(c, 0) == n;
            if (!same)
                fault(QStringLiteral("class group %1: course counts").arg(g->CalcName()));
        }
        // operator[] yields an empty list for a class in no group, which must then match an empty
        // FBanGroups.
        for (TBan *b : inst.FBans)
            if (!sameBag(banGroups[b], b->FBanGroups))
                fault(QStringLiteral("class %1: groups").arg(b->FName));
        // Teacher groups keep no per-course counts, so only members and the reverse links are
        // checked.
        std::map<TTeacher *, QList<TTeacherGroup *>> teacherGroups;
        for (TTeacherGroup *g : inst.FTeacherGroups) {
            const QList<TTeacher *> members = membersOf(g);
            if (!sameBag(members, g->Members()))
                fault(QStringLiteral("teacher group %1: members").arg(g->CalcName()));
            for (TTeacher *t : members)
                teacherGroups[t].append(g);
        }
        for (TTeacher *t : inst.FTeachers)
            if (!sameBag(teacherGroups[t], t->FTeacherGroups))
                fault(QStringLiteral("teacher %1: groups").arg(t->FName));
    }

    // Teacher exclusion groups and teachers must link both ways. Each mutually exclusive course
    // pair must be filed under both of its courses. Each class's combinations must be split into
    // its lists and filed under its course records.
    void exclusions()
    {
        using namespace pk;
        // The contains test comes first, so t->FTmxs is only read for a teacher still in the task.
        for (TTmx *x : inst.FTmxs)
            for (TTeacher *t : x->FTeachers)
                if (!inst.FTeachers.contains(t) || !t->FTmxs.contains(x))
                    fault(QStringLiteral("exclusion group %1").arg(x->TeachersToString()));
        for (TTeacher *t : inst.FTeachers)
            for (TTmx *x : t->FTmxs)
                if (!inst.FTmxs.contains(x) || !x->FTeachers.contains(t))
                    fault(QStringLiteral("teacher %1: exclusion groups").arg(t->FName));
        for (TCourse *c : inst.FCourses) {
            for (TCourse *o : c->F后节排斥科目s.keys()) {
                T前后节互斥科目对 *p = c->F后节排斥科目s.value(o);
                if (!inst.F前后节互斥科目对s.contains(p) || p->F前科 != c || p->F后科 != o)
                    fault(QStringLiteral("course %1: following pairs").arg(c->FName));
            }
            for (TCourse *o : c->F前节排斥科目s.keys()) {
                T前后节互斥科目对 *p = c->F前节排斥科目s.value(o);
                if (!inst.F前后节互斥科目对s.contains(p) || p->F后科 != c || p->F前科 != o)
                    fault(QStringLiteral("course %1: leading pairs").arg(c->FName));
            }
        }
        // Reverse direction: every listed pair must be filed under both of its courses; value(key,
        // nullptr) yields null when it is not filed.
        for (T前后节互斥科目对 *p : inst.F前后节互斥科目对s)
            if (p->F前科->F后节排斥科目s.value(p->F后科, nullptr) != p ||
                p->F后科->F前节排斥科目s.value(p->F前科, nullptr) != p)
                fault(QStringLiteral("pair not filed"));
        for (TBan *b : inst.FBans) {
            QList<TCmx *> c1, c2, c3, c23;
            std::map<TCourse *, std::map<TCourse *, TCmx *>> mx;
            std::map<TCourse *, QList<TCmx *>> rec1, rec23;
            for (TCmx *x : inst.FCmxs) {
                if (x->FBan != b)
                    continue;
                // Entries 1 and 2 of FCourses are the two courses the combination relates.
                TCourse *a = x->FCourses[1];
                TCourse *z = x->FCourses[2];
                // This kind is filed one way only, under its second course z and as mx[z][a].
                // Every other kind is filed under both courses and in both directions of mx.
                if (x->FCmxk == TCmxk::cmxk前后节次不相邻) {
                    c1.append(x);
                    rec1[z].append(x);
                    mx[z][a] = x;
                } else {
                    // Combinations are split by FRG.Mode; a mode other than these two lands only
                    // in c23.
                    if (x->FRG.Mode == u'口')
                        c2.append(x);
                    if (x->FRG.Mode == u'日')
                        c3.append(x);
                    c23.append(x);
                    rec23[a].append(x);
                    rec23[z].append(x);
                    mx[a][z] = x;
                    mx[z][a] = x;
                }
            }
            if (!sameBag(c1, b->FCmx1s) || !sameBag(c2, b->FCmx2s) || !sameBag(c3, b->FCmx3s) ||
                !sameBag(c23, b->FCmx23s))
                fault(QStringLiteral("class %1: combination lists").arg(b->FName));
            // For each course record, rec1[c], rec23[c] and mx[c] yield empty containers for a
            // course with no combinations, which must then match empty kept lists.
            for (TCourse *c : b->FCourses_About.keys()) {
                const TBan::TCourseAbout *r = b->FCourses_About.value(c);
                bool same = sameBag(rec1[c], r->Cmx1s) && sameBag(rec23[c], r->Cmx23s) &&
                            int(mx[c].size()) == r->mxCourses.size();
                for (const auto &[o, x] : mx[c])
                    same = same && r->mxCourses.value(o, nullptr) == x;
                if (!same)
                    fault(QStringLiteral("class %1: record of %2, combinations").arg(b->FName, c->FName));
            }
        }
    }

    // Every class, teacher and room has its period cells in the task's
    // dictionaries (teachers and rooms also the cells of lessons without
    // one), and one day-period cell per working slot, linked to its weeks.
    template <typename Owner, typename Hours, typename WHours>
    void cellsOf(const char *what, const QList<Owner *> &owners, bool nobody, const Hours &hours, const WHours &wHours)
    {
        // The expected keys are the owners, plus a null key when nobody is set; both dictionaries
        // must have exactly these keys.
        QSet<Owner *> keys(owners.begin(), owners.end());
        if (nobody)
            keys.insert(nullptr);
        const QList<Owner *> hourKeys = hours.keys();
        const QList<Owner *> wHourKeys = wHours.keys();
        if (QSet<Owner *>(hourKeys.begin(), hourKeys.end()) != keys ||
            QSet<Owner *>(wHourKeys.begin(), wHourKeys.end()) != keys)
            fault(QStringLiteral("%1: period cells").arg(what));
        const pk::TCalen &calen = *inst.FCalen;
        for (Owner *o : owners)
            for (int d = 0; d < calen.NUM_D(); ++d)
                for (int h = 0; h < calen.NUM_H(); ++h) {
                    // A cell must exist on exactly the working slots and belong to o. Its WArray
                    // must hold one entry per week, each being the week cell stored for (w, d, h)
                    // with the same owner: with NUM_W 2, WArray[0] must equal FArrayWDHours(0, d,
                    // h).
                    const auto *cell = o->FArrayDHours(d, h);
                    const bool work = calen.CheckWork_DH(d, h);
                    bool ok = (cell != nullptr) == work;
                    // A null cell on a non-working slot passes; the inner links are only checked
                    // when a cell is correctly present.
                    if (cell && ok) {
                        ok = cell->Owner == o && int(cell->WArray.size()) == calen.NUM_W();
                        // The loop condition stops at the first mismatched week.
                        for (int w = 0; ok && w < calen.NUM_W(); ++w)
                            ok = cell->WArray[w] == o->FArrayWDHours(w, d, h) && cell->WArray[w]->Owner == o;
                    }
                    if (!ok)
                        fault(QStringLiteral("%1: day-period cells of %2").arg(what, o->FName));
                }
    }

    void cells()
    {
        // Without a calendar there are no day or period bounds to check against.
        if (!inst.FCalen)
            return;
        cellsOf("classes", inst.FBans, false, inst.FBans_HArray_Bell, inst.FBans_WAHArray_Bean);
        // Teachers and rooms also keep a null-key entry, which classes do not.
        cellsOf("teachers", inst.FTeachers, true, inst.FTeachers_HArray_Tell, inst.FTeachers_WAHArray_Tean);
        cellsOf("rooms", inst.FReses, true, inst.FReses_HArray_Rell, inst.FReses_WAHArray_Rean);
    }

    // The cast pointer is only compared by QList::contains, never dereferenced.
    bool liveObj(pk::TObject *o, pk::TBT bt) const
    {
        // A class's table names teachers, a teacher's table names classes.
        return bt == pk::TDim::班 ? inst.FTeachers.contains(static_cast<pk::TTeacher *>(o))
                                  : inst.FBans.contains(static_cast<pk::TBan *>(o));
    }

    // Each checked pre-set item must name a course still in the task, and objects that are live
    // for the table's dimension.
    void preset(const QString &owner, const pk::TRG预排表 &t)
    {
        for (const pk::TRG预排表::TWDHValue *v : t.CheckedWDHItems()) {
            if (v->Course && !inst.FCourses.contains(v->Course))
                fault(owner + QStringLiteral(": pre-set course freed"));
            for (pk::TObject *o : v->Obj)
                if (!liveObj(o, t.BT()))
                    fault(owner + QStringLiteral(": pre-set object freed"));
        }
    }

    // Every course a no-consecutive table specifies must still be in the task.
    void ext(const QString &owner, const pk::TRG日节警戒表Ext &t)
    {
        for (pk::TCourse *c : t.SpecifiedCourses())
            if (!inst.FCourses.contains(c))
                fault(owner + QStringLiteral(": no-consecutive course freed"));
    }

    // Each stored object must be one of members; the cast only serves the pointer comparison.
    template <typename Member>
    void exceptions(const QString &owner, const QList<pk::TObject *> &stored, const QList<Member *> &members)
    {
        for (pk::TObject *o : stored)
            if (!members.contains(static_cast<Member *>(o)))
                fault(owner + QStringLiteral(": exception of a non-member"));
    }

    // Runs the table checks for class, teacher and group tables, and checks course exception
    // tables against the course's own subdivisions.
    void tables()
    {
        using namespace pk;
        for (TBan *b : inst.FBans) {
            preset(QStringLiteral("class ") + b->FName, *b->FRG个设预排表);
            // These tables are indexed 1 to 3 inclusive.
            for (int lll = 1; lll <= 3; ++lll)
                ext(QStringLiteral("class ") + b->FName, *b->FRG指定时间不排节连个设[lll]);
        }
        for (TTeacher *t : inst.FTeachers)
            preset(QStringLiteral("teacher ") + t->FName, *t->FRG个设预排表);
        for (TBanGroup *g : inst.FBanGroups) {
            const QString owner = QStringLiteral("class group ") + g->CalcName();
            preset(owner, *g->FRG组设预排表);
            // Members come from the group's kind rather than its own list, so a stale Members()
            // cannot hide an exception of a non-member.
            const QList<TBan *> members = membersOf(g);
            for (const QList<TObject *> *l : g->FRG组设预排例外表->CheckedWDHItems())
                exceptions(owner, *l, members);
            for (const QList<TObject *> *l : g->FRG组设不排例外表->CheckedDHItems())
                exceptions(owner, *l, members);
            for (int lll = 1; lll <= 3; ++lll) {
                ext(owner, *g->FRG指定时间不排节连组设[lll]);
                for (const QList<TObject *> *l : g->FRG指定时间不排节连组设例外[lll]->CheckedDHItems())
                    exceptions(owner, *l, members);
            }
        }
        for (TTeacherGroup *g : inst.FTeacherGroups) {
            const QString owner = QStringLiteral("teacher group ") + g->CalcName();
            preset(owner, *g->FRG组设预排表);
            const QList<TTeacher *> members = membersOf(g);
            for (const QList<TObject *> *l : g->FRG组设预排例外表->CheckedWDHItems())
                exceptions(owner, *l, members);
            for (const QList<TObject *> *l : g->FRG组设不排例外表->CheckedDHItems())
                exceptions(owner, *l, members);
        }
        // A course's exceptions must be among its own subdivisions.
        for (TCourse *c : inst.FCourses)
            for (const QList<TObject *> *l : c->FRG统设不排例外表->CheckedDHItems())
                exceptions(QStringLiteral("course ") + c->FName, *l, c->FCoursubs);
    }

    // ---- time-range requirements, recounted from the elements alone

    // Courses of the member's elements, each once.
    template <typename Member>
    QList<pk::TCourse *> planCourses(Member *m, QList<Member *> pk::TElem::*members) const
    {
        // The member pointer selects FBans or FTeachers; courses keep first-seen element order.
        QList<pk::TCourse *> courses;
        for (pk::TElem *e : inst.FElems)
            if ((e->*members).contains(m) && !courses.contains(e->FCourse))
                courses.append(e->FCourse);
        return courses;
    }

    // A requirement without FCourseLtd counts for every course; otherwise it counts only for the
    // courses it lists.
    template <typename R>
    static bool counts(const R *r, pk::TCourse *c)
    {
        return !r->FCourseLtd || r->FCourses.contains(c);
    }

    // Every requirement R of the list linked to member m exactly when m is a
    // member with a counted course, and to m's record of course c exactly
    // when, in addition, c counts; each list at exactly R's cells.
    template <typename R, typename Member, typename MembersOf, typename Lists>
    void requirementLinks(const char *what, const QList<R *> &all, const QList<Member *> &everyone,
                          QList<Member *> pk::TElem::*elemMembers, MembersOf membersOf, Lists lists)
    {
        using namespace pk;
        // Callers run this only after confirming that FCalen is set.
        const TCalen &calen = *inst.FCalen;
        for (const R *r : all) {
            const QList<Member *> ms = membersOf(r);
            // Comparing set size with list size catches a member or course listed twice.
            if (setOf(ms).size() != ms.size() || setOf(r->FCourses).size() != r->FCourses.size())
                fault(QStringLiteral("%1: a member or course twice").arg(what));
            for (Member *m : ms)
                if (!everyone.contains(m))
                    fault(QStringLiteral("%1: a freed member").arg(what));
            // Every entry of CheckedDHs must be checked in the map and fall on a working slot.
            for (std::ptrdiff_t i = 0; i < r->FTimapDH.CheckedDHs.GetLen(); ++i) {
                const TDH dh = r->FTimapDH.CheckedDHs[i];
                if (!r->FTimapDH.Checked(dh) || !calen.CheckWork_DH(dh.d, dh.h))
                    fault(QStringLiteral("%1: range cell %2:%3").arg(what).arg(dh.d).arg(dh.h));
            }
        }
        for (Member *m : everyone) {
            const QList<TCourse *> courses = planCourses(m, elemMembers);
            // A requirement is linked to a member when that member is named and at least one of
            // its planned courses counts: a class whose elements are all art is not linked to a
            // requirement limited to {math}, even when the class is named.
            const auto linked = [&](const R *r) {
                if (!membersOf(r).contains(m))
                    return false;
                for (TCourse *c : courses)
                    if (counts(r, c))
                        return true;
                return false;
            };
            // Expected requirements keep the order of all, and each day-period cell must hold
            // exactly those whose map checks that cell.
            const auto compare = [&](const QString &owner, const auto &list, const auto &cells, auto wants) {
                QList<R *> expected;
                for (R *r : all)
                    if (wants(r))
                        expected.append(r);
                if (!sameBag(expected, list))
                    fault(QStringLiteral("%1 %2: requirement list").arg(what, owner));
                for (int d = 0; d < calen.NUM_D(); ++d)
                    for (int h = 0; h < calen.NUM_H(); ++h) {
                        QList<R *> at;
                        for (R *r : expected)
                            if (r->FTimapDH.Checked(TDH::Create(d, h)))
                                at.append(r);
                        if (!sameBag(at, cells(d, h)))
                            fault(QStringLiteral("%1 %2: requirements at %3:%4").arg(what, owner).arg(d).arg(h));
                    }
            };
            // lists returns pointers to a member's list and cell table, or to a course record's.
            auto [list, cells] = lists(m);
            compare(m->FName, *list, *cells, linked);
            for (TCourse *c : courses) {
                auto *record = m->FCourses_About.value(c);
                // A missing record skips only that course's comparison.
                if (!record)
                    continue; // reported by the entity checks
                auto [rlist, rcells] = lists(record);
                // Record owners are labelled as member name, slash, course name.
                compare(m->FName + u'/' + c->FName, *rlist, *rcells,
                        [&](const R *r) { return linked(r) && counts(r, c); });
            }
        }
    }

    // Runs requirementLinks for class, run and teacher requirements, then checks the
    // inner-requirement slots of each class course record.
    void requirements()
    {
        using namespace pk;
        if (!inst.FCalen)
            return;
        requirementLinks(
            "class requirement", inst.FBists, inst.FBans, &TElem::FBans, [](const TBist *r) { return r->FBans; },
            [](auto *o) {
                // if constexpr picks the class's F-prefixed fields when given a class, and the
                // record's fields when given a course record.
                if constexpr (std::is_same_v<std::remove_pointer_t<decltype(o)>, TBan>)
                    return std::pair(&o->FBists, &o->FDAHArray_Bists);
                else
                    return std::pair(&o->Bists, &o->DAHArray_Bists);
            });
        requirementLinks(
            "run requirement", inst.FBistls, inst.FBans, &TElem::FBans, [](const TBistl *r) { return r->FBans; },
            [](auto *o) {
                if constexpr (std::is_same_v<std::remove_pointer_t<decltype(o)>, TBan>)
                    return std::pair(&o->FBistls, &o->FDAHArray_Bistls);
                else
                    return std::pair(&o->Bistls, &o->DAHArray_Bistls);
            });
        // One lambda serves both teachers and their records, since both expose FTists and
        // FDAHArray_Tists.
        requirementLinks(
            "teacher requirement", inst.FTists, inst.FTeachers, &TElem::FTeachers,
            [](const TTist *r) { return r->FTeachers; },
            [](auto *o) { return std::pair(&o->FTists, &o->FDAHArray_Tists); });
        // The inner requirement of a class, course, kind and grade sits in
        // that record's slot; no other slot holds anything.
        for (TBan *b : inst.FBans)
            for (TCourse *c : b->FCourses_About.keys()) {
                const TBan::TCourseAbout *record = b->FCourses_About.value(c);
                // Only QType 正 and 补 and GH values 1 and 2 are checked; when several requirements
                // match, the last one found is expected.
                for (QType q : {QType::正, QType::补})
                    for (int gh = 1; gh <= 2; ++gh) {
                        TBist *expected = nullptr;
                        for (TBist *r : record->Bists)
                            if (!r->IsCustom() && r->FQ == q &&
                                r->FBistKind == (gh == 1 ? TBistKind::BistKindInnerGH1 : TBistKind::BistKindInnerGH2))
                                expected = r;
                        // The slot CVArray_GH12Array_Bist[q][gh] must hold exactly that
                        // requirement, or null when none matches.
                        if (record->CVArray_GH12Array_Bist[q][gh] != expected)
                            fault(QStringLiteral("class %1/%2: inner requirement slot").arg(b->FName, c->FName));
                    }
            }
    }
};

} // namespace oracle_detail

// A fresh Oracle for each call, so faults never carry over between calls.
inline QStringList entityFaults(const pk::TInst &inst) { return oracle_detail::Oracle(inst).run(); }

} // namespace pktest
