#pragma once

// What the teacher queries count on the current timetable, without windows:
// who is free or busy at chosen times, each teacher's lessons by kind in five
// groupings, and their spread over the days and the periods.

#include "core/calen_arrays.h"
#include "core/enums.h"

#include <QList>
#include <QString>
#include <QVector>

namespace pk {

class TInst;
class TTeacher;
class TCoursub;
class TDHour;

namespace reports {

// "The teacher teaches the subdivision", as the free/busy query reads it (the
// teacher's own per-subdivision record) and as the statistics read it (the
// subdivision's teacher list). The model keeps both in step.
bool TeacherTeachesCoursub_Query(const TTeacher *teacher, const TCoursub *coursub);
bool TeacherTeachesCoursub_Stats(const TTeacher *teacher, const TCoursub *coursub);

// Every course subdivision of every course, in course then subdivision order.
QList<TCoursub *> AllCoursubs(const TInst &inst);

// The free/busy query's marks and filter; Results() answers it.
class TFreeBusyQuery {
public:
    TFreeBusyQuery(const TInst &inst, bool busy);

    bool Busy() const { return m_busy; }
    int Weeks() const { return m_weeks; }
    bool Marked(int w, int d, int h) const { return m_marks[index(w, d, h)]; }
    bool AnyWeekMarked(int d, int h) const;
    // The day-periods marked in some week, in the order they became marked.
    const QList<TDHour *> &CheckedDHours() const { return m_checked; }
    const QList<TCoursub *> &Restricted() const { return m_restricted; }

    // Stores one flag per week of the cycle for a working day-period.
    void SetMark(TDHour *dh, const QVector<bool> &weeks);
    void ToggleMark(TDHour *dh);
    // Every working day-period not marked in every week becomes marked in
    // every week; ClearAll unmarks every marked one.
    void MarkAll();
    void ClearAll();
    void SetRestricted(TCoursub *coursub, bool ticked);

    // The teachers, in the task's order, who have (busy) or have not (free) a
    // lesson at every marked week-day-period and teach a ticked subdivision
    // when any is ticked; nobody when nothing is marked.
    QList<TTeacher *> Results() const;

private:
    int index(int w, int d, int h) const { return (w * m_days + d) * m_hours + h; }

    const TInst &m_inst;
    bool m_busy;
    int m_weeks, m_days, m_hours;
    QVector<bool> m_marks;
    QList<TDHour *> m_checked;
    QList<TCoursub *> m_restricted;
};

// ---- teacher lesson statistics

enum class TSTATSMode { sm总体, sm按年级, sm按科目, sm按年级科目, sm按课项 };

// Lessons per period kind; one lesson-week counts 1/W.
using TQCounts = TQArray<double>;

// One row of the statistics table; the fields a grouping does not fill stay
// empty.
struct TStatsRow {
    QString Teacher, Grade, GradeNUM, Course, CourseNUM, Bans, BanNUM;
    TQCounts Counts{};
};

// Counts, per teacher in the task's order, the lesson-weeks placed at the
// marked day-periods (in that order) of the ticked subdivisions (all when none
// is ticked); a teacher outside every ticked subdivision is left out.
QList<TStatsRow> RecountTeacherStats(const TInst &inst, TSTATSMode mode, const QList<TCoursub *> &restricted,
                                     const QList<TDHour *> &marked);

// ---- distributions

struct TTotalDArray {
    double Total = 0;
    QVector<double> DArray;
};
struct TDayDistributionRow {
    QString Teacher;
    TQArray<TTotalDArray> QArray;
};

struct TQAbout {
    double Total = 0;
    QVector<double> HArray;
    double APArray[2] = {0, 0};
    double GH12Array[2] = {0, 0};
    double 同嫌 = 0;
};
struct TPeriodDistributionRow {
    QString Teacher;
    TQArray<TQAbout> QArray;
};

// One row per teacher in the task's order over every working day-period.
QList<TDayDistributionRow> CountDayDistribution(const TInst &inst);
QList<TPeriodDistributionRow> CountPeriodDistribution(const TInst &inst);

} // namespace reports
} // namespace pk
