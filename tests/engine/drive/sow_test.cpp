// The automatic run, the withdrawal and the manual drag on small schools:
// what a run places and leaves, how its passes end, the order it visits the
// patterns in, its random choice, and that every operation leaves no mode,
// move or temporary pattern behind, also when it fails half-way.

#include "../../core/expect_fault.h"
#include "../runtime/runtime_fixture.h"

#include "core/progress.h"
#include "core/usage_log.h"
#include "engine/drive/sow_run.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "engine/tree/hit.h"
#include "engine/whatif/vari.h"
#include "engine/whatif/vito.h"
#include "school_gen.h"

#include <QSet>

#include <algorithm>
#include <map>

using namespace pk;
using namespace pktest;

namespace {

QString where(const TParket *p)
{
    return p->Settled() ? QStringLiteral("%1,%2").arg(p->Postime()->Day->Index).arg(p->Postime()->Hour->Index)
                        : QStringLiteral("pool");
}

// Where every lesson of the task is, by its pattern's place and its own.
QStringList placement(const TInst &inst)
{
    QStringList r;
    int i = 0;
    for (const TPatt *patt : inst.FPatts) {
        QStringList at;
        for (const TParket *p : patt->FParkets)
            at.append(where(p));
        at.sort();
        r.append(QString::number(i++) + u':' + at.join(u' '));
    }
    return r;
}

// Nothing of a scheduling operation is left on the task.
void expectNoMode(const TInst &inst)
{
    EXPECT_EQ(inst.State(), TInstSegment::isNone);
    if (const TSOW战阵 *state = SOW战阵If(inst)) {
        EXPECT_EQ(state->FSOWAutoRun, nullptr);
        EXPECT_TRUE(state->FSOWVaris.isEmpty());
        EXPECT_TRUE(state->FSOWMobilizedParkets.isEmpty());
        EXPECT_TRUE(state->FSOWMobilizedPatts.isEmpty());
        EXPECT_TRUE(state->FSOWMobilizedPigures.isEmpty());
        EXPECT_TRUE(state->FSOWMobilizedBellites.isEmpty());
    }
    for (const TParket *p : inst.FParkets)
        EXPECT_FALSE(p->FSOWMobilized);
}

// No class cell holds two lessons.
bool classCellsSound(const TInst &inst)
{
    for (TParket *p : inst.FSettledParkets)
        for (TParketBanHour &link : p->Bellets())
            if (!link.FBellite || link.FBellite->FBellet != &link)
                return false;
    return true;
}

class Drive : public RuntimeSchool {
protected:
    void TearDown() override
    {
        if (inst && inst->Thescened())
            inst->战阵收场();
        RuntimeSchool::TearDown();
    }

    static TDHour *dh(int d, int h) { return currentCalen()->ArrayDHours()(d, h); }
    static TPosite *at(const TParket *p, int d, int h) { return p->Patt()->FPigure->PositeAt(dh(d, h)); }

    // C1 with 数学 taught by 王 in `singles` single lessons and 语文 by 张
    // with `doubles` double lessons; 5 days of 4 + 3 periods.
    void oneClass(int singles, int doubles)
    {
        openWith(1, 4);
        c1 = klass(text("C1"));
        zhang = TTeacher::MNT_New(text("张"));
        wang = TTeacher::MNT_New(text("王"));
        TElem *shuxue = lessons(TCourse::MNT_New(text("数学")), {c1}, {wang}, singles);
        TElem *yuwen = lessons(TCourse::MNT_New(text("语文")), {c1}, {zhang}, 2 * doubles, doubles);
        for (TPatt *patt : shuxue->FPatts[QType::正])
            for (TParket *p : patt->FParkets)
                this->singles.append(p);
        for (TPatt *patt : yuwen->FPatts[QType::正])
            for (TParket *p : patt->FParkets)
                this->doubles.append(p);
    }

    QList<TParket *> all() const { return inst->FParkets.toList(); }

