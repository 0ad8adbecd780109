// Joint pieces: when a teacher teaches the classes of a progress group back
// to back, their lessons are fused before an automatic run into pieces of a
// temporary pattern that covers the classes one after the other, moved like
// any other piece, and split back into the ordinary lessons afterwards, which
// stay where the joint piece stood. Nothing of them survives the run.

#include "engine/drive/sow_run.h"

#include "core/array_routines.h"
#include "core/calendar.h"
#include "core/fault.h"
#include "core/permutations.h"
#include "model/lessons/elean.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "engine/runtime/run_time_state.h"
#include "model/entities/teacher.h"
#include "model/entities/teacher_tpg.h"
#include "model/inst.h"
#include "model/plan/elem.h"

#include <QDebug>
#include <QSet>

namespace pk {

namespace {

TSOWAutoRun &runOf(const TInst &inst, const char *where)
{
    const TSOW战阵 *state = SOW战阵If(inst);
    if (!state || !state->FSOWAutoRun)
        raise(where);
    return *state->FSOWAutoRun;
}

// The orderings a group's order is chosen from: the permutation table up to
// ten elements; past it the m rotations of the group's own order.
std::vector<std::vector<int>> candidateOrders(int m)
{
    std::vector<std::vector<int>> orders;
    if (m <= 10) {
        const TPermutationTable &table = Permutations(m);
        orders.reserve(std::size_t(table.RowCount()));
        for (int r = 0; r < table.RowCount(); ++r) {
            const auto row = table.Row(r);
            orders.emplace_back(row.begin(), row.end());
        }
        return orders;
    }
    qInfo().noquote() << QStringLiteral("连上课子: %1 个班超出排列表，改用轮换次序").arg(m);
    for (int k = 0; k < m; ++k) {
        std::vector<int> o(std::size_t(m), 0);
        for (int i = 0; i < m; ++i)
            o[std::size_t(i)] = (k + i) % m;
        orders.push_back(std::move(o));
    }
    return orders;
}

// The ordering whose start offsets spread the accumulated loads least (the
// first on ties); its offsets are added to the loads for good.
const std::vector<int> &pickBalancedOrder(const std::vector<std::vector<int>> &orders, std::vector<std::int32_t> &load,
                                          int ll)
{
    std::size_t best = 0;
    float bestDev = 0;
    for (std::size_t r = 0; r < orders.size(); ++r) {
        const std::vector<int> &o = orders[r];
        for (std::size_t pos = 0; pos < o.size(); ++pos)
            load[std::size_t(o[pos])] += std::int32_t(pos) * ll;
        const float dev = CalcIntsStdDev(load.data(), int(load.size()));
        for (std::size_t pos = 0; pos < o.size(); ++pos)
            load[std::size_t(o[pos])] -= std::int32_t(pos) * ll;
        if (r == 0 || dev < bestDev) {
            best = r;
            bestDev = dev;
        }
    }
    const std::vector<int> &o = orders[best];
    for (std::size_t pos = 0; pos < o.size(); ++pos)
        load[std::size_t(o[pos])] += std::int32_t(pos) * ll;
    return o;
}

} // namespace

std::array<std::vector<std::vector<int>>, 2> PlanJointOrders(int m, int n1, int n2)
{
    std::array<std::vector<std::vector<int>>, 2> chosen;
    if (m < 2 || n1 + n2 == 0)
        return chosen;
    const std::vector<std::vector<int>> orders = candidateOrders(m);
    std::vector<std::int32_t> load(std::size_t(m), 0);
    // The doubles' orders first, then the singles', each the most even
    // spread of first places so far.
    for (int k = 0; k < n2; ++k)
        chosen[1].push_back(pickBalancedOrder(orders, load, 2));
    for (int k = 0; k < n1; ++k)
        chosen[0].push_back(pickBalancedOrder(orders, load, 1));
    return chosen;
}

namespace {

// One unlocked lesson of the element's every-week pattern of ll periods in
// the working list, waiting ones first; nullptr when there is none.
TParket *memberPiece(TElem *elem, int ll, const QSet<TParket *> &working)
{
    TPatt *patt = elem->GetPattSimpleWell(QType::正, ll);
    const auto pick = [&](const TChain<TParket> &list) -> TParket * {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (!(*it)->Fixed() && working.contains(*it))
                return *it;
        return nullptr;
    };
    if (TParket *p = pick(patt->FWaitingParkets))
        return p;
    return pick(patt->FSettledParkets);
}

} // namespace

void TInst::SOW自动排课前教师主科所教班级连上相关课子组建(QList<TParket *> &CalledParkets2)
{
    TSOWAutoRun &run = runOf(*this, "TInst.SOW自动排课前教师主科所教班级连上相关课子组建");
    run.ParketXInfos.clear();
    run.TempPatts.clear();
    for (TTeacher *t : std::as_const(FTeachers)) {
        if (!t->FRG主科所教各班连上.Enabled())
            continue;
        for (TTeacherTPG *tpg : std::as_const(t->FTPGs))
            if (tpg->FElems.size() > 1 && tpg->F主科所教各班连上Enabled)
                SOW自动排课前教师主科所教班级连上相关课子组建_DoTPG(CalledParkets2, tpg);
    }
}

void TInst::SOW自动排课前教师主科所教班级连上相关课子组建_DoTPG(QList<TParket *> &CalledParkets2, TTeacherTPG *tpg)
{
    TSOWAutoRun &run = runOf(*this, "TInst.SOW自动排课前教师主科所教班级连上相关课子组建_DoTPG");
    QSet<TParket *> working(CalledParkets2.begin(), CalledParkets2.end());
    const std::array<int, 2> n = tpg->教师主科所教班级连上_Calc拟建数OfParketX(working);
    const int m = int(tpg->FElems.size());
    // Not even a block of single periods fits in a day.
    if (n[0] + n[1] == 0 || m > currentCalen()->NUM_H())
        return;
    const std::array<std::vector<std::vector<int>>, 2> chosen = PlanJointOrders(m, n[0], n[1]);

    const int weeks = currentCalen()->NUM_W();
    for (int ll : {1, 2}) {
        // A block longer than the day can hold has no pattern.
        if (ll * m > currentCalen()->NUM_H())
            continue;
        for (const std::vector<int> &order : chosen[std::size_t(ll - 1)]) {
            // Members first, so nothing is freed when one is missing.
            QList<TParket *> members;
            QList<TElem *> elems;
            QList<TElean *> eleans;
            for (std::size_t pos = 0; pos < order.size(); ++pos) {
                TElem *e = tpg->FElems[order[pos]];
                TParket *p = memberPiece(e, ll, working);
                if (!p)
                    break;
                members.append(p);
                working.remove(p);
                elems.append(e);
                for (int w = 0; w < weeks; ++w)
                    for (int k = 0; k < ll; ++k)
                        eleans.append(TElean::GetItem(e, w, ll * int(pos) + k));
            }
            if (members.size() != m || eleans.contains(nullptr)) {
                for (TParket *p : std::as_const(members))
                    working.insert(p);
                continue;
            }
            TMBLSParketXInfo info;
            info.ll12 = ll;
            info.Elems = elems;
            bool made = false;
            if (!TPatt::FindXPatt(QType::正, eleans, info.PattX)) {
                try {
                    info.PattX = TPatt::Create(QType::正, eleans);
                    made = true;
                } catch (const Fault &) {
                    // The task cannot hold this block (a class twice at one
                    // period, a run past the day): its lessons stay single.
                    for (TParket *p : std::as_const(members))
                        working.insert(p);
                    continue;
                }
            }
            if (made)
                run.TempPatts.append(info.PattX);
            // A placed member leaves the timetable through a take-off move,
            // so the evaluation follows; no placed piece is ever freed.
            QList<TParket *> placed;
            for (TParket *p : std::as_const(members))
                if (p->Settled())
                    placed.append(p);
            if (!placed.isEmpty())
                SOWUnSettles(placed);
            for (TParket *p : std::as_const(members)) {
                CalledParkets2.removeOne(p);
                TParket::Destroy(p);
            }
            info.ParketX = info.PattX->AddParketAnyOne();
            CalledParkets2.append(info.ParketX);
            run.ParketXInfos.append(info);
        }
    }
}

void TInst::SOW自动排课后教师主科所教班级连上相关课子解散(QList<TParket *> &CalledParkets2)
{
    TSOWAutoRun &run = runOf(*this, "TInst.SOW自动排课后教师主科所教班级连上相关课子解散");
    // Each record leaves the list before it is split, so a failure half-way
    // never splits one twice.
    while (!run.ParketXInfos.isEmpty()) {
        const TMBLSParketXInfo info = run.ParketXInfos.takeFirst();
        TDHour *start = info.ParketX->Postime();
        if (start)
            info.ParketX->TakeOff();
        CalledParkets2.removeOne(info.ParketX);
        TParket::Destroy(info.ParketX);
        for (qsizetype pos = 0; pos < info.Elems.size(); ++pos) {
            TParket *p = info.Elems[pos]->GetPattSimpleWell(QType::正, info.ll12)->AddParketAnyOne();
            CalledParkets2.append(p);
            if (start)
                p->PutOn(start->GetAnotherByDiff(info.ll12 * int(pos)));
        }
    }
    while (!run.TempPatts.isEmpty()) {
        TPatt *patt = run.TempPatts.takeLast();
        patt->FreePITObj();
        patt->Destroy();
    }
}

} // namespace pk
