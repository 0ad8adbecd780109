// What-if evaluation on generated 24- and 60-class schools with half the
// lessons placed, every lesson and every usable position in one scheduling
// mode:
// - evaluating a lesson's moves to every position it may take (moves/s);
// - one pass with every lesson's moves cached and evaluated at once (count,
//   arena bytes, peak memory);
// - executing a move while a whole pass is evaluated: freeing the moves it
//   obsoletes, debuilding the evaluations that share its tree nodes,
//   committing its changes; and rebuilding the stale ones afterwards.

#include "school_gen.h"

#include "core/errors.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "engine/whatif/vari.h"
#include "engine/whatif/vit_ban.h"
#include "engine/whatif/vit_course.h"
#include "engine/whatif/vit_elem.h"
#include "engine/whatif/vito.h"
#include "model/inst.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace pk;

namespace {

// inst points at a school that keptSchool keeps until the program ends; pieces holds its mobilised
// lessons.
struct School {
    TInst *inst = nullptr;
    std::vector<TParket *> pieces;
};

// One school per size, kept in scheduling mode with every lesson and every
// usable position mobilised.
School &school(int bans)
{
    // Keyed by class count; operator[] adds an empty entry on the first request for a size.
    static std::map<int, School> schools;
    School &s = schools[bans];
    pkgen::TSchoolSpec spec;
    spec.Bans = bans;
    // One exclusion group per six classes: 4 for 24 classes, 10 for 60.
    spec.TmxGroups = bans / 6;
    // keptSchool builds the school and runs this preparation only on the first call for the key,
    // but makes it the current task on every call, so switching sizes between benchmarks is safe.
    s.inst = &pkgen::keptSchool(bans, spec, 0.5, [](TInst &inst) {
        TError2 err;
        // If validation fails, scheduling mode is never entered and nothing is mobilised, so
        // pieces stays empty and each benchmark skips.
        if (!inst.CheckBefore战阵开场(err))
            return;
        inst.战阵开场();
        // Only lessons whose pattern has a figure take part; others have no positions to move to.
        for (TParket *p : inst.FParkets)
            if (p->Patt()->FPigure)
                p->SOWMobilize();
        for (TPigure *f : QList<TPigure *>(SOW战阵(inst).FSOWMobilizedPigures))
            f->SOWMobilizePosites();
    });
    // Filled on the first call that finds it empty; later calls reuse the same lesson order, which
    // the round-robin and random picks depend on.
    if (s.pieces.empty())
        s.pieces.assign(SOW战阵(*s.inst).FSOWMobilizedParkets.begin(), SOW战阵(*s.inst).FSOWMobilizedParkets.end());
    return s;
}

// peakRssKiB reports KiB; dividing by 1024 gives MB.
double peakMegabytes() { return pkgen::peakRssKiB() / 1024.0; }

// The piece's moves to every other position and its take-off, each
// evaluated when it can be made. Answers the evaluations made.
int evaluateAll(TParket *p)
{
    int n = 0;
    // Every move is created and cached, but only passable ones are evaluated and counted, so the
    // answer can be smaller than the moves made.
    const auto eval = [&n](TVari *v) {
        if (v->IsPassable()) {
            v->VITO();
            ++n;
        }
    };
    for (TPosite *target : p->Patt()->FPigure->FSOWMobilizedPosites) {
        // Skips the current position and targets already cached, so calling again on the same
        // lesson only adds the missing moves.
        if (target == p->Posite() || p->FSOWVaris.contains(target))
            continue;
        eval(p->QuestVari(target));
    }
    // The take-off, a move to no position, exists only for a settled lesson.
    if (p->Settled() && !p->FSOWVaris.contains(nullptr))
        eval(p->QuestVari(nullptr));
    return n;
}

// Nodes per evaluation, by kind, over the live evaluations.
void countNodes(const TInst &inst, benchmark::State &state)
{
    double n = 0, bans = 0, banItems = 0, elems = 0, elemItems = 0, others = 0;
    // Only evaluations already built are counted; moves never evaluated add nothing.
    for (TVari *v : SOW战阵(inst).FSOWVaris)
        if (const TVITO *o = v->VITOIfBuilt()) {
            ++n;
            bans += o->ArrayVITBans.size();
            for (const TVITBan *b : o->ArrayVITBans)
                banItems += b->ArrayVITWDHours.size() + b->ArrayVITWDQobs.size() + b->ArrayVITKexs.size() +
                            b->ArrayVITWD无间s.size() + b->ArrayVITCmx2WDKobs.size() + b->ArrayVITCmx3WDays.size() +
                            b->ArrayVITBists.size() + b->ArrayVITBistls.size();
            elems += o->ArrayVITElems.size();
            for (const TVITElem *e : o->ArrayVITElems)
                elemItems += e->ArrayVITWDHours.size() + e->ArrayVITWDSegmentas.size() + e->ArrayVITWDKobs.size() +
                             e->ArrayVITWDays.size();
            others += o->ArrayVITCourses.size() + o->ArrayVITTeachers.size() + o->ArrayVITReses.size() +
                      o->ArrayVITTmxs.size();
        }
    // With no built evaluation no counter is set, which also avoids dividing by zero.
    if (n == 0)
        return;
    // Averages per evaluation: 200 evaluations holding 600 class stations report 3.
    state.counters["class_stations"] = bans / n;
    state.counters["class_items"] = banItems / n;
    state.counters["elem_stations"] = elems / n;
    state.counters["elem_items"] = elemItems / n;
    state.counters["other_stations"] = others / n;
}

// Sums the arena bytes of built evaluations, reserved by default or actually used when used is
// true.
std::size_t arenaBytes(const TInst &inst, bool used = false)
{
    std::size_t bytes = 0;
    for (TVari *v : SOW战阵(inst).FSOWVaris)
        if (const TVITO *o = v->VITOIfBuilt())
            bytes += used ? o->BytesUsed() : o->BytesReserved();
    return bytes;
}

void BM_EvaluateMoves(benchmark::State &state)
{
    School &s = school(int(state.range(0)));
    if (s.pieces.empty()) {
        state.SkipWithError("the generated school does not validate");
        return;
    }
    std::size_t i = 0;
    long evaluated = 0;
    for (auto _ : state) {
        // Round-robin over the lessons; freeing after each keeps the cache empty, so every lesson
        // is evaluated from scratch.
        evaluated += evaluateAll(s.pieces[i++ % s.pieces.size()]);
        TVari::FreeAll();
    }
    state.SetItemsProcessed(evaluated);
}
BENCHMARK(BM_EvaluateMoves)->Arg(24)->Arg(60);

void BM_OnePassEvaluated(benchmark::State &state)
{
    School &s = school(int(state.range(0)));
    if (s.pieces.empty()) {
        state.SkipWithError("the generated school does not validate");
        return;
    }
    long evaluated = 0;
    // Counters are overwritten each iteration, so the values reported are the last pass's.
    for (auto _ : state) {
        evaluated = 0;
        for (TParket *p : s.pieces)
            evaluated += evaluateAll(p);
        state.PauseTiming();
        state.counters["evaluated"] = double(evaluated);
        state.counters["live_moves"] = double(SOW战阵(*s.inst).FSOWVaris.size());
        // 1048576 bytes to a MB.
        state.counters["arena_MB"] = double(arenaBytes(*s.inst)) / 1048576.0;
        state.counters["arena_used_MB"] = double(arenaBytes(*s.inst, true)) / 1048576.0;
        countNodes(*s.inst, state);
        state.counters["peak_MB"] = peakMegabytes();
        // Freed with timing paused so each pass starts from an empty cache.
        TVari::FreeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OnePassEvaluated)->Arg(24)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ExecuteWithAPassEvaluated(benchmark::State &state)
{
    School &s = school(int(state.range(0)));
    if (s.pieces.empty()) {
        state.SkipWithError("the generated school does not validate");
        return;
    }
    // The full pass is built before the timed loop and stays live across iterations.
    for (TParket *p : s.pieces)
        evaluateAll(p);
    std::mt19937 rng(7);
    long executed = 0, stale = 0, built = 0;
    for (auto _ : state) {
        TVari *move = nullptr;
        while (!move) {
            // Draws random lessons until one has a passable move of its own with DR at least 0; a
            // lesson without one is re-evaluated untimed and the draw repeats.
            TParket *p = s.pieces[rng() % s.pieces.size()];
            QList<TVari *> mine;
            for (TVari *v : std::as_const(p->FSOWVaris))
                if (v->Promoter() == p && v->IsPassable() && v->DR() >= 0)
                    mine.append(v);
            if (mine.isEmpty()) {
                state.PauseTiming();
                evaluateAll(p);
                state.ResumeTiming();
                continue;
            }
            move = mine[qsizetype(rng() % mine.size())];
        }
        // Only the choice and the execution are timed; the rebuild below is paused.
        move->Execute();
        ++executed;
        state.PauseTiming();
        // What the driver would do next: the stale evaluations are rebuilt
        // when read; count them here, rebuild them in the next benchmark.
        stale = built = 0;
        // Counted first, then rebuilt in a second loop, so stale reports what this execution made
        // stale.
        for (TVari *v : SOW战阵(*s.inst).FSOWVaris)
            if (const TVITO *o = v->VITOIfBuilt()) {
                ++built;
                stale += o->Debuilded();
            }
        // Rebuilding here keeps the pass fully evaluated for the next iteration's draw.
        for (TVari *v : SOW战阵(*s.inst).FSOWVaris)
            if (TVITO *o = v->VITOIfBuilt(); o && o->Debuilded())
                o->ReBuild();
        state.ResumeTiming();
    }
    state.counters["live_moves"] = double(SOW战阵(*s.inst).FSOWVaris.size());
    state.counters["stale_after_last"] = double(stale);
    state.counters["evaluated_live"] = double(built);
    state.counters["peak_MB"] = peakMegabytes();
    // Freeing all moves leaves the next benchmark an empty cache for the same school.
    TVari::FreeAll();
}
BENCHMARK(BM_ExecuteWithAPassEvaluated)->Arg(24)->Arg(60);

void BM_RebuildStaleAfterAMove(benchmark::State &state)
{
    School &s = school(int(state.range(0)));
    if (s.pieces.empty()) {
        state.SkipWithError("the generated school does not validate");
        return;
    }
    for (TParket *p : s.pieces)
        evaluateAll(p);
    // A different seed from the execution benchmark, so it makes a different series of moves.
    std::mt19937 rng(9);
    long rebuilt = 0;
    for (auto _ : state) {
        // Unlike the benchmark above, choosing and executing are untimed and only the rebuild is
        // measured; the first qualifying move of the drawn lesson is taken.
        state.PauseTiming();
        TVari *move = nullptr;
        while (!move) {
            TParket *p = s.pieces[rng() % s.pieces.size()];
            for (TVari *v : std::as_const(p->FSOWVaris))
                if (v->Promoter() == p && v->IsPassable() && v->DR() >= 0 && !move)
                    move = v;
            if (!move)
                evaluateAll(p);
        }
        move->Execute();
        state.ResumeTiming();
        for (TVari *v : SOW战阵(*s.inst).FSOWVaris)
            if (TVITO *o = v->VITOIfBuilt(); o && o->Debuilded()) {
                o->ReBuild();
                ++rebuilt;
            }
    }
    // Items are the evaluations rebuilt, summed over all iterations.
    state.SetItemsProcessed(rebuilt);
    TVari::FreeAll();
}
BENCHMARK(BM_RebuildStaleAfterAMove)->Arg(24)->Arg(60);

} // namespace
