/*
 * Tests of the custom time-range requirements of classes (TBist) and teachers (TTist), and of the
 * numbered requirements TBistl. One group checks how their links into classes, teachers,
 * per-course records and per-day-period lists follow from members, course limits, range cells and
 * plan changes such as new, deleted, merged and split elements. Another group checks that refused
 * operations raise a fault named after the operation and change nothing. A third checks the stored
 * JSON form, including older and faulty input. Each test starts from the RequirementSchool task,
 * and most end by recounting every link with entityFaults.
 */
#include "requirement_fixture.h"

#include "core/errors.h"
#include "model/rules/rules.h"
#include "core/notifier.h"
#include "model/josn_read.h"

#include <functional>
#include <random>

using namespace pk;
using namespace pktest;

namespace {

using Requirements = RequirementSchool;

// Shorthand for a day-period cell: day d first, then period h.
TDH dh(int d, int h) { return TDH::Create(d, h); }

// Builds a rule gate from a level, a comparison mode and a wanted number, so a test can compare a
// stored FRG with ==.
TRuleGate gate(EType level, QChar mode, float want)
{
    TRuleGate g;
    g.SetYRNWant(level, mode, want);
    return g;
}

} // namespace

// The fixture plans 语文 and 数学 for a1, so joining must link the class and both of those course
// records once each.
TEST_F(Requirements, AClassJoinsOnceAndTheFirstCellReachesEveryCourseRecord)
{
    TBist *r = TBist::MNT_Custom_New();
    r->MNT_Custom_BanAdd(a1);
    EXPECT_EQ(countIn(a1->FBists, r), 1);
    for (TCourse *c : {yuwen, math})
        EXPECT_EQ(countIn(a1->FCourses_About.value(c)->Bists, r), 1);
    // An empty range is in no per-day-period list.
    EXPECT_TRUE(a1->FDAHArray_Bists(0, 0).isEmpty());
    expectLinks("a1 added");

    // DHChange toggles a cell. This first call turns (0, 0) on and links the class and each course
    // record under that cell.
    r->MNT_Custom_DHChange(dh(0, 0));
    EXPECT_EQ(countIn(a1->FDAHArray_Bists(0, 0), r), 1);
    for (TCourse *c : {yuwen, math})
        EXPECT_EQ(countIn(a1->FCourses_About.value(c)->DAHArray_Bists(0, 0), r), 1);
    expectLinks("(0,0) on");

    // The same call again turns the cell off. Only the per-cell links go; the class stays linked
    // through FBists.
    r->MNT_Custom_DHChange(dh(0, 0));
    EXPECT_TRUE(a1->FDAHArray_Bists(0, 0).isEmpty());
    EXPECT_TRUE(a1->FCourses_About.value(yuwen)->DAHArray_Bists(0, 0).isEmpty());
    EXPECT_EQ(countIn(a1->FBists, r), 1);
    expectLinks("(0,0) off");
}

TEST_F(Requirements, AClassWithoutPlanIsLinkedByItsFirstElement)
{
    TBist *r = TBist::MNT_Custom_New();
    r->MNT_Custom_DHChange(dh(1, 2));
    // c9 has no plan, so it becomes a member of r but nothing of c9 is linked yet.
    r->MNT_Custom_BanAdd(c9);
    EXPECT_EQ(r->FBans, QList<TBan *>{c9});
    EXPECT_TRUE(c9->FBists.isEmpty());
    expectLinks("c9 without plan");

    // The first element gives c9 its 体育 record. The class, the cell (1, 2) and that record must
    // all be linked at once, because the range was set before c9 joined.
    TElem *e = TElem::MNT_单班课New(c9, pe, pe->FCoursubs.first());
    EXPECT_EQ(countIn(c9->FBists, r), 1);
    EXPECT_EQ(countIn(c9->FDAHArray_Bists(1, 2), r), 1);
    EXPECT_EQ(countIn(c9->FCourses_About.value(pe)->DAHArray_Bists(1, 2), r), 1);
    expectLinks("first element");

    // Deleting c9's only element takes away every link again.
    TElem::MNT_Del(e);
    EXPECT_TRUE(c9->FBists.isEmpty());
    EXPECT_TRUE(c9->FDAHArray_Bists(1, 2).isEmpty());
    expectLinks("element deleted");
}

