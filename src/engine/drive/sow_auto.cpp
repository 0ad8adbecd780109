// The automatic scheduler: passes over the called lessons, heaviest pattern
// first, each lesson trying every position it may take and making the best
// move that places more weight or improves the evaluation; and the
// withdrawal of placed lessons. Both run inside a scheduling mode of their
// own that is left on every path out.

#include "engine/drive/sow_run.h"

#include "core/fault.h"
#include "core/progress.h"
#include "core/usage_log.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "engine/whatif/vari.h"
#include "engine/whatif/vito.h"
#include "model/inst.h"

#include <algorithm>
#include <limits>

namespace pk {

namespace {

TSOWMoveObserver &moveObserver()
{
    static TSOWMoveObserver observer;
    return observer;
}

// The entry check of every scheduling operation: a built run-time state and
// no mode open.
void requireIdle(const TInst &inst, const char *where)
{
    const TSOW战阵 *state = SOW战阵If(inst);
    if (!state || state->State != TInstSegment::isNone)
        raise(where);
    if (!state->FSOWMobilizedParkets.isEmpty() || !state->FSOWMobilizedPatts.isEmpty() ||
        !state->FSOWMobilizedPigures.isEmpty() || !state->FSOWMobilizedBellites.isEmpty() ||
        !state->FSOWVaris.isEmpty())
        raise(where);
}

bool mobilisable(const TParket *p) { return p->Patt()->IsFull() && !p->Fixed(); }

// Frees every live move of the task but `keep`.
void freeMovesOfTurn(TInst &inst, TVari *keep)
{
    // Freeing a move unlinks only its own link: the walk has stepped past it.
    TChain<TVari> &moves = SOW战阵(inst).FSOWVaris;
    for (auto it = moves.begin(); it != moves.end();) {
        TVari *v = *it;
        ++it;
        if (v != keep)
            delete v;
    }
}

// Leaves whatever mode is open: every live move freed, every figure's
// positions released, every mobilised piece demobilised (the listed ones
// first, in their order), the lists empty. Safe on a mode half entered.
void leaveMode(TInst &inst, const QList<TParket *> &list)
{
    TVari::FreeAll();
    TSOW战阵 &state = SOW战阵(inst);
    for (TPigure *f : std::as_const(state.FSOWMobilizedPigures))
        f->ClearSOWMobilizedPosites();
    for (TParket *p : list)
        if (p->FSOWMobilized)
            p->SOWDemobilize();
    while (!state.FSOWMobilizedParkets.isEmpty())
        state.FSOWMobilizedParkets.last()->SOWDemobilize();
    state.FSOWMobilizedBellites.clear();
    state.FSOWMobilizedPigures.clear();
    state.FSOWMobilizedPatts.clear();
    state.FSOWMobilizedParkets.clear();
    state.State = TInstSegment::isNone;
}

// Keeps the entries of `c` that compare as the best with the first one; the
// walk of the text: a worse entry goes, an equal one stays, a better one
// drops every entry before it and the walk goes on from the new second.
template <typename Compare>
void keepBest(std::vector<TVari *> &c, Compare compare)
{
    std::size_t i = 1;
    while (i < c.size()) {
        const int s = compare(c[i], c[0]);
        if (s < 0) {
            c.erase(c.begin() + std::ptrdiff_t(i));
        } else if (s == 0) {
            ++i;
        } else {
            c.erase(c.begin(), c.begin() + std::ptrdiff_t(i));
            i = 1;
        }
    }
}

} // namespace

std::uint64_t DrawBelow(std::mt19937_64 &random, std::uint64_t n)
{
    if (n == 0)
        raise("DrawBelow");
    // Rejects the top partial block so that every index is equally likely.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % n;
    std::uint64_t r;
    do
        r = random();
    while (r >= limit);
    return r % n;
}

TSOWMoveObserver setSOWMoveObserver(TSOWMoveObserver observer)
{
    TSOWMoveObserver previous = std::move(moveObserver());
    moveObserver() = std::move(observer);
    return previous;
}

// ---- entering and leaving

void TInst::SOWAutoEnter(const QList<TParket *> &list)
{
    TSOW战阵 *state = SOW战阵If(*this);
    if (!state || state->State != TInstSegment::isNone)
        raise("TInst.SOWAutoEnter");
    state->State = TInstSegment::is自动进行中;
    for (TParket *p : list)
        if (mobilisable(p) && !p->FSOWMobilized)
            p->SOWMobilize();
    for (TPigure *f : QList<TPigure *>(state->FSOWMobilizedPigures))
        f->SOWMobilizePosites();
    SOWQuickSortDemobilizedPattsByWeight();
}

void TInst::SOWAutoExit(const QList<TParket *> &list)
{
    if (State() != TInstSegment::is自动进行中)
        raise("TInst.SOWAutoExit");
    leaveMode(*this, list);
}

void TInst::SOWQuickSortDemobilizedPattsByWeight()
{
    // Weights read once; patterns of equal weight keep their mobilised order.
    QList<TPatt *> &patts = SOW战阵(*this).FSOWMobilizedPatts;
    std::vector<std::pair<double, TPatt *>> items;
    items.reserve(std::size_t(patts.size()));
    for (TPatt *p : std::as_const(patts))
        items.emplace_back(p->Weight(), p);
    std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (std::size_t i = 0; i < items.size(); ++i)
        patts[qsizetype(i)] = items[i].second;
}

// ---- one attempt

bool TInst::SOWAutoTryOne(TParket *parket)
{
    TSOW战阵 *state = SOW战阵If(*this);
    if (!state || state->State != TInstSegment::is自动进行中 || !state->FSOWAutoRun || !parket->FSOWMobilized)
        raise("TInst.SOWAutoTryOne");
    TSOWAutoRun &run = *state->FSOWAutoRun;
    // Nothing outlives the turn: the next turn or pass computes its moves
    // afresh (after a few turns nearly every kept evaluation would be stale
    // anyway), so a run holds one turn's moves at a time.
    struct TurnEnd {
        TInst &inst;
        ~TurnEnd() { freeMovesOfTurn(inst, nullptr); }
    } turnEnd{*this};
    std::vector<TVari *> &c = run.Candidates;
    c.clear();
    TPigure *figure = parket->Patt()->FPigure;
    // The figure's own position order (day by day), not the dictionary's:
    // the candidates' order decides which index the random draw picks.
    for (TPosite *posite : figure->Posites()) {
        if (posite == parket->Posite() || figure->FSOWMobilizedPosites.value(posite->Postime()) != posite)
            continue;
        TVari *v = parket->FSOWVaris.value(posite);
        if (!v)
            v = parket->QuestVari(posite);
        if (v->IsPassable() && v->SWC() >= 0)
            c.push_back(v);
    }
    if (c.empty())
        return false;
    keepBest(c, [](const TVari *a, const TVari *first) {
        const float d = a->SWC() - first->SWC();
        return d > 0 ? 1 : d < 0 ? -1 : 0;
    });
    for (TVari *v : c) {
        TVITO *vito = v->VITO();
        if (vito->Debuilded())
            vito->ReBuild();
    }
    std::erase_if(c, [](TVari *v) { return v->Check严格规则恶化_自动(); });
    if (c.empty())
        return false;
    // The compared entry against the first: the first's parts are rounded.
    keepBest(c, [](TVari *a, TVari *first) {
        return int(a->VITO()->EVTotalChange.CompareToAnother(first->VITO()->EVTotalChange));
    });
    TVari *first = c.front();
    if (!(first->SWC() > 0 || first->VITO()->EVTotalChange.DR() == 1))
        return false;
    TVari *chosen = c[std::size_t(DrawBelow(run.Random, c.size()))];
    TSOWExecutedMove made;
    made.Promoter = chosen->Promoter();
    made.SWC = chosen->SWC();
    made.EVTotalChange = chosen->VITO()->EVTotalChange;
    c.clear();
    // The other moves of the turn go before the executed one: it then has no
    // cached evaluation to make stale, and commits the same changes.
    freeMovesOfTurn(*this, chosen);
    chosen->Execute();
    if (moveObserver())
        moveObserver()(made);
    return true;
}

// ---- the run

int TInst::SOWAutoArrange(const QList<TParket *> &CalledParkets, int 轮回次数上限, bool 允许触动消极课子,
                          quint64 seed, int *aPasses)
{
    ScopedCurrentTask current(this);
    requireIdle(*this, "TInst.SOWAutoArrange");
    TSOW战阵 &state = SOW战阵(*this);
    if (state.FSOWAutoRun)
        raise("TInst.SOWAutoArrange");
    TSOWAutoRun run(seed);
    // Declared after the run: every move is freed (on leaving the mode) while
    // the pool is still installed and alive.
    ScopedArenaBlockPool pool(run.VITPool);
    state.FSOWAutoRun = &run;
    QList<TParket *> working = CalledParkets;
    int total = 0;
    int passes = 0;
    try {
        SOW自动排课前教师主科所教班级连上相关课子组建(working);
        state.FSOW允许触动消极课子 = 允许触动消极课子;
        SOWAutoEnter(working);
        int mobilised = 0;
        for (const TPatt *p : std::as_const(state.FSOWMobilizedPatts))
            mobilised += int(p->FSOWMobilizedParkets.size());
        {
            ProgressFormScope progress(QStringLiteral("正在自动排课..."), mobilised);
            for (;;) {
                int succeeded = 0;
                const qsizetype patts = state.FSOWMobilizedPatts.size();
                for (qsizetype i = 0; i < patts; ++i) {
                    const TPatt *patt = state.FSOWMobilizedPatts[i];
                    for (qsizetype j = 0; j < patt->FSOWMobilizedParkets.size(); ++j) {
                        if (SOWAutoTryOne(patt->FSOWMobilizedParkets[j]))
                            ++succeeded;
                        ProgressFormStep(1);
                    }
                }
                total += succeeded;
                ++passes;
                ProgressFormReset();
                if (succeeded == 0 || (轮回次数上限 != -1 && passes == 轮回次数上限))
                    break;
            }
            try {
                WriteUsageLog(QStringLiteral("批量自动排课成功"),
                              FName + QStringLiteral(",呼叫课子数") + QString::number(working.size()));
            } catch (...) {
                // The log never stops a run.
            }
        }
        SOWAutoExit(working);
        SOW自动排课后教师主科所教班级连上相关课子解散(working);
    } catch (...) {
        // No task is left in a mode or with a temporary combination in it,
        // and the evaluation is made again from the timetable as it stands.
        try {
            leaveMode(*this, working);
        } catch (...) {
        }
        try {
            SOW自动排课后教师主科所教班级连上相关课子解散(working);
        } catch (...) {
        }
        state.FSOWAutoRun = nullptr;
        try {
            战阵收场();
            战阵开场();
        } catch (...) {
        }
        throw;
    }
    state.FSOWAutoRun = nullptr;
    if (aPasses)
        *aPasses = passes;
    return total;
}

// ---- withdrawal

void TInst::SOWUnSettles(const QList<TParket *> &CalledParkets)
{
    ScopedCurrentTask current(this);
    requireIdle(*this, "TInst.SOWUnSettles");
    TSOW战阵 &state = SOW战阵(*this);
    state.State = TInstSegment::is自动进行中;
    try {
        for (TParket *p : CalledParkets)
            if (!p->Fixed() && !p->FSOWMobilized)
                p->SOWMobilize();
        for (TPigure *f : QList<TPigure *>(state.FSOWMobilizedPigures))
            f->SOWMobilizePosites();
        // A waiting lesson has nothing to take off.
        for (TParket *p : CalledParkets)
            if (!p->Fixed() && p->Settled())
                p->QuestVari(nullptr)->Execute();
    } catch (...) {
        leaveMode(*this, CalledParkets);
        throw;
    }
    leaveMode(*this, CalledParkets);
}

} // namespace pk
