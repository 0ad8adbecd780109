/*
 * Figures are kept per task in a multi-hash keyed by lesson kind and the sorted set of
 * class-periods, so every pattern of one shape reuses one figure. A figure builds its positions
 * and its shift records only when first asked for them. Positions are the starts where every
 * offset of the figure is a work period inside a segment of the same kind; each position registers
 * with the class cells it covers and counts the pieces already on them. Shift records map the
 * figure onto itself moved by s periods, and each position caches its overlapping positions of the
 * same day paired with those records.
 */
#include "model/lessons/pigure.h"

#include "core/calendar.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/inst.h"
#include "model/registry.h"
#include "model/tables/grid.h"

#include <algorithm>

namespace pk {

// ---- shift records

TBanHour *TPSI::Forward(const TBanHour *bell) const
{
    // Linear scan of the pairs; nullptr when this shift does not land the bell on one of the
    // figure's own class-periods.
    for (const auto &[from, to] : 自侵顺向映射)
        if (from == bell)
            return to;
    return nullptr;
}

// Inverse of Forward: the bell that lands on this one, or nullptr when none does.
TBanHour *TPSI::Backward(const TBanHour *bell) const
{
    for (const auto &[from, to] : 自侵逆向映射)
        if (from == bell)
            return to;
    return nullptr;
}

// shift is written only on a hit; on false the caller's value is left as it was.
bool TPSI::ReversalShift(const TBanHour *bell, int &shift) const
{
    for (const auto &[b, s] : 外侵反转时移)
        if (b == bell) {
            shift = s;
            return true;
        }
    return false;
}

// ---- figures

size_t TPigure::ShapeKey(QType q, const QList<TBanHour *> &bells)
{
    // Sorting a copy makes the key independent of order, so [a, b] and [b, a] give one key;
    // duplicates are kept, so [a, a, b] hashes differently from [a, b].
    QList<TBanHour *> sorted = bells;
    std::sort(sorted.begin(), sorted.end());
    // The kind seeds the hash, so the same class-periods under another kind give another key.
    size_t key = ::qHash(int(q));
    for (TBanHour *b : sorted)
        key = ::qHashMulti(key, b);
    return key;
}

TPigure::TPigure(QType q, const QList<TBanHour *> &bells)
    : FQ(q), FBells(bells.begin(), bells.end()), FShapeKey(ShapeKey(q, bells))
{
    TInst &inst = taskFor("TPigure.Create");
    for (TBanHour *b : FBells) {
        const auto h = static_cast<signed char>(b->H);
        if (std::find(FHoururs.begin(), FHoururs.end(), h) == FHoururs.end())
            FHoururs.push_back(h);
        // For example, offsets 0, 1 and 3 give FHoururs {0, 1, 3} and FNOH 4, the span from the
        // start to the last offset.
        FNOH = std::max(FNOH, b->H + 1);
    }
    inst.FPigures.append(FInstLink, this);
    inst.FPigureShapes.insert(FShapeKey, this);
}

TPigure::~TPigure()
{
    // The list and the index hold borrowed pointers and go first; clearing the store then runs
    // each TPosite destructor, which takes the position off its cells.
    FPositeList.clear();
    FPositeAt.clear();
    FPositeStore.clear();
    FPSIs.clear();
    // With no current task, the shape entry is left in place.
    if (TInst *inst = currentInst())
        inst->FPigureShapes.remove(FShapeKey, this);
}

bool TPigure::CheckMatch(QType q, const QList<TBanHour *> &bells) const
{
    if (q != FQ || int(bells.size()) != BellCount())
        return false;
    for (TBanHour *b : bells)
        if (std::find(FBells.begin(), FBells.end(), b) == FBells.end())
            return false;
    return true;
}

bool TPigure::FindItem(QType q, const QList<TBanHour *> &bells, TPigure *&aItem)
{
    aItem = nullptr;
    const TInst &inst = taskFor("TPigure.FindItem");
    // Different shapes can share a key, so every entry under the key is tried and the first real
    // match wins.
    for (auto it = inst.FPigureShapes.constFind(ShapeKey(q, bells)); it != inst.FPigureShapes.cend() &&
                                                                      it.key() == ShapeKey(q, bells);
         ++it)
        if (it.value()->CheckMatch(q, bells)) {
            aItem = it.value();
            return true;
        }
    return false;
}

TBanDHour *TPigure::CalcBellite(const TBanHour *bell, const TDHour *postime) const
{
    const int d = postime->Day->Index;
    const int h = postime->Hour->Index + bell->H;
    const auto &cells = bell->Ban->FArrayDHours;
    // Only the hour is range-checked: start hour 6 plus offset 2 against a class row of 8 hours
    // gives 8, so the result is nullptr.
    if (h < 0 || h >= cells.dim(1))
        return nullptr;
    return cells(d, h);
}

void TPigure::BuildPosites()
{
    // The flag is set first, so the build runs once even when it finds no position.
    FPositesBuilt = true;
    const TCalen &calen = gridCalen("TPigure.Posites");
    const int H = calen.NUM_H();
    FPositeAt.assign(std::size_t(calen.NUM_D() * H), nullptr);
    for (int d = 0; d < calen.NUM_D(); ++d)
        for (int s = 0; s < calen.NUM_SEGA(); ++s) {
            const TDSegmenta *ds = calen.ArrayDSegmentas()(d, s);
            // Skips empty slots, segments of another kind and segments shorter than the span.
            if (!ds || !ds->Qob || ds->Qob->Q != FQ || ds->Segmenta->NOH < FNOH)
                continue;
            const TShortSection sec = ds->Segmenta->HSection;
            // The last start keeps the span inside the segment: section 2..5 with FNOH 2 gives
            // starts 2, 3 and 4.
            for (int k = sec.Start; k <= sec.Stop - FNOH + 1; ++k) {
                bool fits = true;
                // Only offsets the figure uses must be work periods; gaps inside the span are not
                // checked.
                for (signed char off : FHoururs)
                    fits = fits && calen.CheckWork_DH(d, k + off);
                if (!fits)
                    continue;
                TDHour *start = calen.ArrayDHours()(d, k);
                // The store owns each position, the list keeps day-then-hour order, and the index
                // gives lookup by start.
                FPositeStore.push_back(std::make_unique<TPosite>(FQ, this, start));
                FPositeList.push_back(FPositeStore.back().get());
                FPositeAt[std::size_t(d * H + k)] = FPositeStore.back().get();
            }
        }
}

const std::vector<TPosite *> &TPigure::Posites()
{
    if (!FPositesBuilt)
        BuildPosites();
    return FPositeList;
}

TPosite *TPigure::PositeAt(const TDHour *postime)
{
    if (!FPositesBuilt)
        BuildPosites();
    if (!postime)
        return nullptr;
    const TCalen &calen = gridCalen("TPigure.Posites");
    const int i = postime->Day->Index * calen.NUM_H() + postime->Hour->Index;
    return i >= 0 && i < int(FPositeAt.size()) ? FPositeAt[std::size_t(i)] : nullptr;
}

// Take one class at offsets 0 and 1, with s = 1. Bell 0 maps forward to bell 1. Bell 1 has no
// image, so it walks back to bell 0 and gets 0 − 1 − 1 = −2: a piece on the newly covered offset 2
// moves to the vacated offset 0.
void TPigure::BuildPSIs()
{
    FPSIsBuilt = true;
    const int H = gridCalen("TPigure.PSIs").NUM_H();
    // The middle slot, for shift 0, stays null. The max guards a figure with no bells, whose FNOH
    // is 0.
    FPSIs.resize(std::size_t(std::max(0, 2 * FNOH - 1)));
    const auto isMine = [this](const TBanHour *b) { return std::find(FBells.begin(), FBells.end(), b) != FBells.end(); };
    for (int s = 1 - FNOH; s <= FNOH - 1; ++s) {
        if (s == 0)
            continue;
        auto psi = std::make_unique<TPSI>();
        for (TBanHour *b : FBells) {
            const int to = b->H + s;
            if (to < 0 || to >= H)
                continue;
            TBanHour *shifted = b->Ban->HArray_Bell()[to];
            if (isMine(shifted)) {
                psi->自侵顺向映射.emplace_back(b, shifted);
                psi->自侵逆向映射.emplace_back(shifted, b);
            }
        }
        // A shift at which the figure never meets itself keeps a null slot, so PSI answers nullptr
        // for it.
        if (psi->自侵顺向映射.empty())
            continue;
        for (TBanHour *b : FBells) {
            if (psi->Forward(b))
                continue;
            const TBanHour *c = b;
            // Each step moves the offset back by s, so the walk ends at a bell with no
            // predecessor.
            while (const TBanHour *back = psi->Backward(c))
                c = back;
            psi->外侵反转时移.emplace_back(b, static_cast<signed char>(c->H - s - b->H));
        }
        FPSIs[std::size_t(s + FNOH - 1)] = std::move(psi);
    }
}

TPSI *TPigure::PSI(int shift)
{
    if (!FPSIsBuilt)
        BuildPSIs();
    const int i = shift + FNOH - 1;
    return shift != 0 && i >= 0 && i < int(FPSIs.size()) ? FPSIs[std::size_t(i)].get() : nullptr;
}

// ---- positions

TPosite::TPosite(QType q, TPigure *pigure, TDHour *postime) : FQ(q), FPigure(pigure), FPostime(postime)
{
    // FBellites and FCellSlots stay parallel to Bells; each slot is where the cell keeps this
    // position, and the destructor needs it to take the position off.
    for (TBanHour *b : pigure->Bells()) {
        TBanDHour *cell = pigure->CalcBellite(b, postime);
        if (!cell)
            raise("TPosite.Create");
        FBellites.push_back(cell);
        FCellSlots.push_back(cell->AddPosite(this));
    }
    // Pieces already on the covered cells are counted now, once for each cell they hold.
    for (TBanDHour *cell : FBellites)
        if (cell->FBellet)
            AddLodger(cell->FBellet->FParket);
}

TPosite::~TPosite()
{
    for (std::size_t i = 0; i < FBellites.size(); ++i)
        FBellites[i]->RemovePosite(FCellSlots[i]);
}

void TPosite::MovedInCell(const TBanDHour *cell, int slot)
{
    for (std::size_t i = 0; i < FBellites.size(); ++i)
        if (FBellites[i] == cell)
            FCellSlots[i] = slot;
}

TBanHour *TPosite::BellOf(const TBanDHour *bellite) const
{
    for (std::size_t i = 0; i < FBellites.size(); ++i)
        if (FBellites[i] == bellite)
            return FPigure->Bells()[i];
    return nullptr;
}

TBanDHour *TPosite::BelliteOf(const TBanHour *bell) const
{
    const auto &bells = FPigure->Bells();
    for (std::size_t i = 0; i < bells.size(); ++i)
        if (bells[i] == bell)
            return FBellites[i];
    return nullptr;
}

int TPosite::LodgerCount(const TParket *parket) const
{
    for (const auto &[p, n] : FLodgers)
        if (p == parket)
            return n;
    return 0;
}

void TPosite::AddLodger(TParket *parket)
{
    for (auto &[p, n] : FLodgers)
        if (p == parket) {
            ++n;
            return;
        }
    FLodgers.append({parket, 1});
}

bool TPosite::TryRemoveLodger(TParket *parket)
{
    for (qsizetype i = 0; i < FLodgers.size(); ++i)
        if (FLodgers[i].first == parket) {
            // The entry goes at zero, so Lodgers never lists a piece with a count of 0.
            if (--FLodgers[i].second == 0)
                FLodgers.remove(i);
            return true;
        }
    return false;
}

void TPosite::RemoveLodger(TParket *parket)
{
    if (!TryRemoveLodger(parket))
        raise("TPosite.RemoveLodger");
}

TPosite *TPosite::GetAnother_AddHourDiff(int hourDiff) const
{
    const int h = FPostime->Hour->Index + hourDiff;
    const TCalen &calen = gridCalen("TPosite.GetAnother_AddHourDiff");
    if (h < 0 || h >= calen.NUM_H())
        return nullptr;
    return FPigure->PositeAt(calen.ArrayDHours()(FPostime->Day->Index, h));
}

TPosite *TPosite::GetAnother_SubtractDiff(TDH diff) const
{
    const TCalen &calen = gridCalen("TPosite.GetAnother_SubtractDiff");
    const int d = FPostime->Day->Index - diff.d;
    const int h = FPostime->Hour->Index - diff.h;
    if (d < 0 || d >= calen.NUM_D() || h < 0 || h >= calen.NUM_H())
        return nullptr;
    return FPigure->PositeAt(calen.ArrayDHours()(d, h));
}

TDH TPosite::GetDiff_SubtractAnother(const TPosite *another) const
{
    return FPostime->GetDiff_SubtractAnother(another->FPostime);
}

bool TPosite::CheckMatchedParket(TParket *&aMatchedParket) const
{
    aMatchedParket = nullptr;
    // For example, a 2-period piece on both cells of a 2-cell position matches; a 3-period piece
    // holding those same two cells does not.
    if (FLodgers.size() != 1)
        return false;
    TParket *p = FLodgers[0].first;
    const int n = FLodgers[0].second;
    if (n != p->BellCount() || n != FPigure->BellCount())
        return false;
    aMatchedParket = p;
    return true;
}

const std::vector<std::pair<TPosite *, TPSI *>> &TPosite::侧偏自涉邻席()
{
    // Built on the first call and cached after that.
    if (FNeighboursBuilt)
        return FNeighbours;
    FNeighboursBuilt = true;
    const TCalen &calen = gridCalen("TPosite.侧偏自涉邻席");
    const int d = FPostime->Day->Index;
    const int start = FPostime->Hour->Index;
    const TShortSection sec = FPostime->Hour->Segmenta->HSection;
    const int noh = FPigure->NOH();
    for (int s = 1 - noh; s <= noh - 1; ++s) {
        TPSI *psi = FPigure->PSI(s);
        if (!psi)
            continue;
        // For example, with start 3, NOH 2 and section 2..5, s = −1 starts at 2 and s = 1 ends at
        // 5, so both are kept.
        if (start + s < sec.Start || start + s + noh - 1 > sec.Stop)
            continue;
        bool work = true;
        for (signed char off : FPigure->FHoururs)
            work = work && calen.CheckWork_DH(d, start + s + off);
        if (!work)
            continue;
        if (TPosite *other = GetAnother_AddHourDiff(s))
            FNeighbours.emplace_back(other, psi);
    }
    return FNeighbours;
}

} // namespace pk