TEST_F(Requirements, LimitingTheCoursesLinksOnlyWhatCounts)
{
    TBist *r = TBist::MNT_Custom_New();
    r->MNT_Custom_DHChange(dh(0, 1));
    for (TBan *b : {a1, a2, b1, c9})
        r->MNT_Custom_BanAdd(b);

    // Limited with no course: members stay, nothing is linked.
    r->MNT_Custom_CourseLtdOffToOn();
    EXPECT_EQ(r->FBans.size(), 4);
    for (TBan *b : {a1, a2, b1, c9})
        EXPECT_TRUE(b->FBists.isEmpty()) << b->FName.toStdString();
    expectLinks("limited");

    // One course links exactly the classes that have it, and only its record.
    r->MNT_Custom_CourseAdd(math);
    // 数学 is planned only for a1 and b1 (eMathA1, eMathB1), so a2 stays unlinked, and in a1 only
    // the 数学 record is linked.
    EXPECT_EQ(countIn(a1->FBists, r), 1);
    EXPECT_EQ(countIn(b1->FBists, r), 1);
    EXPECT_TRUE(a2->FBists.isEmpty());
    EXPECT_TRUE(a1->FCourses_About.value(yuwen)->Bists.isEmpty());
    EXPECT_EQ(countIn(a1->FCourses_About.value(math)->Bists, r), 1);
    expectLinks("math counted");

    // The last counted course of b1 goes: b1 is unlinked, its other records
    // were never linked.
    r->MNT_Custom_CourseAdd(yuwen);
    // 语文 is added before 数学 goes, so a1 still counts through 语文. b1 has no 语文, so removing 数学
    // leaves it nothing to count.
    r->MNT_Custom_CourseRemove(math);
    EXPECT_TRUE(b1->FBists.isEmpty());
    EXPECT_TRUE(b1->FCourses_About.value(pe)->Bists.isEmpty());
    EXPECT_EQ(countIn(a1->FBists, r), 1);
    expectLinks("math no longer counted");

    // Every course again: each member and each record once, not twice.
    r->MNT_Custom_CourseLtdOnToOff();
    // c9 is left out of the loop because it has no plan and so no course records to link.
    EXPECT_TRUE(r->FCourses.isEmpty());
    for (TBan *b : {a1, a2, b1}) {
        EXPECT_EQ(countIn(b->FBists, r), 1);
        EXPECT_EQ(countIn(b->FDAHArray_Bists(0, 1), r), 1);
        for (TCourse *c : b->FCourses_About.keys())
            EXPECT_EQ(countIn(b->FCourses_About.value(c)->DAHArray_Bists(0, 1), r), 1);
    }
    expectLinks("every course");
}

// The lesson kind (FQ) of a class requirement and of a TBistl may change only while the range is
// empty. The table runs both kinds through the same check, change, cell toggle and read-back
// steps.
TEST_F(Requirements, TheLessonKindChangesOnlyWithAnEmptyRange)
{
    TBist *bist = TBist::MNT_Custom_New();
    TBistl *bistl = TBistl::MNT_New(2);
    struct Case {
        const char *name;
        std::function<bool(QType, TError2 &)> check;
        std::function<void(QType)> change;
        std::function<void()> toggle;
        std::function<QType()> kind;
        const char *fault;
    };
    const Case cases[] = {
        {"class", [&](QType q, TError2 &e) { return bist->MNTCheckBefore_Custom_QChange(q, e); },
         [&](QType q) { bist->MNT_Custom_QChange(q); }, [&] { bist->MNT_Custom_DHChange(dh(2, 2)); },
         [&] { return bist->FQ; }, "TBist.MNT_Custom_QChange"},
        {"run", [&](QType q, TError2 &e) { return bistl->MNTCheckBefore_QChange(q, e); },
         [&](QType q) { bistl->MNT_QChange(q); }, [&] { bistl->MNT_DHChange(dh(2, 2)); }, [&] { return bistl->FQ; },
         "TBistl.MNT_QChange"},
    };
    // For each kind, the check passes on the empty range and the change to 补 goes through. After
    // one cell is on, the check for 正 fails with the keynote, forcing the change anyway raises the
    // named fault, and the kind stays 补.
    for (const Case &c : cases) {
        TError2 err;
        EXPECT_TRUE(c.check(QType::补, err)) << c.name;
        c.change(QType::补);
        EXPECT_EQ(c.kind(), QType::补) << c.name;
        c.toggle();
        EXPECT_FALSE(c.check(QType::正, err)) << c.name;
        EXPECT_EQ(err.Keynote, u8("改变目标课别前请清除原先所选时间范围!")) << c.name;
        EXPECT_FAULT(c.change(QType::正), c.fault);
        EXPECT_EQ(c.kind(), QType::补) << c.name;
    }
}

