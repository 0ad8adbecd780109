/*
 * Checks the teacher queries and counts behind the report windows, on the placed school of the
 * report fixture. TFreeBusyQuery takes marks per period and week plus ticked subdivisions, and its
 * Results give the matching teachers. RecountTeacherStats groups lesson counts by mode over the
 * given periods and subdivisions, and the distribution counts spread them over days and periods.
 * Counts are lessons per week, so a lesson held in one week of a two-week cycle adds 0.5.
 */
#include "../report_fixture.h"

#include "model/entities/coursub.h"

#include <QPoint>
#include "reports/output/teacher_counts.h"

namespace pktest {
namespace {

using namespace pk::reports;

class TeacherCounts : public ReportSchool {
protected:
    // The calendar cell for day d, period h, in the form the queries take.
    pk::TDHour *dh(int d, int h) { return pk::currentCalen()->ArrayDHours()(d, h); }
    static QStringList names(const QList<pk::TTeacher *> &teachers)
    {
        QStringList r;
        for (const pk::TTeacher *t : teachers)
            r << t->Name();
        return r;
    }
    // "Teacher/Grade/Course/Bans: 正,补,早,晚" per row.
    static QStringList rowsText(const QList<TStatsRow> &rows)
    {
        QStringList r;
        for (const TStatsRow &row : rows) {
            QStringList parts{row.Teacher};
            // Empty columns are dropped, so each grouping mode shows only the parts it fills, such
            // as 张/语文/A1 for lesson rows.
            for (const QString &s : {row.Grade, row.GradeNUM, row.Course, row.CourseNUM, row.Bans, row.BanNUM})
                if (!s.isEmpty())
                    parts << s;
            QStringList counts;
            // Counts are doubles printed by QString::number, so half a lesson shows as 0.5.
            for (pk::QType q : pk::AllQTypes)
                counts << QString::number(row.Counts[q]);
            r << parts.join(u'/') + u':' + counts.join(u',');
        }
        return r;
    }
    // Every working cell of the five days and eight periods; the resting last period of the fifth
    // day is left out, giving 39 cells.
    QList<pk::TDHour *> allWorking()
    {
        QList<pk::TDHour *> r;
        for (int d = 0; d < 5; ++d)
            for (int h = 0; h < 8; ++h)
                if (dh(d, h)->Work())
                    r << dh(d, h);
        return r;
    }
};

TEST_F(TeacherCounts, FreeBusyWithWeekHalvesAndTheSubdivisionFilter)
{
    openPlaced(2);
    struct Case {
        const char *what;
        bool busy;
        // Week flags are odd week then even week; {true, false} marks the odd week only.
        QList<QPair<QPoint, QVector<bool>>> marks; // (day, period), weeks
        QList<pk::TCoursub *> ticked;
        QStringList expected;
    };
    // The 高一 subdivision of 数学, taught by 李 alone.
    pk::TCoursub *math1 = math->FExts_Coursub.value(T("高一"));
    // A new course without lessons, so nobody teaches its subdivision.
    pk::TCoursub *pe = pk::TCourse::MNT_New(T("体育"))->FCoursubs.first();
    // A busy case needs the teacher busy at every marked time and week, a free case free at each
    // one; with nothing marked the result is empty either way. Ticked subdivisions keep only
    // teachers who teach at least one of them.
    const QList<Case> cases{
        {"free, nothing marked", false, {}, {}, {}},
        {"busy, nothing marked", true, {}, {}, {}},
        {"free at an empty period", false, {{{4, 0}, {true, true}}}, {}, {T("张"), T("李")}},
        {"odd week only where 李 teaches in the even week", false, {{{3, 3}, {true, false}}}, {}, {T("李")}},
        {"odd week only, busy", true, {{{3, 3}, {true, false}}}, {}, {T("张")}},
        {"even week only, busy", true, {{{3, 3}, {false, true}}}, {}, {T("李")}},
        {"both weeks, busy", true, {{{3, 3}, {true, true}}}, {}, {}},
        {"busy at two times", true, {{{0, 1}, {true, true}}, {{2, 2}, {true, true}}}, {}, {T("张")}},
        {"busy everywhere marked", true, {{{0, 1}, {true, true}}, {{0, 2}, {true, true}}}, {}, {}},
        {"subdivision of 李 only", false, {{{4, 0}, {true, true}}}, {math1}, {T("李")}},
        {"a subdivision of 李 and one nobody teaches", false, {{{4, 0}, {true, true}}}, {pe, math1}, {T("李")}},
        {"a subdivision nobody teaches", false, {{{4, 0}, {true, true}}}, {pe}, {}},
    };
    for (const Case &c : cases) {
        // A fresh query per case, so marks and ticks never carry over.
        TFreeBusyQuery q(*inst, c.busy);
        for (const auto &m : c.marks)
            q.SetMark(dh(m.first.x(), m.first.y()), m.second);
        for (pk::TCoursub *s : c.ticked)
            q.SetRestricted(s, true);
        EXPECT_EQ(names(q.Results()), c.expected) << c.what;
    }
}

TEST_F(TeacherCounts, MarksKeepTheirOrderAndTogglesInvertEachWeek)
{
    openPlaced(2);
    TFreeBusyQuery q(*inst, false);
    q.SetMark(dh(1, 2), {true, false});
    q.SetMark(dh(0, 1), {true, true});
    // Marked cells are listed in the order they were first marked, not in calendar order.
    EXPECT_EQ(q.CheckedDHours(), QList<pk::TDHour *>({dh(1, 2), dh(0, 1)}));
    q.ToggleMark(dh(1, 2)); // odd off, even on: still marked, same place
    // Marked takes the week first, then the day and the period.
    EXPECT_FALSE(q.Marked(0, 1, 2));
    EXPECT_TRUE(q.Marked(1, 1, 2));
    EXPECT_EQ(q.CheckedDHours(), QList<pk::TDHour *>({dh(1, 2), dh(0, 1)}));
    q.SetMark(dh(2, 2), {false, false}); // clearing an unmarked one changes nothing
    EXPECT_EQ(q.CheckedDHours().size(), 2);
    // MarkAll sets both weeks of every working cell, whatever was marked before.
    q.MarkAll();
    EXPECT_TRUE(q.Marked(0, 1, 2)) << "a cell marked in one week is marked in both";
    EXPECT_FALSE(q.AnyWeekMarked(4, 7)) << "rest periods are never marked";
    // All 39 working cells.
    EXPECT_EQ(q.CheckedDHours().size(), 5 * 8 - 1);
    q.ClearAll();
    EXPECT_TRUE(q.CheckedDHours().isEmpty());
    // With no marks left the query finds nobody.
    EXPECT_TRUE(q.Results().isEmpty());
}

TEST_F(TeacherCounts, GroupingsCountLessonWeeksByThePeriodsKind)
{
    openPlaced(2);
    const QList<pk::TDHour *> all = allWorking();
    struct Case {
        TSTATSMode mode;
        QStringList expected;
    };
    // 张: 语文 A1 at two regular periods and one early period, 语文 B1 in odd
    // weeks only. 李: 数学 A1, 音乐 A1+B1, 数学 B1 in even weeks and in the
    // evening.
    const QList<Case> cases{
        {TSTATSMode::sm总体,
         {T("张/2个年级/1门科/2个班:2.5,0,1,0"), T("李/2个年级/2门科/2个班:2.5,0,0,1")}},
        {TSTATSMode::sm按年级,
         {T("张/高一:2,0,1,0"), T("张/高二:0.5,0,0,0"), T("李/高一:2,0,0,0"), T("李/高二:1.5,0,0,1")}},
        {TSTATSMode::sm按科目, {T("张/语文:2.5,0,1,0"), T("李/数学:1.5,0,0,1"), T("李/音乐:1,0,0,0")}},
        {TSTATSMode::sm按年级科目,
         {T("张/高一/语文:2,0,1,0"), T("张/高二/语文:0.5,0,0,0"), T("李/高一/数学:1,0,0,0"), T("李/高一/音乐:1,0,0,0"),
          T("李/高二/音乐:1,0,0,0"), T("李/高二/数学:0.5,0,0,1")}},
        {TSTATSMode::sm按课项,
         {T("张/语文/A1:2,0,1,0"), T("张/语文/B1:0.5,0,0,0"), T("李/数学/A1:1,0,0,0"), T("李/音乐/A1,B1:1,0,0,0"),
          T("李/数学/B1:0.5,0,0,1")}},
    };
    // Each mode counts every working cell with no subdivision filter. Worked: 张's 正 2.5 is 2
    // weekly A1 lessons plus the B1 lesson held in one of two weeks, 1 / 2 = 0.5; the combined 音乐
    // lesson counts once for 李 but appears in full under both 高一 and 高二 in the grade groupings.
    for (const Case &c : cases)
        EXPECT_EQ(rowsText(RecountTeacherStats(*inst, c.mode, {}, all)), c.expected) << int(c.mode);
}

TEST_F(TeacherCounts, StatisticsLimitedToMarkedTimesAndTickedSubdivisions)
{
    // On day 0 张 teaches at period 1 and 李 at period 2, one lesson each; the early period 0 is
    // empty.
    openPlaced(2);
    // Only the first day.
    EXPECT_EQ(rowsText(RecountTeacherStats(*inst, TSTATSMode::sm总体, {}, {dh(0, 0), dh(0, 1), dh(0, 2)})),
              QStringList({T("张/1个年级/1门科/1个班:1,0,0,0"), T("李/1个年级/1门科/1个班:1,0,0,0")}));
    // Nothing marked: every teacher with zeros in the whole count, nobody in
    // the grouped ones.
    EXPECT_EQ(rowsText(RecountTeacherStats(*inst, TSTATSMode::sm总体, {}, {})),
              QStringList({T("张/0个年级/0门科/0个班:0,0,0,0"), T("李/0个年级/0门科/0个班:0,0,0,0")}));
    // The grouped modes give no row to a teacher without counted lessons, so nothing marked leaves
    // the result empty.
    EXPECT_TRUE(RecountTeacherStats(*inst, TSTATSMode::sm按科目, {}, {}).isEmpty());
    // 数学-高一 hides 张 and drops 李's other lessons.
    pk::TCoursub *math1 = math->FExts_Coursub.value(T("高一"));
    // Only lessons of the ticked subdivision count: 李's one 数学 A1 lesson a week; 张, with none, is
    // left out.
    EXPECT_EQ(rowsText(RecountTeacherStats(*inst, TSTATSMode::sm总体, {math1}, allWorking())),
              QStringList({T("李/1个年级/1门科/1个班:1,0,0,0")}));
}

TEST_F(TeacherCounts, BothReadingsOfTeachingASubdivisionAgree)
{
    openPlaced(2);
    // After the plan changes too: a teacher joins and one leaves.
    eMathA1->MNT_教师Add(zhang);
    eCombined->MNT_教师Remove(li);
    // Every teacher against every subdivision of the instance.
    for (pk::TTeacher *t : inst->FTeachers)
        for (pk::TCoursub *c : AllCoursubs(*inst))
            EXPECT_EQ(TeacherTeachesCoursub_Query(t, c), TeacherTeachesCoursub_Stats(t, c))
                << t->Name().toStdString() << " " << c->Name().toStdString();
    // 张 now teaches 数学-高一 through the A1 element.
    EXPECT_TRUE(TeacherTeachesCoursub_Query(zhang, math->FExts_Coursub.value(T("高一"))));
    // 李 has left the combined 音乐 element, the only 音乐 one.
    EXPECT_FALSE(TeacherTeachesCoursub_Query(li, music->FCoursubs.first()));
}

TEST_F(TeacherCounts, DistributionsByDayAndByPeriod)
{
    openPlaced(2);
    // One row per teacher, 张 first; each kind holds a total and one value per day.
    const QList<TDayDistributionRow> days = CountDayDistribution(*inst);
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].Teacher, T("张"));
    EXPECT_EQ(days[0].QArray[pk::QType::正].Total, 2.5);
    // Days 0, 2 and 3: D0H1 and D2H2 every week, and D3H3 in the odd week only, counted as 0.5.
    EXPECT_EQ(days[0].QArray[pk::QType::正].DArray, QVector<double>({1, 0, 1, 0.5, 0}));
    EXPECT_EQ(days[0].QArray[pk::QType::早].DArray, QVector<double>({0, 1, 0, 0, 0}));
    EXPECT_EQ(days[1].QArray[pk::QType::晚].DArray, QVector<double>({0, 0, 0, 1, 0}));
    EXPECT_EQ(days[1].QArray[pk::QType::补].Total, 0) << "no make-up periods: zeros";

