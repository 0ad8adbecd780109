// What-if room and teacher exclusion group stations.

#include "engine/whatif/vit_res.h"

#include "core/calendar.h"
#include "engine/index/pito.h"
#include "model/rules/rules.h"
#include "engine/whatif/vit_change.h"
#include "model/entities/exclusions.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/tables/warning_table.h"

namespace pk {

// ---- room cells

TVITResWDHour::TVITResWDHour(TVITRes *station, THITResWDHour *hit) : TVITEM(station, hit) {}

// The cast holds because the constructor only takes a TVITRes station.
TVITRes *TVITResWDHour::VITRes() const { return static_cast<TVITRes *>(VITStation); }

void TVITResWDHour::PriACCUM(const TPITResWHour &pit, int dr) { RP用量Change += dr * pit.RP用量; }

// Not-scheduled times: the value is linear in the use, so the change comes
// from the move alone.
void TVITResWDHour::BuildSelf恒常()
{
    TVITRes *s = VITRes();
    const TRes &res = *s->Res;
    const TWDHour *cell = HITResWDHour()->WDHour;
    // yr is handed to CheckDH, and the level it holds afterwards grades the change in both the
    // station's rule sum and its total.
    EType yr = EType::G;
    // A room with no table, or a cell the table doesn't mark, gets no change here.
    if (res.FRG不排表 && res.FRG不排表->CheckDH(cell->Day->Index, cell->Hour->Index, yr)) {
        EV指定日节不排Change = TRU资源指定日节不排::CalcEVChange(RP用量Change);
        s->EV指定日节不排Change.Plus(EV指定日节不排Change, yr);
        s->EVTotalChange.Plus(EV指定日节不排Change, yr, vitRules(this).S[38]);
    }
}

// Capacity is not linear in use, so the value is recomputed from the use after the move (tree use
// plus RP用量Change, e.g. 3 + 1 = 4) against the wanted limit. The change is that value taken
// against the tree's current one.
void TVITResWDHour::BuildSelf无常()
{
    TVITRes *s = VITRes();
    const TRuleGate &rg = s->Res->FRG容量上限;
    if (!rg.Enabled())
        return;
    const THITResWDHour *h = HITResWDHour();
    EV单时用量不超限Change =
        vitChange(TRU资源单时用量不超限::CalcEV(h->RP用量 + RP用量Change, rg.NWantAsInteger()), h->EV单时用量不超限);
    s->EVTotalChange.Plus(EV单时用量不超限Change, rg.Level, vitRules(this).S[39]);
    s->EV单时用量不超限Change.Plus(EV单时用量不超限Change);
}

// Takes out exactly what BuildSelf无常 added, at the same level and switch weight, and clears the
// change so the next build starts from zero. Returns early when the gate is off, since the build
// added nothing then.
void TVITResWDHour::UnbuildSelf无常()
{
    TVITRes *s = VITRes();
    const TRuleGate &rg = s->Res->FRG容量上限;
    if (!rg.Enabled())
        return;
    s->EVTotalChange.Minus(EV单时用量不超限Change, rg.Level, vitRules(this).S[39]);
    s->EV单时用量不超限Change.Minus(EV单时用量不超限Change);
    EV单时用量不超限Change = {};
}

// The not-scheduled change is added even when it stayed empty because the cell isn't marked.
void TVITResWDHour::ApplySelf()
{
    THITResWDHour *h = HITResWDHour();
    h->RP用量 += RP用量Change;
    h->EV指定日节不排.Plus(EV指定日节不排Change);
    h->EV单时用量不超限.Plus(EV单时用量不超限Change);
}

// ---- room stations

TVITRes::TVITRes(TVITO *root, TRes *res) : TVITStation(root, root->HITO()->HITReses.Find(res)), Res(res) {}

TVITResWDHour *TVITRes::FindVITWDHour(const THITResWDHour *hit) const { return vitFind(ArrayVITWDHours, hit); }

TVITResWDHour *TVITRes::GetVITWDHourCINF(THITResWDHour *hit)
{
    return vitGetItem(this, ArrayVITWDHours, hit);
}

// Each piece lands at the move's day, in its own week, at the move's period plus the piece's
// period offset. For example, start period 2 and offset 1 give period 3. A null tree cell means
// there is nothing to accumulate there, and the piece is skipped.
void TVITRes::PriACCUM(TParket *, TDHour *postime, const TPITRes &pit, int dr)
{
    const int d = postime->Day->Index, h0 = postime->Hour->Index;
    THITRes *s = HITRes();
    for (const TPITResWHour *x : pit.PITWHoururs)
        if (THITResWDHour *c = s->ArrayHITWDHours(x->WHourur->Week->Index, d, h0 + x->WHourur->Hour->Index))
            GetVITWDHourCINF(c)->PriACCUM(*x, dr);
}

void TVITRes::BuildItems() { vitBuildAll(ArrayVITWDHours); }

void TVITRes::RebuildItems() { vitRebuildStale(ArrayVITWDHours); }

void TVITRes::DebuildItems() { vitDebuildAll(ArrayVITWDHours); }

void TVITRes::ApplyItems() { vitApplyAll(ArrayVITWDHours); }

void TVITRes::ApplySelf()
{
    THITRes *s = HITRes();
    s->EVTotal.Plus(EVTotalChange);
    s->EV指定日节不排.Plus(EV指定日节不排Change);
    s->EV单时用量不超限.Plus(EV单时用量不超限Change);
}

// The capacity sum only goes to the root while the room's gate is on, at the gate's level. The
// not-scheduled sum and the total always go.
void TVITRes::PassToRoot(float sign)
{
    TVITO *o = VITO();
    const float w = sign * HITRes()->Weight();
    o->Changes.EV资源指定日节不排.Plus(EV指定日节不排Change, w);
    const TRuleGate &rg = Res->FRG容量上限;
    if (rg.Enabled())
        o->Changes.EV资源单时用量不超限.Plus(EV单时用量不超限Change, rg.Level, w);
    o->EVTotalChange.Plus(EVTotalChange, w);
}

void TVITRes::IncParentEV() { PassToRoot(1); }

void TVITRes::DecParentEV() { PassToRoot(-1); }

// ---- exclusion group cells

TVITTmx互斥WDHour::TVITTmx互斥WDHour(TVITTmx *station, THITTmx互斥WDHour *hit) : TVITEM(station, hit) {}

TVITTmx *TVITTmx互斥WDHour::VITTmx() const { return static_cast<TVITTmx *>(VITStation); }

EType TVITTmx互斥WDHour::Level() const
{
    const TWDHour *cell = HITTmx互斥WDHour()->WDHour;
    return VITTmx()->Tmx->FRG互斥日节表->GetDH(cell->Day->Index, cell->Hour->Index);
}

namespace {

// Keeps one entry per teacher and no zero counts. For example, {(A,1)} plus (A,-1) becomes empty,
// while adding (B,0) to it leaves it unchanged.
template <typename List>
void addCount(List &list, TTeacher *teacher, int n)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].first == teacher) {
            list[i].second += n;
            if (list[i].second == 0)
                list.remove(i);
            return;
        }
    if (n != 0)
        list.append({teacher, n});
}

} // namespace

