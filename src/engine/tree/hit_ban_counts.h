#pragma once
#include "engine/above_model.h"

// What the tree (the cells as they are) and a move's what-if evaluation (the
// cells as the move would leave them) count alike for a class: the illegal
// gaps of a lesson-kind block, and where a lesson's courses count for the
// combined-course pairs.

#include "core/calendar.h"
#include "core/current_task.h"
#include "engine/index/pito.h"
#include "engine/tree/hit_ban.h"
#include "model/entities/ban.h"
#include "model/entities/exclusions.h"
#include "model/tables/warning_table.h"

namespace pk {

// The gaps of block q of class station s that no lesson can fill legally any
// more: working periods with a cell, not closed to the class and without a
// lesson, after an early block's first lesson or before any other block's
// last one. lessonAt(h) tells whether period h of q's day holds a lesson.
template <typename LessonAt>
int Count非法空课(const THITBan &s, const TWDQob &q, const LessonAt &lessonAt)
{
    const TCalen *calen = currentCalen();
    const int w = q.Week->Index, d = q.Day->Index;
    const TShortSection sec = q.DQob->HSection;
    const auto gapAt = [&](int h) {
        if (!calen->ArrayDHours()(d, h)->Work())
            return false;
        if (s.Ban->FRG不排表 && s.Ban->FRG不排表->CheckDH(d, h))
            return false;
        return s.Cell(w, d, h) && !lessonAt(h);
    };
    int n = 0;
    if (q.Qob->Q == QType::早) {
        // Early lessons run to the end of their block.
        int first = -1;
        for (int h = sec.Start; h <= sec.Stop && first < 0; ++h)
            if (lessonAt(h))
                first = h;
        if (first >= 0)
            for (int h = first + 1; h <= sec.Stop; ++h)
                n += gapAt(h);
    } else {
        // The others start at their block's start and leave no hole.
        int last = -1;
        for (int h = sec.Stop; h >= sec.Start && last < 0; --h)
            if (lessonAt(h))
                last = h;
        if (last >= 0)
            for (int h = sec.Start; h < last; ++h)
                n += gapAt(h);
    }
    return n;
}

// The combined-course pairs' cells of class station s that a lesson of the
// class at day d, first period h0, counts in: onKob(cell, side, count) for
// each pair counted per kob, onDay(cell, side, count) for each counted per
// day, side being which course of the pair the count is for.
template <typename OnKob, typename OnDay>
void ForEachCmx23Count(const THITBan &s, const TPITBan &pit, int d, int h0, OnKob &&onKob, OnDay &&onDay)
{
    if (s.Ban->FCmx23s.isEmpty())
        return;
    const KType k = currentCalen()->HArray_K()[h0];
    for (const TPITBanWeek *wk : pit.PITWeeks)
        for (const auto &cc : wk->Cmx23各科课数) {
            const TBan::TCourseAbout *ca = s.Ban->FCourses_About.value(cc.Course);
            if (!ca)
                continue;
            for (TCmx *cmx : ca->Cmx23s) {
                const int side = cmx->Get12OfCourse(cc.Course);
                if (cmx->FRG.Mode == u'口') {
                    const int i = cmx->GetBanCmx2Index();
                    if (i >= 0 && i < int(s.ArrayHITCmx2WDKobs.size()))
                        if (THITBanCmx2WDKob *it = s.ArrayHITCmx2WDKobs[std::size_t(i)](wk->Week->Index, d, int(k)))
                            onKob(it, side, cc.Count);
                } else if (cmx->FRG.Mode == u'日') {
                    const int i = cmx->GetBanCmx3Index();
                    if (i >= 0 && i < int(s.ArrayHITCmx3WDays.size()))
                        if (THITBanCmx3WDay *it = s.ArrayHITCmx3WDays[std::size_t(i)](wk->Week->Index, d))
                            onDay(it, side, cc.Count);
                }
            }
        }
}

} // namespace pk
