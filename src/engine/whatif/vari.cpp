#include "engine/whatif/vari.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "core/rule.h"
#include "engine/drive/sow_run.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "engine/whatif/vito.h"
#include "model/inst.h"
#include "model/registry.h"
#include "model/tables/grid.h"

#include <algorithm>

namespace pk {

namespace {

TSOW战阵 &modeState(const char *where)
{
    TInst *inst = currentInst();
    TSOW战阵 *state = inst ? SOW战阵If(*inst) : nullptr;
    if (!state)
        raise(where);
    return *state;
}

template <typename List, typename T>
void appendOnce(List &list, T *item)
{
    if (item && !list.contains(item))
        list.append(item);
}

// The overlap record of `to` among `from`'s neighbours, nullptr when the two
// positions do not overlap.
TPSI *overlapOf(TPosite *from, const TPosite *to)
{
    for (const auto &[other, psi] : from->侧偏自涉邻席())
        if (other == to)
            return psi;
    return nullptr;
}

} // namespace

TDR PositeChangeToDR(const TPosite *before, const TPosite *after)
{
    if (!before)
        return 1;
    return after ? 0 : -1;
}

TVari *TParket::QuestVari(TPosite *wantPosite) { return new TVari(this, wantPosite); }

TVari::TVari(TParket *promoter, TPosite *targete) : FQ(promoter->Q())
{
    TSOW战阵 &state = modeState("TVari.Create");
    const TPigure *figure = promoter->Patt()->FPigure;
    // A take-off needs a placed piece, a put-on a target; a target is one of
    // the piece's own figure.
    if (!figure || (targete && targete->Pigure() != figure) || (!targete && !promoter->Settled()))
        raise("TVari.Create");
    TPosite *from = promoter->Posite();
    AddParter(promoter, targete, true);
    FDR = PositeChangeToDR(from, targete);
    if (FDR < 0) {
        FIsPassable = true;
        AddBellites(from);
    } else if (FDR == 0) {
        CalcMoveParters(from, targete);
        AddBellites(from);
        AddBellites(targete);
    } else {
        CalcPutOnParters(targete);
        AddBellites(targete);
    }
    state.FSOWVaris.append(FInstLink, this);
    Register();
}

TVari::~TVari()
{
    FVITO.reset();
    FCellLinks.reset();
    for (TParket *p : std::as_const(FCachedIn)) {
        const qsizetype i = FParters.indexOf(p);
        const auto it = p->FSOWVaris.constFind(FParterInfos[i].PositeBA.After);
        // The entry may have gone with a demobilised piece, and another move
        // may hold the key since: only our own entry is erased.
        if (it != p->FSOWVaris.cend() && it.value() == this)
            p->FSOWVaris.erase(it);
    }
}

void TVari::AddParter(TParket *parket, TPosite *after, bool isMajor)
{
    // Positions lie in segments of their figure's kind, so every piece a move
    // touches is of the promoter's kind; the class evaluation relies on it.
    if (parket->Q() != FQ)
        raise("TVari.AddParter");
    TParterInfo info;
    info.PositeBA = TBeforeAfter<TPosite *>::Create(parket->Posite(), after);
    info.dr = PositeChangeToDR(info.PositeBA.Before, after);
    info.IsMajor = isMajor;
    if (info.dr < 0)
        FSWC -= parket->Weight();
    else if (info.dr > 0)
        FSWC += parket->Weight();
    FParters.append(parket);
    FParterInfos.append(info);
    if (isMajor)
        FMajors.append(parket);
}

void TVari::CalcMoveParters(TPosite *from, TPosite *to)
{
    TParket *promoter = FParters.first();
    TPSI *overlap = overlapOf(from, to);
    FIsPassable = true;
    // Copied: the partners are recorded while the position stays as it is,
    // but a lodger list is small and this keeps the walk independent of it.
    const auto lodgers = to->Lodgers();
    for (const auto &[p, count] : lodgers) {
        if (p == promoter)
            continue;
        TPosite *now = p->Posite();
        TPosite *after = now;
        if (count >= p->BellCount()) {
            if (overlap) {
                // Every cell of the piece must be pushed back by the same shift.
                int shift = 0;
                bool same = true;
                bool first = true;
                for (const TParketBanHour &link : p->Bellets()) {
                    const TBanHour *bell = to->BellOf(link.FBellite);
                    int s = 0;
                    if (!bell || !overlap->ReversalShift(bell, s) || (!first && s != shift)) {
                        same = false;
                        break;
                    }
                    shift = s;
                    first = false;
                }
                if (same && !first)
                    after = now->GetAnother_AddHourDiff(shift);
            } else {
                after = now->GetAnother_SubtractDiff(to->GetDiff_SubtractAnother(from));
            }
        }
        if (after == now)
            FIsPassable = false;
        // A major moves to another position with the promoter's size; one that
        // goes to the pool is not moved like the promoter.
        const bool major = after && after != now && p->BellCount() == promoter->BellCount();
        AddParter(p, after, major);
    }
}

void TVari::CalcPutOnParters(TPosite *to)
{
    FIsPassable = true;
    const auto lodgers = to->Lodgers();
    for (const auto &[p, count] : lodgers) {
        const bool inside = count == p->BellCount();
        if (!inside)
            FIsPassable = false;
        AddParter(p, inside ? nullptr : p->Posite(), false);
    }
}

void TVari::AddBellites(const TPosite *posite)
{
    for (TBanDHour *cell : posite->Bellites())
        if (!FBellites.contains(cell))
            FBellites.append(cell);
}

void TVari::Register()
{
    for (qsizetype i = 0; i < FParters.size(); ++i) {
        TParket *p = FParters[i];
        if (!FParterInfos[i].IsMajor || !p->FSOWMobilized)
            continue;
        // The first live move that lands the piece there keeps the entry.
        TPosite *after = FParterInfos[i].PositeBA.After;
        if (p->FSOWVaris.contains(after))
            continue;
        p->FSOWVaris.insert(after, this);
        FCachedIn.append(p);
    }
    FCellLinks = std::make_unique<TChainLink<TVari>[]>(std::size_t(FBellites.size()));
    for (qsizetype i = 0; i < FBellites.size(); ++i)
        FBellites[i]->FSOWVaris.append(FCellLinks[std::size_t(i)], this);
}

TVITO *TVari::VITO()
{
    if (!FIsPassable)
        raise("TVari.GetVITO");
    if (!FVITO)
        FVITO = std::make_unique<TVITO>(this);
    return FVITO.get();
}

// ---- executing

void TVari::FreeOthersOnCells()
{
    for (TBanDHour *cell : std::as_const(FBellites)) {
        // Freeing a move unlinks only its own link here; the walk has already
        // stepped past it.
        for (auto it = cell->FSOWVaris.begin(); it != cell->FSOWVaris.end();) {
            TVari *v = *it;
            ++it;
            if (v != this)
                delete v;
        }
    }
}

void TVari::FreeOthersInCaches()
{
    for (TParket *p : std::as_const(FParters)) {
        if (!p->FSOWMobilized)
            continue;
        const QList<TVari *> cached = p->FSOWVaris.values();
        for (TVari *v : cached)
            if (v != this)
                delete v;
    }
}

void TVari::Execute()
{
    if (!FIsPassable)
        raise("TVari.Execute");
    TVITO *vito = VITO();
    // An evaluation made stale by an earlier move would commit changes
    // computed for another timetable.
    if (vito->Debuilded())
        vito->ReBuild();
    FreeOthersOnCells();
    FreeOthersInCaches();
    vito->DebuildMates();
    // Every take-off before any put-on: a swap never finds a cell still held
    // by the piece that leaves it.
    for (qsizetype i = 0; i < FParters.size(); ++i)
        if (FParterInfos[i].PositeBA.Before)
            FParters[i]->TakeOff();
    for (qsizetype i = 0; i < FParters.size(); ++i)
        if (TPosite *after = FParterInfos[i].PositeBA.After)
            FParters[i]->PutOn(after);
    vito->Apply();
    delete this;
}

void TVari::FreeAll()
{
    TInst *inst = currentInst();
    TSOW战阵 *state = inst ? SOW战阵If(*inst) : nullptr;
    if (!state)
        return;
    while (TVari *v = state->FSOWVaris.last())
        delete v;
}

// ---- strict rules

bool TVari::CheckStrict(bool manual, QList<QPair<TRule *, int>> *ary)
{
    if (ary)
        ary->clear();
    const TVITO *vito = VITO();
    const TRuleManager &rules = ruleManager();
    for (int i = 0; i < rules.Count(); ++i) {
        TRule &rule = rules.GetItem(i);
        for (int part = 0; part < rule.PartCount(); ++part) {
            if (manual ? rule.手动灵活(part) : rule.自动灵活(part))
                continue;
            if (rule.GetVITO错值(vito, part) < 0) {
                if (!ary)
                    return true;
                ary->append({&rule, part});
            }
        }
    }
    return ary && !ary->isEmpty();
}

bool TVari::Check严格规则恶化_手动() { return CheckStrict(true, nullptr); }

bool TVari::Check严格规则恶化_手动(QList<QPair<TRule *, int>> &ary) { return CheckStrict(true, &ary); }

bool TVari::Check严格规则恶化_自动()
{
    // An automatic run looks the flexibility of each part up once, not once
    // per candidate and part.
    TInst *inst = currentInst();
    TSOW战阵 *state = inst ? SOW战阵If(*inst) : nullptr;
    TSOWAutoRun *run = state ? state->FSOWAutoRun : nullptr;
    if (!run)
        return CheckStrict(false, nullptr);
    if (!run->StrictAutoPartsReady) {
        run->StrictAutoParts.clear();
        const TRuleManager &rules = ruleManager();
        for (int i = 0; i < rules.Count(); ++i) {
            TRule &rule = rules.GetItem(i);
            for (int part = 0; part < rule.PartCount(); ++part)
                if (!rule.自动灵活(part))
                    run->StrictAutoParts.emplace_back(&rule, part);
        }
        run->StrictAutoPartsReady = true;
    }
    const TVITO *vito = VITO();
    for (const auto &[rule, part] : run->StrictAutoParts)
        if (rule->GetVITO错值(vito, part) < 0)
            return true;
    return false;
}

// ---- disturbance regions

QList<TBanDHour *> TVari::Get扰动区域B() const { return QList<TBanDHour *>(FBellites.begin(), FBellites.end()); }

QList<TBrDH> TVari::Get扰动区域B_BrDH() const
{
    const TInst &inst = taskFor("TVari.Get扰动区域B_BrDH");
    QList<TBrDH> r;
    for (const TBanDHour *cell : FBellites)
        r.append(TBrDH::Create(int(inst.FBans.indexOf(cell->Owner)), cell->D, cell->H));
    return r;
}

QList<TDH> TVari::Get扰动区域B_某班(const TBan *ban) const
{
    QList<TDH> r;
    for (const TBanDHour *cell : FBellites)
        if (cell->Owner == ban)
            r.append(TDH::Create(cell->D, cell->H));
    return r;
}

QList<TTeacherDHour *> TVari::Get扰动区域T() const
{
    QList<TTeacherDHour *> r;
    for (qsizetype i = 0; i < FParters.size(); ++i) {
        const TPatt *patt = FParters[i]->Patt();
        for (const TPosite *pos : {FParterInfos[i].PositeBA.Before, FParterInfos[i].PositeBA.After})
            if (pos)
                for (TTeacherDHour *cell : patt->GetTellitesAtPostime(pos->Postime()))
                    appendOnce(r, cell);
    }
    return r;
}

QList<TBrDH> TVari::Get扰动区域T_BrDH() const
{
    const TInst &inst = taskFor("TVari.Get扰动区域T_BrDH");
    QList<TBrDH> r;
    for (const TTeacherDHour *cell : Get扰动区域T())
        r.append(TBrDH::Create(int(inst.FTeachers.indexOf(cell->Owner)), cell->D, cell->H));
    return r;
}

QList<TDH> TVari::Get扰动区域T_某师(const TTeacher *) const
{
    const TCalen &calen = gridCalen("TVari.Get扰动区域T_某师");
    QList<TDH> r;
    for (int d = 0; d < calen.NUM_D(); ++d)
        for (int h = 0; h < calen.NUM_H(); ++h)
            if (calen.CheckWork_DH(d, h))
                r.append(TDH::Create(d, h));
    return r;
}

QList<TBan *> TVari::GetBans() const
{
    QList<TBan *> r;
    for (const TParket *p : FParters)
        for (TBan *b : p->GetBans())
            appendOnce(r, b);
    return r;
}

QList<TTeacher *> TVari::GetTeachers() const
{
    QList<TTeacher *> r;
    for (const TParket *p : FParters)
        for (TTeacher *t : p->GetTeachers())
            appendOnce(r, t);
    return r;
}

QList<TRes *> TVari::GetReses() const
{
    QList<TRes *> r;
    for (const TParket *p : FParters)
        for (TRes *res : p->GetReses())
            appendOnce(r, res);
    return r;
}

} // namespace pk
