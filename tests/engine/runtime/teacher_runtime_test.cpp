// The teacher's run-time set-up: the automatic daily cap, the strict limit of
// consecutive lessons, and the progress groups of its main subjects.

#include "runtime_fixture.h"

#include <functional>

using namespace pk;
using namespace pktest;

namespace {

class TeacherRuntime : public RuntimeSchool {
protected:
    void TearDown() override
    {
        if (inst && inst->Thescened())
            inst->战阵收场();
        RuntimeSchool::TearDown();
    }

    // 张 teaches the main subject 语文 to `classes` classes, `regular`
    // single regular lessons each a week.
    void mainTeacher(int weeks, int morning, int classes, int regular)
    {
        openWith(weeks, morning);
        yuwen = mainCourse("语文");
        zhang = TTeacher::MNT_New(text("张"));
        for (int i = 0; i < classes; ++i)
            lessons(yuwen, {klass(QStringLiteral("C%1").arg(i + 1))}, {zhang}, regular);
    }

    TCourse *yuwen = nullptr;
    TTeacher *zhang = nullptr;
};

struct CapCase {
    const char *name;
    int morning;
    std::function<void(TTeacher *)> setUp;
    float want;
};

TEST_F(TeacherRuntime, AutomaticDailyCap)
{
    // Three classes of four lessons: 12 counted lessons in a one-week cycle.
    const auto daysWanted = [](QChar mode, float n) {
        return [=](TTeacher *t) {
            t->FRG有课日数多少.Level = EType::R;
            t->FRG有课日数多少.Mode = mode;
            t->FRG有课日数多少.NWant = n;
        };
    };
    const QList<CapCase> cases = {
        {"five usable days", 4, [](TTeacher *) {}, 3},
        {"four usable days: an exact quotient goes up", 4,
         [](TTeacher *t) {
             for (int h = 0; h < 7; ++h)
                 t->MNT_个设不排DHSet(4, h, EType::R);
         },
         4},
        {"no usable day", 4,
         [](TTeacher *t) {
             for (int d = 0; d < 5; ++d)
                 for (int h = 0; h < 7; ++h)
                     t->MNT_个设不排DHSet(d, h, EType::R);
         },
         13},
        {"a strict number of days below the usable ones", 4, daysWanted(u'=', 2), 7},
        {"an at-least number of days limits nothing", 4, daysWanted(u'≥', 2), 3},
        {"a wanted number of days of 0 limits nothing", 4, daysWanted(u'=', 0), 3},
        {"a wanted number above 127 is a large number", 4, daysWanted(u'≤', 200), 3},
        {"a progress group of 3 classes, 2 a class in a run", 6, [](TTeacher *) {}, 6},
    };
    for (const CapCase &c : cases) {
        SCOPED_TRACE(c.name);
        inst.reset();
        mainTeacher(1, c.morning, 3, 4);
        zhang->FRG单日课数上限.SetZidong();
        c.setUp(zhang);
        inst->战阵开场();
        EXPECT_EQ(zhang->FRG单日课数上限.Level, EType::R);
        EXPECT_EQ(zhang->FRG单日课数上限.NWant, c.want);
        EXPECT_TRUE(zhang->FRG单日课数上限.zidong);
        inst->战阵收场();
    }
}

TEST_F(TeacherRuntime, AutomaticDailyCapOfATeacherWithoutMainSubjectsIsOff)
{
    openWith(1, 4);
    TCourse *pe = TCourse::MNT_New(text("体育"));
    TTeacher *li = TTeacher::MNT_New(text("李"));
    lessons(pe, {klass(text("C1"))}, {li}, 12);
    li->FRG单日课数上限.SetZidong();
    inst->战阵开场();
    EXPECT_EQ(li->FRG单日课数上限.Level, EType::G);
}

TEST_F(TeacherRuntime, StrictConsecutiveLimitPerHalfDay)
{
    mainTeacher(1, 4, 1, 4); // 4 morning and 3 afternoon periods
    TTeacher *t = zhang;
    const auto gate = [](TRuleGate &g, EType level, float n) {
        g.Level = level;
        g.NWant = n;
    };
    // Soft settings limit nothing: the calendar's longest runs.
    gate(t->FRG单日课数上限, EType::Y, 1);
    gate(t->FRG单口课数上限[KType::上], EType::Y, 1);
    EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::A, false), 4);
    EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::P, false), 3);
    // Daily cap R 4, morning cap R 3, no strict run cap.
    gate(t->FRG单日课数上限, EType::R, 4);
    gate(t->FRG单口课数上限[KType::上], EType::R, 3);
    EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::A, false), 3);
    // The daily cap counts unless left out; the afternoon has its own caps.
    gate(t->FRG单日课数上限, EType::R, 2);
    EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::A, false), 2);
    EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::A, true), 3);
    gate(t->FRG单趟课数上限[KType::下], EType::R, 1);
    EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::P, true), 1);
    EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::A, true), 3);
    // A large number is not a negative byte.
    gate(t->FRG单日课数上限, EType::R, 200);
    gate(t->FRG单口课数上限[KType::上], EType::G, 0);
    EXPECT_EQ(t->Calc真正连续节数限制OfAP(SType::A, false), 4);
    EXPECT_FAULT(t->Calc真正连续节数限制OfAP(SType::M, false), "TTeacher.Calc真正连续节数限制OfAP");
}

