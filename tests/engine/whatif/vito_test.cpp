// The what-if root on one class's week: what a take-off and a put-on
// accumulate, the run-start rule and the adjacent-pair rule that the tree
// computes only in some cases, the comparison of two moves and the
// improvement test, the rules' read-outs of a move (hard part and trend).

#include "../runtime/runtime_fixture.h"
#include "vit_check.h"

#include "core/notifier.h"
#include "core/rule.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "model/rules/rules.h"
#include "engine/runtime/run_time_state.h"
#include "engine/tree/hit_ban.h"
#include "model/entities/ban.h"
#include "model/entities/exclusions.h"
#include "model/tables/warning_table.h"

#include <cmath>

using namespace pk;
using namespace pktest;

namespace {

// Each test starts from one class C1 taught by two teachers. 语文's lessons come out as two double
// pieces and 数学's as three singles: SetUp sorts every regular piece by NOH, with 2 going to
// doubles and anything else to singles. The two size asserts guard the indexing that the tests do
// later (doubles[0], singles[0]).
class WhatIf : public RuntimeSchool {
protected:
    void SetUp() override
    {
        openWith(1, 4);
        c1 = klass(text("C1"));
        zhang = TTeacher::MNT_New(text("张"));
        wang = TTeacher::MNT_New(text("王"));
        yuwen = TCourse::MNT_New(text("语文"));
        shuxue = TCourse::MNT_New(text("数学"));
        TElem *y = lessons(yuwen, {c1}, {zhang}, 4, 2);
        TElem *s = lessons(shuxue, {c1}, {wang}, 3);
        for (TElem *e : {y, s})
            for (TPatt *patt : e->FPatts[QType::正])
                for (TParket *p : patt->FParkets)
                    (p->NOH() == 2 ? doubles : singles).append(p);
        ASSERT_EQ(doubles.size(), 2);
        ASSERT_EQ(singles.size(), 3);
    }
    void TearDown() override
    {
        // Only a test that entered the mode leaves it. Cached moves are freed first, then every
        // mobilized piece is demobilized (walking a copy of the list), and only then does the mode
        // end.
        if (inst->Thescened()) {
            TVari::FreeAll();
            for (TParket *p : QList<TParket *>(SOW战阵(*inst).FSOWMobilizedParkets))
                p->SOWDemobilize();
            inst->战阵收场();
        }
        RuntimeSchool::TearDown();
    }

    // Pieces must be put on before this is called, because the mode starts from their placement.
    // All five pieces are mobilized, but positions are mobilized only for the figures of
    // doubles[0] and singles[0], the pieces the tests move. A test that moves another piece
    // mobilizes that piece's positions itself.
    void enterMode()
    {
        inst->战阵开场();
        for (TParket *p : doubles + singles)
            p->SOWMobilize();
        for (TParket *p : {doubles[0], singles[0]})
            p->Patt()->FPigure->SOWMobilizePosites();
    }

    // The position of p's figure that starts at day d, period h of the current calendar.
    static TPosite *at(const TParket *p, int d, int h)
    {
        return p->Patt()->FPigure->PositeAt(currentCalen()->ArrayDHours()(d, h));
    }
    // The factor the tree puts on this class's values: the class's own importance times the task's
    // class weight. The run-start test expects one run's value multiplied by it.
    float classWeight() const { return c1->FImportance.Value * inst->F班维权重; }

