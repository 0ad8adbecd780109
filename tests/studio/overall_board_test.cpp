// The overall board: rows and cells at the places the row and column
// formulas give, ground colours and texts from the timetable (one text or a
// half per week), separators in the gaps, hover and selection frames, range
// selection, locking with padlocks, the cell menu's marks and the double
// click to an entity board.

#include "board_fixture.h"

#include "core/calendar.h"
#include "studio/boards/board_common.h"

#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

using namespace pk;
using namespace pktest;

namespace {

class OverallBoard : public BoardTest {
protected:
    // Twelve classes 1班 … 12班, two teachers; 3班 has 语文 by 张 in a block
    // of two at Monday's periods 3 and 4 and 数学 by 李 at Tuesday's period 4.
    void school(int weeks = 1)
    {
        QStringList bans;
        for (int i = 1; i <= 12; ++i)
            bans.append(QStringLiteral("%1班").arg(i));
        open(weeks, bans, {QStringLiteral("张"), QStringLiteral("李")});
        yu = elem("语文", ban("3班"), weekly({2}), {teacher("张")}, weekly({1}));
        shu = elem("数学", ban("3班"), weekly({1}), {teacher("李")});
        lesson(yu, 2)->PutOn(dh(0, 2));
        lesson(shu)->PutOn(dh(1, 3));
    }
    TElem *yu = nullptr;
    TElem *shu = nullptr;
};

// Whether a text was drawn in r: a pixel far from every ground colour.
bool hasInk(const QImage &img, const QRect &r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (QColor(img.pixel(x, y)).lightness() < 110)
                return true;
    return false;
}

} // namespace

TEST_F(OverallBoard, RowsColumnsAndCellsLieWhereTheFormulasPutThem)
{
    school();
    show();
    // Fewer than 30 classes: still 30 rows, heads included.
    EXPECT_EQ(overall()->BrObjs().size(), 30u);
    EXPECT_EQ(overall()->BrObjs()[12].Mast, nullptr);

    tab->课表视图Go(T表式::总详, TDim::班, nullptr);
    总表::TScrb *board = overall();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->BrObjs().size(), 30u);
    // Row 2 (3班), column 10 = Tuesday's period 4 (7 periods a day).
    总表::TPicAgent *a = board->Agent(2, 1, 3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Bc, 10);
    EXPECT_EQ(board->CellRect(a), QRect(610, 82, 60, 40));
    QImage img = grab(board->viewport());
    EXPECT_TRUE(sameColour(img.pixel(667, 119), boards::kOccupied));
    EXPECT_TRUE(hasInk(img, QRect(610, 82, 60, 20))); // 数学
    EXPECT_TRUE(hasInk(img, QRect(610, 102, 60, 20))); // 李
    // A free cell of 3班 and a cell of a row without a class are white.
    EXPECT_TRUE(sameColour(img.pixel(board->CellRect(board->Agent(2, 1, 4)).center().x(), 100), Qt::white));
    EXPECT_TRUE(sameColour(img.pixel(611, 41 * 12 + 5), Qt::white));
    // Scrolling ends at the last class, not at the 30th row.
    EXPECT_EQ(board->verticalScrollBar()->maximum(), qMax(0, 41 * 12 - board->viewport()->height()));

    // Separators in the gaps: fuchsia after the long break, red at noon,
    // black at the day's end; none after a plain gap.
    const QList<QPair<int, QColor>> gaps{{0, QColor()}, {1, QColor(255, 0, 255)}, {3, QColor(255, 0, 0)}, {6, QColor(0, 0, 0)}};
    for (const auto &[h, colour] : gaps) {
        const int x = board->BcObjs()[std::size_t(h)].X2;
        if (colour.isValid())
            EXPECT_TRUE(sameColour(img.pixel(x, 100), colour)) << "after period " << h;
        else
            EXPECT_TRUE(sameColour(img.pixel(x, 100), boards::kBoardBackground)) << "after period " << h;
    }
}