TEST_F(Requirements, RefusedOperationsRaiseTheirNamesAndChangeNothing)
{
    TBist *bist = TBist::MNT_Custom_New();
    TTist *tist = TTist::MNT_Custom_New();
    TBistl *bistl = TBistl::MNT_New(3);
    bist->MNT_Custom_BanAdd(a1);
    tist->MNT_Custom_TeacherAdd(zhang);
    bistl->MNT_BanAdd(a1);
    const TRuleGate green = TRuleGate::CreateGreen();
    // Adding a member a second time is refused for all three kinds.
    EXPECT_FAULT(bist->MNT_Custom_BanAdd(a1), "TBist.MNT_Custom_BanAdd");
    EXPECT_FAULT(tist->MNT_Custom_TeacherAdd(zhang), "TTist.MNT_Custom_TeacherAdd");
    EXPECT_FAULT(bistl->MNT_BanAdd(a1), "TBistl.MNT_BanAdd");
    // Setting the gate made by CreateGreen is refused for all three kinds.
    EXPECT_FAULT(bist->MNT_Custom_RGChange(green), "TBist.MNT_Custom_RGChange");
    EXPECT_FAULT(tist->MNT_Custom_RGChange(green), "TTist.MNT_Custom_RGChange");
    EXPECT_FAULT(bistl->MNT_RGChange(green), "TBistl.MNT_RGChange");
    // Ranges hold working day-periods only; (4, 8) is at rest.
    EXPECT_FAULT(bist->MNT_Custom_DHChange(dh(4, 8)), "TBist.MNT_Custom_DHChange");
    // The teacher range refuses the cell (9, 0) in the same way.
    EXPECT_FAULT(tist->MNT_Custom_DHChange(dh(9, 0)), "TTist.MNT_Custom_DHChange");
    // Hooks for what the requirement does not concern.
    EXPECT_FAULT(bist->MNTDoAfter_ElemNew(ePeB1), "TBist.MNTDoAfter_ElemNew");
    // bistl holds only a1, while ePeB1 belongs to b1.
    EXPECT_FAULT(bistl->MNTDoBefore_ElemDel(ePeB1), "TBistl.MNTDoBefore_ElemDel");
    // tist holds only zhang, while eMathA1 is taught by li. The next two calls name li, who is no
    // member either.
    EXPECT_FAULT(tist->MNTDoBefore_ElemDel(eMathA1), "TTist.MNTDoBefore_ElemDel");
    EXPECT_FAULT(tist->MNTDoBefore_TeacherDel(li), "TTist.MNTDoBefore_TeacherDel");
    EXPECT_FAULT(tist->MNTDoAfter_ElemAddTeacher(eMathA1, li), "TTist.MNTDoAfter_ElemAddTeacher");
    // Once courses are limited and none is listed, pe is not counted, so the course-deletion hook
    // for pe is refused.
    bist->MNT_Custom_CourseLtdOffToOn();
    EXPECT_FAULT(bist->MNTDoBefore_CourseDel(pe), "TBist.MNTDoBefore_CourseDel");

    // After all the refusals, a real gate change still goes through and the members are as they
    // were, so the refused calls left the requirements unchanged.
    const TRuleGate y = gate(EType::Y, u'≥', 3);
    bist->MNT_Custom_RGChange(y);
    EXPECT_EQ(bist->FRG, y);
    EXPECT_EQ(bist->FBans, QList<TBan *>{a1});
    EXPECT_EQ(tist->FTeachers, QList<TTeacher *>{zhang});
    expectLinks("after the refusals");
}

TEST_F(Requirements, ATeacherCourseStaysLinkedWhileAnyOfItsElementsRemains)
{
    TTist *r = TTist::MNT_Custom_New();
    r->MNT_Custom_DHChange(dh(3, 0));
    r->MNT_Custom_TeacherAdd(zhang);
    // Zhang's 语文 record is reached through both eYuwenA1 and eYuwenA2. It must stay linked until
    // the last of the two loses him.
    TTeacher::TCourseAbout *record = zhang->FCourses_About.value(yuwen);
    EXPECT_EQ(record->FTists.count(r), 1);

    // Zhang leaves one of the two 语文 elements: the course stays.
    eYuwenA1->MNT_教师Remove(zhang);
    EXPECT_EQ(zhang->FCourses_About.value(yuwen)->FTists.count(r), 1);
    expectLinks("one element left");
    // And the last: zhang has no counted course any more.
    eYuwenA2->MNT_教师Remove(zhang);
    EXPECT_TRUE(zhang->FTists.isEmpty());
    EXPECT_TRUE(zhang->FDAHArray_Tists(3, 0).isEmpty());
    expectLinks("no element left");
    // Joining an element again links teacher and record.
    eYuwenA1->MNT_教师Add(zhang);
    EXPECT_EQ(zhang->FTists.count(r), 1);
    EXPECT_EQ(zhang->FCourses_About.value(yuwen)->FDAHArray_Tists(3, 0).count(r), 1);
    expectLinks("joined again");

    // A teacher without elements can go: it leaves the set.
    r->MNT_Custom_TeacherAdd(wang);
    // Wang first leaves ePeB1, his only element, so he teaches nothing when he is deleted.
    ePeB1->MNT_教师Remove(wang);
    TTeacher::MNT_Del(wang);
    // The fixture pointer is cleared so nothing later touches the deleted teacher.
    wang = nullptr;
    EXPECT_EQ(r->FTeachers, QList<TTeacher *>{zhang});
    expectLinks("teacher deleted");
}

