// Invariant harness of the what-if layer on generated schools and seeds. A
// random sequence of moves, withdrawals and put-ons is evaluated (many moves
// cached at once) and partly executed inside one scheduling mode; after
// every executed move M:
// - the kept evaluation tree equals one rebuilt from the placement, node by
//   node (counts exactly, values within the tolerance);
// - the rebuilt root minus the root before equals M's EVTotalChange and every
//   per-rule change M committed;
// - every surviving evaluation that shared a tree station with M is stale,
//   its counters are right, and rebuilt it equals a fresh evaluation;
// and a lesson moved A → T → A comes back to the same tree with the
// negated change. At the end no tree node lists a mate.
//
// The teacher side (teacher, room and group stations with their own items)
// takes part with its rules on and its settings spread; its nodes are
// compared one by one in vit_teacher_harness_test.cpp.

#include "vit_check.h"
#include "vit_probe.h"

#include "school_gen.h"

#include "core/errors.h"
#include "core/rule.h"
#include "core/signin.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "model/rules/rules.h"
#include "engine/runtime/run_time_state.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/exclusions.h"
#include "model/entities/teacher.h"
#include "model/tables/warning_table.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <random>
#include <set>
#include <string>

using namespace pk;

namespace pktest {
namespace {

constexpr bool kTeacherSide = true;

// Every rule on (with kTeacherSide; else the teacher, room and group rules
// off, their strengths 0 so that items computed regardless add nothing).
void switchRules(TInst &inst)
{
    for (int n = 1; n <= 40; ++n) {
        const TRule *r = ruleManager().Find(TRuleClass{n});
        const bool on = kTeacherSide || n <= 16;
        inst.FRUEnableds[TRuleClass{n}] = QList<bool>(r->PartCount(), on);
        inst.FRUScalings[TRuleClass{n}] = QList<float>(r->PartCount(), on ? 1.0f : 0.0f);
    }
}

// The courses a class takes.
QList<TCourse *> coursesOf(const TInst &inst, const TBan *ban)
{
    QList<TCourse *> r;
    for (TElem *e : inst.FElems)
        if (e->FCourse && e->FBans.contains(const_cast<TBan *>(ban)) && !r.contains(e->FCourse))
            r.append(e->FCourse);
    return r;
}

// Class-side settings on a share of the entities: element and course gates,
// class weights, course pairs of every kind, run tables.
void spreadClassSettings(TInst &inst, std::mt19937 &rng)
{
    const auto level = [&] { return rng() % 2 ? EType::Y : EType::R; };
    for (TCourse *c : inst.FCourses)
        if (rng() % 3 == 0)
            c->FRG单时班数上限.SetYRNWant(level(), u' ', 2);
    for (TElem *e : inst.FElems) {
        if (rng() % 3 == 0)
            e->FRG一天半天不多堂.SetYR(level(), rng() % 2 ? u'口' : u'日');
        e->FRG课值周期影响均衡Enabled = rng() % 2;
    }
    for (TBan *b : inst.FBans)
        b->FImportance.Value = rng() % 2 ? 1.0f : 2.0f;
    inst.F班维权重 = 1.5f;
    const QList<TCourse *> first = coursesOf(inst, inst.FBans.first());
    if (first.size() >= 4) {
        T前后节互斥科目对::TSeedInfo pair;
        pair.前科 = first[0];
        pair.后科 = first[1];
        new T前后节互斥科目对(pair);
    }
    for (qsizetype i = 0; i < inst.FBans.size(); ++i) {
        TBan *b = inst.FBans[i];
        const QList<TCourse *> cs = coursesOf(inst, b);
        if (cs.size() < 6)
            continue;
        // Every other class gets adjacent-period pairs, so that classes
        // without them meet the ordered pairs' no-break items too.
        if (i % 2 == 0) {
            TCmx::TSeedInfo s;
            s.Ban = b;
            s.Course1 = cs[1];
            s.Course2 = cs[2];
            s.Cmxk = TCmxk::cmxk前后节次不相邻;
            s.RG.SetYR(level(), u' ');
            new TCmx(s);
        }
        if (i % 3 != 2) {
            TCmx::TSeedInfo s;
            s.Ban = b;
            s.Course1 = cs[3];
            s.Course2 = cs[4];
            s.Cmxk = TCmxk::cmxk一天半天不相容;
            s.RG.SetYR(level(), i % 3 == 0 ? u'口' : u'日');
            new TCmx(s);
        }
        for (int lll = 1; lll <= 3; ++lll)
            for (int d = 0; d < 5; ++d)
                b->FRG指定时间不排节连个设[lll]->CourseDHSet(cs[std::size_t(rng() % cs.size())], d, int(rng() % 4),
                                                             level());
    }
}

// The positions a lesson may take, in the order of their start (the set's
// own order changes from run to run).
QList<TPosite *> targetsOf(const TParket *p)
{
    QList<TPosite *> r = p->Patt()->FPigure->FSOWMobilizedPosites.values();
    std::sort(r.begin(), r.end(), [](const TPosite *a, const TPosite *b) {
        const TDHour *x = a->Postime(), *y = b->Postime();
        return std::pair(x->Day->Index, x->Hour->Index) < std::pair(y->Day->Index, y->Hour->Index);
    });
    return r;
}

struct Harness {
    TInst &inst;
    std::mt19937 &rng;
    QList<TParket *> pieces;
    int executed = 0, staleChecked = 0, returns = 0;

