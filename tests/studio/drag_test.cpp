// Drags driven by mouse events: the drop-target map's colours and hints by
// what the manual move reports per target, drops that are refused or taken,
// Escape, the sleeping task, withdrawal by a drop on the pool, a tile dropped
// on occupied cells, and drags that hold no movable lesson. Every begun
// manual move ends in exactly one complete or cancel.

#include "board_fixture.h"

#include "core/calendar.h"

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTreeWidget>
#include "../engine/tree/hit_probe.h"
#include "model/lessons/pigure.h"
#include "studio/boards/board_common.h"
#include "studio/boards/engine_move_port.h"
#include "studio/inspection.h"

using namespace pk;
using namespace pktest;

namespace pktest {

boards::TMoveFacts TFakeMovePort::Facts(TParket *, TPosite *target)
{
    if (!target)
        return {true, true, {}, 0, 0};
    return facts.value(target->Postime());
}

} // namespace pktest

namespace {

class Drag : public BoardTest {
protected:
    // 1班 with a block of two 语文 (张) at Monday's periods 3 and 4 and a 数学
    // (李) lesson waiting; 2班 with 英语 (张) at Monday's first period.
    void school(bool living = true)
    {
        open(1, {QStringLiteral("1班"), QStringLiteral("2班")}, {QStringLiteral("张"), QStringLiteral("李")}, {}, living);
        yu = lesson(elem("语文", ban("1班"), weekly({2}), {teacher("张")}, weekly({1})), 2);
        shu = lesson(elem("数学", ban("1班"), weekly({1}), {teacher("李")}));
        ying = lesson(elem("英语", ban("2班"), weekly({1}), {teacher("张")}));
        yu->PutOn(dh(0, 2));
        ying->PutOn(dh(0, 0));
    }
    void detailed() { tab->课表视图Go(T表式::总详, TDim::班, nullptr); }
    QPoint cell(int br, int d, int h) const { return overall()->CellRect(overall()->Agent(br, d, h)).center(); }
    QPoint corner(int br, int d, int h) const
    {
        return overall()->CellRect(overall()->Agent(br, d, h)).bottomRight() - QPoint(2, 2);
    }
    const QString &hint(int br, int d, int h) const { return overall()->Agent(br, d, h)->Content.Hint; }
    bool paired(const TFakeMovePort &port) const { return port.begun == port.completed + port.cancelled; }

    TParket *yu = nullptr, *shu = nullptr, *ying = nullptr;
};

} // namespace