TEST_F(Requirements, DeletedClassesAndCoursesLeaveTheRequirements)
{
    TBist *bist = TBist::MNT_Custom_New();
    TBistl *bistl = TBistl::MNT_New(2);
    TTist *tist = TTist::MNT_Custom_New();
    bist->MNT_Custom_BanAdd(c9);
    bistl->MNT_BanAdd(c9);
    bistl->MNT_BanAdd(b1);
    bistl->MNT_CourseLtdOffToOn();
    bistl->MNT_CourseAdd(pe);
    tist->MNT_Custom_TeacherAdd(wang);
    tist->MNT_Custom_CourseLtdOffToOn();
    tist->MNT_Custom_CourseAdd(pe);
    tist->MNT_Custom_CourseAdd(yuwen);

    // Deleting c9 removes it from both requirements that hold it. bistl keeps b1.
    TBan::MNT_Del(c9);
    c9 = nullptr;
    EXPECT_TRUE(bist->FBans.isEmpty());
    EXPECT_EQ(bistl->FBans, QList<TBan *>{b1});

    // pe's only element is deleted before the course itself.
    TElem::MNT_Del(ePeB1);
    ePeB1 = nullptr;
    TCourse::MNT_Del(pe);
    pe = nullptr;
    // bistl loses its only counted course but stays limited, now with an empty list. tist keeps
    // 语文.
    EXPECT_TRUE(bistl->FCourses.isEmpty());
    EXPECT_TRUE(bistl->FCourseLtd);
    EXPECT_EQ(tist->FCourses, QList<TCourse *>{yuwen});
    expectLinks("after the deletions");
}

