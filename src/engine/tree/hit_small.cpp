// Course, room and teacher exclusion group stations of the evaluation tree.

#include "engine/tree/hit_small.h"

#include "core/calendar.h"
#include "engine/index/pito.h"
#include "model/rules/rules.h"
#include "model/entities/course.h"
#include "model/entities/exclusions.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/tables/warning_table.h"

namespace pk {

namespace {

// One item per working week-day-period.
template <typename Item, typename Station>
void makeCells(Station *s, THITO *root, CalArray<Item *, 3> &cells)
{
    const TCalen *calen = currentCalen();
    // The array spans every week-day-period, but only working periods get an item. The other
    // entries are passed over by evAll and clearAll.
    cells.resize({root->NW, root->ND, root->NH});
    for (int w = 0; w < root->NW; ++w)
        for (int d = 0; d < root->ND; ++d)
            for (int h = 0; h < root->NH; ++h)
                if (calen->ArrayDHours()(d, h)->Work())
                    cells(w, d, h) = root->Arena().New<Item>(s, calen->ArrayWDHours()(w, d, h));
}

template <typename Item>
void evAll(const CalArray<Item *, 3> &cells)
{
    for (Item *c : cells)
        if (c)
            c->EVGet();
}

template <typename Item>
void clearAll(const CalArray<Item *, 3> &cells)
{
    for (Item *c : cells)
        if (c)
            c->EVClear();
}

} // namespace

// ---- courses

THITCourse::THITCourse(THITO *root, TCourse *course) : THITStation(root), Course(course)
{
    makeCells(this, root, ArrayHITWDHours);
}

QString THITCourse::HITITLE() const { return Course->Name(); }

void THITCourse::PriACCUM(TParket *, TDHour *postime, const TPITCourse &pit)
{
    const int d = postime->Day->Index, h0 = postime->Hour->Index;
    for (const TPITCourseWHour *x : pit.PITWHoururs)
        if (THITCourseWDHour *c = ArrayHITWDHours(x->WHourur->Week->Index, d, h0 + x->WHourur->Hour->Index))
            c->班数 += x->班数;
}

void THITCourse::EVGet()
{
    evAll(ArrayHITWDHours);
    IncParentEV();
}

void THITCourse::IncParentEV()
{
    THITO *o = HITO();
    // The course's limit value is graded by its gate's Level. The whole total also goes to the
    // root.
    if (Course->FRG单时班数上限.Enabled())
        o->EV科目单时班数上限.Plus(EV单时班数上限, Course->FRG单时班数上限.Level);
    o->EVTotal.Plus(EVTotal);
}

void THITCourse::EVClear()
{
    EVTotal = {};
    EV单时班数上限 = {};
    clearAll(ArrayHITWDHours);
}

QString THITCourseWDHour::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDHour->Title(); }

void THITCourseWDHour::BuildSelf()
{
    THITCourse *s = HITOwner();
    const TRuleGate &rg = s->Course->FRG单时班数上限;
    if (!rg.Enabled())
        return;
    // Compares the class count at this period against the gate's limit, read as a byte.
    EV单时班数上限 = TRU科目单时班数上限::CalcEV(班数, rg.NWantAsByte());
    s->EV单时班数上限.Plus(EV单时班数上限);
    // Weighted by rule 1's strength.
    s->EVTotal.Plus(EV单时班数上限, rg.Level, s->HITO()->Rules().S[1]);
}

// ---- rooms

THITRes::THITRes(THITO *root, TRes *res) : THITStation(root), Res(res) { makeCells(this, root, ArrayHITWDHours); }

QString THITRes::HITITLE() const { return Res->Name(); }

// The room's importance scaled by the instance's room weight. This scales every value the room
// passes to the root.
float THITRes::Weight() const { return Res->FImportance.Value * HITO()->Inst().F资维权重; }

void THITRes::PriACCUM(TParket *, TDHour *postime, const TPITRes &pit)
{
    const int d = postime->Day->Index, h0 = postime->Hour->Index;
    for (const TPITResWHour *x : pit.PITWHoururs)
        if (THITResWDHour *c = ArrayHITWDHours(x->WHourur->Week->Index, d, h0 + x->WHourur->Hour->Index))
            c->RP用量 += x->RP用量;
}

void THITRes::EVGet()
{
    evAll(ArrayHITWDHours);
    IncParentEV();
}

void THITRes::IncParentEV()
{
    THITO *o = HITO();
    const float w = Weight();
    o->EV资源指定日节不排.Plus(EV指定日节不排, w);
    if (Res->FRG容量上限.Enabled())
        o->EV资源单时用量不超限.Plus(EV单时用量不超限, Res->FRG容量上限.Level, w);
    o->EVTotal.Plus(EVTotal, w);
}

void THITRes::EVClear()
{
    EVTotal = {};
    EV指定日节不排 = {};
    EV单时用量不超限 = {};
    clearAll(ArrayHITWDHours);
}

QString THITResWDHour::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDHour->Title(); }

