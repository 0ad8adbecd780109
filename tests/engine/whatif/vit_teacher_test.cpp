// Teacher, room and exclusion group what-if stations on small schools: a
// lesson moved A → T and back leaves every count as it was and the second
// move's changes are the negative of the first's; a lesson taken off the
// timetable changes its teacher's day exactly as a rebuild says; a room's
// capacity and an exclusion group's meeting weight reach the root as the
// tree weighs them.

#include "school_gen.h"
#include "vit_probe.h"

#include "core/errors.h"
#include "core/signin.h"

#include <gtest/gtest.h>

#include <QHashSeed>

#include <random>

using namespace pk;

namespace pktest {
namespace {

struct SmallSchool {
    std::unique_ptr<TInst> inst;
    QList<TParket *> pieces;
};

SmallSchool openSchool(int weeks, int xiaos, unsigned seed, double share = 0.7)
{
    QHashSeed::setDeterministicGlobalSeed();
    pkgen::TSchoolSpec spec;
    spec.Bans = 4;
    spec.Grades = 2;
    spec.Xiaos = xiaos;
    spec.Joint = xiaos < 2;
    spec.TmxGroups = 2;
    spec.Weeks = weeks;
    spec.Days = weeks == 2 ? 6 : 5;
    spec.Evening = 2;
    spec.Seed = seed;
    SmallSchool s{pkgen::makeSchool(spec), {}};
    std::mt19937 rng(seed);
    switchAllRulesOn(*s.inst);
    spreadTeacherSettings(*s.inst, rng);
    pkgen::placeAtRandom(rng, share);
    TError2 err;
    EXPECT_TRUE(s.inst->CheckBefore战阵开场(err)) << err.Text().toStdString();
    s.inst->战阵开场();
    s.pieces = mobilizeAll(*s.inst);
    return s;
}

void closeSchool(SmallSchool &s)
{
    TVari::FreeAll();
    for (TParket *p : s.pieces)
        p->SOWDemobilize();
    s.inst->战阵收场();
}

TreeProbe negated(TreeProbe p)
{
    for (ProbeValue &v : p.values)
        v.value = -v.value;
    return p;
}

struct RoundTrip {
    int Weeks;
    int Xiaos;
    unsigned Seed;
};

class VitRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(VitRoundTrip, MovingALessonAndBackRestoresEveryCount)
{
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    const RoundTrip c = GetParam();
    SmallSchool s = openSchool(c.Weeks, c.Xiaos, c.Seed);
    std::mt19937 rng(c.Seed);
    const TreeProbe start = probeMyNodes(*THITO::Of(*s.inst));
    int trips = 0;
    for (int attempt = 0; attempt < 200 && trips < 12; ++attempt) {
        TParket *p = s.pieces[qsizetype(rng() % s.pieces.size())];
        if (!p->Settled())
            continue;
        TPosite *home = p->Posite();
        const QList<TPosite *> targets = p->Patt()->FPigure->FSOWMobilizedPosites.values();
        TPosite *target = targets[qsizetype(rng() % targets.size())];
        if (target == home)
            continue;
        TVari *there = p->QuestVari(target);
        // A move that displaces others does not come back with one move.
        if (!there->IsPassable() || there->Parters().size() != 1) {
            delete there;
            continue;
        }
        SCOPED_TRACE(attempt);
        const VitProbe forth = probeVitChanges(*there->VITO());
        there->Execute();
        TVari *back = p->QuestVari(home);
        ASSERT_TRUE(back->IsPassable());
        ASSERT_EQ(back->Parters().size(), 1);
        const VitProbe again = probeVitChanges(*back->VITO());
        back->Execute();
        EXPECT_EQ(probeDiff(again.Fields, negated(forth.Fields)), QStringList());
        QMap<QString, int> undone = forth.Counts;
        for (int &n : undone)
            n = -n;
        EXPECT_EQ(again.Counts, undone);
        ASSERT_EQ(probeDiff(probeMyNodes(*THITO::Of(*s.inst)), start), QStringList());
        ++trips;
    }
    EXPECT_GE(trips, 5);
    closeSchool(s);
}

INSTANTIATE_TEST_SUITE_P(Schools, VitRoundTrip,
                         ::testing::Values(RoundTrip{1, 1, 2}, RoundTrip{2, 1, 4}, RoundTrip{1, 2, 6}));

// A lesson taken off: only removals; each of the teacher's touched days and
// half-days loses its flag exactly when the rebuilt tree says so.
TEST(VitTeacherStation, TakingALessonOffChangesItsDayAsARebuildSays)
{
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    SmallSchool s = openSchool(2, 1, 9);
    int checked = 0, emptied = 0;
    for (TParket *p : s.pieces) {
        if (!p->Settled() || checked >= 20)
            continue;
        TVari *off = p->QuestVari(nullptr);
        if (!off->IsPassable()) {
            delete off;
            continue;
        }
        const std::unique_ptr<THITO> before = rebuildTree(*s.inst);
        TVITO *o = off->VITO();
        struct Day {
            QString title;
            int flag;
            int counted;
        };
        std::vector<Day> days;
        for (const TVITTeacher *t : o->ArrayVITTeachers) {
            EXPECT_LE(t->课数Change, 0);
            for (const TVITTeacherWDay *d : t->ArrayVITWDays) {
                days.push_back({d->HITTeacherWDay()->HITITLE(), d->日有课标记当作Change, d->课数当作Change});
                emptied += d->日有课标记当作Change < 0 ? 1 : 0;
            }
        }
        off->Execute();
        const std::unique_ptr<THITO> after = rebuildTree(*s.inst);
        for (const Day &d : days) {
            const auto dayOf = [&](const THITO &tree) -> const THITTeacherWDay * {
                for (const THITTeacher *t : tree.HITTeachers)
                    for (const THITTeacherWDay *x : t->ArrayHITWDays)
                        if (x && x->HITITLE() == d.title)
                            return x;
                return nullptr;
            };
            const THITTeacherWDay *b = dayOf(*before), *a = dayOf(*after);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->日有课标记当作 - b->日有课标记当作, d.flag) << d.title.toStdString();
            EXPECT_EQ(a->课数当作 - b->课数当作, d.counted) << d.title.toStdString();
        }
        ++checked;
    }
    EXPECT_GE(checked, 10);
    EXPECT_GT(emptied, 0) << "no lesson was its teacher's last of a day";
    closeSchool(s);
}

// Stations reach the root weighted as the tree weighs them: a room by its
// importance × the task's room weight and only through its capacity gate,
// a group unweighted.
TEST(VitSmallStations, RoomsAndGroupsReachTheRootWeightedAsTheTreeWeighsThem)
{
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    SmallSchool s = openSchool(1, 1, 12);
    std::mt19937 rng(12);
    int rooms = 0, groups = 0;
    for (int attempt = 0; attempt < 400; ++attempt) {
        TParket *p = s.pieces[qsizetype(rng() % s.pieces.size())];
        TVari *m = randomMove(*p, rng);
        if (!m || !m->IsPassable())
            continue;
        const TVITO *o = m->VITO();
        TEVGeneral capacity, marked, together;
        for (const TVITRes *r : o->ArrayVITReses) {
            const float w = r->HITRes()->Weight();
            marked.Plus(r->EV指定日节不排Change, w);
            const TRuleGate &rg = r->Res->FRG容量上限;
            if (rg.Enabled())
                capacity.Plus(r->EV单时用量不超限Change, rg.Level, w);
            else
                EXPECT_FALSE(r->EV单时用量不超限Change.Having()) << "a capacity change without the gate";
            rooms += 1;
        }
        for (const TVITTmx *x : o->ArrayVITTmxs) {
            together.Plus(x->EV教师指定日节互斥Change);
            for (const TVITTmx互斥WDHour *c : x->ArrayVIT互斥WDHours) {
                // Each item's value is the rule's value for the teachers
                // after, scaled by half their importance.
                const auto after = c->CalcTeachers现身数After();
                float meet = 0;
                for (const auto &tc : after)
                    meet += tc.first->FImportance.Value;
                TEVHaonao v = TRU教师指定日节互斥::CalcEV(int(after.size()));
                v.Scale(meet / 2);
                const TEVHaonao &now = c->HITTmx互斥WDHour()->EV教师指定日节互斥;
                EXPECT_NEAR(c->EV教师指定日节互斥Change.好, v.好 - now.好, 1e-4);
                EXPECT_NEAR(c->EV教师指定日节互斥Change.孬, v.孬 - now.孬, 1e-4);
                groups += 1;
            }
        }
        expectNear(o->Changes.EV资源单时用量不超限, capacity, "EV资源单时用量不超限");
        expectNear(o->Changes.EV资源指定日节不排, marked, "EV资源指定日节不排");
        expectNear(o->Changes.EV教师指定日节互斥, together, "EV教师指定日节互斥");
    }
    EXPECT_GT(rooms, 10);
    EXPECT_GT(groups, 10);
    closeSchool(s);
}

} // namespace
} // namespace pktest