// Every requirement operation and every plan change that fires a hook, in a
// random order; after each the oracle recounts every link from scratch.
TEST_F(Requirements, LinksHoldAfterEveryOperationInARandomSequence)
{
    // A fixed seed makes the sequence repeatable, so the step number in a failure names the same
    // operation on every run.
    std::mt19937 rng(20261214);
    // Returns a reference to a random entry. The list must not be empty; planStep checks FElems
    // before each pick from it.
    const auto pick = [&](auto &list) -> decltype(list.front()) { return list[int(rng() % list.size())]; };
    const auto chance = [&](int percent) { return int(rng() % 100) < percent; };
    QList<TCourse *> courses{yuwen, math, pe};
    QList<TTeacher *> teachers{zhang, li, wang};
    const TCalen &calen = *inst->FCalen;
    // Draws cells until CheckWork_DH accepts one, because range changes refuse cells at rest. It
    // returns only if the calendar has a working cell.
    const auto workingCell = [&] {
        for (;;) {
            const TDH c = dh(int(rng() % calen.NUM_D()), int(rng() % calen.NUM_H()));
            if (calen.CheckWork_DH(c.d, c.h))
                return c;
        }
    };

    // One step on a requirement of any kind, through the same family of
    // operations.
    struct Ops {
        std::function<int()> count;
        std::function<void(int)> addMember, removeMember, addCourse, removeCourse, ltdOn, ltdOff, toggle, del;
        std::function<void()> create;
    };
    // Binds one requirement kind, R, with its member type, M, to the common Ops. It takes a
    // pointer to the task's list of that kind, a member source, member-function pointers for each
    // operation, a deleter and a creator.
    const auto ops = [&]<typename R, typename M>(QList<R *> TInst::*list, auto pool, auto add, auto remove,
                                                 auto cAdd, auto cRemove, auto on, auto off, auto toggle,
                                                 auto del, auto members, auto create) {
        Ops o;
        // The i-th requirement is read afresh on each call, because the list grows and shrinks as
        // requirements are created and deleted.
        const auto at = [this, list](int i) { return ((*inst).*list)[i]; };
        o.count = [this, list] { return int(((*inst).*list).size()); };
        // A member already present is skipped, because adding it again is a refused operation.
        o.addMember = [=, &rng](int i) {
            const QList<M *> p = pool();
            M *m = p[int(rng() % p.size())];
            if (!(at(i)->*members).contains(m))
                (at(i)->*add)(m);
        };
        o.removeMember = [=, &rng](int i) {
            if (!(at(i)->*members).isEmpty())
                (at(i)->*remove)((at(i)->*members)[int(rng() % (at(i)->*members).size())]);
        };
        // Course steps run only on a limited requirement. A course already listed is not added
        // again.
        o.addCourse = [=, &rng](int i) {
            TCourse *c = courses[int(rng() % courses.size())];
            if (at(i)->FCourseLtd && !at(i)->FCourses.contains(c))
                (at(i)->*cAdd)(c);
        };
        o.removeCourse = [=, &rng](int i) {
            if (at(i)->FCourseLtd && !at(i)->FCourses.isEmpty())
                (at(i)->*cRemove)(at(i)->FCourses.first());
        };
        // Each limit switch is called only from the opposite state.
        o.ltdOn = [=, &rng](int i) {
            if (!at(i)->FCourseLtd)
                (at(i)->*on)();
        };
        o.ltdOff = [=, &rng](int i) {
            if (at(i)->FCourseLtd)
                (at(i)->*off)();
        };
        o.toggle = [=, &rng](int i) { (at(i)->*toggle)(workingCell()); };
        o.del = [=, &rng](int i) { del(at(i)); };
        o.create = create;
        return o;
    };
    const auto bans = [this] { return inst->FBans; };
    const auto tchs = [this] { return inst->FTeachers; };
    // The three kinds share one set of steps. A new TBistl gets a number from 1 to 3.
    QList<Ops> kinds{
        ops.operator()<TBist, TBan>(&TInst::FBists, bans, &TBist::MNT_Custom_BanAdd, &TBist::MNT_Custom_BanRemove,
                                    &TBist::MNT_Custom_CourseAdd, &TBist::MNT_Custom_CourseRemove,
                                    &TBist::MNT_Custom_CourseLtdOffToOn, &TBist::MNT_Custom_CourseLtdOnToOff,
                                    &TBist::MNT_Custom_DHChange, &TBist::MNT_Custom_Del, &TBist::FBans,
                                    [] { TBist::MNT_Custom_New(); }),
        ops.operator()<TTist, TTeacher>(&TInst::FTists, tchs, &TTist::MNT_Custom_TeacherAdd,
                                        &TTist::MNT_Custom_TeacherRemove, &TTist::MNT_Custom_CourseAdd,
                                        &TTist::MNT_Custom_CourseRemove, &TTist::MNT_Custom_CourseLtdOffToOn,
                                        &TTist::MNT_Custom_CourseLtdOnToOff, &TTist::MNT_Custom_DHChange,
                                        &TTist::MNT_Custom_Del, &TTist::FTeachers, [] { TTist::MNT_Custom_New(); }),
        ops.operator()<TBistl, TBan>(&TInst::FBistls, bans, &TBistl::MNT_BanAdd, &TBistl::MNT_BanRemove,
                                     &TBistl::MNT_CourseAdd, &TBistl::MNT_CourseRemove,
                                     &TBistl::MNT_CourseLtdOffToOn, &TBistl::MNT_CourseLtdOnToOff,
                                     &TBistl::MNT_DHChange, &TBistl::MNT_Del, &TBistl::FBans,
                                     [&] { TBistl::MNT_New(1 + int(rng() % 3)); }),
    };

    // Plan changes that fire the hooks: elements made and deleted, teachers
    // joining and leaving, classes merged and split.
    const auto planStep = [&]() -> QString {
        // Draws one of five outcomes: 0 makes an element, 1 deletes one, 2 and 3 (twice the
        // weight) let a teacher join or leave, and 4 merges or splits. An empty return means
        // nothing changed.
        const int what = int(rng() % 5);
        if (what == 0) {
            TBan *b = pick(inst->FBans);
            TCourse *c = pick(courses);
            // The step is skipped when CheckCourse reports the course for that class.
            if (b->CheckCourse(c))
                return {};
            TElem::MNT_单班课New(b, c, c->FCoursubs.first());
            return QStringLiteral("element new");
        }
        if (what == 1) {
            if (inst->FElems.isEmpty())
                return {};
            TElem *e = pick(inst->FElems);
            // Elements for which CheckHasXPatts is true are left alone.
            if (e->CheckHasXPatts())
                return {};
            TElem::MNT_Del(e);
            return QStringLiteral("element deleted");
        }
        if (what == 2 || what == 3) {
            if (inst->FElems.isEmpty())
                return {};
            TElem *e = pick(inst->FElems);
            TTeacher *t = pick(teachers);
            if (e->FTeachers.contains(t))
                e->MNT_教师Remove(t);
            else
                e->MNT_教师Add(t);
            return QStringLiteral("teacher joins or leaves");
        }
        // Merge the single-class elements of one course alike, or split a
        // combined one.
        for (TElem *e : inst->FElems)
            if (e->FBans.size() > 1 && chance(50)) {
                TElem::MNT_合班课Del(e);
                return QStringLiteral("split");
            }
        TCourse *c = pick(courses);
        QList<TElem *> alike;
        for (TElem *e : inst->FElems)
            if (e->FCourse == c && e->FBans.size() == 1) {
                TError2 err;
                // Collects the single-class elements of the drawn course that MNT_CheckLikeAnother
                // accepts as alike with the first one found.
                if (alike.isEmpty() || e->MNT_CheckLikeAnother(alike.first(), err))
                    alike.append(e);
            }
        // A merge needs at least two alike elements.
        if (alike.size() < 2)
            return {};
        TElem::MNT_合班课New(alike);
        return QStringLiteral("merge");
    };

    int checked = 0;
    for (int step = 0; step < 400; ++step) {
        QString what;
        if (chance(30)) {
            what = planStep();
        } else {
            Ops &k = kinds[int(rng() % kinds.size())];
            // A kind with fewer than two requirements always gets a new one; otherwise a new one
            // is made 5% of the time. This keeps the index draw below meaningful.
            if (k.count() < 2 || chance(5)) {
                k.create();
                what = QStringLiteral("new");
            } else {
                const int i = int(rng() % k.count());
                // Nine slots: cell toggles take two, and the last slot deletes only 30% of the
                // time. Deletions stay rare, so requirements build up links before they go.
                switch (rng() % 9) {
                // Two draws let one step add up to two members.
                case 0: k.addMember(i); k.addMember(i); what = QStringLiteral("member add"); break;
                case 1: k.removeMember(i); what = QStringLiteral("member remove"); break;
                case 2: k.addCourse(i); what = QStringLiteral("course add"); break;
                case 3: k.removeCourse(i); what = QStringLiteral("course remove"); break;
                case 4: k.ltdOn(i); what = QStringLiteral("limit"); break;
                case 5: k.ltdOff(i); what = QStringLiteral("count every course"); break;
                case 6: case 7: k.toggle(i); what = QStringLiteral("cell"); break;
                default:
                    if (chance(30)) {
                        k.del(i);
                        what = QStringLiteral("delete");
                    }
                }
            }
        }
        // Steps that changed nothing are neither checked nor counted.
        if (what.isEmpty())
            continue;
        ++checked;
        const QStringList faults = entityFaults(*inst);
        ASSERT_EQ(faults, QStringList()) << "step " << step << ": " << what.toStdString();
    }
    // At least 300 of the 400 steps must have changed something, so that the sequence really
    // exercises the links.
    EXPECT_GT(checked, 300);
    expectConsistent("after the sequence");
}

