// Course what-if stations.

#include "engine/whatif/vit_course.h"

#include "core/calendar.h"
#include "engine/index/pito.h"
#include "model/rules/rules.h"
#include "engine/tree/hit_small.h"
#include "engine/whatif/vito.h"
#include "model/entities/course.h"

namespace pk {

THITCourseWDHour *TVITCourseWDHour::HITCourseWDHour() const { return static_cast<THITCourseWDHour *>(HIT); }

// Computes the limit rule's value for this cell from the tree's class count plus the change
// gathered by PriACCUM, then subtracts the tree's current value. The difference goes into the
// station's rule change and into its total, at the gate's level under rule switch 1. When the
// course's gate is off, nothing is computed or added.
void TVITCourseWDHour::BuildSelf无常()
{
    auto *s = static_cast<TVITCourse *>(VITStation);
    const TRuleGate &rg = s->Course->FRG单时班数上限;
    if (!rg.Enabled())
        return;
    const THITCourseWDHour *h = HITCourseWDHour();
    EV单时班数上限Change = TRU科目单时班数上限::CalcEV(h->班数 + 班数Change, rg.NWantAsByte()) - h->EV单时班数上限;
    s->EV单时班数上限Change.Plus(EV单时班数上限Change);
    s->EVTotalChange.Plus(EV单时班数上限Change, rg.Level, s->VITO()->HITO()->Rules().S[1]);
}

// Takes back exactly what BuildSelf无常 added to the station, then clears the item's change so the
// next build starts from zero. The gate must be in the same state as at build time.
void TVITCourseWDHour::UnbuildSelf无常()
{
    auto *s = static_cast<TVITCourse *>(VITStation);
    const TRuleGate &rg = s->Course->FRG单时班数上限;
    if (!rg.Enabled())
        return;
    s->EV单时班数上限Change.Minus(EV单时班数上限Change);
    s->EVTotalChange.Minus(EV单时班数上限Change, rg.Level, s->VITO()->HITO()->Rules().S[1]);
    EV单时班数上限Change = {};
}

// The count is always written into the tree; the rule value is written only when the gate is on,
// as in the build.
void TVITCourseWDHour::ApplySelf()
{
    THITCourseWDHour *h = HITCourseWDHour();
    h->班数 += 班数Change;
    if (static_cast<TVITCourse *>(VITStation)->Course->FRG单时班数上限.Enabled())
        h->EV单时班数上限.Plus(EV单时班数上限Change);
}

TVITCourse::TVITCourse(TVITO *root, TCourse *course)
    : TVITStation(root, root->HITO()->HITCourses.Find(course)), Course(course)
{
}

THITCourse *TVITCourse::HITCourse() const { return static_cast<THITCourse *>(HIT); }

// For each week-hour entry of the lesson's index, the cell is the entry's week, the placement's
// day, and the placement hour plus the entry's hour offset. Cells the tree doesn't hold are
// skipped, and an item is made in the arena on first touch. dr is the direction: with dr −1 and 班数
// 2, the cell's change drops by 2.
void TVITCourse::PriACCUM(TParket *, TDHour *postime, const TPITCourse &pit, int dr)
{
    TArena &arena = VITO()->Arena();
    const int d = postime->Day->Index, h0 = postime->Hour->Index;
    for (const TPITCourseWHour *x : pit.PITWHoururs) {
        THITCourseWDHour *h = HITCourse()->ArrayHITWDHours(x->WHourur->Week->Index, d, h0 + x->WHourur->Hour->Index);
        if (!h)
            continue;
        TVITCourseWDHour *it = vitFind(ArrayVITWDHours, h);
        if (!it) {
            it = arena.New<TVITCourseWDHour>(this, h);
            ArrayVITWDHours.Append(arena, it);
        }
        it->班数Change += dr * x->班数;
    }
}

// sign +1 adds the station's changes to the root and −1 removes them, so Inc and Dec taken in
// pairs leave the root as it was. The limit rule goes in only when the course's gate is on.
void TVITCourse::AddParent(float sign)
{
    TVITO *o = VITO();
    const TRuleGate &rg = Course->FRG单时班数上限;
    if (rg.Enabled())
        o->Changes.EV科目单时班数上限.Plus(EV单时班数上限Change, rg.Level, sign);
    o->EVTotalChange.Plus(EVTotalChange, sign);
}

void TVITCourse::IncParentEV() { AddParent(1.0f); }

void TVITCourse::DecParentEV() { AddParent(-1.0f); }

void TVITCourse::ApplySelf()
{
    THITCourse *h = HITCourse();
    if (Course->FRG单时班数上限.Enabled())
        h->EV单时班数上限.Plus(EV单时班数上限Change);
    h->EVTotal.Plus(EVTotalChange);
}

} // namespace pk