    TBan *c1 = nullptr;
    TTeacher *zhang = nullptr;
    TTeacher *wang = nullptr;
    QList<TParket *> singles;
    QList<TParket *> doubles;
};

TEST_F(Drive, ARunPlacesEveryLessonOfAFeasibleClassAndEndsOnAPassWithoutMoves)
{
    oneClass(10, 3);
    inst->战阵开场();
    RecordingProgressSink sink;
    ScopedProgressSink scopedSink(&sink);
    // Moves per pass: a pass ends with its progress reset, so a move belongs
    // to the pass numbered by the resets before it.
    QList<int> perPass;
    int movesSeen = 0;
    ScopedSOWMoveObserver observer([&](const TSOWExecutedMove &) {
        const auto pass = std::count(sink.calls.begin(), sink.calls.end(), QStringLiteral("FormReset"));
        while (perPass.size() <= pass)
            perPass.append(0);
        ++perPass[pass];
        ++movesSeen;
    });
    QList<QString> logged;
    ScopedUsageLogWriter log([&](const QString &op, const QString &note) { logged.append(op + u' ' + note); });
    int passes = 0;
    const int moves = inst->SOWAutoArrange(all(), -1, false, 7, &passes);
    EXPECT_EQ(inst->FWaitingParkets.size(), 0);
    EXPECT_EQ(inst->FSettledParkets.size(), 13);
    EXPECT_TRUE(classCellsSound(*inst));
    EXPECT_GE(moves, 13);
    EXPECT_EQ(passes, int(std::count(sink.calls.begin(), sink.calls.end(), QStringLiteral("FormReset"))));
    EXPECT_EQ(movesSeen, moves);
    // The last pass made no move, every earlier one at least one.
    while (perPass.size() < passes)
        perPass.append(0);
    ASSERT_EQ(perPass.size(), passes);
    EXPECT_EQ(perPass.last(), 0);
    for (int i = 0; i + 1 < perPass.size(); ++i)
        EXPECT_GT(perPass[i], 0) << i;
    // The progress window: the mobilised lessons as total, one step each per
    // pass, closed at the end.
    EXPECT_EQ(sink.calls.front(), QStringLiteral("FormShow 正在自动排课... 13"));
    EXPECT_EQ(std::count(sink.calls.begin(), sink.calls.end(), QStringLiteral("FormStep 1")), 13 * passes);
    EXPECT_FALSE(sink.form.shown);
    EXPECT_EQ(logged, QList<QString>{QStringLiteral("批量自动排课成功 ,呼叫课子数13")});
    expectNoMode(*inst);
}

TEST_F(Drive, PassLimitAndTrivialCalls)
{
    oneClass(10, 3);
    singles[0]->PutOn(dh(0, 0));
    singles[0]->Fix();
    inst->战阵开场();
    struct Case {
        const char *what;
        QList<TParket *> called;
        int limit;
        int passes;
    };
    // Nothing called, or only a locked lesson: one pass, no move.
    for (const Case &c : {Case{"empty", {}, 30, 1}, Case{"locked", {singles[0]}, 30, 1},
                          Case{"limit 1", {singles[1], singles[2], doubles[0]}, 1, 1}}) {
        SCOPED_TRACE(c.what);
        QList<QString> logged;
        ScopedUsageLogWriter log([&](const QString &, const QString &note) { logged.append(note); });
        int passes = 0;
        const int moves = inst->SOWAutoArrange(c.called, c.limit, false, 1, &passes);
        EXPECT_EQ(passes, c.passes);
        if (c.called.size() <= 1) {
            EXPECT_EQ(moves, 0);
        }
        EXPECT_EQ(logged, QList<QString>{QStringLiteral(",呼叫课子数") + QString::number(c.called.size())});
        expectNoMode(*inst);
    }
    EXPECT_EQ(where(singles[0]), QStringLiteral("0,0"));
    EXPECT_TRUE(singles[1]->Settled() && singles[2]->Settled() && doubles[0]->Settled());
}

TEST(DriveSchool, PatternsAreVisitedHeaviestFirstInAStableOrder)
{
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    pkgen::TSchoolSpec spec;
    spec.Bans = 6;
    spec.Grades = 2;
    std::unique_ptr<TInst> school = pkgen::makeSchool(spec);
    school->战阵开场();
    const QList<TParket *> list = school->FParkets.toList();
    school->SOWAutoEnter(list);
    // The order in which the patterns were first mobilised.
    QList<TPatt *> mobilised;
    for (TParket *p : list)
        if (p->FSOWMobilized && !mobilised.contains(p->Patt()))
            mobilised.append(p->Patt());
    const QList<TPatt *> sorted = SOW战阵(*school).FSOWMobilizedPatts;
    ASSERT_EQ(sorted.size(), mobilised.size());
    ASSERT_GT(sorted.size(), 10);
    int ties = 0;
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_GE(sorted[i]->Weight(), sorted[i + 1]->Weight());
        if (sorted[i]->Weight() == sorted[i + 1]->Weight()) {
            ++ties;
            EXPECT_LT(mobilised.indexOf(sorted[i]), mobilised.indexOf(sorted[i + 1]));
        }
    }
    EXPECT_GT(ties, 0);
    EXPECT_GT(sorted.first()->Weight(), sorted.last()->Weight());
    school->SOWAutoExit(list);
    expectNoMode(*school);
    school->战阵收场();
}