// A class requirement and a teacher requirement on 语文 hold through merging
// the two 语文 classes, splitting them again, and saving and reading back.
TEST_F(Requirements, MergeAndSplitKeepEveryRequirementLink)
{
    TBist *bist = TBist::MNT_Custom_New();
    bist->MNT_Custom_BanAdd(a1);
    bist->MNT_Custom_CourseLtdOffToOn();
    bist->MNT_Custom_CourseAdd(yuwen);
    bist->MNT_Custom_DHChange(dh(0, 0));
    TTist *tist = TTist::MNT_Custom_New();
    tist->MNT_Custom_TeacherAdd(zhang);
    tist->MNT_Custom_DHChange(dh(0, 1));
    TBistl *bistl = TBistl::MNT_New(2);
    bistl->MNT_BanAdd(a2);
    bistl->MNT_DHChange(dh(0, 2));

    // Looks each entity up by name with the given task made current. The same check then runs on
    // the live task and on copies read back from JSON.
    const auto expectCounted = [&](TInst &task, const char *step) {
        ScopedCurrentTask current(&task);
        TBan *x1 = TBan::GetItem(QStringLiteral("A1"));
        TBan *x2 = TBan::GetItem(QStringLiteral("A2"));
        TTeacher *z = TTeacher::GetItem(u8("张"));
        TCourse *c = TCourse::GetItem(u8("语文"));
        ASSERT_EQ(task.FBists.size(), 1) << step;
        TBist *b = task.FBists.first();
        EXPECT_EQ(x1->FCourses_About.value(c)->DAHArray_Bists(0, 0), QList<TBist *>{b}) << step;
        EXPECT_EQ(x1->FDAHArray_Bists(0, 0), QList<TBist *>{b}) << step;
        ASSERT_EQ(task.FTists.size(), 1) << step;
        EXPECT_EQ(z->FCourses_About.value(c)->FDAHArray_Tists(0, 1), QList<TTist *>{task.FTists.first()}) << step;
        ASSERT_EQ(task.FBistls.size(), 1) << step;
        EXPECT_EQ(x2->FCourses_About.value(c)->DAHArray_Bistls(0, 2), QList<TBistl *>{task.FBistls.first()})
            << step;
        EXPECT_EQ(entityFaults(task), QStringList()) << step;
    };
    expectCounted(*inst, "before");
    // Merges the 语文 elements of a1 and a2 into one combined element.
    TElem *combined = TElem::MNT_合班课New({eYuwenA1, eYuwenA2});
    expectCounted(*inst, "merged");
    // The merged form is saved here and read back below, alongside the split form.
    const QJsonObject savedMerged = inst->SaveToJosn();
    TElem::MNT_合班课Del(combined);
    expectCounted(*inst, "split");

    // Both saved forms must read back with every link in place and save again to the same JSON.
    for (const QJsonObject &saved : {savedMerged, inst->SaveToJosn()}) {
        std::unique_ptr<TInst> back = TInst::CreateFromJosn(saved);
        expectCounted(*back, "read back");
        EXPECT_EQ(jsonDiff(back->SaveToJosn(), saved), QStringList());
    }
    // Makes the fixture's task current again after the read-back tasks.
    setCurrentTask(inst.get());
}

// ---- stored form

