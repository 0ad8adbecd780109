// Invariant harness for moves on generated schools: a random sequence of
// moves is made and executed inside one scheduling mode. After every step
// each live move is registered exactly where it should be (the task, every
// cell it touches, the caches of its mobilised majors) and equals a move
// computed afresh; after every execution the pieces stand where the move
// said, no class cell holds two lessons, the placed weight changed by the
// move's SWC, and no move that shared a cell or a piece with it is alive.

#include "school_gen.h"

#include "core/calendar.h"
#include "core/errors.h"
#include "core/signin.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "engine/whatif/vari.h"
#include "model/entities/ban.h"
#include "model/inst.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <random>

using namespace pk;

namespace {

// Renders a move as text: for each partner its address in hex, its position before and after as
// day.hour or '-' for none, and '*' for a major, followed by whether the move is passable and its
// SWC. Because addresses are included, two moves render alike only when they name the same piece
// objects in the same order with the same landings.
QString describe(const TVari *v)
{
    QString s;
    for (qsizetype i = 0; i < v->Parters().size(); ++i) {
        const auto &ba = v->ParterInfos()[i].PositeBA;
        const auto pos = [](const TPosite *p) {
            return p ? QStringLiteral("%1.%2").arg(p->Postime()->Day->Index).arg(p->Postime()->Hour->Index)
                     : QStringLiteral("-");
        };
        s += QStringLiteral("[%1 %2>%3%4]")
                 .arg(quintptr(v->Parters()[i]), 0, 16)
                 .arg(pos(ba.Before), pos(ba.After), v->ParterInfos()[i].IsMajor ? QStringLiteral("*") : QString());
    }
    return s + (v->IsPassable() ? QStringLiteral(" ok ") : QStringLiteral(" blocked ")) + QString::number(v->SWC());
}

// The sum runs over every settled piece, and an executed move must change it by its SWC.
double settledWeight(const TInst &inst)
{
    double w = 0;
    for (TParket *p : inst.FSettledParkets)
        w += p->Weight();
    return w;
}

QStringList timetableFaults(const TInst &inst)
{
    QStringList faults;
    // Each cell link of a settled piece must point to a cell whose FBellet points back to that
    // very link. A cell taken over by another lesson points elsewhere, and a link with no cell
    // fails too.
    for (TParket *p : inst.FSettledParkets)
        for (TParketBanHour &link : p->Bellets())
            if (!link.FBellite || link.FBellite->FBellet != &link)
                faults.append(QStringLiteral("a class cell holds two lessons"));
    return faults;
}

QStringList registrationFaults(const TInst &inst)
{
    QStringList faults;
    // A copy of the live moves, plus a set of them for membership tests below.
    const QList<TVari *> moves = SOW战阵(inst).FSOWVaris;
    const QSet<TVari *> live(moves.begin(), moves.end());
    for (TVari *v : moves) {
        for (TBanDHour *cell : v->Bellites())
            if (!cell->FSOWVaris.contains(v))
                faults.append(QStringLiteral("a move missing on its cell: ") + describe(v));
        for (qsizetype i = 0; i < v->Parters().size(); ++i) {
            TParket *p = v->Parters()[i];
            // Only the key is checked, not which move the entry holds, because an entry belongs to
            // the first live move that lands the piece there, and that may be another move.
            if (v->ParterInfos()[i].IsMajor && p->FSOWMobilized &&
                !p->FSOWVaris.contains(v->ParterInfos()[i].PositeBA.After))
                faults.append(QStringLiteral("a major without a cache entry: ") + describe(v));
        }
        // A live move is still right for the timetable: computed afresh it is
        // the same move.
        TVari *fresh = v->Promoter()->QuestVari(v->ParterInfos()[0].PositeBA.After);
        if (describe(fresh) != describe(v))
            faults.append(QStringLiteral("a live move is outdated: ") + describe(v) + QStringLiteral(" now ") +
                          describe(fresh));
        delete fresh;
    }
    // The reverse direction: every move a class cell lists must be live and must touch that cell.
    // Null cells are skipped.
    for (TBan *b : inst.FBans)
        for (int d = 0; d < b->FArrayDHours.dim(0); ++d)
            for (int h = 0; h < b->FArrayDHours.dim(1); ++h)
                if (TBanDHour *cell = b->FArrayDHours(d, h))
                    for (TVari *v : cell->FSOWVaris)
                        if (!live.contains(v) || !v->Bellites().contains(cell))
                            faults.append(QStringLiteral("a cell lists a move that does not touch it"));
    for (TParket *p : SOW战阵(inst).FSOWMobilizedParkets)
        for (auto it = p->FSOWVaris.cbegin(); it != p->FSOWVaris.cend(); ++it) {
            TVari *v = it.value();
            // A move that is not live is never dereferenced; it gets -1 and is reported.
            const qsizetype i = live.contains(v) ? v->Parters().indexOf(p) : -1;
            if (i < 0 || !v->ParterInfos()[i].IsMajor || v->ParterInfos()[i].PositeBA.After != it.key())
                faults.append(QStringLiteral("a cache entry of a move that does not land the piece there"));
        }
    return faults;
}

TEST(MoveHarness, RandomMovesKeepTheTimetableAndTheRegistrationsSound)
{
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    pkgen::TSchoolSpec oneWeek;
    oneWeek.Bans = 6;
    oneWeek.Grades = 2;
    oneWeek.TmxGroups = 2;
    pkgen::TSchoolSpec twoWeeks = oneWeek;
    twoWeeks.Weeks = 2;
    twoWeeks.Seed = 5;
    for (const pkgen::TSchoolSpec &spec : {oneWeek, twoWeeks}) {
        SCOPED_TRACE(spec.Weeks);
        std::unique_ptr<TInst> inst = pkgen::makeSchool(spec);
        // The generator is seeded from the spec, so each school's placement and move sequence can
        // be replayed.
        std::mt19937 rng(spec.Seed);
        pkgen::placeAtRandom(rng, 0.6);
        TError2 err;
        ASSERT_TRUE(inst->CheckBefore战阵开场(err)) << err.Text().toStdString();
        inst->战阵开场();
        // Only pieces whose pattern has a figure enter the mode, and then the positions of every
        // mobilised figure do.
        for (TParket *p : inst->FParkets)
            if (p->Patt()->FPigure)
                p->SOWMobilize();
        for (TPigure *f : QList<TPigure *>(SOW战阵(*inst).FSOWMobilizedPigures))
            f->SOWMobilizePosites();
        const QList<TParket *> pieces = SOW战阵(*inst).FSOWMobilizedParkets;

        int executed = 0, displaced = 0;
        for (int step = 0; step < 400; ++step) {
            TParket *p = pieces[qsizetype(rng() % pieces.size())];
            const QList<TPosite *> targets = p->Patt()->FPigure->FSOWMobilizedPosites.values();
            // A settled piece is taken off (null target) when its figure has no positions, or one
            // time in six; otherwise a random position is picked. A waiting piece with no target
            // is skipped, since taking off a waiting piece is refused.
            TPosite *target = p->Settled() && (targets.isEmpty() || rng() % 6 == 0)
                                  ? nullptr
                                  : targets.isEmpty() ? nullptr : targets[qsizetype(rng() % targets.size())];
            if (!target && !p->Settled())
                continue;
            // The entry under the target may belong to a move promoted by another piece that lands
            // this one there, as in a swap, and then the piece's own move is built.
            TVari *m = p->FSOWVaris.value(target);
            if (!m || m->Promoter() != p)
                m = p->QuestVari(target);
            // One passable move in three is executed. Its cells, partners and landings are copied
            // first, because afterwards the move is no longer live.
            if (m->IsPassable() && rng() % 3 == 0) {
                QSet<TBanDHour *> cells(m->Bellites().begin(), m->Bellites().end());
                QSet<TParket *> partners(m->Parters().begin(), m->Parters().end());
                QList<TPosite *> afters;
                for (const auto &info : m->ParterInfos())
                    afters.append(info.PositeBA.After);
                const QList<TParket *> moved(m->Parters().begin(), m->Parters().end());
                const double before = settledWeight(*inst);
                const float swc = m->SWC();
                const QString what = describe(m);
                // A displaced piece lands only on cells the promoter leaves.
                const TBeforeAfter<TPosite *> promoted = m->ParterInfos()[0].PositeBA;
                // Example: a double on 2,0–2,1 moving to 2,1–2,2 leaves 2,0 and takes 2,2, so a
                // single on 2,2 may only land on 2,0.
                for (qsizetype i = 1; i < m->Parters().size(); ++i)
                    if (const TPosite *to = m->ParterInfos()[i].PositeBA.After)
                        for (TBanDHour *c : to->Bellites()) {
                            const auto &left = promoted.Before->Bellites();
                            const auto &taken = promoted.After->Bellites();
                            ASSERT_TRUE(std::find(left.begin(), left.end(), c) != left.end() &&
                                        std::find(taken.begin(), taken.end(), c) == taken.end())
                                << "step " << step << ": " << what.toStdString();
                        }
                // Counts every partner besides the promoter, pool-bound ones included.
                displaced += int(moved.size()) - 1;
                m->Execute();
                ++executed;
                for (qsizetype i = 0; i < moved.size(); ++i) {
                    ASSERT_EQ(moved[i]->Posite(), afters[i]) << "step " << step << ": " << what.toStdString();
                }
                // SWC is a float, so the weight change is compared within a bound relative to the
                // starting weight.
                ASSERT_NEAR(settledWeight(*inst) - before, swc, 1e-3 * (1 + std::abs(before)));
                ASSERT_EQ(timetableFaults(*inst), QStringList()) << "step " << step << ": " << what.toStdString();
                // No surviving move may touch a cell or a piece of the executed one.
                for (TVari *v : SOW战阵(*inst).FSOWVaris) {
                    for (TBanDHour *c : v->Bellites())
                        ASSERT_FALSE(cells.contains(c)) << "a move on a changed cell survived";
                    for (TParket *q : v->Parters())
                        ASSERT_FALSE(partners.contains(q)) << "a move of a moved piece survived";
                }
            }
            // Registration is checked every tenth step (9, 19, …), since the check rebuilds every
            // live move.
            if (step % 10 == 9) {
                ASSERT_EQ(registrationFaults(*inst), QStringList()) << "step " << step;
            }
        }
        // Over 400 steps, more than 50 executions and at least one displaced piece show the
        // sequence exercised the moves.
        EXPECT_GT(executed, 50);
        EXPECT_GT(displaced, 0) << "the sequence displaced no piece";

        // Freeing all moves must empty every piece cache and every cell list before the pieces
        // leave the mode and the instance leaves the run-time state.
        TVari::FreeAll();
        for (TParket *p : pieces) {
            EXPECT_TRUE(p->FSOWVaris.isEmpty());
            p->SOWDemobilize();
        }
        for (TBan *b : inst->FBans)
            for (int d = 0; d < b->FArrayDHours.dim(0); ++d)
                for (int h = 0; h < b->FArrayDHours.dim(1); ++h)
                    if (TBanDHour *cell = b->FArrayDHours(d, h)) {
                        EXPECT_TRUE(cell->FSOWVaris.isEmpty());
                    }
        inst->战阵收场();
    }
}

} // namespace
