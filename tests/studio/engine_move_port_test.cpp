// The engine's manual move behind the boards' drags: the facts of every
// target come from the moves the drag cached, a drop makes the move and
// names the lessons it sent to the pool, and no drag leaves a mode behind.

#include "board_fixture.h"

#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "studio/boards/engine_move_port.h"

using namespace pk;

namespace {

class EngineMovePortTest : public pktest::BoardTest {};

TEST_F(EngineMovePortTest, DragsReadMakeAndDropTheEnginesMoves)
{
    open(1, {QStringLiteral("C1")}, {QStringLiteral("张"), QStringLiteral("王")});
    TElem *yuwen = elem("语文", ban("C1"), weekly({3}), {teacher("张")});
    TElem *shuxue = elem("数学", ban("C1"), weekly({2}), {teacher("王")});
    TParket *y0 = lesson(yuwen), *s0 = lesson(shuxue), *s1 = lesson(shuxue, 1, 1);
    y0->PutOn(dh(0, 0));
    s0->PutOn(dh(1, 0));
    boards::TEngineMovePort &port = boards::engineMovePort();
    const auto at = [](TParket *p, int d, int h) { return p->Patt()->FPigure->PositeAt(dh(d, h)); };

    // Without the run-time state it moves as the plain port does.
    port.Begin(*inst, y0);
    EXPECT_TRUE(port.Facts(y0, at(y0, 2, 0)).HasMove);
    port.Cancel(y0);

    inst->战阵开场();
    port.Begin(*inst, y0);
    EXPECT_EQ(inst->State(), TInstSegment::is手动进行中);
    const boards::TMoveFacts off = port.Facts(y0, nullptr);
    EXPECT_TRUE(off.HasMove && off.Passable);
    EXPECT_FALSE(port.Facts(y0, y0->Posite()).HasMove);
    EXPECT_TRUE(port.Facts(y0, at(y0, 3, 2)).Passable);
    port.Cancel(y0);
    EXPECT_EQ(inst->State(), TInstSegment::isNone);
    EXPECT_EQ(y0->Postime(), dh(0, 0));

    // A waiting lesson put on a placed one sends it to the pool.
    port.Begin(*inst, s1);
    EXPECT_FALSE(port.Facts(s1, nullptr).HasMove);
    EXPECT_EQ(port.Complete(s1, at(s1, 1, 0)), QList<TParket *>{s0});
    EXPECT_EQ(s1->Postime(), dh(1, 0));
    EXPECT_FALSE(s0->Settled());
    EXPECT_EQ(inst->State(), TInstSegment::isNone);
    EXPECT_TRUE(SOW战阵(*inst).FSOWVaris.isEmpty());
    // A placed lesson moved onto another's place swaps with it: none pooled.
    port.Begin(*inst, y0);
    EXPECT_EQ(port.Complete(y0, at(y0, 1, 0)), QList<TParket *>{});
    EXPECT_EQ(y0->Postime(), dh(1, 0));
    EXPECT_EQ(s1->Postime(), dh(0, 0));
    inst->战阵收场();
}

} // namespace
