// A task built from the new-task model: entities, plan, time tables and the
// planned patterns whose lessons all wait to be placed; the task stored and
// read back is the same task.
#include "core/errors.h"
#include "engine/drive/sow_schedule.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/grade.h"
#include "model/entities/groups.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/tables/warning_table.h"
#include "../../model/lessons/lesson_oracle.h"
#include "ntk_fixture.h"
#include "ntk_workbooks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>

using namespace pk;
using namespace pktest;

namespace {

// A pattern as "run length:course of week 1|course of week 2×lessons", the
// course of a week empty where the pattern has no lesson in it.
QString describe(const TPatt *p, int weeks)
{
    QStringList names(weeks);
    for (const TElean *e : p->FEleans)
        names[e->W] = e->Elem->FCourse->FName;
    return QStringLiteral("%1:%2×%3").arg(p->NOH()).arg(names.join(u'|')).arg(p->FParkets.size());
}

// The class's patterns of one kind in the order they were made.
QStringList pattsOf(const TInst &inst, const TBan *ban, QType q)
{
    QStringList r;
    for (const TPatt *p : inst.FPatts)
        if (p->Q() == q && p->GetBans().contains(const_cast<TBan *>(ban)))
            r.append(describe(p, inst.FCalen->NUM_W()));
    return r;
}

template <typename T>
QStringList namesOf(const QList<T *> &items)
{
    QStringList r;
    for (const T *item : items)
        r.append(item->Name());
    return r;
}

// Reads the plan rows into a model of the calendar and makes the task.
std::unique_ptr<TInst> taskOf(TNTKO &m, const QList<QStringList> &rows)
{
    TNTKSheetMsg msg;
    EXPECT_TRUE(CheckNTKSheet(TNTKSheetKind::总体规划, grid(rows), m, msg)) << msg.Text.toStdString();
    return TInst::CreateNTK(u'地', m);
}

// No lesson is placed; every entity, pattern and cell is as a rebuild would
// make it, and every element's patterns hold exactly its counts' lessons.
void expectAllLessonsWaiting(const TInst &inst)
{
    int pieces = 0;
    for (const TPatt *p : inst.FPatts)
        for (const TParket *piece : p->FParkets) {
            EXPECT_FALSE(piece->Settled());
            ++pieces;
        }
    EXPECT_GT(pieces, 0);
    const QStringList faults = allFaults(inst);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// ---- Planned patterns: runs, odd and even weeks ------------------------------------------

struct PattCase {
    const char *name;
    int weeks;
    T常规节连模式 mode;
    QList<QStringList> rows;
    QStringList patts; // of the first class's regular lessons
};

void PrintTo(const PattCase &c, std::ostream *os) { *os << c.name; }

class PlannedPatts : public NtkTest, public ::testing::WithParamInterface<PattCase> {};

TEST_P(PlannedPatts, HoldTheCountsOfThePlan)
{
    const PattCase &c = GetParam();
    auto m = makeModel({c.weeks, 7, 0, 4, 3, 0, 2}, c.mode);
    std::unique_ptr<TInst> inst = taskOf(*m, c.rows);
    EXPECT_EQ(pattsOf(*inst, inst->FBans[0], QType::正), c.patts);
    expectAllLessonsWaiting(*inst);
}

const QStringList kHead{"班级", "语文", "语文", "生物", "生物", "地理", "地理", "音乐", "音乐"};
const QStringList kKinds{"班级", "正", "教师", "正", "教师", "正", "教师", "正", "教师"};
const QStringList kHead2 = kHead.mid(0, 5);
const QStringList kKinds2 = kKinds.mid(0, 5);

INSTANTIATE_TEST_SUITE_P(
    Plans, PlannedPatts,
    ::testing::Values(
        // Odd-week and even-week lessons pair into combinations, one to one in
        // course order; an odd lesson without a partner stands alone.
        PattCase{"pairing", 2, T常规节连模式::jlnm11,
                 {kHead, kKinds, {"A1", "3|3", "T1", "1|0", "T2", "0|1", "T3", "2|0", "T4"}},
                 {"1:语文|语文×3", "1:生物|地理×1", "1:音乐|×2"}},
        // The second class's surplus weeks are its own.
        PattCase{"even week first", 2, T常规节连模式::jlnm11,
                 {kHead, kKinds, {"A1", "2", "T1", "0|2", "T2", "1|0", "T3", "", ""},
                  {"A2", "2", "T1", "1", "T2", "1", "T3", "1", "T4"}},
                 {"1:语文|语文×2", "1:地理|生物×1", "1:|生物×1"}},
        PattCase{"doubles by half", 1, T常规节连模式::jlnm22,
                 {kHead2, kKinds2, {"A1", "5", "T1", "1", "T2"}},
                 {"1:语文×1", "1:生物×1", "2:语文×2"}},
        PattCase{"doubles of odd and even weeks", 2, T常规节连模式::jlnm22,
                 {kHead2.mid(0, 3), kKinds2.mid(0, 3), {"A1", "3|2", "T1"}},
                 {"1:语文|×1", "2:语文|语文×1"}},
        // 7 lessons over 5 work days: two days with two.
        PattCase{"doubles by day", 1, T常规节连模式::jlnm12,
                 {kHead2, kKinds2, {"A1", "7", "T1", "4", "T2"}},
                 {"1:语文×3", "1:生物×4", "2:语文×2"}}),
    [](const auto &info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// ---- Subdivisions ------------------------------------------------------------------------

TEST_F(NtkTest, SubdivisionsBecomeTheTasksWithTheirTeacherGroups)
{
    // Without grades: classes with 3, 3 and 2 physics lessons.
    auto m = makeModel({1, 7, 0, 4, 3, 0, 2});
    std::unique_ptr<TInst> inst = taskOf(*m, {{"班级", "物理", "物理", "语文", "语文"},
                                              {"班级", "正", "教师", "正", "教师"},
                                              {"A1", "3", "T1", "5", "T2"},
                                              {"A2", "3", "T1", "5", "T2"},
                                              {"A3", "2", "T3", "5", "T2"}});
    EXPECT_EQ(namesOf(inst->FCoursubs), (QStringList{"物理-1", "物理-2", "语文"}));
    TCourse *physics = TCourse::GetItem("物理");
    EXPECT_TRUE(physics->Subdivided());
    EXPECT_EQ(TBan::GetItem("A2")->FCourses_About.value(physics)->Elem->FCoursub->Name(), QStringLiteral("物理-1"));
    EXPECT_EQ(TBan::GetItem("A3")->FCourses_About.value(physics)->Elem->FCoursub->Name(), QStringLiteral("物理-2"));
    // A group per course and per solid subdivision; the void one has none.
    EXPECT_EQ(namesOf(inst->FTeacherGroups), (QStringList{"所有教师", "班主任", "物理", "物理-1", "物理-2", "语文"}));
    EXPECT_EQ(TCoursub::GetItem("物理-2")->TeacherGroup()->Members(), QList<TTeacher *>{TTeacher::GetItem("T3")});
    EXPECT_EQ(TCourse::GetItem("物理")->FTeacherGroup->Members().size(), 2);
    inst.reset();
    m.reset();

    // With grades: 高一 alone gets its grade's mark, 高二's two groups run on.
    m = makeModel({1, 7, 0, 4, 3, 0, 2});
    inst = taskOf(*m, {{"班级", "年级", "物理", "物理"},
                       {"班级", "年级", "正", "教师"},
                       {"A1", "高一", "3", "T1"},
                       {"B1", "高二", "3", "T1"},
                       {"B2", "高二", "2", "T2"}});
    EXPECT_EQ(namesOf(inst->FCoursubs), (QStringList{"物理-高一", "物理-2", "物理-3"}));
    EXPECT_EQ(TBan::GetItem("B2")->FGrade, TGrade::GetItem("高二"));
    EXPECT_EQ(namesOf(inst->FBanGroups), (QStringList{"所有班级", "高一", "高二"}));
    expectAllLessonsWaiting(*inst);
}

// ---- A realistic school ------------------------------------------------------------------

class SchoolTask : public NtkTest {
protected:
    void SetUp() override
    {
        model = makeModel({2, 7, 1, 5, 4, 2, 2}, T常规节连模式::jlnm22);
        readAll(workbook("school_18.xls"), QStringLiteral("总体规划"), *model);
    }
    void TearDown() override
    {
        model.reset();
        NtkTest::TearDown();
    }

    ScopedSignIn subdividing{QStringLiteral("tester"), payloadWithSubdivided({"PHY", "CHEM", "BIO", "POL", "HIS", "GEO"})};
    std::unique_ptr<TNTKO> model;
};

TEST_F(SchoolTask, HasTheWorkbooksEntities)
{
    std::unique_ptr<TInst> inst = TInst::CreateNTK(u'地', *model);
    ASSERT_EQ(inst->FBans.size(), 18);
    ASSERT_EQ(inst->FCourses.size(), 12);
    ASSERT_EQ(inst->FTeachers.size(), model->Teachers.Count());
    for (int i = 0; i < model->Bans.Count(); ++i) {
        const TNTKBan *b = model->Bans.Items()[i];
        const TBan *ban = inst->FBans[i];
        EXPECT_EQ(ban->FName, b->Name);
        EXPECT_EQ(ban->FGrade->FName, b->Grade);
        EXPECT_EQ(ban->FXiao->FName, b->Xiao);
        EXPECT_EQ(ban->FZhuren->FName, b->Zhuren);
        EXPECT_EQ(ban->FImportance.n, b->Priority.n);
    }
    for (int i = 0; i < model->Courses.Count(); ++i) {
        const TNTKCourse *c = model->Courses.Items()[i];
        EXPECT_EQ(inst->FCourses[i]->FName, c->Name);
        EXPECT_EQ(inst->FCourses[i]->FSimplestName, c->SimplestName);
        EXPECT_EQ(inst->FCourses[i]->Subdivided(), c->Subdivided());
    }
    for (int i = 0; i < model->Teachers.Count(); ++i)
        EXPECT_EQ(inst->FTeachers[i]->FName, model->Teachers.Items()[i]->Name);
    for (int i = 0; i < model->Coursubs.Count(); ++i) {
        const TNTKCoursub *s = model->Coursubs.Items()[i];
        const TCoursub *coursub = inst->FCoursubs[i];
        EXPECT_EQ(coursub->Name(), s->Name());
        EXPECT_EQ(coursub->FLPE, s->LPE());
        EXPECT_EQ(coursub->FGH12Array_有权[1], s->GH12许可()[0]);
    }

    // Every class × course entry with lessons is an element with its
    // subdivision, teachers, weekly counts and double periods.
    int entries = 0;
    for (const TNTKBan *b : model->Bans.Items())
        for (const TNTKCourse *c : model->Courses.Items()) {
            const TNTKBCAbout *entry = b->BcAbout(c);
            const TBan::TCourseAbout *about = TBan::GetItem(b->Name)->FCourses_About.value(TCourse::GetItem(c->Name));
            ASSERT_EQ(about != nullptr, entry->Check有课()) << b->Name.toStdString() << c->Name.toStdString();
            if (!about)
                continue;
            ++entries;
            const TElem *e = about->Elem;
            EXPECT_EQ(e->FCoursub->Name(), entry->Coursub->Name());
            EXPECT_EQ(TTeacher::ToNameArray(e->FTeachers), entry->Teachers);
            for (QType q : AllQTypes) {
                EXPECT_EQ(e->F课节数[q].Seprs, entry->一周节数[q].Seprs);
                EXPECT_EQ(e->FNol[q][2].Seprs, entry->二节连课次数[q].Seprs);
                EXPECT_EQ(e->FNol[q][3].Total, 0);
            }
        }
    EXPECT_EQ(inst->FElems.size(), entries);
    EXPECT_TRUE(inst->F合班Elems.isEmpty());
    // What scheduling asks of the plan: every subdivision taught, main
    // subjects with the same regular lessons in all their classes.
    for (const TCoursub *coursub : inst->FCoursubs) {
        EXPECT_FALSE(coursub->FElems.isEmpty()) << coursub->Name().toStdString();
        EXPECT_TRUE(!coursub->FLPE || coursub->Check成员课项正课节数非零一致()) << coursub->Name().toStdString();
    }
    // A science class of 高一 in odd and even weeks: biology 3|2, music 1|0.
    const TBan *science = TBan::GetItem("高一1");
    EXPECT_EQ(science->FCourses_About.value(TCourse::GetItem("生物"))->Elem->F课节数[QType::正].Seprs,
              (std::vector<int>{3, 2}));
    EXPECT_EQ(pattsOf(*inst, science, QType::晚), (QStringList{"1:语文|语文×1", "1:数学|数学×1"}));
    const QStringList scienceRegular = pattsOf(*inst, science, QType::正);
    EXPECT_TRUE(scienceRegular.contains("1:生物|×1"));
    EXPECT_TRUE(scienceRegular.contains("1:音乐|×1"));
    EXPECT_TRUE(scienceRegular.contains("2:生物|生物×1"));
    EXPECT_TRUE(scienceRegular.contains("2:语文|语文×3"));
    // A humanities class: history 3|2 and music 0|1 share the single period.
    EXPECT_TRUE(pattsOf(*inst, TBan::GetItem("高二4"), QType::正).contains("1:历史|音乐×1"));
    expectAllLessonsWaiting(*inst);
}

TEST_F(SchoolTask, HasTheWorkbooksGroupsAndTimes)
{
    std::unique_ptr<TInst> inst = TInst::CreateNTK(u'地', *model);
    EXPECT_EQ(namesOf(inst->FBanGroups),
              (QStringList{"所有班级", "高一", "高二", "高三", "本部", "东校", "理科班", "文科班"}));
    TBanGroup *science = nullptr;
    for (TBanGroup *g : inst->FBanGroups)
        if (g->Name() == u"理科班")
            science = g;
    ASSERT_NE(science, nullptr);
    EXPECT_EQ(science->Members().size(), 9);
    EXPECT_EQ(inst->FBanGroupGKAll->Members().size(), 18);
    // All, head teachers, three grades, twelve courses, six subdivisions of
    // each of six courses, and the custom group.
    EXPECT_EQ(inst->FTeacherGroups.size(), 2 + 3 + 12 + 36 + 1);
    EXPECT_EQ(inst->FTeacherGroups.last()->Name(), QStringLiteral("行政"));
    EXPECT_EQ(inst->FTeacherGroups.last()->Members().size(), 2);
    // Every class has its own head teacher.
    EXPECT_EQ(inst->FTeacherGroupGKZhuren->Members().size(), 18);
    EXPECT_EQ(TCourse::GetItem("物理")->FTeacherGroup->Members().size(), 6);

    // Each block reaches the entity its head names, at its own cells only.
    struct Mark {
        const TRG日节警戒表 *table;
        int d, h;
        EType level;
    };
    const TTeacherGroup *admin = inst->FTeacherGroups.last();
    const QString teacher = model->教师指定时间不排课.Subiaos()[1]->Head();
    const TBanGroup *senior = nullptr;
    for (TBanGroup *g : inst->FBanGroups)
        if (g->Name() == u"高三")
            senior = g;
    ASSERT_NE(senior, nullptr);
    const Mark marks[] = {
        {TCourse::GetItem("体育")->FRG统设不排表.get(), 4, 0, EType::R},
        {TCourse::GetItem("语文")->FRG统设不排表.get(), 2, 11, EType::Y},
        {TCoursub::GetItem("物理-1")->FRG分设不排表.get(), 3, 8, EType::R},
        {TCoursub::GetItem("物理-2")->FRG分设不排表.get(), 3, 8, EType::G},
        {TCourse::GetItem("物理")->FRG统设不排表.get(), 3, 8, EType::G},
        {TBan::GetItem("高一1")->FRG个设不排表.get(), 1, 1, EType::Y},
        {TBan::GetItem("高三1")->FRG个设不排表.get(), 4, 9, EType::G},
        {senior->FRG组设不排表.get(), 4, 9, EType::R},
        {admin->FRG组设不排表.get(), 0, 3, EType::R},
        {TTeacher::GetItem(teacher)->FRG个设不排表.get(), 2, 6, EType::Y},
    };
    for (const Mark &mk : marks)
        EXPECT_EQ(mk.table->GetDH(mk.d, mk.h), mk.level) << mk.d << "," << mk.h;
    // Blocks headed with a campus reach no teacher.
    for (const TTeacher *t : inst->FTeachers)
        EXPECT_EQ(t->FRG个设不排表->GetDH(1, 7), EType::G) << t->FName.toStdString();
}

// The new task is ready to schedule: it passes every check made before
// scheduling, and its run-time state builds with the workbook's
// not-scheduled times merged from the groups, then tears down leaving the
// task as it was.
TEST_F(SchoolTask, PassesTheValidationAndBuildsItsRunTimeState)
{
    std::unique_ptr<TInst> inst = TInst::CreateNTK(u'地', *model);
    TError2 err;
    ASSERT_TRUE(inst->CheckBefore战阵开场(err)) << err.Text().toStdString();
    EXPECT_TRUE(err.IsEmpty());
    const QJsonObject before = inst->SaveToJosn();

    inst->战阵开场();
    ASSERT_TRUE(inst->Thescened());
    for (const TBan *b : inst->FBans)
        ASSERT_TRUE(b->FRG不排表 && b->FRG预排表) << b->FName.toStdString();
    for (const TTeacher *t : inst->FTeachers)
        ASSERT_TRUE(t->FRG不排表 && t->FRG预排表) << t->FName.toStdString();
    for (const TCoursub *s : inst->FCoursubs)
        ASSERT_TRUE(s->FRG不排表) << s->Name().toStdString();
    // 高三1 leaves Friday's ninth period open, its grade's group bars it.
    ASSERT_EQ(TBan::GetItem("高三1")->FRG个设不排表->GetDH(4, 9), EType::G);
    for (const TBan *b : inst->FBans)
        EXPECT_EQ(b->FRG不排表->GetDH(4, 9), b->FGrade->FName == u"高三" ? EType::R : EType::G)
            << b->FName.toStdString();
    // The custom teacher group's barred period reaches each member.
    const TTeacherGroup *admin = inst->FTeacherGroups.last();
    ASSERT_FALSE(admin->Members().isEmpty());
    for (const TTeacher *t : admin->Members())
        EXPECT_EQ(t->FRG不排表->GetDH(0, 3), EType::R) << t->FName.toStdString();
    EXPECT_EQ(TCoursub::GetItem("物理-1")->FRG不排表->GetDH(3, 8), EType::R);

    inst->战阵收场();
    EXPECT_FALSE(inst->Thescened());
    EXPECT_EQ(jsonDiff(inst->SaveToJosn(), before), QStringList());
    expectAllLessonsWaiting(*inst);
}

// The school's whole path: the task from its workbook, two classes' 体育
// combined as the combined-class manager does it, the validation, then an
// automatic run. The timetable is sound, the combined lessons are placed
// once for both classes, and the task saves and reads back as itself.
TEST_F(SchoolTask, IsScheduledWithACombinedClass)
{
    std::unique_ptr<TInst> inst = TInst::CreateNTK(u'地', *model);
    TElem *combined = nullptr;
    const QList<TElem *> elems = inst->FElems;
    for (TElem *a : elems)
        for (TElem *b : elems) {
            if (combined || a == b || a->FCourse != b->FCourse || a->FCourse->FName != u"体育")
                continue;
            TError2 err;
            if (TElem::MNTCheckBefore_合班课New({a, b}, err))
                combined = TElem::MNT_合班课New({a, b});
        }
    ASSERT_NE(combined, nullptr);
    ASSERT_EQ(combined->FBans.size(), 2);
    TScheduleRequest request;
    request.TakeOffFirst = false;
    request.允许触动消极课子 = false;
    request.Seed = 11;
    request.PassLimit = -1;
    const TScheduleSummary run = SOWSchedule(*inst, request);
    ASSERT_TRUE(run.Validated) << run.ValidationText.toStdString();
    inst->战阵收场();
    EXPECT_GT(run.Passes, 0);
    EXPECT_GT(inst->FSettledParkets.size(), inst->FParkets.size() * 9 / 10);
    EXPECT_EQ(lessonFaults(*inst), QStringList());
    int placedCombined = 0;
    for (TParket *p : inst->FSettledParkets)
        if (p->Patt()->ElemAboutOf(combined))
            ++placedCombined;
    EXPECT_GT(placedCombined, 0);

    const QJsonObject saved = inst->SaveToJosn();
    std::unique_ptr<TInst> back = TInst::CreateFromJosn(saved);
    EXPECT_TRUE(back->FReadNotes.isEmpty()) << back->FReadNotes.join(u'\n').toStdString();
    EXPECT_EQ(back->SaveToJosn(), saved);
}

// The task saved and read back is the same task, with nothing to reconcile.
// With PAIKE_NTK_TASK_OUT set the saved task is also written there, for the
// command-line tool's round trip.
TEST_F(SchoolTask, ReadsBackAsItself)
{
    std::unique_ptr<TInst> inst = TInst::CreateNTK(u'地', *model);
    const QJsonObject saved = inst->SaveToJosn();
    inst.reset();
    std::unique_ptr<TInst> back = TInst::CreateFromJosn(saved);
    EXPECT_TRUE(back->FReadNotes.isEmpty()) << back->FReadNotes.join(u'\n').toStdString();
    EXPECT_EQ(back->SaveToJosn(), saved);
    EXPECT_EQ(back->FPatts.size(), saved.value("Patts").toArray().size());

    const QByteArray out = qgetenv("PAIKE_NTK_TASK_OUT");
    if (!out.isEmpty()) {
        QSaveFile f(QString::fromLocal8Bit(out));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(saved).toJson());
        ASSERT_TRUE(f.commit());
    }
}

} // namespace
