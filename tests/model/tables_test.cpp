/*
 * Tests the preset tables, preset exception tables, day-period warning tables with their
 * per-course extension and exception tables, and the per-grade teacher tallies. Each test first
 * calls open with a calendar; open creates the task and the named courses, teachers and classes,
 * whose names the short texts look up. Texts address a cell as "D<day>H<period>", and both indexes
 * are 0-based. Weeks inside a cell are separated by "|". Each table is read from text and written
 * back with SaveToFNS. Faults are compared by the where-tag that faultOf returns.
 */
#include "core/calendar.h"
#include "core/fault.h"
#include "core/text_utils.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/plan/elem.h"
#include "model/tables/preset_table.h"
#include "model/entities/teacher.h"
#include "model/tables/warning_table.h"
#include "task_fixture.h"

#include <QJsonArray>

using namespace pk;
using namespace pktest;

namespace {

// A task over the given calendar, with courses C, D, teachers T, T1, T2 and
// classes B1, B2.
class Tables : public TaskTest {
protected:
    // Must run before any table is built: the names in a text are looked up in the current task,
    // and an unknown name faults in GetItem.
    void open(const QJsonObject &calen)
    {
        inst = TInst::CreateFromJosn(taskObject(calen));
        C = newCourse(QStringLiteral("C"));
        D = newCourse(QStringLiteral("D"));
        T = newTeacher(QStringLiteral("T"));
        T1 = newTeacher(QStringLiteral("T1"));
        T2 = newTeacher(QStringLiteral("T2"));
        B1 = newBan(QStringLiteral("B1"));
        B2 = newBan(QStringLiteral("B2"));
    }
    void TearDown() override
    {
        // Drops the task before the base class's teardown runs.
        inst.reset();
        TaskTest::TearDown();
    }

    std::unique_ptr<TInst> inst;
    // These stay null until open creates them in the task.
    TCourse *C = nullptr;
    TCourse *D = nullptr;
    TTeacher *T = nullptr;
    TTeacher *T1 = nullptr;
    TTeacher *T2 = nullptr;
    TBan *B1 = nullptr;
    TBan *B2 = nullptr;
};

// Two-week cycle, 5 days, 13 periods (1 early, 5 morning, 4 afternoon, 3
// evening); day 4 period 12 rests.
QJsonObject twoWeeks() { return calenObject(2, 5, 1, 5, 4, 3, {{4, 12}}); }

} // namespace