TEST_F(Drive, PassiveLessonsAreDisplacedOnlyWhenTheRunMayUseTheirPositions)
{
    // 33 single lessons fill C1 but for one free period on each of two days;
    // the waiting double lesson fits only by pushing two singles out.
    oneClass(33, 1);
    int k = 0;
    for (int d = 0; d < 5; ++d)
        for (int h = 0; h < 7; ++h)
            if (!((d == 0 || d == 1) && h == 0))
                singles[k++]->PutOn(dh(d, h));
    ASSERT_EQ(k, 33);
    inst->战阵开场();
    inst->SOWAutoArrange({doubles[0]}, 30, false, 3);
    EXPECT_FALSE(doubles[0]->Settled());
    EXPECT_EQ(inst->FWaitingParkets.size(), 1);
    // Allowed, its first move covers a free period and pushes out the one
    // single it must (more placed weight than pushing out two); a later pass
    // may move it on only to improve the evaluation.
    QList<std::pair<int, int>> placedAt;
    float firstSWC = 0;
    {
        ScopedSOWMoveObserver observer([&](const TSOWExecutedMove &m) {
            if (m.Promoter != doubles[0] || !placedAt.isEmpty())
                return;
            placedAt.append({doubles[0]->Postime()->Day->Index, doubles[0]->Postime()->Hour->Index});
            firstSWC = m.SWC;
        });
        inst->SOWAutoArrange({doubles[0]}, 30, true, 3);
    }
    ASSERT_TRUE(doubles[0]->Settled());
    ASSERT_EQ(placedAt.size(), 1);
    EXPECT_LE(placedAt[0].first, 1);
    EXPECT_EQ(placedAt[0].second, 0);
    EXPECT_GT(firstSWC, 0);
    EXPECT_EQ(inst->FWaitingParkets.size(), 1);
    EXPECT_TRUE(classCellsSound(*inst));
    expectNoMode(*inst);
}

TEST_F(Drive, MorePlacedWeightIsWorthAWorseEvaluation)
{
    // Five 数学 lessons, one a day: the sixth can only go on a day that has
    // one already, which every rule that wants one a day counts against it.
    oneClass(6, 0);
    for (int d = 0; d < 5; ++d)
        singles[d]->PutOn(dh(d, 0));
    inst->战阵开场();
    QList<TSOWExecutedMove> made;
    ScopedSOWMoveObserver observer([&](const TSOWExecutedMove &m) { made.append(m); });
    inst->SOWAutoArrange({singles[5]}, 1, false, 1);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(singles[5]->Settled());
    EXPECT_GT(made[0].SWC, 0);
    EXPECT_EQ(made[0].EVTotalChange.DR(), -1);
}