    TBan *c1 = nullptr;
    TTeacher *zhang = nullptr;
    TTeacher *wang = nullptr;
    TCourse *yuwen = nullptr;
    TCourse *shuxue = nullptr;
    QList<TParket *> doubles;
    QList<TParket *> singles;
};

TEST_F(WhatIf, TakeOffAndPutOnAccumulateOneDirectionOnly)
{
    // The double is placed before the mode opens, so its take-off below is evaluated against a
    // tree that already counts it.
    doubles[0]->PutOn(at(doubles[0], 0, 0));
    enterMode();
    TVari *off = doubles[0]->QuestVari(nullptr);
    const TVITO *o = off->VITO();
    ASSERT_EQ(o->ArrayVITBans.size(), 1);
    const TVITBan *b = o->ArrayVITBans[0];
    // Taking off a double removes two lessons from the class. Each of its two cells loses one
    // lesson and is left without an element, so the class items record only the removing
    // direction.
    EXPECT_EQ(b->已排课数Change, -2);
    EXPECT_EQ(b->ArrayVITWDHours.size(), 2);
    for (const TVITBanWDHour *c : b->ArrayVITWDHours) {
        EXPECT_EQ(c->课数Change, -1);
        EXPECT_EQ(c->ElemAfter, nullptr);
    }
    EXPECT_TRUE(o->ArrayVITCourses.isEmpty()) << "no course has a limit of simultaneous classes";

    // The put-on is evaluated while the take-off is still cached and unexecuted. It adds one
    // lesson to one cell, and that cell does have an element after the move.
    TVari *on = singles[0]->QuestVari(at(singles[0], 3, 2));
    const TVITBan *b2 = on->VITO()->ArrayVITBans[0];
    EXPECT_EQ(b2->已排课数Change, 1);
    ASSERT_EQ(b2->ArrayVITWDHours.size(), 1);
    EXPECT_NE(b2->ArrayVITWDHours[0]->ElemAfter, nullptr);
    on->Execute();
    EXPECT_EQ(keptVersusRebuilt(*inst, false), QStringList());
}

// A run start at a marked cell counts the rule's value of one run in the
// tree; moving it away must change the tree by exactly that value.
TEST_F(WhatIf, RunStartRuleChangesByTheValueOfOneRun)
{
    // The rule gets its one part switched on. The class's table for 2 (CourseDHSet) marks 语文 at
    // day 0, period 0 at level R. The double is put on exactly there, so the root's 错 for this
    // rule starts out negative.
    inst->FRUEnableds[TRU班级指定时间不排节连::Class] = {true};
    c1->FRG指定时间不排节连个设[2]->CourseDHSet(yuwen, 0, 0, EType::R);
    doubles[0]->PutOn(at(doubles[0], 0, 0));
    enterMode();
    ASSERT_TRUE(c1->FRG指定时间不排节连[2]);
    EType e = EType::G;
    ASSERT_TRUE(c1->FRG指定时间不排节连[2]->DHCheckYR(0, 0, yuwen, e));
    ASSERT_TRUE(THITO::Of(*inst)->Rules().On[3]);
    const THITO *root = THITO::Of(*inst);
    ASSERT_LT(root->EV班级指定时间不排节连.错, 0) << "the placed run breaks the rule";

    // A start at day 2, period 0 is unmarked. The change is expected to be exactly minus one run's
    // value from CalcEV(1), scaled by classWeight(): 好 is checked against 好, and 错 against 孬.
    TVari *away = doubles[0]->QuestVari(at(doubles[0], 2, 0));
    ASSERT_TRUE(away->IsPassable());
    const TEVGeneral change = away->VITO()->Changes.EV班级指定时间不排节连;
    const TEVHaonao one = TRU班级指定时间不排节连::CalcEV(1);
    EXPECT_FLOAT_EQ(float(change.好), -one.好 * classWeight());
    EXPECT_FLOAT_EQ(float(change.错), -one.孬 * classWeight());
    EXPECT_GT(away->VITO()->EVTotalChange.错, 0) << "leaving the marked start improves";
    away->Execute();
    EXPECT_EQ(keptVersusRebuilt(*inst, false), QStringList());
    // After the move the rule's error in the root is zero within tolerance, because the only
    // marked run has gone.
    EXPECT_NEAR(THITO::Of(*inst)->EV班级指定时间不排节连.错, 0, kEVTolerance);

    // The way back is evaluated on the updated tree and adds the same one-run value, with a
    // positive sign.
    TVari *back = doubles[0]->QuestVari(at(doubles[0], 0, 0));
    EXPECT_FLOAT_EQ(float(back->VITO()->Changes.EV班级指定时间不排节连.错), one.孬 * classWeight());
    back->Execute();
    EXPECT_EQ(keptVersusRebuilt(*inst, false), QStringList());
}

// The tree judges adjacent periods by the class's own pairs only when the
// class has some; a class without them that still has no-break items (the
// task has ordered pairs) must get no change for that rule.
TEST_F(WhatIf, AdjacentPairRuleOnlyForClassesWithPairs)
{
    // An ordered 语文-then-数学 pair is created, but the class gets no pair of its own, which the
    // FCmx1s check confirms. The ordered pair still makes the tree build no-break items for C1,
    // and those items must carry nothing for the class-pair rule.
    T前后节互斥科目对::TSeedInfo pair;
    pair.前科 = yuwen;
    pair.后科 = shuxue;
    new T前后节互斥科目对(pair);
    singles[0]->PutOn(at(singles[0], 0, 2));
    enterMode();
    ASSERT_TRUE(c1->FCmx1s.isEmpty());
    TVari *m = doubles[0]->QuestVari(at(doubles[0], 0, 0));
    ASSERT_TRUE(m->IsPassable());
    const TVITBan *b = m->VITO()->ArrayVITBans[0];
    ASSERT_FALSE(b->ArrayVITWD无间s.isEmpty()) << "the ordered pairs make no-break items";
    EXPECT_LT(b->EV前后节互斥科目对Change.孬, 0) << "语文 just before 数学";
    // Each no-break item's class-pair part is all zero, and so is the rule's total change. The
    // ordered-pair rule, by contrast, moved (the 孬 check above).
    for (const TVITBanWD无间 *j : b->ArrayVITWD无间s)
        EXPECT_FALSE(j->EV科目前后节次不相邻Change.好 || j->EV科目前后节次不相邻Change.矬 || j->EV科目前后节次不相邻Change.错);
    const TEVGeneral none = m->VITO()->Changes.EV班级科目前后节次不相邻;
    EXPECT_EQ(none.好 + none.矬 + none.错, 0);
    m->Execute();
    EXPECT_EQ(keptVersusRebuilt(*inst, false), QStringList());
}

TEST_F(WhatIf, ComparisonRoundsTheSecondOperandAndImprovementReadsTheSigns)
{
    doubles[0]->PutOn(at(doubles[0], 0, 0));
    enterMode();
    // Both evaluations are used only as holders for EVTotalChange. The values are overwritten case
    // by case, so where the moves actually go does not matter.
    TVITO &a = *doubles[0]->QuestVari(at(doubles[0], 1, 0))->VITO();
    TVITO &b = *doubles[0]->QuestVari(at(doubles[0], 2, 0))->VITO();
    struct Case {
        const char *name;
        TEVGeneral a, b;
        TDR expected;
    };
    // The rows show the order of comparison: 错 first, then 矬, then 好. A larger value wins, giving
    // -1 when b is ahead. For example, {0,1,0} against {9,0,0} gives 1 because 矬 decides before 好
    // is read.
    const Case cases[] = {
        {"错 decides first", {9, 9, -1}, {0, 0, 0}, -1},
        {"then 矬", {0, 1, 0}, {9, 0, 0}, 1},
        {"then 好", {2, 0, 0}, {1, 0, 0}, 1},
        {"equal in single precision", {0.5, -0.25, 0}, {0.5, -0.25, 0}, 0},
        // 0.1 rounds up in single precision, so the second operand is larger.
        {"equal doubles, second rounded", {0.1, 0, 0}, {0.1, 0, 0}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        a.EVTotalChange = c.a;
        b.EVTotalChange = c.b;
        EXPECT_EQ(a.CompareTo(b), c.expected);
    }

    RecordingNotifier rec;
    ScopedNotifier scope(&rec);
    // A NaN in 矬 gives 0 instead of an order. Exactly one message is reported, and its text is the
    // first operand's 好 value, 1.5.
    a.EVTotalChange = {1.5, std::nan(""), 0};
    b.EVTotalChange = {0, 0, 0};
    EXPECT_EQ(a.CompareTo(b), 0);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].text, QStringLiteral("1.5"));