    // A random move of a random piece: to another position, to the pool, or
    // from it.
    TVari *randomMove()
    {
        TParket *p = pieces[qsizetype(rng() % pieces.size())];
        const QList<TPosite *> targets = targetsOf(p);
        TPosite *target = nullptr;
        if (!targets.isEmpty() && !(p->Settled() && rng() % 6 == 0))
            target = targets[qsizetype(rng() % targets.size())];
        if ((!target && !p->Settled()) || (target && target == p->Posite()))
            return nullptr;
        TVari *m = p->FSOWVaris.value(target);
        if (!m || m->Promoter() != p)
            m = p->QuestVari(target);
        return m;
    }

    // A fresh evaluation of the same move against the current tree.
    void expectEqualsFresh(TVari *v)
    {
        TVari *fresh = v->Promoter()->QuestVari(v->ParterInfos()[0].PositeBA.After);
        ASSERT_TRUE(fresh->IsPassable());
        const TVITO &a = *v->VITO(), &b = *fresh->VITO();
        const TreeProbe pa = probeChanges(a), pb = probeChanges(b);
        EXPECT_EQ(ProbeDifferenceTexts(pa, pb), QStringList()) << "a rebuilt evaluation differs from a fresh one";
        delete fresh;
    }

    static TreeProbe probeChanges(const TVITO &o)
    {
        TreeProbe p;
        AddRootAccums(p, o.Changes, o.EVTotalChange);
        return p;
    }

    static TreeProbe probeRoot(const THITO &o)
    {
        TreeProbe p;
        AddRootAccums(p, o, o.EVTotal);
        return p;
    }

    // after − before against a change, within the drift of sums as large as
    // the totals themselves.
    static QStringList differenceFaults(const TreeProbe &after, const TreeProbe &before, const TreeProbe &change)
    {
        QStringList faults;
        for (std::size_t i = 0; i < after.values.size(); ++i) {
            const double x = after.values[i].value, y = before.values[i].value, c = change.values[i].value;
            const double tol = ProbeTolerance(after.values[i].name, std::max(std::fabs(x), std::fabs(y)), c);
            if (!(std::fabs(x - y - c) <= tol))
                faults.append(after.values[i].name + QStringLiteral(": ") + QString::number(x - y, 'g', 10) +
                              QStringLiteral(" vs ") + QString::number(c, 'g', 10));
        }
        return faults;
    }

    // Executes m and checks everything the harness promises.
    void execute(TVari *m, int step)
    {
        TVITO *vito = m->VITO();
        if (vito->Debuilded())
            vito->ReBuild();
        const TreeProbe change = probeChanges(*vito);
        const std::vector<const THITEM *> mine = stationsOf(*vito);
        const std::set<const THITEM *> shared(mine.begin(), mine.end());
        const TreeProbe before = probeRoot(*THITO::Of(inst));
        const QSet<TBanDHour *> cells(m->Bellites().begin(), m->Bellites().end());
        const QSet<TParket *> partners(m->Parters().begin(), m->Parters().end());
        m->Execute();
        ++executed;

        const QStringList diff = keptVersusRebuilt(inst, kTeacherSide);
        ASSERT_EQ(diff, QStringList()) << "step " << step << ": the kept tree differs from a rebuilt one";
        std::vector<TParket *> placed(inst.FSettledParkets.begin(), inst.FSettledParkets.end());
        const std::unique_ptr<THITO> rebuilt = THITO::BuildDetached(inst, placed);
        ASSERT_EQ(differenceFaults(probeRoot(*rebuilt), before, change), QStringList())
            << "step " << step << ": rebuilt after − before is not the move's change";

        const QList<TVari *> live = SOW战阵(inst).FSOWVaris;
        for (TVari *v : live) {
            for (TBanDHour *c : v->Bellites())
                ASSERT_FALSE(cells.contains(c)) << "step " << step << ": a move on a changed cell survived";
            for (TParket *q : v->Parters())
                ASSERT_FALSE(partners.contains(q)) << "step " << step << ": a move of a moved lesson survived";
            TVITO *o = v->VITOIfBuilt();
            if (!o)
                continue;
            ASSERT_EQ(staleCounterFaults(*o), QStringList()) << "step " << step;
            bool shares = false;
            for (const THITEM *s : stationsOf(*o))
                shares = shares || shared.count(s);
            if (shares) {
                ASSERT_TRUE(o->Debuilded()) << "step " << step << ": a cached evaluation sharing a station stayed built";
            }
        }
        // A sample of the stale ones, rebuilt, against fresh evaluations.
        int sampled = 0;
        for (TVari *v : live) {
            TVITO *o = v->VITOIfBuilt();
            if (!o || !o->Debuilded() || sampled >= 4)
                continue;
            o->ReBuild();
            ASSERT_FALSE(o->Debuilded());
            ASSERT_EQ(staleCounterFaults(*o), QStringList());
            expectEqualsFresh(v);
            ++sampled;
            ++staleChecked;
        }
    }

