// The pool: tiles of (50 · classes + 10) × (30 · periods + head band) pixels packed
// first fit on the 10-pixel grid, checked against a plain scan of the grid
// after every addition and removal; a tile wider than the pool; tile
// colours for free and locked lessons; the refusal of a pattern that is not
// combined for odd and even weeks.

#include "board_fixture.h"

#include "model/lessons/pigure.h"
#include "studio/boards/board_common.h"

#include <QPainter>
#include <QScrollBar>

using namespace pk;
using namespace pktest;

namespace {

// Where a tile of R × C units goes on a grid of `columns` columns holding
// the other tiles: the first row from the top, then the first column, where
// the whole block is free (rows past the grid are free); a tile at least as
// wide as the grid needs whole free rows and starts at column 0.
QPoint firstFit(const 候表::TScrb &pool, const 候表::TPicAgent *self, int R, int C, std::size_t among = SIZE_MAX)
{
    const int columns = pool.BcCount();
    const auto taken = [&](int r, int c) {
        for (std::size_t i = 0; i < pool.PicAgents().size() && i < among; ++i) {
            const auto &a = pool.PicAgents()[i];
            if (a.get() != self && r >= a->Br1 && r <= a->Br2 && c >= a->Bc1 && c < a->Bc1 + a->UnitColumns)
                return true;
        }
        return false;
    };
    const int width = qMin(C, columns);
    for (int r = 0;; ++r)
        for (int c = 0; c + (C < columns ? C : columns) <= columns; ++c) {
            if (C >= columns && c > 0)
                break;
            bool free = true;
            for (int y = r; y < r + R && free; ++y)
                for (int x = c; x < c + width && free; ++x)
                    free = !taken(y, x);
            if (free)
                return QPoint(c, r);
        }
}

class PoolBoard : public BoardTest {
protected:
    // Four classes; 体育 of 1班 to 3班 together in a block of two; 语文,
    // 数学 and 英语 lessons of every class.
    void school()
    {
        open(1, {QStringLiteral("1班"), QStringLiteral("2班"), QStringLiteral("3班"), QStringLiteral("4班")},
             {QStringLiteral("张"), QStringLiteral("李")});
        QList<TElem *> singles;
        for (const char *b : {"1班", "2班", "3班"})
            singles.append(elem("体育", ban(b), weekly({2}), {}, weekly({1})));
        ti = TElem::MNT_合班课New(singles);
        for (const char *b : {"1班", "2班", "3班", "4班"}) {
            elem("语文", ban(b), weekly({3}), {teacher("张")});
            elem("数学", ban(b), weekly({2}), {teacher("李")}, weekly({1}));
        }
    }
    TElem *ti = nullptr;
};

} // namespace