TEST_F(Tables, PresetTextsOfATwoWeekCycle)
{
    open(twoWeeks());
    struct Case {
        const char *in;
        const char *out; // nullptr: written as read
    };
    // A cell holds a course, then after "&" its objects joined by "_". For example, "D1H2:&T1_T2"
    // has no course and two teachers.
    const Case cases[] = {
        {"D1H2:C&T", nullptr},
        {"D1H2:C&T|", nullptr},
        {"D1H2:&T1_T2", nullptr},
        {"D1H2:C", nullptr},
        {"D1H2:C&T|D", nullptr},
        {"D0H12C", "D0H12:C"},      // older form without ":", two-digit period
        {"D0H1C&T", "D0H1:C&T"},    // one-digit period
        {"D3H4:C&T|C&T", "D3H4:C&T"}, // equal weeks are written once
        {"D1H2:&T1_T2|&T2_T1", "D1H2:&T1_T2"},
        {"D2H0:|D", nullptr},
        {"D0H1:C,D2H3:D&T", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        TRG预排表 table(TDim::班, QString::fromUtf8(c.in));
        EXPECT_EQ(table.SaveToFNS(), QString::fromUtf8(c.out ? c.out : c.in)) << c.in;
    }
    TRG预排表 table(TDim::班, QStringLiteral("D1H2:C&T|"));
    TCourse *course = nullptr;
    QList<TObject *> objs;
    // The arguments are week, day and period, and the course and objects come back through the
    // out-parameters. The text's trailing "|" leaves week 1 empty, so the second call returns
    // false, while the index still holds one cell.
    EXPECT_TRUE(table.CheckWDH(0, 1, 2, course, objs));
    EXPECT_EQ(course, C);
    EXPECT_EQ(objs, (QList<TObject *>{T}));
    EXPECT_FALSE(table.CheckWDH(1, 1, 2, course, objs));
    EXPECT_EQ(table.CheckedWDHItems().size(), 1);
}

TEST_F(Tables, PresetTableOfATeacherNamesClasses)
{
    open(calenObject(1, 5, 0, 4, 3, 0));
    // A teacher's table names classes in its cells, where a class's table names teachers.
    TRG预排表 table(TDim::师, QStringLiteral("D4H6:C&B1_B2"));
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D4H6:C&B1_B2"));
    // Deleting a class takes it out of every cell; the last object of a cell
    // without a course leaves the index.
    table.MNTDoBefore_ObjDel(B1);
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D4H6:C&B2"));
    table.MNTDoBefore_CourseDel(C);
    // Deleting the course keeps the cell while it still has an object, and the cell is then
    // written with an empty course.
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D4H6:&B2"));
    table.MNTDoBefore_ObjDel(B2);
    EXPECT_EQ(table.SaveToFNS(), QString());
    EXPECT_TRUE(table.CheckedWDHItems().isEmpty());
}

TEST_F(Tables, PresetSettersKeepTheIndex)
{
    open(twoWeeks());
    TRG预排表 table(TDim::班);
    // Setting the same cell twice keeps a single index entry.
    table.WDHSet(1, 2, 3, C, {T});
    table.WDHSet(1, 2, 3, C, {T});
    EXPECT_EQ(table.CheckedWDHItems().size(), 1);
    // Clearing only the course keeps the cell, because the object remains. Clearing the objects as
    // well removes it.
    table.WDHSetCourse(1, 2, 3, nullptr);
    EXPECT_EQ(table.CheckedWDHItems().size(), 1);
    table.WDHSetObj(1, 2, 3, {});
    EXPECT_TRUE(table.CheckedWDHItems().isEmpty());
    // Uninstalling an empty cell faults, and so does installing a null course. Installing objects
    // into a filled cell faults, and week 2 lies outside the two-week cycle.
    EXPECT_EQ(faultOf([&] { table.WDHUninstall(1, 2, 3); }), QStringLiteral("TRG预排表.WDHUninstall"));
    EXPECT_EQ(faultOf([&] { table.WDHInstallCourse(0, 0, 0, nullptr); }),
              QStringLiteral("TRG预排表.WDHInstallCourse"));
    table.WDHInstallObj(0, 0, 0, {T1});
    EXPECT_EQ(faultOf([&] { table.WDHInstallObj(0, 0, 0, {T2}); }), QStringLiteral("TRG预排表.WDHInstallObj"));
    EXPECT_EQ(faultOf([&] { table.WDHSet(2, 0, 0, C, {}); }), QStringLiteral("TRG预排表.WDHSet"));
}

TEST_F(Tables, MalformedPresetTextsAreRefused)
{
    open(twoWeeks());
    struct Case {
        const char *text;
        const char *fault;
    };
    const Case cases[] = {
        {"D5H0:C", "TRG预排表.ReadFromFNS"},   // day outside the week
        {"D0H13:C", "TRG预排表.ReadFromFNS"},  // period outside the day
        {"D4H12:C", "TRG预排表.ReadFromFNS"},  // a rest day-period
        {"X0H1:C", "TRG预排表.ReadFromFNS"},
        {"D0H1:C|D|C", "TRG预排表.FNSToDHValue.iToWAStr"},
        {"D0H1:E", "TCourse.GetItem"},
        {"D0H1:C&T9", "TTeacher.GetItem"},
        {"D0H1:C&B1", "TTeacher.GetItem"}, // a class's table names teachers
    };
    for (const Case &c : cases)
        EXPECT_EQ(faultOf([&] { TRG预排表 table(TDim::班, QString::fromUtf8(c.text)); }), QString::fromUtf8(c.fault))
            << c.text;
    // A refused text leaves an existing table as it was.
    TRG预排表 table(TDim::班, QStringLiteral("D0H1:C"));
    // The first item, "D0H2:D", is valid, but because the second names an unknown course, neither
    // item is kept.
    EXPECT_THROW(table.ReadFromFNS(QStringLiteral("D0H2:D,D0H3:E")), Fault);
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D0H1:C"));
}

TEST_F(Tables, PresetExceptionTexts)
{
    open(twoWeeks());
    // An exception cell lists objects per week inside parentheses, with commas between the objects
    // and "|" between the weeks.
    TRG预排例外表 table(TDim::班, QStringLiteral("D0H3(B1,B2|B2)"));
    TRG预排例外表::TDHWAArray arrays;
    ASSERT_TRUE(table.CheckDH(0, 3, arrays));
    EXPECT_EQ(arrays, (TRG预排例外表::TDHWAArray{{B1, B2}, {B2}}));
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D0H3(B1,B2|B2)"));
    table.Remove例外对象(B2);
    // Week 2 is now empty but keeps its bar. Removing B1 as well empties both weeks, and the cell
    // leaves the index.
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D0H3(B1|)"));
    table.Remove例外对象(B1);
    EXPECT_TRUE(table.CheckedWDHItems().isEmpty());
    EXPECT_EQ(faultOf([] { TRG预排例外表 t(TDim::班, QStringLiteral("D4H12(B1)")); }),
              QStringLiteral("TRG预排例外表.ReadFromFNS"));
    // Three weeks are refused in a two-week cycle. Day 9 fails in the day lookup itself, before
    // the table's own checks.
    EXPECT_EQ(faultOf([] { TRG预排例外表 t(TDim::师, QStringLiteral("D0H1(T|T|T)")); }),
              QStringLiteral("TRG预排例外表.FNSToDHWAArray.iToresult"));
    EXPECT_EQ(faultOf([] { TRG预排例外表 t(TDim::师, QStringLiteral("D9H1(T)")); }),
              QStringLiteral("TDay.LeftPickupDIndex"));
}

TEST_F(Tables, OneWeekExceptionsAreNeverWrittenWithABar)
{
    open(calenObject(1, 5, 0, 4, 3, 0));
    TRG预排例外表 table(TDim::师, QStringLiteral("D1H1(T1,T2)"));
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D1H1(T1,T2)"));
}

TEST_F(Tables, WarningTexts)
{
    open(calenObject(1, 5, 0, 4, 3, 0, {{1, 6}}));
    // "×" is R and "○" is Y. Writing orders the cells by day and then period, whatever the order
    // of the input.
    TRG日节警戒表 table(QStringLiteral("D2H0○,D0H3×"));
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D0H3×,D2H0○"));
    TYR yr = EType::G;
    // The level is written out only for a marked cell. On an unmarked cell, CheckDH returns false
    // and leaves yr alone. It accepts either a day and period or an entry of ArrayDHours.
    EXPECT_TRUE(table.CheckDH(0, 3, yr));
    EXPECT_EQ(yr, EType::R);
    yr = EType::G;
    EXPECT_TRUE(table.CheckDH(inst->FCalen->ArrayDHours()[2][0], yr));
    EXPECT_EQ(yr, EType::Y);
    EXPECT_FALSE(table.CheckDH(inst->FCalen->ArrayDHours()[2][1], yr));
    EXPECT_EQ(yr, EType::Y); // left alone
    table.DHSet(2, 0, EType::R);
    EXPECT_EQ(table.CheckedDHItems().size(), 2);
    // Setting a cell to G removes it from the index.
    table.DHSet(2, 0, EType::G);
    table.DHSet(0, 3, EType::G);
    EXPECT_TRUE(table.CheckedDHItems().isEmpty());
    EXPECT_EQ(table.SaveToFNS(), QString());

    struct Case {
        const char *text;
        const char *fault;
    };
    const Case cases[] = {
        {"D0H3", "TRG日节警戒表.ReadFromFNS"},
        {"D0H3××", "TRG日节警戒表.ReadFromFNS"},
        {"D0H3A", "ETypeHelper.ParseChar√○×"},
        {"D0H3?", "TRG日节警戒表.ReadFromFNS"},
        {"D1H6×", "TRG日节警戒表.ReadFromFNS"}, // a rest day-period
        {"D5H0×", "TDay.LeftPickupDIndex"},
        {"D0H7×", "THour.LeftPickupHIndex"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(faultOf([&] { TRG日节警戒表 t(QString::fromUtf8(c.text)); }), QString::fromUtf8(c.fault)) << c.text;
    // Levels given for rest day-periods are ignored.
    QList<QList<TGYR>> grid(5, QList<TGYR>(7, EType::R));
    table.LoadFromDAHArrayGYR(grid);
    EXPECT_EQ(table.GetDH(1, 6), EType::G);
    EXPECT_EQ(table.CheckedDHItems().size(), 34);
}

TEST_F(Tables, RegularDaysLeftByAWarningTable)
{
    open(calenObject(1, 5, 0, 4, 3, 0));
    TRG日节警戒表 table;
    for (int h = 0; h < 7; ++h)
        table.DHSet(4, h, EType::R);
    // Only R removes a day: with all seven of day 4's periods at R, four days remain. Setting them
    // to Y brings the count back to five.
    EXPECT_EQ(table.Calc正课可用天数(), 4);
    for (int h = 0; h < 7; ++h)
        table.DHSet(4, h, EType::Y);
    EXPECT_EQ(table.Calc正课可用天数(), 5);
}

TEST_F(Tables, OnlyRegularWorkingPeriodsMakeADayAvailable)
{
    // One early, seven regular and one evening period; day 3's regular
    // periods rest.
    open(calenObject(1, 5, 1, 4, 3, 1, {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}}));
    TRG日节警戒表 table;
    EXPECT_EQ(table.Calc正课可用天数(), 4);
    // Day 4 keeps only its early and evening periods.
    for (int h = 1; h <= 7; ++h)
        table.DHSet(4, h, EType::R);
    EXPECT_EQ(table.Calc正课可用天数(), 3);
    // Day 4's early and evening periods alone do not make it available, but a single regular
    // period not at R does.
    table.DHSet(4, 7, EType::Y);
    EXPECT_EQ(table.Calc正课可用天数(), 4);
}

TEST_F(Tables, WarningExtPerCourse)
{
    open(calenObject(1, 5, 0, 4, 3, 0));
    // The general table holds the levels, and a course may override any cell. An empty extension
    // saves as an empty object.
    TRG日节警戒表Ext ext;
    EXPECT_TRUE(ext.SaveToJosn().isEmpty());
    ext.GeneralDHSet(1, 1, EType::R);
    ext.CourseDHSet(C, 1, 1, EType::G);
    TYR yr = EType::G;
    // For C the override is green, so the check returns false. D falls back to the general R.
    EXPECT_FALSE(ext.DHCheckYR(1, 1, C, yr));
    EXPECT_TRUE(ext.DHCheckYR(1, 1, D, yr));
    EXPECT_FALSE(ext.DHCheckYR(inst->FCalen->ArrayDHours()[1][1], C, yr));
    EXPECT_TRUE(ext.DHCheckYR(inst->FCalen->ArrayDHours()[1][1], D, yr));
    EXPECT_EQ(yr, EType::R);
    // A course's green override is written as "√".
    EXPECT_EQ(ext.SaveToFNS_CourseSpecifiedDHs(C), QStringLiteral("D1H1√"));
    const QJsonObject jo = ext.SaveToJosn();
    TRG日节警戒表Ext back;
    back.ReadFromJosn(jo);
    EXPECT_EQ(back.SaveToJosn(), jo);
    TRG日节警戒表Ext copy(ext);
    EXPECT_EQ(copy.SaveToJosn(), jo);
    // eNull removes C's override, so C falls back to the general R and no course remains
    // specified.
    ext.CourseDHSet(C, 1, 1, EType::eNull);
    EXPECT_EQ(ext.DHGetGYR(1, 1, C), EType::R);
    EXPECT_TRUE(ext.SpecifiedCourses().isEmpty());
    EXPECT_EQ(ext.GeneralYRDHCount(), 1);
    ext.GeneralDHSet(1, 1, EType::G);
    // Once the general cell is green as well, nothing is left.
    EXPECT_FALSE(ext.CheckNotEmpty());
    QJsonObject unknown{{QStringLiteral("SpecifiedCourses"),
                         QJsonArray{QJsonObject{{QStringLiteral("Course"), QStringLiteral("E")},
                                                {QStringLiteral("DAHArray"), QStringLiteral("D0H0×")}}}}};
    // Reading JSON that names an unknown course faults in the course lookup.
    EXPECT_EQ(faultOf([&] { ext.ReadFromJosn(unknown); }), QStringLiteral("TCourse.GetItem"));
}

TEST_F(Tables, WarningExceptionTables)
{
    open(calenObject(1, 5, 0, 4, 3, 0));
    TRG日节警戒例外表 table(TDim::师, nullptr, QStringLiteral("D0H0(T1,T2),D1H1(T)"));
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D0H0(T1,T2),D1H1(T)"));
    // D1H1 held only T, so removing T drops that cell and leaves one.
    table.Remove例外对象(T);
    EXPECT_EQ(table.CheckedDHItems().size(), 1);
    // The objects are written in the order they were set, not in the order of the entities.
    table.SetDH(0, 0, {T2, T});
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D0H0(T2,T)"));
    // A class table looks its names up as classes, so a teacher's name faults there.
    EXPECT_EQ(faultOf([] { TRG日节警戒例外表 t(TDim::班, nullptr, QStringLiteral("D0H0(T)")); }),
              QStringLiteral("TBan.GetItem"));
}

TEST_F(Tables, TeacherTalliesOfAGrade)
{
    // A two-week cycle of 5 days with 7 periods each.
    open(calenObject(2, 5, 0, 4, 3, 0, {{4, 6}}));
    TElem::TSeedInfo seed;
    seed.Course = C;
    seed.Bans = {B1};
    for (QType q : AllQTypes)
        seed.课节数[q] = TWTASInt::Create(2, {0});
    // A single-value TWTASInt counts for both weeks. So e1 has 3 + 2 = 5 regular lessons, e2 has 4
    // + 4 = 8, and together they give 13.
    seed.课节数[QType::正] = TWTASInt::Create(2, {3, 2});
    auto *e1 = new TElem(seed);
    seed.Bans = {B2};
    seed.课节数[QType::正] = TWTASInt::Create(2, {4});
    seed.课节数[QType::晚] = TWTASInt::Create(2, {1});
    auto *e2 = new TElem(seed);
    TTeacher::TGradeAbout tally(nullptr);
    tally.AddElem(e1);
    tally.AddElem(e2);
    EXPECT_EQ(tally.F课节数[QType::正], 13);
    EXPECT_EQ(tally.F课节数[QType::晚], 2);
    // Removing e1 subtracts its 5 regular lessons, leaving e2's 8.
    tally.RemoveElem(e1);
    EXPECT_EQ(tally.FElems, QList<TElem *>{e2});
    EXPECT_EQ(tally.F课节数[QType::正], 8);
    // Reporting e2's 补 count as {1, 0} gives the tally 1 for 补.
    tally.MNTDoOn_Elem一周课数Change(e2, QType::补, TWTASInt::Create(2, {1, 0}));
    EXPECT_EQ(tally.F课节数[QType::补], 1);

    TTeacher::TCourseAbout course(C);
    // The course's array is sized days × periods of the calendar: 5 days and 0 + 4 + 3 + 0 = 7
    // periods.
    ASSERT_EQ(course.FDAHArray_Tists.dim(0), 5);
    EXPECT_EQ(course.FDAHArray_Tists.dim(1), 7);
}

TEST_F(Tables, WarningExceptionsOfACoursesSubdivisions)
{
    open(calenObject(1, 5, 0, 4, 3, 0));
    auto *arts = newCoursub(C, QStringLiteral("文"));
    auto *sciences = newCoursub(C, QStringLiteral("理"));
    // A subdivision's full name joins the course and part with "-". Texts of a course-dimension
    // table use the part alone.
    EXPECT_EQ(sciences->Name(), QStringLiteral("C-理"));
    TRG日节警戒例外表 table(TDim::科, C, QStringLiteral("D0H1(文,理),D2H2(理)"));
    EXPECT_EQ(table.GetDHVAsArray(0, 1), (QList<TObject *>{arts, sciences}));
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D0H1(文,理),D2H2(理)"));
    table.Remove例外对象(sciences);
    EXPECT_EQ(table.SaveToFNS(), QStringLiteral("D0H1(文)"));
    table.Remove例外对象(arts);
    EXPECT_TRUE(table.CheckedDHItems().isEmpty());
    // A part name that the course does not have faults in FNSToObj.
    EXPECT_EQ(faultOf([&] { TRG日节警戒例外表 t(TDim::科, C, QStringLiteral("D0H1(史)")); }),
              QStringLiteral("TRG日节警戒例外表.FNSToObj"));
}