TEST_F(Drag, TheMapColoursAndHintsEveryTargetOfTheRowByTheLadder)
{
    school();
    TFakeMovePort port;
    ScopedMovePort scope(&port);
    // Facts by start; a block starts at periods 1, 3, 5 or 6 (the long
    // break follows period 2, noon period 4).
    port.facts[dh(0, 0)] = {true, true, {QStringLiteral("甲规则违规"), QStringLiteral("乙规则违规")}, 0, 0};
    port.facts[dh(0, 4)] = {true, true, {}, -1, 0};
    port.facts[dh(0, 5)] = {true, true, {}, 0, -0.5};
    port.facts[dh(1, 0)] = {true, true, {}, 0, 0};
    port.facts[dh(1, 4)] = {true, true, {}, 2, -3};
    port.facts[dh(1, 5)] = {};
    port.facts[dh(1, 2)] = {true, false, {}, 0, 0};
    show();
    detailed();
    QWidget *vp = overall()->viewport();
    // Grab the block's second period: the pointed cell is the second period.
    dragFrom(vp, cell(0, 0, 3));
    ASSERT_TRUE(form->Drag()->Dragging());
    EXPECT_EQ(port.begun, 1);
    EXPECT_EQ(form->FDragingInfo.Hur, 1);
    const QImage img = grab(vp);
    struct Row {
        int d, h;
        QColor colour;
        QString hint;
    };
    const QList<Row> rows{
        {0, 0, QColor(192, 192, 192), QStringLiteral("时间越界")}, // above the first period
        {0, 1, QColor(192, 192, 192), QStringLiteral("甲规则违规\r\n乙规则违规")},
        {0, 2, QColor(192, 192, 192), QStringLiteral("时间越界")}, // across the long break
        {0, 4, QColor(192, 192, 192), QStringLiteral("时间越界")}, // across noon
        {0, 5, QColor(255, 128, 128), QStringLiteral("不太建议")},
        {0, 6, QColor(198, 255, 0), QStringLiteral("可以")},
        {1, 1, QColor(0, 255, 0), QStringLiteral("好")},
        {1, 5, QColor(0, 255, 0), QStringLiteral("好")},
        {1, 6, QColor(192, 192, 192), QStringLiteral("目标位置相关锁定或禁止变动")},
        {1, 3, QColor(192, 192, 192), QStringLiteral("目标位置相关“连课/合班/组合”截断")},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(hint(0, r.d, r.h), r.hint) << r.d << "," << r.h;
        EXPECT_TRUE(sameColour(img.pixel(corner(0, r.d, r.h)), r.colour)) << r.d << "," << r.h;
    }
    // The grabbed cell: equivalent, still painted as the source.
    EXPECT_EQ(hint(0, 0, 3), QStringLiteral("可以,但完全等价"));
    EXPECT_TRUE(sameColour(img.pixel(corner(0, 0, 3)), boards::kBlue));
    // Another row's cells carry no map.
    EXPECT_TRUE(hint(1, 0, 5).isEmpty());
    EXPECT_TRUE(sameColour(img.pixel(corner(1, 0, 5)), Qt::white));

    // Grey targets, the own cell and another row refuse the drop: cancel.
    for (QPoint target : {cell(0, 1, 6), cell(0, 0, 3), cell(1, 1, 1)}) {
        if (!form->Drag()->Dragging())
            dragFrom(vp, cell(0, 0, 3));
        dropOn(vp, vp, target);
        EXPECT_FALSE(form->Drag()->Dragging());
    }
    EXPECT_EQ(port.completed, 0);
    EXPECT_EQ(port.cancelled, 3);
    // The map is gone with the drag.
    EXPECT_TRUE(hint(0, 0, 0).isEmpty());
    EXPECT_TRUE(sameColour(grab(vp).pixel(corner(0, 1, 6)), Qt::white));

    // A coloured target takes the drop: the move to the start one period up.
    dragFrom(vp, cell(0, 0, 3));
    dropOn(vp, vp, cell(0, 0, 6));
    EXPECT_EQ(port.completed, 1);
    ASSERT_EQ(port.completedAt.size(), 1);
    EXPECT_EQ(port.completedAt[0]->Postime(), dh(0, 5));
    // Escape ends a drag without a drop.
    dragFrom(vp, cell(0, 0, 3));
    QTest::keyClick(vp, Qt::Key_Escape);
    EXPECT_FALSE(form->Drag()->Dragging());
    EXPECT_TRUE(paired(port));
    EXPECT_EQ(form->FDragingInfo.SourceKind, u' ');
}