    struct Sign {
        TEVGeneral v;
        bool improves;
    };
    // Improves reads 错 first: any positive 错 improves, even with 好 and 矬 at -5. With 错 at zero,
    // the sign of 矬 decides. With both at zero, a positive 好 still improves. All zeros do not, and
    // neither does a negative 错 ({9,9,-1}).
    const Sign signs[] = {{{0, 0, 1}, true}, {{-5, -5, 1}, true},  {{5, 1, 0}, true},  {{5, -1, 0}, false},
                          {{1, 0, 0}, true}, {{0, 0, 0}, false},   {{9, 9, -1}, false}};
    for (const Sign &s : signs) {
        a.EVTotalChange = s.v;
        EXPECT_EQ(a.Improves(), s.improves) << s.v.好 << ' ' << s.v.矬 << ' ' << s.v.错;
    }
}

TEST_F(WhatIf, RulesReadTheirHardPartAndTrendFromTheMove)
{
    doubles[0]->PutOn(at(doubles[0], 0, 0));
    enterMode();
    TVITO &o = *doubles[0]->QuestVari(at(doubles[0], 1, 0))->VITO();
    const TRule &limit = *ruleManager().Find(TRuleClass{1});  // a TEVGeneral field
    const TRule &blocks = *ruleManager().Find(TRuleClass{6}); // a TEVHaonao field of level R
    const TRule &load = *ruleManager().Find(TRuleClass{13});  // a TEVHaonao field of level Y
    using T = TEQ黄红变化趋势;
    struct Case {
        double 矬, 错;
        bool has;
        T trend;
    };
    const Case cases[] = {
        {1, 0, true, T::Y升},    {-1, 0, true, T::Y降},   {0, 1, true, T::R升},    {0, -1, true, T::R降},
        {1, 1, true, T::Y升R升}, {1, -1, true, T::Y升R降}, {-1, 1, true, T::Y降R升}, {-1, -1, true, T::Y降R降},
        {0, 0, false, T::Y升},
    };
    for (const Case &c : cases) {
        o.Changes.EV科目单时班数上限 = {3, c.矬, c.错};
        T trend{};
        EXPECT_EQ(limit.TryGetVITO黄红变化趋势ID(&o, trend), c.has) << c.矬 << ' ' << c.错;
        if (c.has) {
            EXPECT_EQ(trend, c.trend) << c.矬 << ' ' << c.错;
        }
        // The error value is the 错 part as a float whether or not a trend exists.
        EXPECT_EQ(limit.GetVITO错值(&o, 0), float(c.错));
    }
    // The rule at level R reads the -2 as R降 with error -2. The rule at level Y reads the 0.5 as
    // Y升 with error 0, so a Y-level field never reports an error value.
    o.Changes.EV课素不得非法连堂 = {0, -2};
    o.Changes.EV班级课负周期影响均衡 = {0, 0.5f};
    T trend{};
    ASSERT_TRUE(blocks.TryGetVITO黄红变化趋势ID(&o, trend));
    EXPECT_EQ(trend, T::R降);
    EXPECT_EQ(blocks.GetVITO错值(&o, 0), -2.0f);
    ASSERT_TRUE(load.TryGetVITO黄红变化趋势ID(&o, trend));
    EXPECT_EQ(trend, T::Y升);
    EXPECT_EQ(load.GetVITO错值(&o, 0), 0.0f);
    // Cleared to zero, the R-level field yields no trend again.
    o.Changes.EV课素不得非法连堂 = {};
    EXPECT_FALSE(blocks.TryGetVITO黄红变化趋势ID(&o, trend));
}