TEST_F(Requirements, CustomRequirementsAreWrittenAndReadBackInOrder)
{
    TBist *first = TBist::MNT_Custom_New();
    first->MNT_Custom_BanAdd(b1);
    first->MNT_Custom_BanAdd(a1);
    first->MNT_Custom_CourseLtdOffToOn();
    first->MNT_Custom_CourseAdd(math);
    first->MNT_Custom_QChange(QType::晚);
    // Two cells are turned on; the read-back range must hold exactly 2.
    first->MNT_Custom_DHChange(dh(1, 7));
    first->MNT_Custom_DHChange(dh(0, 7));
    first->MNT_Custom_RGChange(gate(EType::R, u'≤', 2));
    TBist *second = TBist::MNT_Custom_New();
    second->MNT_Custom_BanAdd(a2);
    second->MNT_Custom_RGChange(gate(EType::Y, u'=', 4));
    TTist *tist = TTist::MNT_Custom_New();
    tist->MNT_Custom_TeacherAdd(li);
    tist->MNT_Custom_TeacherAdd(zhang);
    tist->MNT_Custom_DHChange(dh(2, 3));
    tist->MNT_Custom_RGChange(gate(EType::Y, u'≥', 1));
    TBistl *bistl = TBistl::MNT_New(3);
    bistl->MNT_BanAdd(a1);
    bistl->MNT_CourseLtdOffToOn();
    bistl->MNT_CourseAdd(yuwen);
    bistl->MNT_CourseAdd(math);
    bistl->MNT_DHChange(dh(4, 0));
    bistl->MNT_RGChange(gate(EType::R, u'=', 1));

    const QJsonObject saved = inst->SaveToJosn();
    const QJsonObject bistJo = saved.value(QStringLiteral("BistsCustom")).toArray().at(0).toObject();
    // Classes are written in the order they were added (B1 before A1), not sorted.
    EXPECT_EQ(bistJo.value(QStringLiteral("Bans")).toString(), QStringLiteral("B1,A1"));
    EXPECT_EQ(bistJo.value(QStringLiteral("Courses")).toString(), u8("数学"));
    EXPECT_EQ(bistJo.value(QStringLiteral("Q")).toString(), u8("晚"));
    // A requirement that counts every course writes Courses as an empty string.
    EXPECT_EQ(saved.value(QStringLiteral("BistsCustom")).toArray().at(1).toObject().value(QStringLiteral("Courses")),
              QString());
    // The TBistl's number is stored under the key lll.
    EXPECT_EQ(saved.value(QStringLiteral("Bistls")).toArray().at(0).toObject().value(QStringLiteral("lll")), 3);

    std::unique_ptr<TInst> back = TInst::CreateFromJosn(saved);
    EXPECT_EQ(entityFaults(*back), QStringList());
    EXPECT_EQ(jsonDiff(back->SaveToJosn(), saved), QStringList());
    ASSERT_EQ(back->FBists.size(), 2);
    const TBist *b = back->FBists.first();
    EXPECT_EQ(TBan::ToNameArray(b->FBans), (QStringList{QStringLiteral("B1"), QStringLiteral("A1")}));
    EXPECT_TRUE(b->FCourseLtd);
    EXPECT_EQ(b->FQ, QType::晚);
    EXPECT_EQ(b->FTimapDH.CheckedDHs.GetLen(), 2);
    EXPECT_EQ(b->FRG, gate(EType::R, u'≤', 2));
    EXPECT_EQ(back->FTists.first()->FRG, gate(EType::Y, u'≥', 1));
    EXPECT_EQ(back->FBistls.first()->Flll, 3);
    EXPECT_EQ(back->EntityCount(QStringLiteral("BistsCustom")), 2);
    setCurrentTask(inst.get());
}

TEST_F(Requirements, AnOlderTeacherRequirementReadsItsRangeFromDHRWithItsCoursesLimited)
{
    TTist *made = TTist::MNT_Custom_New();
    made->MNT_Custom_DHChange(dh(1, 1));
    // The range text is taken from a requirement that is then deleted, so the task itself holds no
    // teacher requirement.
    const QString range = made->FTimapDH.ToFNS();
    TTist::MNT_Custom_Del(made);

    QJsonObject jo = inst->SaveToJosn();
    // An item in the older form: its range is under DHR, and it has no CourseLtd key although it
    // lists courses.
    jo.insert(QStringLiteral("TistsCustom"),
              QJsonArray{QJsonObject{{QStringLiteral("Teachers"), u8("张")},
                                     {QStringLiteral("Courses"), u8("语文")},
                                     {QStringLiteral("DHR"), range},
                                     {QStringLiteral("RG"), gate(EType::Y, u'≤', 2).ToFNS(rule<TRU教师指定时间课数分布>())}}});
    std::unique_ptr<TInst> back = TInst::CreateFromJosn(jo);
    ASSERT_EQ(back->FTists.size(), 1);
    const TTist *t = back->FTists.first();
    // Reading turns the course limit on, since the item lists 语文.
    EXPECT_TRUE(t->FCourseLtd);
    EXPECT_EQ(TCourse::ToNameArray(t->FCourses), QStringList{u8("语文")});
    EXPECT_TRUE(t->FTimapDH.Checked(dh(1, 1)));
    EXPECT_EQ(t->FTimapDH.CheckedDHs.GetLen(), 1);
    EXPECT_EQ(entityFaults(*back), QStringList());
    // Written in today's form.
    const QJsonObject out = back->SaveToJosn().value(QStringLiteral("TistsCustom")).toArray().at(0).toObject();
    // Written back, the range sits under TimapDH, DHR is dropped and CourseLtd is explicit.
    EXPECT_EQ(out.value(QStringLiteral("TimapDH")).toString(), range);
    EXPECT_FALSE(out.contains(QStringLiteral("DHR")));
    EXPECT_EQ(out.value(QStringLiteral("CourseLtd")), true);
    setCurrentTask(inst.get());
}