TEST_F(OverallBoard, ScrolledRowsShowFromTheTopOfTheView)
{
    QStringList bans;
    for (int i = 1; i <= 40; ++i)
        bans.append(QStringLiteral("%1班").arg(i));
    open(1, bans, {QStringLiteral("张")});
    lesson(elem("语文", ban("25班"), weekly({1}), {teacher("张")}))->PutOn(dh(0, 0));
    show(1400, 700);
    tab->课表视图Go(T表式::总详, TDim::班, nullptr);
    总表::TScrb *board = overall();
    // Rows are PH + 1 apart: after scrolling 24 rows the 25th is at the top.
    board->verticalScrollBar()->setValue(41 * 24);
    QCoreApplication::processEvents();
    const QImage img = grab(board->viewport());
    EXPECT_TRUE(sameColour(img.pixel(50, 35), boards::kOccupied));
    EXPECT_EQ(form->OverallHeadY()->Offset(), 41 * 24);
}

// The grid has a row for each item of the longest list (here 70 teachers),
// but each dimension scrolls only as far as its own list: scrolled to the
// bottom, the last class's row is the view's last, with its name at the left;
// in the teachers' dimension the last teacher's.
TEST_F(OverallBoard, ScrollingEndsAtTheLastRowOfTheShownList)
{
    QStringList bans, teachers;
    for (int i = 1; i <= 35; ++i)
        bans.append(QStringLiteral("%1班").arg(i));
    for (int i = 1; i <= 70; ++i)
        teachers.append(QStringLiteral("师%1").arg(i));
    open(1, bans, teachers);
    show(1400, 700);
    struct Case {
        pk::T表式 style;
        pk::TDim dim;
        int rows;
    };
    for (const Case &c : {Case{T表式::总详, TDim::班, 35}, Case{T表式::总简, TDim::班, 35},
                          Case{T表式::总详, TDim::师, 70}, Case{T表式::总简, TDim::师, 70}}) {
        tab->课表视图Go(c.style, c.dim, nullptr);
        QCoreApplication::processEvents();
        总表::TScrb *board = overall();
        ASSERT_NE(board, nullptr);
        const int pitch = form->总表PH() + 1, view = board->viewport()->height();
        EXPECT_EQ(board->BrObjs().size(), 70u);
        ASSERT_GT(pitch * c.rows, view) << c.rows;
        QScrollBar *bar = board->verticalScrollBar();
        EXPECT_EQ(bar->maximum(), pitch * c.rows - view) << c.rows;
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        // The last row's cells end one gap above the view's bottom edge.
        const 总表::TPicAgent *last = board->Agent(c.rows - 1, 0, 0);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(board->CellRect(last).bottom(), view - 2) << c.rows;
        const QImage grid = grab(board->viewport());
        EXPECT_TRUE(sameColour(grid.pixel(board->CellRect(last).center()), Qt::white)) << c.rows;
        // Its name heads it in the row heads, scrolled with the grid.
        QWidget *heads = form->OverallHeadY();
        EXPECT_EQ(form->OverallHeadY()->Offset(), bar->maximum());
        const QPoint bottom = heads->mapFromGlobal(board->viewport()->mapToGlobal(QPoint(0, view - 2)));
        const QImage names = grab(heads);
        EXPECT_TRUE(hasInk(names, QRect(0, bottom.y() - form->总表PH() + 2, 60, form->总表PH() - 2))) << c.rows;
    }
}