// A tooltip never shows while a button is held: the hint of the target under
// the pointer goes to a label beside it, which follows the pointer from cell
// to cell and goes with the drop or Escape.
TEST_F(Drag, TheHintOfTheTargetUnderThePointerIsShownBesideItWhileDragging)
{
    school();
    TFakeMovePort port;
    ScopedMovePort scope(&port);
    // Grabbing the block's second period: a target starts one period up.
    port.facts[dh(0, 0)] = {true, true, {QStringLiteral("规则违反:甲"), QStringLiteral("规则违反:乙")}, 0, 0};
    port.facts[dh(0, 4)] = {true, true, {}, -1, 0};
    port.facts[dh(0, 5)] = {true, true, {}, 0, -0.5};
    port.facts[dh(1, 0)] = {true, true, {}, 0, 0};
    show(1000, 600);
    detailed();
    QWidget *vp = overall()->viewport();
    dragFrom(vp, cell(0, 0, 3));
    ASSERT_TRUE(form->Drag()->Movable());
    struct Row {
        int d, h;
        QString text;
    };
    const QList<Row> rows{
        {0, 1, QStringLiteral("规则违反:甲\n规则违反:乙")}, // grey: every refusing rule on its own line
        {0, 5, QStringLiteral("不太建议")},                  // red
        {0, 6, QStringLiteral("可以")},
        {1, 1, QStringLiteral("好")},                        // green
        {0, 0, QStringLiteral("时间越界")},
        {0, 3, QStringLiteral("可以,但完全等价")},           // the grabbed cell
    };
    for (const Row &r : rows) {
        moveOver(vp, vp, cell(0, r.d, r.h) + QPoint(3, 2));
        const QLabel *label = form->Drag()->HintLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible()) << r.d << "," << r.h;
        EXPECT_EQ(label->text(), r.text) << r.d << "," << r.h;
        // Beside the target, not over it, and on the screen.
        const QRect target = overall()->CellRect(overall()->Agent(0, r.d, r.h));
        const QRect global(vp->mapToGlobal(target.topLeft()), target.size());
        EXPECT_FALSE(label->geometry().intersects(global)) << r.d << "," << r.h;
        EXPECT_TRUE(label->screen()->availableGeometry().contains(label->geometry())) << r.d << "," << r.h;
    }
    // Another row carries no map: no label.
    moveOver(vp, vp, cell(1, 0, 5));
    EXPECT_FALSE(form->Drag()->HintLabel()->isVisible());
    moveOver(vp, vp, cell(0, 0, 1));
    EXPECT_TRUE(form->Drag()->HintLabel()->isVisible());
    // A refused drop on the grey target ends the drag and the label with it.
    dropOn(vp, vp, cell(0, 0, 1));
    EXPECT_FALSE(form->Drag()->Dragging());
    EXPECT_FALSE(form->Drag()->HintLabel()->isVisible());
    // A taken drop and Escape hide it as well.
    dragFrom(vp, cell(0, 0, 3));
    moveOver(vp, vp, cell(0, 1, 1));
    EXPECT_TRUE(form->Drag()->HintLabel()->isVisible());
    dropOn(vp, vp, cell(0, 1, 1));
    EXPECT_EQ(port.completed, 1);
    EXPECT_FALSE(form->Drag()->HintLabel()->isVisible());
    dragFrom(vp, cell(0, 0, 3));
    moveOver(vp, vp, cell(0, 0, 5));
    EXPECT_TRUE(form->Drag()->HintLabel()->isVisible());
    QTest::keyClick(vp, Qt::Key_Escape);
    EXPECT_FALSE(form->Drag()->HintLabel()->isVisible());
    EXPECT_TRUE(paired(port));
}

// The label keeps clear of the cell while any side of it has room on the
// screen, and stays on the screen whatever happens.
TEST(DragHintLabel, GoesBesideTheCellWhereTheScreenHasRoom)
{
    const QRect screen(0, 0, 800, 600);
    const QSize label(120, 40);
    struct Case {
        const char *what;
        QRect cell;
        QPoint pointer;
        QPoint at;
    };
    const QList<Case> cases{
        {"right of the cell, below the pointer", {100, 100, 60, 30}, {120, 110}, {168, 118}},
        {"left at the right edge", {700, 100, 60, 30}, {720, 110}, {572, 118}},
        {"kept above the screen's bottom", {100, 570, 60, 30}, {120, 590}, {168, 560}},
        {"below a cell as wide as the screen", {0, 100, 800, 30}, {400, 110}, {408, 138}},
        {"above one near the bottom", {0, 520, 800, 60}, {790, 530}, {680, 472}},
    };
    for (const Case &c : cases) {
        const QPoint at = pk::boards::hintLabelPos(c.cell, c.pointer, label, screen);
        EXPECT_EQ(at, c.at) << c.what;
        EXPECT_TRUE(screen.contains(QRect(at, label))) << c.what;
        EXPECT_FALSE(QRect(at, label).intersects(c.cell)) << c.what;
    }
    // A cell covering the screen: on the screen all the same.
    EXPECT_TRUE(screen.contains(QRect(pk::boards::hintLabelPos(screen, {10, 10}, label, screen), label)));
}