void THITResWDHour::BuildSelf()
{
    THITRes *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    const int d = WDHour->Day->Index, h = WDHour->Hour->Index;
    EType yr = EType::G;
    // This check needs no rule switch here. CheckDH sets the grade, starting from G, and the value
    // is weighted by rule 38's strength.
    if (s->Res->FRG不排表 && s->Res->FRG不排表->CheckDH(d, h, yr)) {
        EV指定日节不排 = TRU资源指定日节不排::CalcEV(RP用量);
        s->EV指定日节不排.Plus(EV指定日节不排, yr);
        s->EVTotal.Plus(EV指定日节不排, yr, R.S[38]);
    }
    const TRuleGate &rg = s->Res->FRG容量上限;
    // Independent of the table check. Usage is tested against the integer capacity and weighted by
    // rule 39's strength.
    if (rg.Enabled()) {
        EV单时用量不超限 = TRU资源单时用量不超限::CalcEV(RP用量, rg.NWantAsInteger());
        s->EVTotal.Plus(EV单时用量不超限, rg.Level, R.S[39]);
        s->EV单时用量不超限.Plus(EV单时用量不超限);
    }
}

// ---- teacher exclusion groups

THITTmx::THITTmx(THITO *root, TTmx *tmx) : THITStation(root), Tmx(tmx)
{
    const TCalen *calen = currentCalen();
    HIT互斥WDHours.resize({root->NW, root->ND, root->NH});
    // With no table there are no items, so EVGet adds only empty values.
    if (!Tmx->FRG互斥日节表)
        return;
    for (int w = 0; w < root->NW; ++w)
        for (int d = 0; d < root->ND; ++d)
            for (int h = 0; h < root->NH; ++h)
                if (Tmx->FRG互斥日节表->CheckDH(d, h)) {
                    auto *it = root->Arena().New<THITTmx互斥WDHour>(this, calen->ArrayWDHours()(w, d, h));
                    HIT互斥WDHours(w, d, h) = it;
                    HIT互斥WDHourList.push_back(it);
                }
}

QString THITTmx::HITITLE() const { return Tmx->Caption(); }

void THITTmx::PriACCUM(TParket *, TDHour *postime, const TPITTmx &pit)
{
    const int d = postime->Day->Index, h0 = postime->Hour->Index;
    for (const TPITTmxWHour *x : pit.PITWHoururs) {
        THITTmx互斥WDHour *it = HIT互斥WDHours(x->WHourur->Week->Index, d, h0 + x->WHourur->Hour->Index);
        // Unmarked periods have no item and are skipped.
        if (!it)
            continue;
        for (const auto &tc : x->Teachers_现身数)
            it->Add现身(tc.Teacher, tc.Count);
    }
}

void THITTmx::EVGet()
{
    for (THITTmx互斥WDHour *it : HIT互斥WDHourList)
        it->EVGet();
    IncParentEV();
}

void THITTmx::IncParentEV()
{
    THITO *o = HITO();
    o->EV教师指定日节互斥.Plus(EV教师指定日节互斥);
    o->EVTotal.Plus(EVTotal);
}

void THITTmx::EVClear()
{
    EVTotal = {};
    EV教师指定日节互斥 = {};
    for (THITTmx互斥WDHour *it : HIT互斥WDHourList)
        it->EVClear();
}

QString THITTmx互斥WDHour::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDHour->Title(); }

void THITTmx互斥WDHour::Add现身(TTeacher *teacher, int count)
{
    // Counts are merged per teacher and may be negative. For example, a teacher at 2 who is given
    // -2 leaves the list.
    for (auto it = Teachers_现身数.begin(); it != Teachers_现身数.end(); ++it)
        if (it->first == teacher) {
            it->second += count;
            if (it->second <= 0)
                Teachers_现身数.erase(it);
            return;
        }
    // A new teacher enters only with a positive count.
    if (count > 0)
        Teachers_现身数.emplace_back(teacher, count);
}

float THITTmx互斥WDHour::Calc相逢权重() const
{
    float sum = 0;
    for (const auto &tc : Teachers_现身数)
        sum += tc.first->FImportance.Value;
    // For present teachers with importance 1 and 3, the weight is 2.
    return sum / 2;
}

void THITTmx互斥WDHour::BuildSelf()
{
    THITTmx *s = HITOwner();
    const int d = WDHour->Day->Index, h = WDHour->Hour->Index;
    const EType level = s->Tmx->FRG互斥日节表->GetDH(d, h);
    // The value comes from the number of distinct teachers present, then is scaled by the meeting
    // weight.
    EV教师指定日节互斥 = TRU教师指定日节互斥::CalcEV(int(Teachers_现身数.size()));
    EV教师指定日节互斥.Scale(Calc相逢权重());
    s->EV教师指定日节互斥.Plus(EV教师指定日节互斥, level);
    // Graded by the table's level at (d,h) and weighted by rule 40's strength.
    s->EVTotal.Plus(EV教师指定日节互斥, level, s->HITO()->Rules().S[40]);
}

} // namespace pk
