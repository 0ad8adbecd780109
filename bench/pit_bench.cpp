// The pattern indexes of a generated 60-class school: building all of them
// (as the run-time state does) and a lesson taken off and put back on with
// the walk over its index that the evaluation tree makes each time.
// Counters: patterns, element week-hours, the bytes the indexes hold and
// the process's peak resident memory.

#include "school_gen.h"

#include "core/calendar.h"
#include "engine/index/pito.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "model/inst.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace pk;

namespace {

// One school per cycle length, every lesson that fits placed.
TInst &school(int weeks)
{
    pkgen::TSchoolSpec spec;
    spec.Bans = 60;
    spec.Weeks = weeks;
    spec.Xiaos = 2;
    spec.TmxGroups = 10;
    return pkgen::keptSchool(weeks, spec, 1.0);
}

void countIndexes(benchmark::State &state, const TInst &inst)
{
    std::size_t bytes = 0, used = 0, eleans = 0;
    for (TPatt *p : inst.FPatts) {
        bytes += p->PITObj()->BytesReserved();
        used += p->PITObj()->BytesUsed();
        eleans += p->FEleans.size();
    }
    state.counters["patterns"] = double(inst.FPatts.size());
    state.counters["week_hours"] = double(eleans);
    state.counters["index_KiB"] = double(bytes) / 1024.0;
    state.counters["index_used_KiB"] = double(used) / 1024.0;
    state.counters["peak_rss_KiB"] = pkgen::peakRssKiB();
}

void BM_BuildPatternIndexes(benchmark::State &state)
{
    TInst &inst = school(int(state.range(0)));
    for (auto _ : state) {
        TPatt::BuildPITObjs();
        state.PauseTiming();
        countIndexes(state, inst);
        TPatt::FreePITObjs();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildPatternIndexes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What the evaluation tree reads of a lesson's index when it puts the lesson
// on or off: the class, teacher and room week-offset items and the runs.
long walk(const TPITO &o)
{
    long sum = 0;
    for (const TPITBan *b : o.PITBans()) {
        for (const TPITBanWHour *x : b->PITWHoururs)
            sum += x->WHourur->Hour->Index;
        for (int s = 0; s < o.SlotCount(); ++s)
            if (const TPIT节连 *r = b->RunStartingAt(s))
                sum += r->lll;
        sum += b->课数;
    }
    for (const TPITTeacher *t : o.PITTeachers())
        for (const TPITTeacherWHour *x : t->PITWHoururs)
            sum += x->课数;
    for (const TPITRes *r : o.PITReses())
        for (const TPITResWHour *x : r->PITWHoururs)
            sum += x->RP用量;
    for (const TPITElem *e : o.PITElems())
        for (const TPITElemWeek *w : e->PITWeeks)
            sum += w->课数() + w->堂数();
    return sum;
}

void BM_TakeOffAndPutOn(benchmark::State &state)
{
    TInst &inst = school(int(state.range(0)));
    TPatt::BuildPITObjs();
    const std::vector<TParket *> placed(inst.FSettledParkets.begin(), inst.FSettledParkets.end());
    std::size_t i = 0;
    for (auto _ : state) {
        TParket *p = placed[i++ % placed.size()];
        TPosite *at = p->Posite();
        benchmark::DoNotOptimize(walk(*p->Patt()->PITObj()));
        p->TakeOff();
        benchmark::DoNotOptimize(walk(*p->Patt()->PITObj()));
        p->PutOn(at);
    }
    countIndexes(state, inst);
    TPatt::FreePITObjs();
}
BENCHMARK(BM_TakeOffAndPutOn)->Arg(1)->Arg(2);

} // namespace
