#pragma once

// The illegal gaps of a class's lesson-kind block, counted alike by the tree
// (the cells as they are) and by a move's what-if evaluation (the cells as
// the move would leave them).

#include "core/calendar.h"
#include "core/current_task.h"
#include "engine/tree/hit_ban.h"
#include "model/entities/ban.h"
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

} // namespace pk
