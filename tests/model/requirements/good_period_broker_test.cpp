#include "requirement_fixture.h"

#include "model/rules/rules.h"
#include "model/entities/coursub.h"
#include "model/requirements/good_period_broker.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace pk;
using namespace pktest;

namespace {

// ---- the sharing passes on their own

struct Wanted {
    int qqp;
    int preset;
    float want;
};

struct ShareCase {
    const char *name;
    float pool;
    std::vector<Wanted> courses;
};

class SharingPasses : public ::testing::TestWithParam<ShareCase> {};

TEST_P(SharingPasses, GiveEachCourseItsShareOrItsPresets)
{
    const ShareCase &c = GetParam();
    TGHBBanHGR level(QType::正, 1, nullptr);
    std::vector<std::unique_ptr<TGHBBanCourse>> records;
    for (const Wanted &w : c.courses) {
        records.push_back(std::make_unique<TGHBBanCourse>(QType::正, nullptr, nullptr));
        records.back()->QQP = w.qqp;
        records.back()->GH12Array_预置[1] = w.preset;
        level.有权各科.append(records.back().get());
    }
    level.Share(c.pool);
    for (std::size_t i = 0; i < c.courses.size(); ++i)
        EXPECT_FLOAT_EQ(records[i]->GH12Array_Want[1], c.courses[i].want) << c.name << " course " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharingPasses,
    ::testing::Values(
        // Nothing pre-set: both chosen in the first pass, 16 × 6/8 and 16 × 2/8.
        ShareCase{"proportional", 16, {{6, 0, 12}, {2, 0, 4}}},
        // B's share 4 is below its 6 pre-sets: B keeps 6, A gets the other 10.
        ShareCase{"presets beyond the share", 16, {{6, 0, 10}, {2, 6, 6}}},
        // Pre-sets within the share change nothing.
        ShareCase{"presets within the share", 16, {{6, 5, 12}, {2, 3, 4}}},
        // Ties are fixed together, then the rest shared again.
        ShareCase{"tied excess", 8, {{2, 3, 3}, {2, 3, 3}, {4, 0, 2}}},
        // No pool: every course keeps its pre-sets, nothing divides by zero.
        ShareCase{"empty pool", 0, {{3, 2, 2}, {1, 0, 0}}},
        // A negative pool ends the passes the same way.
        ShareCase{"negative pool", -3, {{6, 2, 2}, {2, 0, 0}}},
        // No weight to share by.
        ShareCase{"no weight", 5, {{0, 1, 1}}}),
    [](const auto &info) {
        std::string n = info.param.name;
        for (char &ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

// A class of a long two-week cycle holds more than 255 lessons of a kind:
// the weights and pre-sets are counted in full, not wrapped or refused.
TEST(SharingPassesRange, WeightsBeyondEightBitsAreSharedInFull)
{
    TGHBBanHGR level(QType::正, 1, nullptr);
    TGHBBanCourse a(QType::正, nullptr, nullptr), b(QType::正, nullptr, nullptr);
    a.QQP = 300;
    b.QQP = 100;
    b.GH12Array_预置[1] = 260;
    level.有权各科 = {&a, &b};
    // B's share of 400 is 100, below its 260 pre-sets: B keeps them, A gets the other 140.
    level.Share(400);
    EXPECT_FLOAT_EQ(a.GH12Array_Want[1], 140);
    EXPECT_FLOAT_EQ(b.GH12Array_Want[1], 260);
}

// ---- on a class of a task

// One class on a one-week calendar of 4 days × 7 periods whose periods 0..3
// are good (16 good slots) and, when asked, period 0 best; with make-up
// mornings on day 0 when asked.
class Broker : public School {
protected:
    void openWith(bool best, bool makeUp) { openOn(calenObject(1, 4, 0, 4, 3, 0), best, makeUp); }

    void openOn(QJsonObject calen, bool best, bool makeUp, const QString &good = QStringLiteral("0,1,2,3"))
    {
        calen.insert(QStringLiteral("好节次"), good);
        calen.insert(QStringLiteral("最好节次"), best ? QStringLiteral("0") : QString());
        if (makeUp)
            calen.insert(QStringLiteral("上午补课日次"), QStringLiteral("1000"));
        QJsonObject jo = taskObject(calen);
        jo.insert(QStringLiteral("Grades"), QStringLiteral("高一"));
        jo.insert(QStringLiteral("Xiaos"), QStringLiteral("东校"));
        addKindGroups(jo);
        inst = TInst::CreateFromJosn(jo);
        a = TCourse::MNT_New(u8("语文"));
        b = TCourse::MNT_New(u8("体育"));
        c = TCourse::MNT_New(u8("美术"));
        cls = TBan::MNT_New(QStringLiteral("A1"));
    }

    void right(TCourse *course, int gh, bool value)
    {
        TCoursub *sub = course->FCoursubs.first();
        if (sub->FGH12Array_有权[gh] != value)
            course->MNT_GH12Change(sub, gh, value);
    }

    TElem *plan(TCourse *course, TBan *ban, int regular, int makeUp = 0)
    {
        const int weeks = inst->FCalen->NUM_W();
        TElem::TSeedInfo seed = TElem::TSeedInfo::CreateEmpty(course, course->FCoursubs.first(), {ban});
        seed.课节数[QType::正] = TWTASInt::Create(weeks, {regular});
        seed.课节数[QType::补] = TWTASInt::Create(weeks, {makeUp});
        auto *e = new TElem(seed);
        e->ApplyCountsAsLessons();
        RequirementsDoAfter_ElemNew(e);
        return e;
    }

    // The class's run-time tables as the run-time state builds them for a
    // class without groups: its own tables.
    void effectiveTables(TBan *ban)
    {
        ban->FRG预排表 = std::make_unique<TRG预排表>(TBT::班, ban->FRG个设预排表->SaveToFNS());
        ban->FRG不排表 = std::make_unique<TRG日节警戒表>(ban->FRG个设不排表->SaveToFNS());
    }

    void presetGood(TBan *ban, TCourse *course, int n, int week = 0, int perDay = 4)
    {
        for (int i = 0; i < n; ++i)
            ban->FRG个设预排表->WDHSet(week, i / perDay, i % perDay, course, {});
    }

    TCourse *a = nullptr, *b = nullptr, *c = nullptr;
    TBan *cls = nullptr;
};

TEST_F(Broker, ClassCasesShareTheSixteenGoodSlots)
{
    openWith(false, false);
    right(a, 1, true);
    right(b, 1, true);
    right(c, 1, false);
    plan(a, cls, 6);
    plan(b, cls, 2);

    effectiveTables(cls);
    {
        TGHBBan broker(QType::正, cls);
        EXPECT_FALSE(broker.GH12Array_HGR[2]); // no best periods
        EXPECT_EQ(broker.GH12Array_HGR[1]->Calc范围工作节数(), 16);
        EXPECT_FLOAT_EQ(broker.Courses_GHB.value(a)->GH12Array_Want[1], 12);
        EXPECT_FLOAT_EQ(broker.Courses_GHB.value(b)->GH12Array_Want[1], 4);
        EXPECT_FLOAT_EQ(broker.Courses_GHB.value(a)->GH12Array_Want[2], 0);
    }

    presetGood(cls, b, 6);
    effectiveTables(cls);
    {
        TGHBBan broker(QType::正, cls);
        EXPECT_EQ(broker.Courses_GHB.value(b)->GH12Array_预置[1], 6);
        EXPECT_FLOAT_EQ(broker.Courses_GHB.value(b)->GH12Array_Want[1], 6);
        EXPECT_FLOAT_EQ(broker.Courses_GHB.value(a)->GH12Array_Want[1], 10);
    }
}

TEST_F(Broker, PresetsWithoutTheRightShrinkThePoolAndWantNothing)
{
    openWith(false, false);
    right(a, 1, true);
    right(c, 1, false);
    plan(a, cls, 6);
    plan(c, cls, 3);
    // Every good slot is not to be scheduled, yet 美术 is pre-set on three.
    for (int d = 0; d < 4; ++d)
        for (int h = 0; h < 4; ++h)
            cls->MNT_个设不排DHSet(d, h, EType::Y);
    presetGood(cls, c, 3);
    effectiveTables(cls);

    TGHBBan broker(QType::正, cls);
    TGHBBanHGR &good = *broker.GH12Array_HGR[1];
    EXPECT_EQ(good.无权各科, QList<TGHBBanCourse *>{broker.Courses_GHB.value(c)});
    EXPECT_FLOAT_EQ(good.Calc初始拟竞标的(), -3);
    EXPECT_FLOAT_EQ(broker.Courses_GHB.value(c)->GH12Array_Want[1], 0);
    EXPECT_FLOAT_EQ(broker.Courses_GHB.value(a)->GH12Array_Want[1], 0);
}

TEST_F(Broker, InnerRequirementsAreBuiltPerCourseKindAndGradeAndFreedAgain)
{
    openWith(true, true);
    right(a, 1, true);
    right(a, 2, true);
    right(b, 1, false);
    right(b, 2, false);
    plan(a, cls, 6, 1);
    plan(b, cls, 2);
    // A second class with 300 regular lessons, past an 8-bit count: its
    // courses get their requirements like any other class's.
    TBan *big = TBan::MNT_New(QStringLiteral("B9"));
    right(c, 1, true);
    plan(a, big, 200);
    plan(c, big, 100);
    TBist *custom = TBist::MNT_Custom_New();
    custom->MNT_Custom_BanAdd(cls);
    const QJsonObject before = inst->SaveToJosn();
    for (TBan *ban : inst->FBans)
        effectiveTables(ban);

    TBist::ConstructInnerGHs();
    EXPECT_EQ(entityFaults(*inst), QStringList());
    const TCalen &calen = *inst->FCalen;
    struct Expect {
        TCourse *course;
        QType q;
        int gh;
        QChar mode;
    };
    // 正 for both courses and grades; 补 only for 语文, the one with make-up
    // lessons.
    const Expect expected[] = {{a, QType::正, 1, u'≥'}, {a, QType::正, 2, u'≥'}, {b, QType::正, 1, u'≤'},
                               {b, QType::正, 2, u'≤'}, {a, QType::补, 1, u'≥'}, {a, QType::补, 2, u'≥'}};
    int inner = 0;
    for (const TBist *r : inst->FBists)
        inner += r->IsCustom() ? 0 : 1;
    // 语文 and 美术 of the big class, both grades each.
    EXPECT_EQ(inner, int(std::size(expected)) + 4);
    for (const Expect &e : expected) {
        TBist *r = cls->FCourses_About.value(e.course)->CVArray_GH12Array_Bist[e.q][e.gh];
        ASSERT_TRUE(r) << e.course->FName.toStdString() << int(e.q) << e.gh;
        EXPECT_EQ(r->FBans, QList<TBan *>{cls});
        EXPECT_EQ(r->FCourses, QList<TCourse *>{e.course});
        EXPECT_TRUE(r->FCourseLtd);
        EXPECT_EQ(r->FQ, e.q);
        EXPECT_EQ(r->FRG.Level, EType::Y);
        EXPECT_EQ(r->FRG.Mode, e.mode);
        EXPECT_TRUE(r->FRG.NAuto);
        EXPECT_FALSE(r->FRG.zidong);
        const TTimapDHTYP typ = e.q == QType::正 ? (e.gh == 1 ? TTimapDHTYP::timapdhtyp正GH1 : TTimapDHTYP::timapdhtyp正GH2)
                                                 : (e.gh == 1 ? TTimapDHTYP::timapdhtyp补GH1 : TTimapDHTYP::timapdhtyp补GH2);
        EXPECT_TRUE(r->FTimapDH.CheckSameTo(calen.TypicalTimapDHs().at(typ)));
        if (e.course == b) {
            EXPECT_FLOAT_EQ(r->FRG.NWant, 0);
        }
    }
    // The wanted number is the broker's.
    TGHBBan broker(QType::正, cls);
    EXPECT_FLOAT_EQ(cls->FCourses_About.value(a)->CVArray_GH12Array_Bist[QType::正][1]->FRG.NWant,
                    broker.Courses_GHB.value(a)->GH12Array_Want[1]);
    TGHBBan bigBroker(QType::正, big);
    ASSERT_TRUE(big->FCourses_About.value(a)->CVArray_GH12Array_Bist[QType::正][1]);
    EXPECT_FLOAT_EQ(big->FCourses_About.value(a)->CVArray_GH12Array_Bist[QType::正][1]->FRG.NWant,
                    bigBroker.Courses_GHB.value(a)->GH12Array_Want[1]);
    EXPECT_GT(bigBroker.Courses_GHB.value(a)->GH12Array_Want[1], 0);
    // Never stored.
    EXPECT_EQ(jsonDiff(inst->SaveToJosn(), before), QStringList());

    TBist::DestructInnerGHs();
    EXPECT_EQ(inst->FBists, QList<TBist *>{custom});
    for (TCourse *course : {a, b})
        for (QType q : {QType::正, QType::补})
            for (int gh = 1; gh <= 2; ++gh)
                EXPECT_FALSE(cls->FCourses_About.value(course)->CVArray_GH12Array_Bist[q][gh]);
    EXPECT_EQ(entityFaults(*inst), QStringList());
}

TEST_F(Broker, ACalendarWithoutBestOrMakeUpPeriodsMakesNoneOfThose)
{
    openWith(false, false);
    right(a, 1, true);
    plan(a, cls, 6, 0);
    effectiveTables(cls);
    TBist::ConstructInnerGHs();
    ASSERT_EQ(inst->FBists.size(), 1);
    EXPECT_EQ(inst->FBists.first()->FBistKind, TBistKind::BistKindInnerGH1);
    EXPECT_EQ(inst->FBists.first()->FQ, QType::正);
    TBist::DestructInnerGHs();
    EXPECT_TRUE(inst->FBists.isEmpty());
}

// A two-week cycle of 15 days of 16 periods, the first 10 good, holds 300
// good slots a class; with 100 and 140 regular lessons a week the weights
// (200 and 280 over the cycle) and b's pre-sets (280) pass 255.
TEST_F(Broker, WeightsAndPresetsBeyondEightBitsAreShared)
{
    openOn(calenObject(2, 15, 0, 8, 8, 0), false, false, QStringLiteral("0,1,2,3,4,5,6,7,8,9"));
    right(a, 1, true);
    right(b, 1, true);
    plan(a, cls, 100);
    plan(b, cls, 140);
    presetGood(cls, b, 140, 0, 10);
    presetGood(cls, b, 140, 1, 10);
    effectiveTables(cls);
    TGHBBan broker(QType::正, cls);
    EXPECT_EQ(broker.GH12Array_HGR[1]->Calc范围工作节数(), 300);
    EXPECT_EQ(broker.Courses_GHB.value(a)->QQP, 200);
    EXPECT_EQ(broker.Courses_GHB.value(b)->QQP, 280);
    EXPECT_EQ(broker.Courses_GHB.value(b)->GH12Array_预置[1], 280);
    // b's share (175) is below its 280 pre-sets: b keeps them, a gets the other 20.
    EXPECT_FLOAT_EQ(broker.Courses_GHB.value(b)->GH12Array_Want[1], 280);
    EXPECT_FLOAT_EQ(broker.Courses_GHB.value(a)->GH12Array_Want[1], 20);
}

} // namespace
