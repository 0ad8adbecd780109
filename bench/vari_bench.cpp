// Moves on generated 24- and 60-class schools with half the lessons placed,
// every lesson and every usable position in one scheduling mode:
// - computing a lesson's moves to every position it may take (moves/s);
// - one pass with every lesson's moves cached at once (count, peak memory);
// - executing a move while a whole pass is cached, which frees the cached
//   moves that share a cell or a lesson with it.

#include "school_gen.h"

#include "core/errors.h"
#include "core/signin.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "engine/whatif/vari.h"
#include "model/inst.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace pk;

namespace {

struct School {
    std::unique_ptr<ScopedSignIn> signIn;
    std::unique_ptr<TInst> inst;
    std::vector<TParket *> pieces;
};

// One school per size, built once, in scheduling mode from then on.
School &school(int bans)
{
    static std::map<int, School> schools;
    School &s = schools[bans];
    if (!s.inst) {
        s.signIn = std::make_unique<ScopedSignIn>(QStringLiteral("bench"), pkgen::samplePayload());
        pkgen::TSchoolSpec spec;
        spec.Bans = bans;
        spec.TmxGroups = bans / 6;
        s.inst = pkgen::makeSchool(spec);
        std::mt19937 rng(1);
        pkgen::placeAtRandom(rng, 0.5);
        TError2 err;
        if (!s.inst->CheckBefore战阵开场(err))
            return s;
        s.inst->战阵开场();
        for (TParket *p : s.inst->FParkets)
            if (p->Patt()->FPigure)
                p->SOWMobilize();
        for (TPigure *f : QList<TPigure *>(SOW战阵(*s.inst).FSOWMobilizedPigures))
            f->SOWMobilizePosites();
        s.pieces.assign(SOW战阵(*s.inst).FSOWMobilizedParkets.begin(), SOW战阵(*s.inst).FSOWMobilizedParkets.end());
    }
    setCurrentTask(s.inst.get());
    return s;
}

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The piece's moves to every other position it may take, and its take-off.
int questAll(TParket *p)
{
    int n = 0;
    for (TPosite *target : p->Patt()->FPigure->FSOWMobilizedPosites) {
        if (target == p->Posite() || p->FSOWVaris.contains(target))
            continue;
        p->QuestVari(target);
        ++n;
    }
    if (p->Settled() && !p->FSOWVaris.contains(nullptr)) {
        p->QuestVari(nullptr);
        ++n;
    }
    return n;
}

void BM_QuestVari(benchmark::State &state)
{
    School &s = school(int(state.range(0)));
    if (s.pieces.empty()) {
        state.SkipWithError("the generated school does not validate");
        return;
    }
    std::size_t i = 0;
    long moves = 0;
    for (auto _ : state) {
        moves += questAll(s.pieces[i++ % s.pieces.size()]);
        TVari::FreeAll();
    }
    state.SetItemsProcessed(moves);
}
BENCHMARK(BM_QuestVari)->Arg(24)->Arg(60);

void BM_OnePassCached(benchmark::State &state)
{
    School &s = school(int(state.range(0)));
    if (s.pieces.empty()) {
        state.SkipWithError("the generated school does not validate");
        return;
    }
    long moves = 0;
    for (auto _ : state) {
        moves = 0;
        for (TParket *p : s.pieces)
            moves += questAll(p);
        state.PauseTiming();
        state.counters["moves"] = double(moves);
        state.counters["peak_MB"] = peakMegabytes();
        TVari::FreeAll();
        state.ResumeTiming();
    }
    state.counters["lessons"] = double(s.pieces.size());
}
BENCHMARK(BM_OnePassCached)->Arg(24)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ExecuteWithAPassCached(benchmark::State &state)
{
    School &s = school(int(state.range(0)));
    if (s.pieces.empty()) {
        state.SkipWithError("the generated school does not validate");
        return;
    }
    for (TParket *p : s.pieces)
        questAll(p);
    std::mt19937 rng(7);
    long executed = 0;
    for (auto _ : state) {
        TVari *move = nullptr;
        while (!move) {
            TParket *p = s.pieces[rng() % s.pieces.size()];
            QList<TVari *> mine;
            for (TVari *v : std::as_const(p->FSOWVaris))
                if (v->Promoter() == p && v->IsPassable() && v->DR() >= 0)
                    mine.append(v);
            if (mine.isEmpty()) {
                state.PauseTiming();
                questAll(p);
                state.ResumeTiming();
                continue;
            }
            move = mine[qsizetype(rng() % mine.size())];
        }
        move->Execute();
        ++executed;
    }
    state.counters["live_moves"] = double(SOW战阵(*s.inst).FSOWVaris.size());
    state.counters["peak_MB"] = peakMegabytes();
    TVari::FreeAll();
}
BENCHMARK(BM_ExecuteWithAPassCached)->Arg(24)->Arg(60);

} // namespace