// The pointer's hover frame leaves the grabbed cell when the drag begins and
// does not come back after a drop or Escape until the pointer moves.
TEST_F(Drag, ThePointersFrameLeavesTheSourceCell)
{
    school();
    TFakeMovePort port;
    ScopedMovePort scope(&port);
    port.facts[dh(0, 5)] = {true, true, {}, 0, 0};
    show();
    detailed();
    QWidget *vp = overall()->viewport();
    QTest::mouseMove(vp, cell(0, 0, 3));
    EXPECT_EQ(overall()->Hover(), overall()->Agent(0, 0, 3));
    dragFrom(vp, cell(0, 0, 3));
    ASSERT_TRUE(form->Drag()->Dragging());
    EXPECT_EQ(overall()->Hover(), nullptr);
    QTest::keyClick(vp, Qt::Key_Escape);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, cell(0, 0, 3));
    EXPECT_EQ(overall()->Hover(), nullptr) << "after Escape";

    QTest::mouseMove(vp, cell(0, 0, 3) + QPoint(1, 1));
    EXPECT_EQ(overall()->Hover(), overall()->Agent(0, 0, 3)) << "the pointer's frame again";
    dragFrom(vp, cell(0, 0, 3));
    dropOn(vp, vp, cell(0, 0, 6));
    EXPECT_EQ(port.completed, 1);
    EXPECT_EQ(overall()->Hover(), nullptr) << "after a drop";
    EXPECT_FALSE(sameColour(grab(vp).pixel(overall()->CellRect(overall()->Agent(0, 0, 3)).topLeft()), boards::kBlue));
}

TEST_F(Drag, ASleepingTaskShowsItsMessageAndKeepsTheTimetable)
{
    school(false);
    show();
    detailed();
    QWidget *vp = overall()->viewport();
    dragFrom(vp, cell(0, 0, 2));
    ASSERT_TRUE(form->Drag()->Movable());
    dropOn(vp, vp, cell(0, 2, 2));
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("当前任务处于休眠状态未激活，无法进行有关操作！")});
    EXPECT_EQ(yu->Postime(), dh(0, 2));
}

// A drop is a user command like any other: a move that fails ends with the
// command's error message, the drag ended and the boards usable.
TEST_F(Drag, AMoveThatFailsOnTheDropIsShownAsACommandsError)
{
    school();
    TFakeMovePort port;
    port.facts[dh(0, 5)] = {true, true, {}, 1, 0};
    ScopedMovePort movePort(&port);
    show();
    detailed();
    QWidget *vp = overall()->viewport();
    port.failComplete = true;
    dragFrom(vp, cell(0, 0, 3));
    dropOn(vp, vp, cell(0, 0, 6));
    EXPECT_EQ(port.completed, 1);
    EXPECT_EQ(port.cancelled, 0) << "the failed move ended the drag already";
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("程序内部错误：TFakeMovePort.Complete")});
    EXPECT_FALSE(form->Drag()->Dragging());
    EXPECT_FALSE(form->Drag()->Movable());
    // The next drag works as before.
    port.failComplete = false;
    dragFrom(vp, cell(0, 0, 3));
    dropOn(vp, vp, cell(0, 0, 6));
    EXPECT_EQ(port.completed, 2);
    EXPECT_TRUE(paired(port));
}