void TVITTmx互斥WDHour::PriACCUM(const TPITTmxWHour &pit, int dr)
{
    for (const auto &tc : pit.Teachers_现身数)
        addCount(Teachers_现身数Change, tc.Teacher, dr * tc.Count);
}

// Starts from the tree's counts and merges the changes. Since addCount drops entries that reach
// zero, the size is the number of the group's teachers still present here.
QVarLengthArray<std::pair<TTeacher *, int>, 4> TVITTmx互斥WDHour::CalcTeachers现身数After() const
{
    QVarLengthArray<std::pair<TTeacher *, int>, 4> after;
    for (const auto &tc : HITTmx互斥WDHour()->Teachers_现身数)
        after.append(tc);
    for (const auto &tc : Teachers_现身数Change)
        addCount(after, tc.first, tc.second);
    return after;
}

// The value depends on how many of the group's teachers meet at this cell, scaled by half their
// summed importance. For example, importances 1 and 3 give a scale of 2. The change is taken
// against the tree's value and added at the cell's level.
void TVITTmx互斥WDHour::BuildSelf无常()
{
    TVITTmx *s = VITTmx();
    const auto after = CalcTeachers现身数After();
    float meet = 0;
    for (const auto &tc : after)
        meet += tc.first->FImportance.Value;
    TEVHaonao v = TRU教师指定日节互斥::CalcEV(int(after.size()));
    v.Scale(meet / 2);
    EV教师指定日节互斥Change = vitChange(v, HITTmx互斥WDHour()->EV教师指定日节互斥);
    const EType level = Level();
    s->EV教师指定日节互斥Change.Plus(EV教师指定日节互斥Change, level);
    s->EVTotalChange.Plus(EV教师指定日节互斥Change, level, vitRules(this).S[40]);
}

