// Runs of consecutive periods: each maximal stretch of consecutive offsets of
// one element in one week, registered under its head, its tail and every
// offset it covers in the element item and in the items of the element's
// classes and teachers. Runs grow while the index files the week-hours one
// by one: a week-hour starts a run, extends the run before or after it, or
// joins the two.

#include "core/calendar.h"
#include "core/fault.h"
#include "engine/index/pito.h"
#include "model/plan/elem.h"

namespace pk {

template <typename F>
void TPITO::ForRunOwners(TPIT节连 *run, F &&f)
{
    TElem *elem = run->PITElem->Elem;
    TPIT节连Slots *elemSlots = &run->PITElem->Runs;
    f(elemSlots, static_cast<TPIT节连Lists *>(nullptr));
    for (TBan *ban : elem->FBans)
        if (TPITBan *pb = FPITBans.Find(ban))
            f(&pb->Runs, static_cast<TPIT节连Lists *>(nullptr));
    if (elem->FTeachers.isEmpty()) {
        if (TPITTeacher *pt = FPITTeachers.Find(nullptr))
            f(static_cast<TPIT节连Slots *>(nullptr), &pt->Runs);
    }
    for (TTeacher *t : elem->FTeachers)
        if (TPITTeacher *pt = FPITTeachers.Find(t))
            f(static_cast<TPIT节连Slots *>(nullptr), &pt->Runs);
}

void TPITO::doBand_节连(TPIT节连 *run)
{
    ForRunOwners(run, [&](TPIT节连Slots *s, TPIT节连Lists *l) {
        (s ? s->PIT节连s : l->PIT节连s).Append(FArena, run);
    });
}

void TPITO::unBand_节连(TPIT节连 *run)
{
    ForRunOwners(run, [&](TPIT节连Slots *s, TPIT节连Lists *l) { (s ? s->PIT节连s : l->PIT节连s).Remove(run); });
}

// One of the three week-offset maps (covered, head, tail) of every owner of
// the run: an element or a class has one run per cell, a second one is a
// fault; a teacher keeps a list per cell.
void TPITO::Band(TPIT节连 *run, int slot, TPIT节连 **TPIT节连Slots::*slots, TPIT节连s *TPIT节连Lists::*lists, bool on)
{
    ForRunOwners(run, [&](TPIT节连Slots *s, TPIT节连Lists *l) {
        if (s) {
            TPIT节连 *&at = (s->*slots)[slot];
            if (on && at)
                raise("TPIT节连.doBand");
            if (on)
                at = run;
            else if (at == run)
                at = nullptr;
        } else if (on) {
            (l->*lists)[slot].Append(FArena, run);
        } else {
            (l->*lists)[slot].Remove(run);
        }
    });
}

void TPITO::doBand_节连起点(TPIT节连 *run, int slot)
{
    Band(run, slot, &TPIT节连Slots::节连起点WHoururs, &TPIT节连Lists::节连起点WHoururs, true);
}
void TPITO::unBand_节连起点(TPIT节连 *run, int slot)
{
    Band(run, slot, &TPIT节连Slots::节连起点WHoururs, &TPIT节连Lists::节连起点WHoururs, false);
}
void TPITO::doBand_节连末点(TPIT节连 *run, int slot)
{
    Band(run, slot, &TPIT节连Slots::节连末点WHoururs, &TPIT节连Lists::节连末点WHoururs, true);
}
void TPITO::unBand_节连末点(TPIT节连 *run, int slot)
{
    Band(run, slot, &TPIT节连Slots::节连末点WHoururs, &TPIT节连Lists::节连末点WHoururs, false);
}
void TPITO::doBand_WHoururs_节连(TPIT节连 *run, int slot)
{
    Band(run, slot, &TPIT节连Slots::WHoururs_节连, &TPIT节连Lists::WHoururs_节连, true);
}
void TPITO::unBand_WHoururs_节连(TPIT节连 *run, int slot)
{
    Band(run, slot, &TPIT节连Slots::WHoururs_节连, &TPIT节连Lists::WHoururs_节连, false);
}

TPIT节连 *TPITO::CreateRun(TPITElem *pe, int headSlot, int tailSlot, int w)
{
    auto *run = FArena.New<TPIT节连>(this, pe, w);
    doBand_节连(run);
    run->头 = WHourAt(headSlot);
    doBand_节连起点(run, headSlot);
    run->尾 = WHourAt(tailSlot);
    doBand_节连末点(run, tailSlot);
    const int head = run->HeadOffset();
    const int tail = run->TailOffset();
    run->lll = tail - head + 1;
    for (int h = head; h <= tail; ++h) {
        run->WHoururs.Append(FArena, WHourAt(Slot(w, h)));
        doBand_WHoururs_节连(run, Slot(w, h));
    }
    FPIT节连s.Append(FArena, run);
    return run;
}

// The run's storage stays in the arena until the index goes; only its
// registrations leave.
void TPITO::FreeRun(TPIT节连 *run)
{
    for (TWHour *x : run->WHoururs)
        unBand_WHoururs_节连(run, Slot(run->W, x->Hour->Index));
    unBand_节连末点(run, Slot(run->W, run->TailOffset()));
    unBand_节连起点(run, Slot(run->W, run->HeadOffset()));
    unBand_节连(run);
    FPIT节连s.Remove(run);
}

void TPITO::节连头前移扩展(TPIT节连 *run)
{
    unBand_节连起点(run, Slot(run->W, run->HeadOffset()));
    const int slot = Slot(run->W, run->HeadOffset() - 1);
    run->头 = WHourAt(slot);
    run->WHoururs.Prepend(FArena, run->头);
    doBand_节连起点(run, slot);
    doBand_WHoururs_节连(run, slot);
    ++run->lll;
}

void TPITO::节连尾后移扩展(TPIT节连 *run)
{
    unBand_节连末点(run, Slot(run->W, run->TailOffset()));
    const int slot = Slot(run->W, run->TailOffset() + 1);
    run->尾 = WHourAt(slot);
    run->WHoururs.Append(FArena, run->尾);
    doBand_节连末点(run, slot);
    doBand_WHoururs_节连(run, slot);
    ++run->lll;
}

TPIT节连 *TPITO::前后节连合并(TPITElem *pe, int w, TPIT节连 *after, TPIT节连 *before)
{
    const int head = before->HeadOffset();
    FreeRun(before);
    const int tail = after->TailOffset();
    FreeRun(after);
    return CreateRun(pe, Slot(w, head), Slot(w, tail), w);
}

void TPITO::PriACCUM节连(TPITElem *pe, TElean *e)
{
    const int w = e->W;
    const int h = e->H;
    TPIT节连 *before = h > 0 ? pe->Runs.WHoururs_节连[Slot(w, h - 1)] : nullptr;
    TPIT节连 *after = h + 1 != FNOH ? pe->Runs.WHoururs_节连[Slot(w, h + 1)] : nullptr;
    if (!before && !after)
        CreateRun(pe, SlotOf(e), SlotOf(e), w);
    else if (before && !after)
        节连尾后移扩展(before);
    else if (!before)
        节连头前移扩展(after);
    else
        前后节连合并(pe, w, after, before);
}

} // namespace pk
