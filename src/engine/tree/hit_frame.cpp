// The frame of the evaluation tree: the rule switches, the root's build
// from the placed lessons and the evaluation pass.

#include "engine/tree/hit.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "core/rule.h"
#include "engine/index/pito.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/rules/rules.h"
#include "engine/runtime/run_time_state.h"
#include "engine/tree/hit_ban.h"
#include "engine/tree/hit_elem.h"
#include "engine/tree/hit_small.h"
#include "engine/tree/hit_teacher.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/exclusions.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"

namespace pk {

// ---- rule switches

void THITRuleSwitches::Read()
{
    const TRuleManager &rm = ruleManager();
    // Rules are numbered from 1, and the switch arrays are indexed by that number (S[2], S[6] and
    // so on). A missing rule raises.
    for (int n = 1; n <= RuleCount; ++n) {
        const TRule *r = rm.Find(TRuleClass{n});
        if (!r)
            raise("THITO.Create");
        if (r->Parted()) {
            // A parted rule fills at most four parts into OnP/SP, and its On/S entries are not set
            // here. An unparted rule fills On/S.
            for (int p = 0; p < r->PartCount() && p < 4; ++p) {
                OnP[n][p] = r->EnabledParted(p);
                SP[n][p] = r->StrengthParted(p);
            }
        } else {
            On[n] = r->Enabled();
            S[n] = r->Strength();
        }
    }
}

// ---- the root

THITO::THITO(TInst &inst) : THITO(inst, nullptr) {}

THITO::THITO(TInst &inst, const std::vector<TParket *> *placed) : THITStation(nullptr), FInst(inst), FDetached(placed != nullptr)
{
    ScopedCurrentTask current(&inst);
    TCalen *calen = currentCalen();
    NW = calen->NUM_W();
    ND = calen->NUM_D();
    NH = calen->NUM_H();
    // Fills the instance's unit-wave table when it is empty, before any station is built.
    if (inst.FWADArray_周期影响波单元.isEmpty())
        inst.GetArray周期影响波单元();
    FRules.Read();
    // A tree built from a given list is not registered with the instance state, so Of() does not
    // return it.
    if (FDetached) {
        Build(placed);
        return;
    }
    TSOW战阵 &state = SOW战阵(inst);
    // The tree is registered before Build. If Build throws, the registration is undone: a throwing
    // constructor never runs the destructor, and the state would otherwise point at a dead tree.
    state.FHITObj = this;
    try {
        Build(nullptr);
    } catch (...) {
        state.FHITObj = nullptr;
        throw;
    }
}

std::unique_ptr<THITO> THITO::BuildDetached(TInst &inst, const std::vector<TParket *> &placed)
{
    // The caller owns the returned tree.
    return std::unique_ptr<THITO>(new THITO(inst, &placed));
}

void THITO::Build(const std::vector<TParket *> *placed)
{
    TInst &inst = FInst;
    // Only courses whose per-period class limit is on get a station. PriACCUM skips the course
    // parts of all other courses.
    for (TCourse *c : inst.FCourses)
        if (c->FRG单时班数上限.Enabled())
            HITCourses.Add(c, FArena.New<THITCourse>(this, c));
    for (TElem *e : inst.FElems)
        HITElems.Add(e, FArena.New<THITElem>(this, e));
    for (TBan *b : inst.FBans)
        HITBans.Add(b, FArena.New<THITBan>(this, b));
    for (TTeacher *t : inst.FTeachers)
        HITTeachers.Add(t, FArena.New<THITTeacher>(this, t));
    for (TRes *r : inst.FReses)
        HITReses.Add(r, FArena.New<THITRes>(this, r));
    for (TTmx *x : inst.FTmxs)
        HITTmxs.Add(x, FArena.New<THITTmx>(this, x));
    // Only settled pieces are counted, each at its own start time.
    const auto accum = [this](TParket *p) {
        if (p->Settled())
            PriACCUM(p, p->Postime(), *p->Patt()->PITObj());
    };
    if (placed)
        for (TParket *p : *placed)
            accum(p);
    else
        for (TParket *p : inst.FParkets)
            accum(p);
    // Root accumulators and total are reset after accumulation, so EVGet adds into empty values.
    THITOAccums::Clear();
    EVTotal = {};
    EVGet();
}

THITO::~THITO()
{
    // Unregisters only when the registered tree is this one.
    if (TSOW战阵 *state = FDetached ? nullptr : SOW战阵If(FInst); state && state->FHITObj == this)
        state->FHITObj = nullptr;
    // The nodes go in the reverse order of their making.
    HITTmxs.clear();
    HITReses.clear();
    HITTeachers.clear();
    HITBans.clear();
    HITElems.clear();
    HITCourses.clear();
    // The arena is cleared last, after the station tables no longer refer to its nodes.
    FArena.Clear();
}

THITO *THITO::Of(const TInst &inst)
{
    const TSOW战阵 *state = SOW战阵If(inst);
    // Null when the instance has no state or no registered tree.
    return state ? static_cast<THITO *>(state->FHITObj) : nullptr;
}

THITO *THITO::Current()
{
    TInst *inst = currentInst();
    return inst ? Of(*inst) : nullptr;
}

void THITO::PriACCUM(TParket *piece, TDHour *postime, const TPITO &pito)
{
    // A piece without a start time raises.
    if (!postime)
        raise("THITO.PriACCUM");
    // Each part of the piece goes to the station of its entity. Parts with no station are skipped,
    // and teacher and room parts with no entity are skipped too.
    for (const TPITCourse *pc : pito.PITCourses())
        if (THITCourse *s = HITCourses.Find(pc->Course))
            s->PriACCUM(piece, postime, *pc);
    for (const TPITElem *pe : pito.PITElems())
        if (THITElem *s = HITElems.Find(pe->Elem))
            s->PriACCUM(piece, postime, *pe);
    for (const TPITBan *pb : pito.PITBans())
        if (THITBan *s = HITBans.Find(pb->Ban))
            s->PriACCUM(piece, postime, *pb);
    for (const TPITTeacher *pt : pito.PITTeachers())
        if (pt->Teacher)
            if (THITTeacher *s = HITTeachers.Find(pt->Teacher))
                s->PriACCUM(piece, postime, *pt);
    for (const TPITRes *pr : pito.PITReses())
        if (pr->Res)
            if (THITRes *s = HITReses.Find(pr->Res))
                s->PriACCUM(piece, postime, *pr);
    for (const TPITTmx *px : pito.PITTmxs())
        if (THITTmx *s = HITTmxs.Find(px->Tmx))
            s->PriACCUM(piece, postime, *px);
}

void THITO::EVGet()
{
    // Elements before classes and teachers: they add into them.
    for (THITCourse *s : HITCourses)
        s->EVGet();
    for (THITElem *s : HITElems)
        s->EVGet();
    for (THITBan *s : HITBans)
        s->EVGet();
    for (THITTeacher *s : HITTeachers)
        s->EVGet();
    for (THITRes *s : HITReses)
        s->EVGet();
    for (THITTmx *s : HITTmxs)
        s->EVGet();
}

void THITO::EVClear()
{
    // Clears in the reverse of EVGet's order after resetting the root's own accumulators.
    THITOAccums::Clear();
    EVTotal = {};
    for (THITTmx *s : HITTmxs)
        s->EVClear();
    for (THITRes *s : HITReses)
        s->EVClear();
    for (THITTeacher *s : HITTeachers)
        s->EVClear();
    for (THITBan *s : HITBans)
        s->EVClear();
    for (THITElem *s : HITElems)
        s->EVClear();
    for (THITCourse *s : HITCourses)
        s->EVClear();
}

void BuildHITO(TInst &inst)
{
    FreeHITO(inst);
    // The constructor registers the new tree with the instance, so the pointer is not kept here.
    // FreeHITO or a later BuildHITO deletes it.
    new THITO(inst);
}

void FreeHITO(TInst &inst)
{
    // Deleting a null pointer does nothing. The reset below also covers an instance whose state
    // has no tree.
    delete THITO::Of(inst);
    if (TSOW战阵 *state = SOW战阵If(inst))
        state->FHITObj = nullptr;
}

} // namespace pk
