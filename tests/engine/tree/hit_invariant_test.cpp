// Structural invariants of the evaluation tree on generated schools with
// random placements and a spread of rule settings: the root total is the
// weighted sum of its stations' totals, each root accumulator is the
// weighted sum of what its stations hold (the element-fed ones checked from
// the element stations through every class and teacher of the element), and
// accumulating the placed lessons in another order gives the same tree.

#include "hit_probe.h"
#include "school_gen.h"

#include "core/signin.h"
#include "model/lessons/parket.h"
#include "engine/runtime/run_time_state.h"
#include "engine/tree/hit_ban.h"
#include "engine/tree/hit_elem.h"
#include "engine/tree/hit_small.h"
#include "engine/tree/hit_teacher.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace pk;

namespace pktest {
namespace {

// Gates on a share of the entities, so that most station rules take part.
void spreadSettings(TInst &inst, std::mt19937 &rng)
{
    const auto level = [&] { return rng() % 2 ? EType::Y : EType::R; };
    for (TTeacher *t : inst.FTeachers) {
        if (rng() % 2)
            t->FRG单日课数上限.SetYRNWant(level(), u' ', float(2 + rng() % 3));
        if (rng() % 2)
            t->FRG单口课数上限[KType::上].SetYRNWant(level(), u' ', 2);
        if (rng() % 2)
            t->FRG单趟课数上限[KType::下].SetYRNWant(level(), u' ', 2);
        if (rng() % 2)
            t->FRG区间不多趟.SetYR(level(), u' ');
        if (rng() % 2)
            t->FRG同嫌课量上限.SetYRNWant(level(), u' ', 1);
        if (rng() % 2)
            t->FRG有课日数多少.SetYRNWant(level(), u'≤', 3);
        if (rng() % 2)
            t->FRG有课口数多少.SetYRNWant(level(), u'≥', 4);
        if (rng() % 2)
            t->FRG有课日课数尽量均衡.SetYR(level(), u' ');
        if (rng() % 2)
            t->FRG一天不多口.SetYR(level(), u' ');
        if (rng() % 2)
            t->FRG一天之内课时跨度上限.SetYRNWant(level(), u' ', 5);
        if (rng() % 2)
            t->FRG饭从容[TJianKind::jk午间].SetYR(level(), u' ');
        if (rng() % 2)
            t->FRG一天半天不多校.SetYR(level(), rng() % 2 ? u'口' : u'日');
        if (rng() % 2)
            t->FRG一天不多强备课组.SetYR(level(), u' ');
        t->FImportance.Value = float(rng() % 3) / 2 + 0.5f;
    }
    for (TRes *r : inst.FReses)
        if (rng() % 2)
            r->FRG容量上限.SetYRNWant(level(), u' ', 1);
    for (TCourse *c : inst.FCourses)
        if (rng() % 3 == 0)
            c->FRG单时班数上限.SetYRNWant(level(), u' ', 2);
    for (TElem *e : inst.FElems) {
        if (rng() % 3 == 0)
            e->FRG一天半天不多堂.SetYR(level(), rng() % 2 ? u'口' : u'日');
        e->FRG课值周期影响均衡Enabled = rng() % 2;
    }
    for (TBan *b : inst.FBans)
        b->FImportance.Value = rng() % 2 ? 1.0f : 2.0f;
    inst.F资维权重 = 0.5f;
}

double sumAll(const TEVGeneral &g) { return g.好 + g.矬 + g.错; }

TEST(HITInvariants, RootIsTheWeightedSumOfItsStationsAndOrderDoesNotMatter)
{
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    pkgen::TSchoolSpec oneWeek;
    oneWeek.Bans = 9;
    oneWeek.Grades = 3;
    oneWeek.Xiaos = 2;
    oneWeek.TmxGroups = 3;
    pkgen::TSchoolSpec twoWeeks = oneWeek;
    twoWeeks.Weeks = 2;
    twoWeeks.Seed = 5;
    for (const pkgen::TSchoolSpec &spec : {oneWeek, twoWeeks}) {
        SCOPED_TRACE(spec.Weeks);
        std::unique_ptr<TInst> inst = pkgen::makeSchool(spec);
        std::mt19937 rng(spec.Seed);
        spreadSettings(*inst, rng);
        pkgen::placeAtRandom(rng, 0.8);
        inst->战阵开场();
        const THITO *o = THITO::Of(*inst);
        ASSERT_NE(o, nullptr);

        // The root total from the stations.
        TEVGeneral total;
        for (const THITBan *s : o->HITBans)
            total.Plus(s->EVTotal, s->Weight());
        for (const THITTeacher *s : o->HITTeachers)
            total.Plus(s->EVTotal, s->Weight());
        for (const THITRes *s : o->HITReses)
            total.Plus(s->EVTotal, s->Weight());
        for (const THITCourse *s : o->HITCourses)
            total.Plus(s->EVTotal);
        for (const THITTmx *s : o->HITTmxs)
            total.Plus(s->EVTotal);
        expectNear(total, o->EVTotal, "EVTotal");
        EXPECT_LT(o->EVTotal.错 + o->EVTotal.矬, 0) << "the random timetable breaks something";

        // The element-fed accumulators from the element stations: each
        // counts once per class and once per teacher of the element.
        TEVGeneral elemMarked;
        TEVHaonao elemBlocks;
        for (const THITElem *e : o->HITElems) {
            float through = 0;
            for (TBan *b : e->Elem->FBans)
                through += o->HITBans.Find(b)->Weight();
            for (TTeacher *t : e->Elem->FTeachers)
                through += o->HITTeachers.Find(t)->Weight();
            elemMarked.Plus(e->EV科目指定日节不排, e->Weight() * through);
            elemBlocks.Plus(e->EV不得非法连堂, e->Weight() * through);
        }
        expectNear(elemMarked, o->EV科目指定日节不排, "EV科目指定日节不排");
        EXPECT_NEAR(elemBlocks.孬, o->EV课素不得非法连堂.孬, 1e-2);
        EXPECT_NEAR(elemBlocks.好, o->EV课素不得非法连堂.好, 1e-2);

        // Class, teacher, room and course accumulators from their stations.
        TEVHaonao doubleBooked, gaps;
        TEVGeneral capacity, perDay, courseLimit;
        for (const THITTeacher *s : o->HITTeachers) {
            doubleBooked.Plus(s->EV单时课数禁超一, s->Weight());
            if (s->Teacher->FRG单日课数上限.Enabled())
                perDay.Plus(s->EV单日课数上限, s->Teacher->FRG单日课数上限.Level, s->Weight());
        }
        for (const THITBan *s : o->HITBans)
            gaps.Plus(s->EV非法空课尽量少[QType::正], s->Weight());
        for (const THITRes *s : o->HITReses)
            if (s->Res->FRG容量上限.Enabled())
                capacity.Plus(s->EV单时用量不超限, s->Res->FRG容量上限.Level, s->Weight());
        for (const THITCourse *s : o->HITCourses)
            courseLimit.Plus(s->EV单时班数上限, s->Course->FRG单时班数上限.Level);
        EXPECT_NEAR(doubleBooked.孬, o->EV教师单时课数禁超一.孬, 1e-3);
        EXPECT_NEAR(gaps.孬, o->EV班级非法空课尽量少[QType::正].孬, 1e-3);
        expectNear(capacity, o->EV资源单时用量不超限, "EV资源单时用量不超限");
        expectNear(perDay, o->EV教师单日课数上限, "EV教师单日课数上限");
        expectNear(courseLimit, o->EV科目单时班数上限, "EV科目单时班数上限");
        EXPECT_GT(sumAll(o->EV教师单日课数上限) + sumAll(o->EV资源单时用量不超限), 0) << "the gates took part";

        // Another accumulation order gives the same tree.
        std::vector<TParket *> placed(inst->FSettledParkets.begin(), inst->FSettledParkets.end());
        std::shuffle(placed.begin(), placed.end(), rng);
        const std::unique_ptr<THITO> again = THITO::BuildDetached(*inst, placed);
        EXPECT_EQ(probeDiff(probeTreeValues(*again), probeTreeValues(*o)), QStringList());
        expectNear(again->EVTotal, o->EVTotal, "shuffled EVTotal");
        EXPECT_EQ(again->NodeCount(), o->NodeCount());

        inst->战阵收场();
        EXPECT_FALSE(inst->Thescened());
        EXPECT_EQ(THITO::Of(*inst), nullptr);
    }
}

} // namespace
} // namespace pktest