TEST_F(Drag, PlainMovesPlaceWithdrawAndGiveDisplacedLessonsTilesAtOnce)
{
    school();
    show();
    detailed();
    QWidget *vp = overall()->viewport();
    // A placed lesson dropped on the pool is withdrawn and gets a tile.
    dragFrom(vp, cell(0, 0, 2));
    dropOn(vp, pool()->viewport(), QPoint(30, 30));
    EXPECT_FALSE(yu->Settled());
    ASSERT_NE(pool()->AgentOf(yu), nullptr);
    EXPECT_TRUE(sameColour(grab(vp).pixel(corner(0, 0, 2)), Qt::white));

    // The waiting 数学 tile dropped on 1班's Tuesday third period, where
    // the block lies now.
    yu->PutOn(dh(1, 2));
    overall()->RefreshEntities({ban("1班")});
    pool()->RemoveTileOf(yu);
    const 候表::TPicAgent *tile = pool()->AgentOf(shu);
    ASSERT_NE(tile, nullptr);
    const QRect tr = pool()->TileRect(tile);
    dragFrom(pool()->viewport(), tr.topLeft() + QPoint(30, 25));
    ASSERT_TRUE(form->Drag()->Movable());
    EXPECT_EQ(hint(0, 1, 2), QStringLiteral("好"));
    dropOn(pool()->viewport(), vp, cell(0, 1, 2));
    EXPECT_EQ(shu->Postime(), dh(1, 2));
    EXPECT_EQ(pool()->AgentOf(shu), nullptr);
    // The block it displaced is in the pool at once.
    EXPECT_FALSE(yu->Settled());
    EXPECT_NE(pool()->AgentOf(yu), nullptr);
    EXPECT_TRUE(sameColour(grab(vp).pixel(corner(0, 1, 3)), Qt::white));
}

// With the engine's manual move, mouse drops (a move, a put-on from the pool,
// a withdrawal) make the engine's moves: after each the kept evaluation
// equals one built afresh, and the inspection shows evaluated verdicts.
TEST_F(Drag, EngineDropsKeepTheEvaluationCurrentAndRefreshTheInspection)
{
    school();
    inst->战阵开场();
    ScopedMovePort scope(&boards::engineMovePort());
    show();
    detailed();
    QWidget *vp = overall()->viewport();
    const auto keptEqualsRebuilt = [&] {
        std::vector<TParket *> placed(inst->FSettledParkets.begin(), inst->FSettledParkets.end());
        const std::unique_ptr<THITO> fresh = THITO::BuildDetached(*inst, placed);
        return probeDiff(probeTreeValues(*THITO::Of(*inst)), probeTreeValues(*fresh));
    };
    const auto inspectionEvaluated = [&] {
        const QTreeWidget *tree = form->监察Form()->Tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (TFMStudio监察::ImageOf(tree->topLevelItem(i)) == int(TInspectionImage::NotEvaluated))
                return false;
        return tree->topLevelItemCount() > 0;
    };

    // The block from Monday to Tuesday's third period.
    dragFrom(vp, cell(0, 0, 2));
    ASSERT_TRUE(form->Drag()->Movable());
    moveOver(vp, vp, cell(0, 1, 2));
    EXPECT_NE(overall()->Agent(0, 1, 2)->Content.Ground[0], QColor(192, 192, 192));
    dropOn(vp, vp, cell(0, 1, 2));
    EXPECT_EQ(yu->Postime(), dh(1, 2));
    EXPECT_EQ(inst->State(), TInstSegment::isNone);
    EXPECT_EQ(keptEqualsRebuilt(), QStringList());
    EXPECT_TRUE(inspectionEvaluated());

    // The waiting 数学 tile onto Monday's third period, free now.
    const 候表::TPicAgent *tile = pool()->AgentOf(shu);
    ASSERT_NE(tile, nullptr);
    dragFrom(pool()->viewport(), pool()->TileRect(tile).topLeft() + QPoint(30, 25));
    ASSERT_TRUE(form->Drag()->Movable());
    dropOn(pool()->viewport(), vp, cell(0, 0, 2));
    EXPECT_EQ(shu->Postime(), dh(0, 2));
    EXPECT_EQ(pool()->AgentOf(shu), nullptr);
    EXPECT_EQ(keptEqualsRebuilt(), QStringList());

    // The block dropped on the pool is taken off.
    dragFrom(vp, cell(0, 1, 2));
    dropOn(vp, pool()->viewport(), QPoint(30, 30));
    EXPECT_FALSE(yu->Settled());
    EXPECT_NE(pool()->AgentOf(yu), nullptr);
    EXPECT_EQ(keptEqualsRebuilt(), QStringList());
    EXPECT_TRUE(inspectionEvaluated());
    inst->战阵收场();
}