TEST_F(Drive, TiesAreBrokenByTheSeedAlone)
{
    oneClass(1, 0);
    inst->战阵开场();
    QSet<QString> seen;
    QString first;
    for (quint64 seed = 1; seed <= 24; ++seed) {
        inst->SOWAutoArrange({singles[0]}, 1, false, seed);
        ASSERT_TRUE(singles[0]->Settled());
        seen.insert(where(singles[0]));
        if (seed == 5)
            first = where(singles[0]);
        inst->SOWUnSettles({singles[0]});
        ASSERT_FALSE(singles[0]->Settled());
    }
    EXPECT_GT(seen.size(), 3);
    inst->SOWAutoArrange({singles[0]}, 1, false, 5);
    EXPECT_EQ(where(singles[0]), first);
}

TEST_F(Drive, WithdrawalTakesOffEveryUnlockedLesson)
{
    oneClass(4, 1);
    // The fourth single waits: a waiting lesson among the called ones is
    // passed over.
    for (int i = 0; i < 3; ++i)
        singles[i]->PutOn(dh(i, 0));
    doubles[0]->PutOn(dh(4, 2));
    singles[1]->Fix();
    inst->战阵开场();
    inst->SOWUnSettles(all());
    EXPECT_EQ(inst->FSettledParkets.toList(), QList<TParket *>{singles[1]});
    EXPECT_EQ(where(singles[1]), QStringLiteral("1,0"));
    expectNoMode(*inst);
    // Not while another mode is open.
    SOW战阵(*inst).State = TInstSegment::is手动进行中;
    EXPECT_FAULT(inst->SOWUnSettles(all()), "TInst.SOWUnSettles");
    SOW战阵(*inst).State = TInstSegment::isNone;
}

// ---- the manual drag

TEST_F(Drive, ManualCancelLeavesEverythingAsItWas)
{
    oneClass(6, 2);
    for (int i = 0; i < 6; ++i)
        singles[i]->PutOn(dh(i % 5, i / 5));
    doubles[0]->PutOn(dh(0, 2));
    inst->战阵开场();
    const QStringList before = placement(*inst);
    const TEVGeneral ev = THITO::Of(*inst)->EVTotal;
    for (TParket *p : {singles[0], doubles[0], doubles[1]}) {
        inst->SOWSingleManualBegin(p);
        // One move per mobilised position but its own, and the take-off.
        EXPECT_EQ(p->FSOWVaris.size(), p->Patt()->FPigure->FSOWMobilizedPosites.size());
        EXPECT_EQ(p->FSOWVaris.contains(nullptr), p->Settled());
        EXPECT_FALSE(p->FSOWVaris.contains(p->Posite()));
        inst->SOWSingleManualCancel(p);
        expectNoMode(*inst);
        EXPECT_FALSE(SOW战阵(*inst).FSOW允许触动消极课子);
    }
    EXPECT_EQ(placement(*inst), before);
    EXPECT_EQ(THITO::Of(*inst)->EVTotal.错, ev.错);
    EXPECT_EQ(THITO::Of(*inst)->EVTotal.矬, ev.矬);
    EXPECT_EQ(THITO::Of(*inst)->EVTotal.好, ev.好);
}