TEST_F(PoolBoard, TilesPackFirstFitAndReuseFreedUnits)
{
    school();
    show();
    候表::TScrb *board = pool();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->PicAgents().size(), inst->GetWaitingParkets().size());
    // Each tile, in the order it was placed, lies where a scan of the grid
    // with the tiles before it finds room.
    for (std::size_t i = 0; i < board->PicAgents().size(); ++i) {
        const 候表::TPicAgent *a = board->PicAgents()[i].get();
        EXPECT_EQ(a->Width(), 10 * a->Parket->BcCount());
        EXPECT_EQ(a->Height(), 30 * a->Parket->NOH() + 候表::TScrb::HeadHeight());
        EXPECT_EQ(QPoint(a->Bc1, a->Br1), firstFit(*board, a, 候表::TScrb::TileRows(a->Parket), a->Parket->BcCount(), i))
            << i;
    }
    const 候表::TPicAgent *wide = board->AgentOf(lesson(ti, 2));
    ASSERT_NE(wide, nullptr);
    const QSize wideSize(160, 60 + 候表::TScrb::HeadHeight());
    EXPECT_EQ(QSize(wide->Width(), wide->Height()), wideSize);
    EXPECT_EQ(board->TileRect(wide).size(), wideSize);

    // Removing tiles and adding others: each new tile takes the first free
    // block, reusing what the removed ones freed.
    TParket *yu1 = lesson(elem("英语", ban("1班"), weekly({1})));
    const 候表::TPicAgent *first = board->PicAgents().front().get();
    const QPoint freed(first->Bc1, first->Br1);
    TParket *firstLesson = first->Parket;
    firstLesson->PutOn(firstLesson->Patt()->FPigure->Posites().front());
    board->RemoveTileOf(firstLesson);
    EXPECT_EQ(board->AgentOf(firstLesson), nullptr);
    board->DoOnParketUnSettle(yu1);
    const 候表::TPicAgent *added = board->AgentOf(yu1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(QPoint(added->Bc1, added->Br1), freed);
    for (int step = 0; step < 6; ++step) {
        // take a middle tile away and give its lesson back
        const 候表::TPicAgent *mid = board->PicAgents()[board->PicAgents().size() / 2].get();
        TParket *p = mid->Parket;
        board->RemoveTileOf(p);
        board->DoOnParketUnSettle(p);
        const 候表::TPicAgent *back = board->AgentOf(p);
        EXPECT_EQ(QPoint(back->Bc1, back->Br1), firstFit(*board, back, 候表::TScrb::TileRows(p), p->BcCount())) << step;
    }
    // The free-row list holds exactly the rows with a free unit, in order.
    std::vector<int> vacant;
    for (int r = 0; r < board->BrCount(); ++r) {
        int used = 0;
        for (const auto &a : board->PicAgents())
            if (r >= a->Br1 && r <= a->Br2)
                used += a->UnitColumns;
        if (used < board->BcCount())
            vacant.push_back(r);
    }
    EXPECT_EQ(board->VacantBrObjs(), vacant);
    // The vertical range follows the rows, also those appended after the build.
    EXPECT_EQ(board->verticalScrollBar()->maximum(), qMax(0, 10 * board->BrCount() + 9 - board->viewport()->height()));
}

TEST_F(PoolBoard, TileWiderThanThePoolStillGetsAPlace)
{
    school();
    show();
    候表::TScrb *board = pool();
    board->resize(100, board->height());
    ASSERT_LT(board->BcCount(), 16);
    const 候表::TPicAgent *wide = board->AgentOf(lesson(ti, 2));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->Bc1, 0);
    EXPECT_EQ(wide->UnitColumns, board->BcCount());
    EXPECT_LE(wide->Br2, board->BrCount() - 1);
    EXPECT_EQ(QPoint(wide->Bc1, wide->Br1), firstFit(*board, wide, 候表::TScrb::TileRows(wide->Parket), 16));
    EXPECT_GE(board->horizontalScrollBar()->maximum(), 160 - board->viewport()->width());
}

TEST_F(PoolBoard, CellsAreBlueOrGreyByLockAndALockedTileDoesNotDrag)
{
    open(1, {QStringLiteral("1班")}, {QStringLiteral("张")});
    TParket *free = lesson(elem("语文", ban("1班"), weekly({1}), {teacher("张")}));
    TParket *locked = lesson(elem("数学", ban("1班"), weekly({1}), {teacher("张")}));
    locked->Fix();
    show();
    候表::TScrb *board = pool();
    const QImage img = grab(board->viewport());
    const QRect fr = board->TileRect(board->AgentOf(free)), lr = board->TileRect(board->AgentOf(locked));
    const int head = 候表::TScrb::HeadHeight();
    EXPECT_EQ(fr.size(), QSize(60, 30 + head));
    EXPECT_TRUE(sameColour(img.pixel(fr.topLeft() + QPoint(12, head + 2)), QColor(166, 202, 240)));
    EXPECT_TRUE(sameColour(img.pixel(lr.topLeft() + QPoint(12, head + 2)), QColor(192, 192, 192)));
    EXPECT_TRUE(sameColour(img.pixel(fr.topLeft() + QPoint(9, 20)), Qt::white)); // the frame
    // Hovering a cell darkens it.
    QTest::mouseMove(board->viewport(), fr.topLeft() + QPoint(30, 25));
    EXPECT_TRUE(sameColour(grab(board->viewport()).pixel(fr.topLeft() + QPoint(12, head + 2)), QColor(0, 0, 187)));
    EXPECT_EQ(board->AgentOf(free)->HoverRow, 1);

    dragFrom(board->viewport(), lr.topLeft() + QPoint(30, 25));
    EXPECT_FALSE(form->Drag()->Dragging());
    QTest::mouseRelease(board->viewport(), Qt::LeftButton);
    dragFrom(board->viewport(), fr.topLeft() + QPoint(30, 25));
    EXPECT_TRUE(form->Drag()->Dragging());
    EXPECT_EQ(form->FDragingInfo.SourceKind, u'候');
    EXPECT_EQ(form->FDragingInfo.TheParket, free);
    QTest::keyClick(board->viewport(), Qt::Key_Escape);
    EXPECT_FALSE(form->Drag()->Dragging());
}