TEST_F(Drag, DragsWithoutAMovableLessonBeginNoManualMove)
{
    school();
    TParket *pair = lesson(elem("体育", ban("2班"), weekly({1}), {teacher("张"), teacher("李")}));
    yu->Fix();
    TFakeMovePort port;
    ScopedMovePort scope(&port);
    show();
    QWidget *vp = overall()->viewport();
    // A locked lesson and an empty cell: the drag runs, nothing begins.
    for (QPoint from : {cell(0, 0, 2), cell(0, 3, 3)}) {
        dragFrom(vp, from);
        EXPECT_TRUE(form->Drag()->Dragging());
        EXPECT_FALSE(form->Drag()->Movable());
        dropOn(vp, vp, cell(0, 4, 4));
    }
    // The room view moves nothing.
    tab->课表视图Go(T表式::总简, TDim::资, nullptr);
    // The teacher view: a tile of a lesson with two teachers grabs no link.
    tab->课表视图Go(T表式::总简, TDim::师, nullptr);
    const 候表::TPicAgent *tile = pool()->AgentOf(pair);
    ASSERT_NE(tile, nullptr);
    dragFrom(pool()->viewport(), pool()->TileRect(tile).topLeft() + QPoint(30, 25));
    EXPECT_TRUE(form->Drag()->Dragging());
    EXPECT_EQ(form->FDragingInfo.TheParket, nullptr);
    QTest::keyClick(pool()->viewport(), Qt::Key_Escape);
    EXPECT_EQ(port.begun, 0);
    EXPECT_EQ(port.cancelled, 0);
    EXPECT_EQ(pair->Postime(), nullptr);
    // The teacher view grabs the teacher cell's last link.
    dragFrom(overall()->viewport(), overall()->CellRect(overall()->Agent(0, 0, 2)).center());
    EXPECT_EQ(port.begun, 0); // locked
    QTest::keyClick(overall()->viewport(), Qt::Key_Escape);
    yu->UnFix();
    dragFrom(overall()->viewport(), overall()->CellRect(overall()->Agent(0, 0, 3)).center());
    EXPECT_EQ(port.begun, 1);
    EXPECT_EQ(form->FDragingInfo.BTObj, teacher("张"));
    EXPECT_EQ(form->FDragingInfo.Hur, 1);
    QTest::keyClick(overall()->viewport(), Qt::Key_Escape);
    EXPECT_EQ(port.cancelled, 1);
}

TEST_F(Drag, AScreenshotOfTheStudioDuringADragIsKeptInTheBuildFolder)
{
    school();
    show(1400, 800);
    detailed();
    QWidget *vp = overall()->viewport();
    dragFrom(vp, cell(0, 0, 3));
    ASSERT_TRUE(form->Drag()->Movable());
    QCoreApplication::processEvents();
    const QImage shot = tab->grab().toImage();
    QDir().mkpath(QStringLiteral(PAIKE_ARTEFACT_DIR));
    const QString file = QStringLiteral(PAIKE_ARTEFACT_DIR "/studio-drag.png");
    ASSERT_TRUE(shot.save(file));
    // The picture shows the targets coloured: the grey of 时间越界 and the
    // green of a free target in the grabbed lesson's row.
    const QImage back(file);
    const auto at = [&](int d, int h) { return back.pixel(vp->mapTo(tab.get(), corner(0, d, h))); };
    EXPECT_TRUE(sameColour(at(0, 0), QColor(192, 192, 192)));
    EXPECT_TRUE(sameColour(at(1, 1), QColor(0, 255, 0)));
    EXPECT_TRUE(sameColour(at(0, 3), boards::kBlue));
    QTest::keyClick(vp, Qt::Key_Escape);
}
