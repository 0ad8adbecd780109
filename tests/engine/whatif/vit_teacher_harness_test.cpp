// Invariant harness of the teacher, room and teacher exclusion group
// what-if stations on generated schools with the teacher rules on: after
// every executed move each teacher, room and group node of the kept tree
// equals the node of a tree rebuilt from the placement; a move's per-rule
// changes equal the difference of rebuilt trees before and after it; a
// cached evaluation that an executed move made stale counts its stale
// nodes exactly and, rebuilt, equals a fresh one.

#include "school_gen.h"
#include "vit_probe.h"

#include "core/calendar.h"
#include "core/errors.h"
#include "core/signin.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "engine/whatif/vari.h"
#include "engine/whatif/vito.h"
#include "model/inst.h"

#include <gtest/gtest.h>

#include <QHashSeed>

#include <random>

using namespace pk;

namespace pktest {
namespace {

struct HarnessCase {
    int Weeks;
    int Evening;
    int Xiaos;
    int Days;
    // The share of lessons placed; all of them completes progress groups.
    double Share;
    unsigned Seed;
};

class VitTeacherHarness : public ::testing::TestWithParam<HarnessCase> {};

TEST_P(VitTeacherHarness, KeptTreeEqualsRebuildAndChangesEqualDifferences)
{
    const HarnessCase c = GetParam();
    // Targets are drawn from hashed sets: the same seed, the same walk.
    QHashSeed::setDeterministicGlobalSeed();
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    pkgen::TSchoolSpec spec;
    spec.Bans = 6;
    spec.Grades = 2;
    // Classes taught together must share a campus.
    spec.Xiaos = c.Xiaos;
    spec.Joint = c.Xiaos < 2;
    spec.TmxGroups = 3;
    spec.Weeks = c.Weeks;
    spec.Evening = c.Evening;
    spec.Days = c.Days;
    spec.Seed = c.Seed;
    std::unique_ptr<TInst> inst = pkgen::makeSchool(spec);
    std::mt19937 rng(c.Seed);
    switchAllRulesOn(*inst);
    spreadTeacherSettings(*inst, rng);
    pkgen::placeAtRandom(rng, c.Share);
    TError2 err;
    ASSERT_TRUE(inst->CheckBefore战阵开场(err)) << err.Text().toStdString();
    inst->战阵开场();
    const QList<TParket *> pieces = mobilizeAll(*inst);

    int executed = 0, rebuilt = 0;
    for (int step = 0; step < 300; ++step) {
        TParket *p = pieces[qsizetype(rng() % pieces.size())];
        TVari *m = randomMove(*p, rng);
        if (!m || !m->IsPassable())
            continue;
        m->VITO();
        if (rng() % 3 != 0)
            continue;
        SCOPED_TRACE(step);
        const std::unique_ptr<THITO> before = rebuildTree(*inst);
        // A stale evaluation is rebuilt before it is read.
        if (m->VITO()->Debuilded())
            m->VITO()->ReBuild();
        const VitProbe change = probeVitChanges(*m->VITO());
        const TEVGeneral total = m->VITO()->EVTotalChange;
        m->Execute();
        ++executed;
        const std::unique_ptr<THITO> after = rebuildTree(*inst);
        const THITO &kept = *THITO::Of(*inst);
        ASSERT_EQ(probeDiff(probeMyNodes(*after), probeMyNodes(kept)), QStringList());
        ASSERT_EQ(probeDiff(rootDifference(*before, *after), change.Fields), QStringList());
        // The whole tree, teacher totals with their elements' share included.
        ASSERT_EQ(probeDiff(probeTreeValues(*after), probeTreeValues(kept)), QStringList());
        TEVGeneral diff = after->EVTotal;
        diff.Minus(before->EVTotal);
        expectNear(diff, total, "EVTotalChange");
        for (TVari *v : SOW战阵(*inst).FSOWVaris) {
            TVITO *o = v->VITOIfBuilt();
            if (!o)
                continue;
            ASSERT_EQ(staleCountFaults(*o), QStringList());
            if (!o->Debuilded() || rng() % 2)
                continue;
            o->ReBuild();
            ++rebuilt;
            ASSERT_FALSE(o->Debuilded());
            TVari *fresh = v->Promoter()->QuestVari(v->ParterInfos()[0].PositeBA.After);
            const VitProbe now = probeVitChanges(*fresh->VITO());
            delete fresh;
            ASSERT_EQ(probeDiff(probeVitChanges(*o).Fields, now.Fields), QStringList());
            ASSERT_EQ(probeDiff(probeVitChanges(*o).Stations, now.Stations), QStringList());
            ASSERT_EQ(probeVitChanges(*o).Counts, now.Counts);
        }
    }
    EXPECT_GT(executed, 30);
    EXPECT_GT(rebuilt, 5);
    TVari::FreeAll();
    EXPECT_EQ(liveMates(*THITO::Of(*inst)), 0);
    for (TParket *p : pieces)
        p->SOWDemobilize();
    inst->战阵收场();
}

INSTANTIATE_TEST_SUITE_P(Schools, VitTeacherHarness,
                         ::testing::Values(HarnessCase{1, 0, 2, 5, 0.6, 3}, HarnessCase{2, 0, 1, 6, 0.6, 5},
                                           HarnessCase{1, 2, 1, 5, 1.0, 7}, HarnessCase{2, 2, 2, 6, 0.9, 11},
                                           HarnessCase{2, 0, 1, 6, 1.0, 13}, HarnessCase{1, 0, 1, 5, 0.8, 17}));

} // namespace
} // namespace pktest