// Each class caption is painted whole in the head band: its ink as tall and
// as wide as the same text drawn alone in the same font, clear of the band's
// top and of the frame line below.
TEST_F(PoolBoard, ClassCaptionsAreWholeInTheHeadBand)
{
    open(1, {QStringLiteral("初一1班"), QStringLiteral("初一2班")}, {QStringLiteral("张")});
    QList<TElem *> pair;
    for (const char *b : {"初一1班", "初一2班"})
        pair.append(elem("体育", ban(b), weekly({1})));
    TElem *both = TElem::MNT_合班课New(pair);
    show();
    候表::TScrb *board = pool();
    const 候表::TPicAgent *a = board->AgentOf(lesson(both));
    ASSERT_NE(a, nullptr);
    const QImage img = grab(board->viewport());
    const QList<候表::TTileCaption> captions = board->Captions(a);
    ASSERT_EQ(captions.size(), 2);
    const QRect tile = board->TileRect(a);
    const QColor band(226, 234, 241);
    const auto inkOf = [](const QImage &image, const QRect &area) {
        QRect ink;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 180)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    for (const 候表::TTileCaption &c : captions) {
        EXPECT_EQ(c.Rect.top(), tile.top());
        EXPECT_LT(c.Rect.bottom(), tile.top() + 候表::TScrb::HeadHeight() - 1) << "the frame line lies below";
        const QRect ink = inkOf(img, QRect(c.Rect.left(), tile.top(), c.Rect.width(), 候表::TScrb::HeadHeight() - 1));
        ASSERT_FALSE(ink.isEmpty()) << c.Text.toStdString();
        QImage alone(200, 60, QImage::Format_RGB32);
        alone.fill(band);
        {
            QPainter p(&alone);
            p.setFont(c.Font);
            p.setPen(Qt::black);
            p.drawText(QPoint(20, 40), c.Text);
        }
        const QRect whole = inkOf(alone, alone.rect());
        EXPECT_NEAR(ink.height(), whole.height(), 1) << c.Text.toStdString();
        EXPECT_NEAR(ink.width(), whole.width(), 1) << c.Text.toStdString();
        EXPECT_GT(ink.top(), c.Rect.top()) << c.Text.toStdString();
    }
}

TEST_F(PoolBoard, APatternNotCombinedForBothWeeksRefusesTheDrag)
{
    open(2, {QStringLiteral("1班")}, {QStringLiteral("张")});
    TElem *odd = elem("语文", ban("1班"), weekly({1, 0}), {teacher("张")});
    TParket *sided = odd->FPattSimpleSided[QType::正][1][0]->FParkets.first();
    ASSERT_FALSE(sided->Patt()->IsFull());
    show();
    候表::TScrb *board = pool();
    const 候表::TPicAgent *a = board->AgentOf(sided);
    ASSERT_NE(a, nullptr);
    dragFrom(board->viewport(), board->TileRect(a).topLeft() + QPoint(20, 20));
    EXPECT_FALSE(form->Drag()->Dragging());
    EXPECT_EQ(texts(notes), QStringList{QStringLiteral("请先进行单双周搭配组合后再进行排课操作！")});
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].caption, QStringLiteral("提示"));
}