TEST_F(Requirements, AStoredRangeLosesItsCellsAtRestWithANote)
{
    TBist *made = TBist::MNT_Custom_New();
    made->MNT_Custom_BanAdd(b1);
    // (4, 7) is a working cell and (4, 8) is at rest; the stored range starts with only (4, 7) on.
    made->MNT_Custom_DHChange(dh(4, 7));
    QJsonObject jo = inst->SaveToJosn();
    TBist::MNT_Custom_Del(made);
    QJsonArray bists = jo.value(QStringLiteral("BistsCustom")).toArray();
    QJsonObject item = bists.at(0).toObject();
    // Turn on (4, 8), which is at rest, in the stored text.
    QStringList days = item.value(QStringLiteral("TimapDH")).toString().split(u',');
    days[4][8] = u'1';
    item.insert(QStringLiteral("TimapDH"), days.join(u','));
    bists[0] = item;
    jo.insert(QStringLiteral("BistsCustom"), bists);

    // The recording notifier is installed while the task is read.
    RecordingNotifier notes;
    ScopedNotifier scoped(&notes);
    std::unique_ptr<TInst> back = TInst::CreateFromJosn(jo);
    const TBist *b = back->FBists.first();
    EXPECT_TRUE(b->FTimapDH.Checked(dh(4, 7)));
    EXPECT_FALSE(b->FTimapDH.Checked(dh(4, 8)));
    EXPECT_EQ(entityFaults(*back), QStringList());
    // The read note names the first class requirement as the one that lost a cell.
    EXPECT_TRUE(back->FReadNotes.join(u'\n').contains(u8("班级指定时间课时分布要求第1项")));
    setCurrentTask(inst.get());
}

TEST_F(Requirements, BadStoredRequirementsAreRefusedNamingTheirKey)
{
    const QJsonObject base = inst->SaveToJosn();
    const QString range = TTimapDH::CreateNoAll().ToFNS();
    // A valid class-requirement item. Each case below spoils exactly one key of it.
    const QJsonObject good{{QStringLiteral("Bans"), QStringLiteral("A1")},
                           {QStringLiteral("CourseLtd"), false},
                           {QStringLiteral("Courses"), QString()},
                           {QStringLiteral("Q"), u8("正")},
                           {QStringLiteral("TimapDH"), range},
                           {QStringLiteral("RG"), QString()}};
    struct Case {
        const char *array;
        const char *key;
        QJsonValue value;
    };
    // The cases cover an unknown class, a class listed twice, an empty or unknown lesson kind, a
    // malformed range, a malformed gate, a TBistl number of 4, a TBistl number given as text, and
    // an unknown teacher.
    const Case cases[] = {
        {"BistsCustom", "Bans", QStringLiteral("A1,Z9")},
        {"BistsCustom", "Bans", QStringLiteral("A1,A1")},
        {"BistsCustom", "Q", QString()},
        {"BistsCustom", "Q", QStringLiteral("x")},
        {"BistsCustom", "TimapDH", QStringLiteral("1,0")},
        {"BistsCustom", "RG", QStringLiteral("!")},
        {"Bistls", "lll", 4},
        {"Bistls", "lll", QStringLiteral("2")},
        {"TistsCustom", "Teachers", u8("无名")},
    };
    for (const Case &c : cases) {
        QJsonObject item = good;
        // A TBistl item also needs lll. A teacher item swaps Bans for Teachers.
        if (QString::fromUtf8(c.array) == u"Bistls")
            item.insert(QStringLiteral("lll"), 2);
        if (QString::fromUtf8(c.array) == u"TistsCustom") {
            item.remove(QStringLiteral("Bans"));
            item.insert(QStringLiteral("Teachers"), u8("张"));
        }
        item.insert(QString::fromUtf8(c.key), c.value);
        QJsonObject jo = base;
        jo.insert(QString::fromUtf8(c.array), QJsonArray{item});
        // A read that succeeds fails the test. A refused read must throw TJosnError whose where()
        // names the spoiled key.
        try {
            TInst::CreateFromJosn(jo);
            ADD_FAILURE() << c.array << "." << c.key << " read";
        } catch (const TJosnError &e) {
            EXPECT_TRUE(e.where().contains(QString::fromUtf8(c.key))) << e.where().toStdString();
        }
        // Makes the fixture's task current again before the next case.
        setCurrentTask(inst.get());
    }
}