    // A lone lesson there and back: the same tree again, the change negated.
    void thereAndBack(int step)
    {
        TParket *p = pieces[qsizetype(rng() % pieces.size())];
        if (!p->Settled())
            return;
        TPosite *home = p->Posite();
        const QList<TPosite *> targets = targetsOf(p);
        if (targets.isEmpty())
            return;
        TPosite *to = targets[qsizetype(rng() % targets.size())];
        if (to == home)
            return;
        TVari *go = p->FSOWVaris.value(to);
        if (!go || go->Promoter() != p)
            go = p->QuestVari(to);
        if (!go->IsPassable() || go->Parters().size() != 1)
            return;
        const TreeProbe start = ProbeEvaluationTree(*THITO::Of(inst), kTeacherSide);
        if (go->VITO()->Debuilded())
            go->VITO()->ReBuild();
        const TEVGeneral first = go->VITO()->EVTotalChange;
        execute(go, step);
        TVari *back = p->QuestVari(home);
        ASSERT_TRUE(back->IsPassable());
        ASSERT_EQ(back->Parters().size(), 1);
        const TEVGeneral second = back->VITO()->EVTotalChange;
        execute(back, step);
        EXPECT_EQ(ProbeDifferenceTexts(ProbeEvaluationTree(*THITO::Of(inst), kTeacherSide), start), QStringList())
            << "step " << step << ": A → T → A changed the tree";
        for (auto [a, b] : {std::pair{first.好, second.好}, {first.矬, second.矬}, {first.错, second.错}})
            EXPECT_LE(std::fabs(a + b), ProbeTolerance(QStringLiteral("Σ"), a, b)) << "step " << step << ": the way back";
        ++returns;
    }
};

struct Case {
    const char *name;
    int weeks;
    unsigned seed;
    bool groupTables;
};

class WhatIfHarness : public ::testing::TestWithParam<Case> {};

TEST_P(WhatIfHarness, ExecutedMovesKeepTheTreeEqualToARebuild)
{
    const Case c = GetParam();
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    pkgen::TSchoolSpec spec;
    spec.Bans = 8;
    spec.Grades = 2;
    spec.TmxGroups = 2;
    spec.Weeks = c.weeks;
    spec.Seed = c.seed;
    spec.GroupTables = c.groupTables;
    spec.GoodPeriods = c.groupTables ? QStringLiteral("1,2") : QString();
    spec.BestPeriods = c.groupTables ? QStringLiteral("2") : QString();
    std::unique_ptr<TInst> inst = pkgen::makeSchool(spec);
    std::mt19937 rng(c.seed);
    switchRules(*inst);
    spreadClassSettings(*inst, rng);
    if (kTeacherSide)
        spreadTeacherSettings(*inst, rng);
    pkgen::placeAtRandom(rng, 0.6);
    TError2 err;
    ASSERT_TRUE(inst->CheckBefore战阵开场(err)) << err.Text().toStdString();
    inst->战阵开场();
    ASSERT_EQ(keptVersusRebuilt(*inst, kTeacherSide), QStringList());
    for (TParket *p : inst->FParkets)
        if (p->Patt()->FPigure)
            p->SOWMobilize();
    for (TPigure *f : QList<TPigure *>(SOW战阵(*inst).FSOWMobilizedPigures))
        f->SOWMobilizePosites();

    Harness h{*inst, rng, SOW战阵(*inst).FSOWMobilizedParkets};
    for (int step = 0; step < 250; ++step) {
        QList<TVari *> evaluated;
        for (int k = 0; k < 8; ++k)
            if (TVari *m = h.randomMove(); m && m->IsPassable()) {
                TVITO *o = m->VITO();
                if (o->Debuilded())
                    o->ReBuild();
                evaluated.append(m);
            }
        if (!evaluated.isEmpty() && rng() % 3 == 0) {
            h.execute(evaluated[qsizetype(rng() % evaluated.size())], step);
            if (testing::Test::HasFatalFailure())
                return;
        }
        if (step % 10 == 9) {
            h.thereAndBack(step);
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
    EXPECT_GT(h.executed, 40);
    EXPECT_GT(h.staleChecked, 20) << "few cached evaluations went stale";
    EXPECT_GT(h.returns, 0);

    const THITO *o = THITO::Of(*inst);
    EXPECT_GT(nodesWithMates(*o), 0);
    TVari::FreeAll();
    EXPECT_EQ(nodesWithMates(*o), 0) << "a tree node still lists a mate after the mode";
    for (TParket *p : h.pieces)
        p->SOWDemobilize();
    inst->战阵收场();
}

const Case kCases[] = {
    {"OneWeek", 1, 3, true},
    {"OddAndEvenWeeks", 2, 5, true},
    {"OneWeekPlain", 1, 11, false},
};

INSTANTIATE_TEST_SUITE_P(Schools, WhatIfHarness, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
} // namespace pktest
