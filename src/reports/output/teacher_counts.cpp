/*
 * Computes the teacher queries over the current task's timetable cells. TFreeBusyQuery keeps one
 * flag per week, day and period. It also keeps the ordered list of day-periods marked in some
 * week, which Results() checks against each teacher's cells. RecountTeacherStats and the two
 * distribution counters visit each teacher's cells through eachLessonWeek. They add 1/W per
 * element into tallies keyed by the day-period's kind, W being the calendar's week count.
 */
#include "reports/output/teacher_counts.h"

#include "core/calendar.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/grade.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"

#include <functional>

namespace pk::reports {

bool TeacherTeachesCoursub_Query(const TTeacher *teacher, const TCoursub *coursub)
{
    // The const_cast only serves the lookup in a list of non-const pointers; nothing is changed.
    return teacher->FCoursubs_About.contains(const_cast<TCoursub *>(coursub));
}

bool TeacherTeachesCoursub_Stats(const TTeacher *teacher, const TCoursub *coursub)
{
    return coursub->FTeachers.contains(const_cast<TTeacher *>(teacher));
}

QList<TCoursub *> AllCoursubs(const TInst &inst)
{
    QList<TCoursub *> r;
    for (const TCourse *c : inst.FCourses)
        r.append(c->FCoursubs);
    return r;
}

// ---- free/busy

TFreeBusyQuery::TFreeBusyQuery(const TInst &inst, bool busy)
    : m_inst(inst), m_busy(busy), m_weeks(inst.FCalen->NUM_W()), m_days(inst.FCalen->NUM_D()),
      m_hours(inst.FCalen->NUM_H()), m_marks(m_weeks * m_days * m_hours, false)
{
}

bool TFreeBusyQuery::AnyWeekMarked(int d, int h) const
{
    for (int w = 0; w < m_weeks; ++w)
        if (Marked(w, d, h))
            return true;
    return false;
}

void TFreeBusyQuery::SetMark(TDHour *dh, const QVector<bool> &weeks)
{
    // Non-working day-periods are ignored, so they never enter m_checked.
    if (!dh->Work())
        return;
    const int d = dh->Day->Index, h = dh->Hour->Index;
    // Comparing the any-week state before and after keeps m_checked in marking order. A day-period
    // is appended when its first week becomes marked and removed when its last week is cleared, so
    // it is never listed twice.
    const bool was = AnyWeekMarked(d, h);
    for (int w = 0; w < m_weeks; ++w)
        m_marks[index(w, d, h)] = w < weeks.size() && weeks[w];
    const bool now = AnyWeekMarked(d, h);
    if (!was && now)
        m_checked.append(dh);
    else if (was && !now)
        m_checked.removeOne(dh);
}

void TFreeBusyQuery::ToggleMark(TDHour *dh)
{
    // Each week flips on its own: with two weeks, marks {true, false} become {false, true}, and
    // the day-period stays in m_checked.
    QVector<bool> weeks(m_weeks);
    for (int w = 0; w < m_weeks; ++w)
        weeks[w] = !Marked(w, dh->Day->Index, dh->Hour->Index);
    SetMark(dh, weeks);
}

void TFreeBusyQuery::MarkAll()
{
    const auto &dhs = m_inst.FCalen->ArrayDHours();
    for (int d = 0; d < m_days; ++d)
        for (int h = 0; h < m_hours; ++h)
            if (dhs(d, h)->Work())
                SetMark(dhs(d, h), QVector<bool>(m_weeks, true));
}

void TFreeBusyQuery::ClearAll()
{
    // The loop runs over a copy because SetMark removes entries from m_checked.
    const QList<TDHour *> marked = m_checked;
    for (TDHour *dh : marked)
        SetMark(dh, QVector<bool>(m_weeks, false));
}

void TFreeBusyQuery::SetRestricted(TCoursub *coursub, bool ticked)
{
    // Ticking twice adds the subdivision once, and unticking removes one occurrence.
    if (ticked && !m_restricted.contains(coursub))
        m_restricted.append(coursub);
    else if (!ticked)
        m_restricted.removeOne(coursub);
}

QList<TTeacher *> TFreeBusyQuery::Results() const
{
    QList<TTeacher *> r;
    if (m_checked.isEmpty())
        return r;
    for (TTeacher *t : m_inst.FTeachers) {
        // With no ticked subdivision every teacher passes this filter; otherwise teaching any one
        // ticked subdivision is enough.
        bool ok = m_restricted.isEmpty();
        for (const TCoursub *c : m_restricted)
            ok = ok || TeacherTeachesCoursub_Query(t, c);
        for (qsizetype i = 0; ok && i < m_checked.size(); ++i) {
            const TDHour *dh = m_checked[i];
            const TTeacherDHour *cell = t->FArrayDHours(dh->Day->Index, dh->Hour->Index);
            for (int w = 0; ok && w < m_weeks; ++w)
                if (Marked(w, dh->Day->Index, dh->Hour->Index))
                    ok = cell && cell->WArray[std::size_t(w)]->Query空有() == m_busy;
        }
        if (ok)
            r.append(t);
    }
    return r;
}

// ---- statistics

namespace {

// An insertion-ordered map of counters: a teacher has a handful of keys.
template <typename K>
struct TOrderedCounts {
    QList<K *> keys;
    QList<TQCounts> counts;
    TQCounts &at(K *key)
    {
        // The lookup is linear. An unseen key gets a zeroed counter appended, so keys and counts
        // stay index-aligned and in first-seen order.
        qsizetype i = keys.indexOf(key);
        if (i < 0) {
            keys.append(key);
            counts.append(TQCounts{});
            i = keys.size() - 1;
        }
        return counts[i];
    }
};

template <typename T>
void appendOnce(QList<T *> &list, T *item)
{
    if (!list.contains(item))
        list.append(item);
}

QString banNames(const QList<TBan *> &bans)
{
    QStringList names;
    for (const TBan *b : bans)
        names.append(b->Name());
    return names.join(u',');
}

// Every lesson-week in the teacher's cells of the given day-periods, with the
// day-period it lies at.
void eachLessonWeek(const TTeacher *teacher, const QList<TDHour *> &dhours,
                    const std::function<void(const TDHour *, const TElem *)> &f)
{
    for (const TDHour *dh : dhours) {
        const TTeacherDHour *cell = teacher->FArrayDHours(dh->Day->Index, dh->Hour->Index);
        // Day-periods where the teacher has no cell are skipped.
        if (!cell)
            continue;
        for (const TParketElemWHour *l : cell->GetEleanets())
            f(dh, l->FElem);
    }
}

QList<TDHour *> workingDHours(const TCalen &calen)
{
    QList<TDHour *> r;
    for (int d = 0; d < calen.NUM_D(); ++d)
        for (int h = 0; h < calen.NUM_H(); ++h)
            if (calen.ArrayDHours()(d, h)->Work())
                r.append(calen.ArrayDHours()(d, h));
    return r;
}

} // namespace

QList<TStatsRow> RecountTeacherStats(const TInst &inst, TSTATSMode mode, const QList<TCoursub *> &restricted,
                                     const QList<TDHour *> &marked)
{
    // With W = 2 each lesson-week adds 0.5, so a lesson placed in both weeks totals 1.0.
    const double unit = 1.0 / inst.FCalen->NUM_W();
    QList<TStatsRow> rows;
    for (TTeacher *t : inst.FTeachers) {
        // Teachers are filtered through the subdivision's teacher list, while each lesson-week
        // below is filtered by its own element's subdivision.
        if (!restricted.isEmpty()) {
            bool teaches = false;
            for (const TCoursub *c : restricted)
                teaches = teaches || TeacherTeachesCoursub_Stats(t, c);
            if (!teaches)
                continue;
        }
        QList<TGrade *> grades;
        QList<TCourse *> courses;
        QList<TBan *> bans;
        TQCounts total{};
        TOrderedCounts<TGrade> byGrade;
        TOrderedCounts<TCourse> byCourse;
        TOrderedCounts<TGrade> gradeOrder;
        QList<TOrderedCounts<TCourse>> byGradeCourse;
        TOrderedCounts<TElem> byElem;
        eachLessonWeek(t, marked, [&](const TDHour *dh, const TElem *celem) {
            auto *elem = const_cast<TElem *>(celem);
            if (!restricted.isEmpty() && !restricted.contains(elem->FCoursub))
                return;
            // The tally is keyed by the kind of the day-period the lesson lies at.
            const QType q = dh->Qob->Q;
            switch (mode) {
            case TSTATSMode::sm总体:
                total[q] += unit;
                // Grades, courses and classes are collected without duplicates, so the overall row
                // can report how many distinct ones the teacher has.
                for (TGrade *g : elem->FGrades)
                    appendOnce(grades, g);
                appendOnce(courses, elem->FCourse);
                for (TBan *b : elem->FBans)
                    appendOnce(bans, b);
                break;
            case TSTATSMode::sm按年级:
                for (TGrade *g : elem->FGrades)
                    byGrade.at(g)[q] += unit;
                break;
            case TSTATSMode::sm按科目:
                byCourse.at(elem->FCourse)[q] += unit;
                break;
            case TSTATSMode::sm按年级科目:
                for (TGrade *g : elem->FGrades) {
                    // gradeOrder and byGradeCourse run in parallel. at(g) registers the grade, and
                    // its index selects that grade's course counters. A newly seen grade has an
                    // index equal to byGradeCourse.size(), so one list is appended for it.
                    gradeOrder.at(g);
                    const qsizetype i = gradeOrder.keys.indexOf(g);
                    if (i >= byGradeCourse.size())
                        byGradeCourse.append(TOrderedCounts<TCourse>{});
                    byGradeCourse[i].at(elem->FCourse)[q] += unit;
                }
                break;
            case TSTATSMode::sm按课项:
                byElem.at(elem)[q] += unit;
                break;
            }
        });
        TStatsRow base;
        base.Teacher = t->Name();
        switch (mode) {
        // The overall mode always yields one row per kept teacher, even one with no lessons. The
        // grouped modes yield one row per key, and none for a teacher without lessons.
        case TSTATSMode::sm总体: {
            TStatsRow r = base;
            r.GradeNUM = QString::number(grades.size()) + QStringLiteral("个年级");
            r.CourseNUM = QString::number(courses.size()) + QStringLiteral("门科");
            r.BanNUM = QString::number(bans.size()) + QStringLiteral("个班");
            r.Counts = total;
            rows.append(r);
            break;
        }
        case TSTATSMode::sm按年级:
            for (qsizetype i = 0; i < byGrade.keys.size(); ++i) {
                TStatsRow r = base;
                r.Grade = byGrade.keys[i]->Name();
                r.Counts = byGrade.counts[i];
                rows.append(r);
            }
            break;
        case TSTATSMode::sm按科目:
            for (qsizetype i = 0; i < byCourse.keys.size(); ++i) {
                TStatsRow r = base;
                r.Course = byCourse.keys[i]->FName;
                r.Counts = byCourse.counts[i];
                rows.append(r);
            }
            break;
        case TSTATSMode::sm按年级科目:
            // Rows come out grade by grade in first-seen order, and courses within each grade
            // likewise.
            for (qsizetype i = 0; i < gradeOrder.keys.size(); ++i)
                for (qsizetype j = 0; j < byGradeCourse[i].keys.size(); ++j) {
                    TStatsRow r = base;
                    r.Grade = gradeOrder.keys[i]->Name();
                    r.Course = byGradeCourse[i].keys[j]->FName;
                    r.Counts = byGradeCourse[i].counts[j];
                    rows.append(r);
                }
            break;
        case TSTATSMode::sm按课项:
            for (qsizetype i = 0; i < byElem.keys.size(); ++i) {
                TStatsRow r = base;
                // Each element becomes its own row, named by its course and a comma-joined list of
                // its classes, so two elements of one course stay apart.
                r.Course = byElem.keys[i]->FCourse->FName;
                r.Bans = banNames(byElem.keys[i]->FBans);
                r.Counts = byElem.counts[i];
                rows.append(r);
            }
            break;
        }
    }
    return rows;
}

// ---- distributions

QList<TDayDistributionRow> CountDayDistribution(const TInst &inst)
{
    const TCalen &calen = *inst.FCalen;
    // Every kind gets a zeroed array over all days, working or not, so indexing by day index stays
    // in range.
    const double unit = 1.0 / calen.NUM_W();
    const QList<TDHour *> dhours = workingDHours(calen);
    QList<TDayDistributionRow> rows;
    for (const TTeacher *t : inst.FTeachers) {
        TDayDistributionRow r;
        r.Teacher = t->Name();
        for (QType q : AllQTypes)
            r.QArray[q].DArray = QVector<double>(calen.NUM_D(), 0);
        eachLessonWeek(t, dhours, [&](const TDHour *dh, const TElem *) {
            TTotalDArray &a = r.QArray[dh->Qob->Q];
            a.Total += unit;
            a.DArray[dh->Day->Index] += unit;
        });
        rows.append(r);
    }
    return rows;
}

QList<TPeriodDistributionRow> CountPeriodDistribution(const TInst &inst)
{
    const TCalen &calen = *inst.FCalen;
    const double unit = 1.0 / calen.NUM_W();
    const QList<TDHour *> dhours = workingDHours(calen);
    QList<TPeriodDistributionRow> rows;
    for (const TTeacher *t : inst.FTeachers) {
        TPeriodDistributionRow r;
        r.Teacher = t->Name();
        for (QType q : AllQTypes)
            r.QArray[q].HArray = QVector<double>(calen.NUM_H(), 0);
        eachLessonWeek(t, dhours, [&](const TDHour *dh, const TElem *) {
            TQAbout &a = r.QArray[dh->Qob->Q];
            const THour *hour = dh->Hour;
            a.Total += unit;
            a.HArray[hour->Index] += unit;
            // Stage A adds to APArray[0] and stage P to APArray[1]; any other stage adds to
            // neither.
            if (hour->Stage->S == SType::A)
                a.APArray[0] += unit;
            else if (hour->Stage->S == SType::P)
                a.APArray[1] += unit;
            // GH12Array[0] counts periods with GH 1 or 2 and GH12Array[1] only GH 2, so [1] never
            // exceeds [0].
            if (hour->GH == 1 || hour->GH == 2)
                a.GH12Array[0] += unit;
            if (hour->GH == 2)
                a.GH12Array[1] += unit;
            if (hour->师同嫌)
                a.同嫌 += unit;
        });
        rows.append(r);
    }
    return rows;
}

} // namespace pk::reports