// Reverses BuildSelf无常 at the same level, which Level() reads again from the table.
void TVITTmx互斥WDHour::UnbuildSelf无常()
{
    TVITTmx *s = VITTmx();
    const EType level = Level();
    s->EV教师指定日节互斥Change.Minus(EV教师指定日节互斥Change, level);
    s->EVTotalChange.Minus(EV教师指定日节互斥Change, level, vitRules(this).S[40]);
    EV教师指定日节互斥Change = {};
}

// Writes each teacher's net count change into the tree cell.
void TVITTmx互斥WDHour::ApplySelf()
{
    THITTmx互斥WDHour *h = HITTmx互斥WDHour();
    for (const auto &tc : Teachers_现身数Change)
        h->Add现身(tc.first, tc.second);
    h->EV教师指定日节互斥.Plus(EV教师指定日节互斥Change);
}

// ---- exclusion group stations

TVITTmx::TVITTmx(TVITO *root, TTmx *tmx) : TVITStation(root, root->HITO()->HITTmxs.Find(tmx)), Tmx(tmx) {}

TVITTmx互斥WDHour *TVITTmx::FindVIT互斥WDHour(const THITTmx互斥WDHour *hit) const
{
    return vitFind(ArrayVIT互斥WDHours, hit);
}

TVITTmx互斥WDHour *TVITTmx::GetVIT互斥WDHourCINF(THITTmx互斥WDHour *hit)
{
    return vitGetItem(this, ArrayVIT互斥WDHours, hit);
}

// Only the periods the group's table marks have a tree cell, so a move
// elsewhere makes no item.
void TVITTmx::PriACCUM(TParket *, TDHour *postime, const TPITTmx &pit, int dr)
{
    const int d = postime->Day->Index, h0 = postime->Hour->Index;
    THITTmx *s = HITTmx();
    for (const TPITTmxWHour *x : pit.PITWHoururs)
        if (THITTmx互斥WDHour *c = s->HIT互斥WDHours(x->WHourur->Week->Index, d, h0 + x->WHourur->Hour->Index))
            GetVIT互斥WDHourCINF(c)->PriACCUM(*x, dr);
}

void TVITTmx::BuildItems() { vitBuildAll(ArrayVIT互斥WDHours); }

void TVITTmx::RebuildItems() { vitRebuildStale(ArrayVIT互斥WDHours); }

void TVITTmx::DebuildItems() { vitDebuildAll(ArrayVIT互斥WDHours); }

void TVITTmx::ApplyItems() { vitApplyAll(ArrayVIT互斥WDHours); }

void TVITTmx::ApplySelf()
{
    THITTmx *s = HITTmx();
    s->EVTotal.Plus(EVTotalChange);
    s->EV教师指定日节互斥.Plus(EV教师指定日节互斥Change);
}

// Unlike a room, the group's sums go to the root unweighted.
void TVITTmx::IncParentEV()
{
    TVITO *o = VITO();
    o->Changes.EV教师指定日节互斥.Plus(EV教师指定日节互斥Change);
    o->EVTotalChange.Plus(EVTotalChange);
}

void TVITTmx::DecParentEV()
{
    TVITO *o = VITO();
    o->Changes.EV教师指定日节互斥.Minus(EV教师指定日节互斥Change);
    o->EVTotalChange.Minus(EVTotalChange);
}

} // namespace pk