    const QList<TPeriodDistributionRow> periods = CountPeriodDistribution(*inst);
    ASSERT_EQ(periods.size(), 2);
    const TQAbout &zh = periods[0].QArray[pk::QType::正];
    EXPECT_EQ(zh.Total, 2.5);
    // By period: 1 at periods 1 and 2, and 0.5 at period 3, where the odd-week lesson sits.
    EXPECT_EQ(zh.HArray, QVector<double>({0, 1, 1, 0.5, 0, 0, 0, 0}));
    EXPECT_EQ(zh.APArray[0], 2.5) << "all in the morning";
    EXPECT_EQ(zh.APArray[1], 0);
    const TQAbout &liEvening = periods[1].QArray[pk::QType::晚];
    EXPECT_EQ(liEvening.Total, 1);
    EXPECT_EQ(liEvening.HArray[7], 1);
    EXPECT_EQ(liEvening.APArray[0] + liEvening.APArray[1], 0) << "evening is neither morning nor afternoon";
    // Good periods 1 and 2, the best 1, period 3 disliked: 张 teaches at 1,
    // 2 and (odd weeks) 3, 李 at 2, 1 and (even weeks) 3.
    for (const TPeriodDistributionRow &row : periods) {
        const TQAbout &a = row.QArray[pk::QType::正];
        EXPECT_EQ(a.GH12Array[0], 2) << row.Teacher.toStdString();
        EXPECT_EQ(a.GH12Array[1], 1);
        EXPECT_EQ(a.同嫌, 0.5);
    }
}

} // namespace
} // namespace pktest