TEST_F(TeacherRuntime, ProgressGroupsByRunProfile)
{
    openWith(1, 4);
    yuwen = mainCourse("语文");
    zhang = TTeacher::MNT_New(text("张"));
    QList<TElem *> same;
    // Three classes with 3 single and 1 double regular lesson, one with
    // 5 singles, one with no regular lesson: one group of the three.
    for (const char *name : {"C1", "C2", "C3"})
        same.append(lessons(yuwen, {klass(text(name))}, {zhang}, 5, 1));
    TElem *other = lessons(yuwen, {klass(text("C4"))}, {zhang}, 5);
    lessons(yuwen, {klass(text("C5"))}, {zhang}, 0);
    inst->战阵开场();
    ASSERT_EQ(zhang->FTPGs.size(), 1);
    const TTeacherTPG *g = zhang->FTPGs.first();
    EXPECT_EQ(g->FElems, same);
    EXPECT_EQ(g->FBans.size(), 3);
    EXPECT_EQ(g->FCoursub, yuwen->FCoursubs.first());
    EXPECT_EQ(g->F课路数, 3);
    EXPECT_EQ(g->F课头数, 4);
    EXPECT_EQ(g->F课节总数, 15);
    // 3 single runs × M(1, 3) + 1 double × M(2, 3) = 3 × 3 + 12.
    EXPECT_EQ(g->F进度节连积数累计至少差值, 21);
    for (TElem *e : same)
        EXPECT_EQ(e->FTPGs.value(zhang), g);
    EXPECT_TRUE(other->FTPGs.isEmpty());
    EXPECT_EQ(TTeacherTPG::CalcM(1, 2), 1);
    EXPECT_EQ(TTeacherTPG::CalcM(2, 2), 4);

    // Head orders: singles 0..2, the double 3; nothing past the runs.
    EXPECT_EQ(g->Calc头序Of节连课次(1, 2), 2);
    EXPECT_EQ(g->Calc头序Of节连课次(2, 0), 3);
    EXPECT_FAULT(g->Calc头序Of节连课次(1, 3), "TTeacherTPG.Calc头序Of节连课次");
    EXPECT_FAULT(g->Calc头序Of节连课次(3, 0), "TTeacherTPG.Calc头序Of节连课次");
    EXPECT_FAULT(g->Calc头序Of节连课次(0, 0), "TTeacherTPG.Calc头序Of节连课次");
    EXPECT_EQ(g->Calc进度积数差值({{{1, 0, 0}}, {{3, 1, 0}}, {{2, 1, 0}}}), (2 + 0 + 1) + (1 + 0 + 0));
    EXPECT_FAULT(g->Calc进度积数差值({{{1, 0, 0}}}), "TTeacherTPG.Calc进度积数差值");
}