TEST_F(OverallBoard, TwoWeekCellsShowOneTextOrAHalfPerWeek)
{
    school(2);
    // 1班: 语文 in the odd week and 数学 in the even week, combined at
    // Monday's first period; 英语 at the second in both weeks.
    TElem *odd = elem("语文", ban("1班"), weekly({1, 0}));
    TElem *even = elem("数学", ban("1班"), weekly({0, 1}));
    TError2 err;
    TPatt *x = nullptr;
    ASSERT_TRUE(TPatt::MNT_XPattNew(QType::正, {odd->Elean(0, 0), even->Elean(1, 0)}, err, x, 1));
    x->FParkets.first()->PutOn(dh(0, 0));
    lesson(elem("英语", ban("1班"), weekly({1})))->PutOn(dh(0, 1));
    show();
    tab->课表视图Go(T表式::总详, TDim::班, nullptr);
    总表::TScrb *board = overall();
    const QImage img = grab(board->viewport());
    总表::TPicAgent *apart = board->Agent(0, 0, 0);
    ASSERT_EQ(apart->Content.Abouts.size(), 2);
    EXPECT_EQ(apart->Content.Abouts[0].TextMain, QStringLiteral("语文"));
    EXPECT_EQ(apart->Content.Abouts[1].TextMain, QStringLiteral("数学"));
    const QRect r = board->CellRect(apart);
    EXPECT_TRUE(hasInk(img, QRect(r.x(), r.y(), 30, 20)));
    EXPECT_TRUE(hasInk(img, QRect(r.x() + 30, r.y(), 30, 20)));
    总表::TPicAgent *same = board->Agent(0, 0, 1);
    ASSERT_EQ(same->Content.Abouts.size(), 1);
    EXPECT_EQ(same->Content.Abouts[0].TextMain, QStringLiteral("英语"));
}

TEST_F(OverallBoard, HoverAndSelectionFramesAndCtrlShiftRanges)
{
    school();
    show();
    总表::TScrb *board = overall();
    QWidget *vp = board->viewport();
    总表::TPicAgent *a = board->Agent(0, 0, 0), *b = board->Agent(2, 0, 2);
    const QRect ra = board->CellRect(a);
    QTest::mouseMove(vp, ra.center());
    EXPECT_TRUE(sameColour(grab(vp).pixel(ra.topLeft()), boards::kBlue));
    QTest::mouseClick(vp, Qt::LeftButton, {}, ra.center());
    EXPECT_EQ(board->Selection(), QList<总表::TPicAgent *>{a});
    QTest::mouseMove(vp, board->CellRect(b).center()); // hover leaves a
    QImage img = grab(vp);
    EXPECT_TRUE(sameColour(img.pixel(ra.topLeft()), boards::kNavy));
    EXPECT_TRUE(sameColour(img.pixel(ra.topLeft() + QPoint(1, 1)), boards::kNavy)); // the second frame

    // Ctrl press on the anchor, Ctrl+Shift move to the far corner: the
    // block between is selected, nothing deselected.
    board->SelectNone();
    QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, board->CellRect(board->Agent(1, 0, 1)).center());
    QMouseEvent move(QEvent::MouseMove, QPointF(board->CellRect(board->Agent(3, 0, 3)).center()),
                     QPointF(vp->mapToGlobal(board->CellRect(board->Agent(3, 0, 3)).center())), Qt::NoButton, Qt::LeftButton,
                     Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, board->CellRect(board->Agent(3, 0, 3)).center());
    EXPECT_EQ(board->Selection().size(), 9);
    for (int br = 1; br <= 3; ++br)
        for (int h = 1; h <= 3; ++h)
            EXPECT_TRUE(board->Agent(br, 0, h)->Selected) << br << "," << h;
    EXPECT_FALSE(board->Agent(0, 0, 0)->Selected);
}

TEST_F(OverallBoard, LockingTakesEachLessonOnceAndDrawsItsPadlocks)
{
    school();
    show();
    总表::TScrb *board = overall();
    TParket *block = lesson(yu, 2);
    // Both cells of the block and a free cell are selected.
    for (int h : {2, 3, 5})
        QTest::mouseClick(board->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          board->CellRect(board->Agent(2, 0, h)).center());
    form->Button(QStringLiteral("锁定"))->click();
    EXPECT_TRUE(block->Fixed());
    EXPECT_FALSE(lesson(shu)->Fixed());
    QImage img = grab(board->viewport());
    const QColor gold(255, 200, 0);
    for (int h : {2, 3})
        EXPECT_TRUE(sameColour(img.pixel(board->CellRect(board->Agent(2, 0, h)).topLeft() + QPoint(1, 3)), gold)) << h;
    EXPECT_FALSE(sameColour(img.pixel(board->CellRect(board->Agent(2, 1, 3)).topLeft() + QPoint(1, 3)), gold));
    // The detailed board draws the 8 × 8 padlock.
    tab->课表视图Go(T表式::总详, TDim::班, nullptr);
    img = grab(overall()->viewport());
    EXPECT_TRUE(sameColour(img.pixel(overall()->CellRect(overall()->Agent(2, 0, 2)).topLeft() + QPoint(6, 6)), gold));
    overall()->SelectAll();
    form->Button(QStringLiteral("解锁"))->click();
    EXPECT_FALSE(block->Fixed());
}