TEST_F(Drive, ManualCompleteMakesExactlyTheCachedMove)
{
    oneClass(6, 2);
    for (int i = 0; i < 6; ++i)
        singles[i]->PutOn(dh(i % 5, i / 5));
    doubles[0]->PutOn(dh(0, 2));
    doubles[1]->PutOn(dh(1, 2));
    inst->战阵开场();
    struct Case {
        const char *what;
        TParket *piece;
        int d, h; // -1: the pool
        QString expect;
    };
    // A swap of equal doubles, a double onto two singles (they move into
    // the place it leaves), a placed single onto the pool.
    for (const Case &c : {Case{"swap", doubles[0], 1, 2, QStringLiteral("1,2")},
                          Case{"push", doubles[0], 0, 0, QStringLiteral("0,0")},
                          Case{"pool", singles[5], -1, -1, QStringLiteral("pool")}}) {
        SCOPED_TRACE(c.what);
        inst->SOWSingleManualBegin(c.piece);
        TPosite *target = c.d < 0 ? nullptr : at(c.piece, c.d, c.h);
        TVari *v = c.piece->FSOWVaris.value(target);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->IsPassable());
        // What the move says it does, read before it is made.
        std::map<TParket *, TPosite *> after;
        for (qsizetype i = 0; i < v->Parters().size(); ++i)
            after[v->Parters()[i]] = v->ParterInfos()[i].PositeBA.After;
        const TEVGeneral change = v->VITO()->EVTotalChange;
        TEVGeneral expected = THITO::Of(*inst)->EVTotal;
        expected.错 += change.错;
        expected.矬 += change.矬;
        expected.好 += change.好;
        inst->SOWSingleManualComplete(c.piece, target);
        expectNoMode(*inst);
        EXPECT_EQ(where(c.piece), c.expect);
        for (const auto &[p, a] : after)
            EXPECT_EQ(p->Posite(), a);
        EXPECT_NEAR(THITO::Of(*inst)->EVTotal.错, expected.错, 1e-6);
        EXPECT_NEAR(THITO::Of(*inst)->EVTotal.矬, expected.矬, 1e-6);
        EXPECT_NEAR(THITO::Of(*inst)->EVTotal.好, expected.好, 1e-6);
        EXPECT_TRUE(classCellsSound(*inst));
    }
    // The singles the double came onto took the place it left.
    EXPECT_EQ(where(doubles[1]), QStringLiteral("0,2"));
    EXPECT_EQ(where(singles[0]), QStringLiteral("1,2"));
    EXPECT_FALSE(singles[5]->Settled());
}

TEST_F(Drive, ManualMisuseEndsTheDragAndChangesNothing)
{
    oneClass(3, 2);
    singles[0]->PutOn(dh(0, 0));
    singles[1]->PutOn(dh(0, 1));
    singles[2]->PutOn(dh(2, 0));
    singles[2]->Fix();
    doubles[1]->PutOn(dh(1, 0));
    inst->战阵开场();
    const QStringList before = placement(*inst);
    // A waiting lesson has no take-off; a double that would cover half of
    // another cannot go there.
    inst->SOWSingleManualBegin(doubles[0]);
    EXPECT_FALSE(doubles[0]->FSOWVaris.contains(nullptr));
    TVari *half = doubles[0]->FSOWVaris.value(at(doubles[0], 1, 1));
    ASSERT_NE(half, nullptr);
    EXPECT_FALSE(half->IsPassable());
    // A locked lesson's positions are never mobilised.
    EXPECT_FALSE(doubles[0]->FSOWVaris.contains(at(doubles[0], 2, 0)));
    EXPECT_FAULT(inst->SOWSingleManualComplete(doubles[0], at(doubles[0], 1, 1)), "TVari.GetVITO");
    expectNoMode(*inst);
    // A target without a move.
    inst->SOWSingleManualBegin(singles[0]);
    EXPECT_FAULT(inst->SOWSingleManualComplete(singles[0], at(singles[0], 2, 0)), "TInst.SOWSingleManualComplete");
    expectNoMode(*inst);
    EXPECT_EQ(placement(*inst), before);
    EXPECT_FAULT(inst->SOWSingleManualBegin(singles[2]), "TInst.SOWSingleManualBegin");
    EXPECT_FAULT(inst->SOWSingleManualCancel(singles[0]), "TInst.SOWSingleManualCancel");
    expectNoMode(*inst);
}

} // namespace