TEST_F(TeacherRuntime, HeadOrdersCountOverTheWholeTwoWeekCycle)
{
    mainTeacher(2, 4, 2, 2); // two singles a week in both weeks
    inst->战阵开场();
    ASSERT_EQ(zhang->FTPGs.size(), 1);
    const TTeacherTPG *g = zhang->FTPGs.first();
    EXPECT_EQ(g->F课头数, 4);
    EXPECT_EQ(g->Calc头序Of节连课次(1, 3), 3) << "the second week's last run";
    EXPECT_FAULT(g->Calc头序Of节连课次(1, 4), "TTeacherTPG.Calc头序Of节连课次");
    const auto heads = g->Create各天各头路数(7);
    ASSERT_EQ(heads.size(), 2u);
    ASSERT_EQ(heads[1].size(), 5u);
    EXPECT_EQ(heads[1][4], std::vector<quint8>(4, 7));
}

TEST_F(TeacherRuntime, ManyParallelClassesFormOneGroup)
{
    // More classes than any permutation table has rows for: the set-up reads
    // nothing out of range (the sanitizer build watches).
    mainTeacher(1, 4, 11, 2);
    zhang->FRG单日课数上限.SetZidong();
    inst->战阵开场();
    ASSERT_EQ(zhang->FTPGs.size(), 1);
    EXPECT_EQ(zhang->FTPGs.first()->F课路数, 11);
    // 2 single runs × M(1, 11) = 2 × (10 + 45).
    EXPECT_EQ(zhang->FTPGs.first()->F进度节连积数累计至少差值, 110);
    // 22 lessons over 5 days; a run of 4 periods gives no class a lesson.
    EXPECT_EQ(zhang->FRG单日课数上限.NWant, 5.0f);
}

TEST_F(TeacherRuntime, BackToBackTeachingNeedsSingleClassesAndTeachers)
{
    openWith(1, 4);
    yuwen = mainCourse("语文");
    zhang = TTeacher::MNT_New(text("张"));
    TTeacher *li = TTeacher::MNT_New(text("李"));
    zhang->FRG主科所教各班连上.Level = EType::R;
    zhang->FRG主科所教各班连上.Mode = u'Ⅱ';
    li->FRG主科所教各班连上 = zhang->FRG主科所教各班连上;
    lessons(yuwen, {klass(text("C1"))}, {zhang}, 5, 1);
    lessons(yuwen, {klass(text("C2"))}, {zhang}, 5, 1);
    // 李 teaches one of its two classes jointly with a third.
    TBan *c3 = klass(text("C3"));
    TBan *c4 = klass(text("C4"));
    TBan *c5 = klass(text("C5"));
    lessons(yuwen, {c3, c4}, {li}, 5, 1);
    lessons(yuwen, {c5}, {li}, 5, 1);
    inst->战阵开场();
    ASSERT_EQ(zhang->FTPGs.size(), 1);
    ASSERT_EQ(li->FTPGs.size(), 1);
    const TTeacherTPG *g = zhang->FTPGs.first();
    EXPECT_TRUE(g->F主科所教各班连上Enabled);
    EXPECT_FALSE(li->FTPGs.first()->F主科所教各班连上Enabled);

    // Morning limit 4, afternoon 3, two classes: 2 a class, 1 in mode Ⅰ.
    EXPECT_EQ(g->Calc拟建每班节数(false), 2);
    QSet<TParket *> called;
    for (TParket *p : inst->FParkets)
        called.insert(p);
    EXPECT_EQ(g->教师主科所教班级连上_Calc拟建数OfParketX(called), (std::array<int, 2>{3, 1}));
    zhang->FRG主科所教各班连上.Mode = u'Ⅰ';
    EXPECT_EQ(g->Calc拟建每班节数(false), 1);
    EXPECT_EQ(g->教师主科所教班级连上_Calc拟建数OfParketX(called), (std::array<int, 2>{3, 0}));
    EXPECT_EQ(g->教师主科所教班级连上_Calc拟建数OfParketX({}), (std::array<int, 2>{0, 0}));
}

} // namespace