TEST_F(OverallBoard, CellMenuMarksAndColoursRelatedTexts)
{
    school();
    show();
    tab->课表视图Go(T表式::总详, TDim::班, nullptr);
    总表::TScrb *board = overall();
    总表::TPicAgent *a = board->Agent(2, 1, 3);
    grab(board->viewport());
    QMenu menu;
    boards::buildCellMenu(menu, form, a->Content);
    QStringList items;
    for (QAction *act : menu.actions())
        items.append(act->isSeparator() ? QStringLiteral("-") : act->text());
    EXPECT_EQ(items, QStringList({"突显\"数学\"相关文字", "突显\"李\"相关文字", "-", "打开\"李\"课表"}));

    // Marking the course red and the teacher blue mixes them in the text.
    QList<QColor> offered{QColor(255, 0, 0), QColor(0, 0, 255)};
    boards::colourPicker() = [&offered](QColor &c) {
        c = offered.takeFirst();
        return true;
    };
    menu.actions()[0]->trigger();
    menu.actions()[1]->trigger();
    EXPECT_EQ(tab->FMarkedCourses.value(course("数学")), QColor(255, 0, 0));
    EXPECT_EQ(tab->FMarkedTeachers.value(teacher("李")), QColor(0, 0, 255));
    const QImage img = grab(board->viewport());
    const QRect r = board->CellRect(a);
    bool mixed = false;
    for (int y = r.top(); y < r.top() + 20 && !mixed; ++y)
        for (int x = r.left(); x <= r.right() && !mixed; ++x)
            mixed = sameColour(img.pixel(x, y), QColor(127, 0, 127)) || sameColour(img.pixel(x, y), QColor(128, 0, 128));
    EXPECT_TRUE(mixed);
    // A marked entity's item unmarks it without asking for a colour.
    QMenu again;
    boards::buildCellMenu(again, form, a->Content);
    EXPECT_TRUE(again.actions()[0]->isChecked());
    again.actions()[0]->trigger();
    EXPECT_FALSE(tab->FMarkedCourses.contains(course("数学")));
    boards::colourPicker() = [](QColor &) { return false; }; // a cancelled dialog
    QMenu third;
    boards::buildCellMenu(third, form, a->Content);
    third.actions()[0]->trigger();
    EXPECT_FALSE(tab->FMarkedCourses.contains(course("数学")));
}

TEST_F(OverallBoard, DoubleClickGoesToTheEntityBoardOfWhoTeachesThere)
{
    school();
    show();
    总表::TScrb *board = overall();
    QTest::mouseDClick(board->viewport(), Qt::LeftButton, {}, board->CellRect(board->Agent(2, 1, 3)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(tab->表式(), T表式::分详);
    EXPECT_EQ(tab->DIM(), TDim::师);
    EXPECT_EQ(tab->Get分表MastObj(), teacher("李"));
    ASSERT_NE(entity(), nullptr);
    EXPECT_EQ(overall(), nullptr);

    // In the teacher view: to the class taught there; a free cell does nothing.
    tab->课表视图Go(T表式::总简, TDim::师, nullptr);
    board = overall();
    QTest::mouseDClick(board->viewport(), Qt::LeftButton, {}, board->CellRect(board->Agent(0, 4, 4)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(tab->表式(), T表式::总简);
    QTest::mouseDClick(board->viewport(), Qt::LeftButton, {}, board->CellRect(board->Agent(1, 1, 3)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(tab->DIM(), TDim::班);
    EXPECT_EQ(tab->Get分表MastObj(), ban("3班"));
}
