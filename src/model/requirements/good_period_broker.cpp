/*
 * For one class and one lesson kind, the constructor makes a grade-1 record and, when the calendar
 * checks grade 2, a grade-2 record. It then adds each course whose element has a non-zero total of
 * the kind, putting it in either the entitled or the non-entitled list of each checked grade. Only
 * after all courses are in does each grade compute its pool and run Share, which writes
 * GH12Array_Want for the entitled courses. The non-entitled lists only lower the pool, and their
 * courses' Want stays at its default.
 */
#include "model/requirements/good_period_broker.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "model/entities/ban.h"
#include "model/entities/coursub.h"
#include "model/plan/elem.h"
#include "model/tables/grid.h"

#include <cmath>

namespace pk {

// ---- one grade

int TGHBBanHGR::Calc范围工作节数() const
{
    // Counts the working day-periods in the grade's list for kind CV and multiplies by the number
    // of weeks: 6 working periods over a 2-week cycle give 12. Without a record for CV the range
    // is 0.
    const TCalen &calen = gridCalen("TGHBBanHGR.Calc范围工作节数");
    const TQob *qob = calen.ArrayQobs()[CV];
    int n = 0;
    if (qob)
        for (const TDHour *dh : qob->GH12Array_DHours[GH])
            n += dh->Work() ? 1 : 0;
    return n * calen.NUM_W();
}

float TGHBBanHGR::Calc初始拟竞标的() const
{
    const int weeks = gridCalen("TGHBBanHGR.Calc初始拟竞标的").NUM_W();
    // Worked example: a range of 12, 2 weeks and 1 not-scheduled slot a week leave 10; taking away
    // non-entitled pre-sets of 3 leaves a pool of 7. The result can be zero or negative, and Share
    // then keeps pre-sets.
    const int free = Calc范围工作节数() - weeks * int(Ban->Calc一周不排节数(CV, GH));
    float pool = float(free);
    for (const TGHBBanCourse *c : 无权各科)
        pool -= float(c->GH12Array_预置[GH]);
    return pool;
}

int TGHBBanHGR::Calc竞排各科QQP合计(const QList<TGHBBanCourse *> &list)
{
    int sum = 0;
    for (const TGHBBanCourse *c : list)
        sum += c->QQP;
    return sum;
}

QList<float> TGHBBanHGR::Calc未决竞排各科瓜分比重(int qqp, const QList<TGHBBanCourse *> &list)
{
    QList<float> ratios;
    // A qqp of 0 would divide by zero here; Share checks qqp <= 0 before it calls this.
    for (const TGHBBanCourse *c : list)
        ratios.append(float(c->QQP) / float(qqp));
    return ratios;
}

QList<float> TGHBBanHGR::Calc未决竞排各科想要(const QList<TGHBBanCourse *> &list, const QList<float> &ratios,
                                           float pool)
{
    QList<float> wants;
    for (qsizetype i = 0; i < list.size(); ++i)
        wants.append(pool * ratios[i]);
    return wants;
}

QList<float> TGHBBanHGR::Calc未决竞排各科预想比(const QList<TGHBBanCourse *> &list, const QList<float> &wants) const
{
    QList<float> ratios;
    // A want of 0 gives infinity or NaN here; the chooser below handles both.
    for (qsizetype i = 0; i < list.size(); ++i)
        ratios.append(float(list[i]->GH12Array_预置[GH]) / wants[i]);
    return ratios;
}

void TGHBBanHGR::Get未决竞排各科预想比最大项(const QList<float> &ratios, float &max, QList<int> &indexs)
{
    // Because max starts at 0, ratios of exactly 0 tie with it and are chosen. When no course has
    // pre-sets, every course is chosen in one pass with max 0.
    max = 0;
    indexs.clear();
    for (qsizetype i = 0; i < ratios.size(); ++i) {
        // A NaN (nothing pre-set of an empty share) fails both tests.
        if (ratios[i] == max) {
            indexs.append(int(i));
        } else if (ratios[i] > max) {
            indexs.clear();
            max = ratios[i];
            indexs.append(int(i));
        }
    }
}

void TGHBBanHGR::Share(float pool)
{
    // Works on a copy, so 有权各科 keeps all its courses for later reads.
    QList<TGHBBanCourse *> list = 有权各科;
    int qqp = Calc竞排各科QQP合计(list);
    float p = pool;
    const auto keepPresets = [&] {
        for (TGHBBanCourse *c : list)
            c->GH12Array_Want[GH] = float(c->GH12Array_预置[GH]);
        list.clear();
    };
    while (!list.isEmpty()) {
        // Nothing left to share (or nothing to weigh it by): the shares
        // would divide by zero or be negative.
        if (!(p > 0) || qqp <= 0) {
            keepPresets();
            break;
        }
        const QList<float> weights = Calc未决竞排各科瓜分比重(qqp, list);
        const QList<float> wants = Calc未决竞排各科想要(list, weights, p);
        const QList<float> ratios = Calc未决竞排各科预想比(list, wants);
        float max = 0;
        QList<int> chosen;
        Get未决竞排各科预想比最大项(ratios, max, chosen);
        // A pass that fixes nobody would repeat itself for ever.
        if (chosen.isEmpty()) {
            keepPresets();
            break;
        }
        // Goes backwards through the chosen indexes so that removing one does not shift the ones
        // still to remove.
        for (qsizetype k = chosen.size() - 1; k >= 0; --k) {
            const int i = chosen[k];
            TGHBBanCourse *c = list[i];
            // At max ≤ 1 the chosen courses take their share; above 1 they keep their pre-set
            // count. Example: pool 10, weights 4 and 1, pre-sets 9 and 0. The wants are 8 and 2
            // and the ratios 1.125 and 0, so course 0 keeps 9; the next pass shares the remaining
            // 1 to course 1.
            const float given = max <= 1 ? wants[i] : float(c->GH12Array_预置[GH]);
            c->GH12Array_Want[GH] = given;
            qqp -= c->QQP;
            p -= given;
            list.removeAt(i);
        }
    }
}

void TGHBBanHGR::GetWants() { Share(Calc初始拟竞标的()); }

// ---- the class

TGHBBan::TGHBBan(QType cv, TBan *ban) : CV(cv), Ban(ban)
{
    // Only the kinds 正 and 补 have a broker; any other kind raises.
    if (cv != QType::正 && cv != QType::补)
        raise("TGHBBan.Create");
    const TCalen &calen = gridCalen("TGHBBan.Create");
    GH12Array_HGR[1] = std::make_unique<TGHBBanHGR>(cv, 1, ban);
    if (calen.GH12Array_Checked()[2])
        GH12Array_HGR[2] = std::make_unique<TGHBBanHGR>(cv, 2, ban);
    // Courses with a zero total of the kind get no record, so they neither weigh in nor take a
    // share.
    for (TCourse *course : ban->FCourses_About.keys())
        if (ban->FCourses_About.value(course)->Elem->F课节数[cv].Total != 0)
            AddCourse(course);
    // Shares are computed only after every course is added, because each pool subtracts the
    // pre-sets of all the non-entitled courses.
    for (int gh = 1; gh <= 2; ++gh)
        if (GH12Array_HGR[gh])
            GH12Array_HGR[gh]->GetWants();
}

void TGHBBan::AddCourse(TCourse *course)
{
    const TCalen &calen = gridCalen("TGHBBan.AddCourse");
    const TBan::TCourseAbout *record = Ban->FCourses_About.value(course);
    // A course the class has no record for raises before anything is added.
    if (!record)
        raise("TGHBBan.AddCourse");
    const TElem *elem = record->Elem;
    auto c = std::make_unique<TGHBBanCourse>(CV, course, Ban);
    c->QQP = elem->F课节数[CV].Total;
    for (int gh = 1; gh <= 2; ++gh) {
        // Unchecked grades keep the zero defaults for pre-set, right and Auto.
        if (!calen.GH12Array_Checked()[gh])
            continue;
        c->GH12Array_预置[gh] = Ban->Calc预置节数(CV, gh, course);
        // A course is entitled to a grade only through its element's coursub. An element without a
        // coursub is never entitled.
        c->GH12Array_有权[gh] = elem->FCoursub && elem->FCoursub->FGH12Array_有权[gh];
        c->GH12Array_Auto[gh] = true;
    }
    TGHBBanCourse *added = Courses_GHB.insert(course, std::move(c), "TGHBBan.AddCourse");
    // Each added course goes into exactly one of the two lists of every checked grade that has a
    // record.
    for (int gh = 1; gh <= 2; ++gh)
        if (calen.GH12Array_Checked()[gh] && GH12Array_HGR[gh])
            (added->GH12Array_有权[gh] ? GH12Array_HGR[gh]->有权各科 : GH12Array_HGR[gh]->无权各科).append(added);
}

} // namespace pk
