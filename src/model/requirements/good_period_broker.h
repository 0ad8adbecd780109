#pragma once

// The good-period broker: for one class and lesson kind (正 or 补) it shares
// the class's good (grade 1) and best (grade 2) lesson slots over the cycle
// among the courses entitled to them, in proportion to their weekly totals;
// a course whose pre-set lessons exceed its share keeps its pre-set count and
// the rest is shared again. It lives only while the inner requirements are
// made.

#include "core/calen_arrays.h"
#include "core/enums.h"
#include "model/dicts.h"

#include <QList>

#include <memory>

namespace pk {

class TBan;
class TCourse;

// One course of the class.
class TGHBBanCourse {
public:
    TGHBBanCourse(QType cv, TCourse *course, TBan *ban) : CV(cv), Ban(ban), Course(course) {}

    QType CV;
    TBan *Ban;
    TCourse *Course;
    // The course's weight: the element's total of the kind over the cycle.
    // Counted in full: a class of a long two-week cycle holds more than 255
    // lessons of a kind.
    int QQP = 0;
    TGH12Array<int> GH12Array_预置{};
    TGH12Array<bool> GH12Array_有权{};
    // The result: slots of the grade wanted; 0 for a course without the right.
    TGH12Array<float> GH12Array_Want{};
    TGH12Array<bool> GH12Array_Auto{};
};

// One grade for the class.
class TGHBBanHGR {
public:
    TGHBBanHGR(QType cv, int gh, TBan *ban) : CV(cv), Ban(ban), GH(gh) {}

    // Shares the grade's pool among the entitled courses.
    void GetWants();
    // The sharing passes over 有权各科 with the given pool. A pass fixes the
    // courses whose pre-sets exceed their share most (at their pre-set
    // count) or, when none does, gives every course its share. When the
    // pool or the weight sum left is not positive, or a pass chooses no
    // course, each course left keeps its pre-set count and sharing ends.
    void Share(float pool);

    // Working day-periods of the kind at the grade, over the cycle.
    int Calc范围工作节数() const;
    // The range less the class's not-scheduled slots and the pre-sets of the
    // courses without the right.
    float Calc初始拟竞标的() const;
    // The weights' sum.
    static int Calc竞排各科QQP合计(const QList<TGHBBanCourse *> &list);
    static QList<float> Calc未决竞排各科瓜分比重(int qqp, const QList<TGHBBanCourse *> &list);
    static QList<float> Calc未决竞排各科想要(const QList<TGHBBanCourse *> &list, const QList<float> &ratios,
                                          float pool);
    QList<float> Calc未决竞排各科预想比(const QList<TGHBBanCourse *> &list, const QList<float> &wants) const;
    // The largest ratio and every index holding it; negative (and undefined)
    // ratios are never chosen.
    static void Get未决竞排各科预想比最大项(const QList<float> &ratios, float &max, QList<int> &indexs);

    QType CV;
    TBan *Ban;
    int GH;
    QList<TGHBBanCourse *> 有权各科;
    QList<TGHBBanCourse *> 无权各科;
};

class TGHBBan {
public:
    // Builds the broker for the class and kind and computes every share; the
    // counts of the class's run-time tables must exist.
    TGHBBan(QType cv, TBan *ban);
    TGHBBan(const TGHBBan &) = delete;
    TGHBBan &operator=(const TGHBBan &) = delete;

    void AddCourse(TCourse *course);

    QType CV;
    TBan *Ban;
    TOwnedDict<TCourse, TGHBBanCourse> Courses_GHB;
    // The grade-2 record exists only when the calendar has best periods.
    TGH12Array<std::unique_ptr<TGHBBanHGR>> GH12Array_HGR;
};

} // namespace pk