// Two cached moves on disjoint classes stay built when one is executed; a
// move sharing the class goes stale and, rebuilt, equals a fresh one.
TEST_F(WhatIf, ExecutedMoveMakesOnlyItsMatesStale)
{
    // A second class with its own course, teacher and element shares no station with C1. Its one
    // piece is mobilized separately because enterMode only handles C1's pieces.
    TBan *c2 = klass(text("C2"));
    TElem *e = lessons(TCourse::MNT_New(text("英语")), {c2}, {TTeacher::MNT_New(text("李"))}, 2);
    TParket *other = e->FPatts[QType::正].first()->FParkets.first();
    doubles[0]->PutOn(at(doubles[0], 0, 0));
    singles[0]->PutOn(at(singles[0], 4, 0));
    enterMode();
    other->SOWMobilize();
    other->Patt()->FPigure->SOWMobilizePosites();

    // Three moves are cached before anything executes. mine moves a C1 single and so shares the
    // class station with go. theirs moves C2's piece.
    TVari *mine = singles[0]->QuestVari(at(singles[0], 3, 1));
    TVari *theirs = other->QuestVari(at(other, 1, 1));
    TVari *go = doubles[0]->QuestVari(at(doubles[0], 2, 0));
    ASSERT_FALSE(mine->VITO()->Debuilded());
    ASSERT_FALSE(theirs->VITO()->Debuilded());
    go->Execute();
    EXPECT_TRUE(mine->VITO()->Debuilded()) << "it shares the class station";
    EXPECT_FALSE(theirs->VITO()->Debuilded()) << "another class, teacher and element";
    EXPECT_EQ(staleCounterFaults(*mine->VITO()), QStringList());
    // Once rebuilt, the stale evaluation must match a fresh one for the same target. The test
    // created fresh itself, so it deletes it.
    mine->VITO()->ReBuild();
    EXPECT_FALSE(mine->VITO()->Debuilded());
    TVari *fresh = singles[0]->QuestVari(at(singles[0], 3, 1));
    expectNear(mine->VITO()->EVTotalChange, fresh->VITO()->EVTotalChange, "rebuilt against fresh");
    delete fresh;
    // Executing the rebuilt evaluation must still keep the tree equal to a full rebuild.
    mine->Execute();
    EXPECT_EQ(keptVersusRebuilt(*inst, false), QStringList());
}

} // namespace
