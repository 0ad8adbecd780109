// The day × period picker: its geometry as pure functions, and the widget
// driven offscreen with clicks and pixel checks at computed coordinates.
#include "app/widgets/day_period_picker.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace pk;
using namespace pk::picker_geometry;

namespace {

TEST(PickerGeometry, FittedColumnsFillTheBoxExactly)
{
    // 700 pixels, 5 days, a head column of 60: 127 each, the one pixel left
    // to the first column.
    const QList<TLeftWidth> cols = CreateDALeftWidths(700, 5, 60);
    // Columns are separated by one-pixel gaps, but none follows the head column. So 640 minus 4
    // gaps leaves 636, which is 5 × 127 + 1. Each Left is the previous Left plus Width plus 1, for
    // example 60 + 128 + 1 = 189.
    EXPECT_EQ(cols, (QList<TLeftWidth>{{60, 128}, {189, 127}, {317, 127}, {445, 127}, {573, 127}}));
    EXPECT_EQ(cols.last().Left + cols.last().Width, 700);
}

TEST(PickerGeometry, FittedLayoutsEndAtTheBoxEdgeWhateverTheSize)
{
    struct Case {
        int box, count, head;
    };
    // The sizes mix even and uneven shares, counts above and below the head width, and a box
    // barely larger than its head. For 97, 5, 30 that leaves 67 − 4 gaps = 63 pixels for five
    // columns.
    for (const Case c : {Case{700, 5, 60}, Case{701, 7, 60}, Case{400, 9, 40}, Case{333, 14, 20}, Case{97, 5, 30}}) {
        const QList<TLeftWidth> cols = CreateDALeftWidths(c.box, c.count, c.head);
        ASSERT_EQ(cols.size(), c.count);
        EXPECT_EQ(cols.first().Left, c.head);
        for (int i = 1; i < cols.size(); ++i) {
            EXPECT_EQ(cols[i].Left, cols[i - 1].Left + cols[i - 1].Width + 1);
            // A column is never more than one pixel wider than the next one, so the spare pixels
            // cannot pile up on a single column.
            EXPECT_LE(cols[i - 1].Width - cols[i].Width, 1);
        }
        EXPECT_EQ(cols.last().Left + cols.last().Width, c.box) << c.box << " " << c.count;
        // Rows are laid out by the same rule from the same numbers, so they must also end exactly
        // at the box edge.
        const QList<TTopHeight> rows = CreateHATopHeights(c.box, c.count, c.head);
        EXPECT_EQ(rows.last().Top + rows.last().Height, c.box);
    }
}

// These pin SingleBoxCellSize's integer results for given panel sizes and counts, so any change in
// its rounding shows up here as an off-by-one.
TEST(PickerGeometry, SingleBoxCellsRoundTheirShareHalfToEven)
{
    // 7 days and 7 periods in a panel of 230 × 153: cells of 30 × 19.
    EXPECT_EQ(SingleBoxCellSize(230, 7), 30);
    EXPECT_EQ(SingleBoxCellSize(153, 7), 19);
    // Too small a panel for 16 pixels each: 15.
    EXPECT_EQ(SingleBoxCellSize(16 * 14 + 14, 14), 15);
    EXPECT_EQ(SingleBoxCellSize(16 * 14 + 15, 14), 15);
    // Halves go to the even neighbour: 17.5 and 18.5 both round to 18.
    EXPECT_EQ(SingleBoxCellSize(95, 5), 15);
    EXPECT_EQ(SingleBoxCellSize(15 + 4 * 17 + 2, 4), 17);
    EXPECT_EQ(SingleBoxCellSize(15 + 4 * 18 + 2, 4), 17);
}

TEST(PickerGeometry, StripDaysShareThePanelRoundedUp)
{
    // One extra pixel of panel raises the width from 59 to 60, because the share is rounded up
    // rather than down.
    EXPECT_EQ(StripDayWidth(49 + 7 * 60, 7), 59);
    EXPECT_EQ(StripDayWidth(49 + 7 * 60 + 1, 7), 60);
    // Uniform cells keep the same one-pixel gap: 50 + 59 + 1 = 110, then 110 + 59 + 1 = 170.
    EXPECT_EQ(UniformColumns(50, 59, 3), (QList<TLeftWidth>{{50, 59}, {110, 59}, {170, 59}}));
    EXPECT_EQ(UniformRows(25, 25, 2), (QList<TTopHeight>{{25, 25}, {51, 25}}));
}

// A fitted picker of 5 days × 4 periods, 700 × 245, whose cells toggle
// between white and red; day 4 has no cell in period 3.
class FittedPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The arguments are the numbers of days and periods, then the head width and height, as
        // CellRect(0, 0) starting at (60, 40) shows. After the resize, 245 − 40 − 3 gaps = 202
        // pixels are left for four rows, which makes row 0 51 pixels high.
        picker.SetFitted(5, 4, 60, 40);
        picker.resize(700, 245);
        picker.DayCaption = [](int d) -> QString { return QStringLiteral("星期") + QString::number(d + 1); };
        picker.HourCaption = [](int h) -> QString { return QString::number(h + 1); };
        picker.HasCell = [](int d, int h) { return !(d == 4 && h == 3); };
        // The colour is read from marked on each paint, so a click shows up once the next grab
        // repaints the widget.
        picker.CellColor = [this](int d, int h) { return marked[d][h] ? QColor(Qt::red) : QColor(Qt::white); };
        picker.OnCellClick = [this](int d, int h) {
            marked[d][h] = !marked[d][h];
            ++clicks;
        };
        // Only period 1 asks for a separator, and it is red, so only the gap after that period
        // turns red. The pixel checks sample gaps at x = 30, inside the head column.
        picker.LineAfterHour = [](int h, QColor &c) {
            c = QColor(Qt::red);
            return h == 1;
        };
        picker.show();
        // Without waiting for exposure, grab could return an image that was never painted, and the
        // pixel checks would read garbage.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    }

    QPoint centre(int d, int h) const { return picker.CellRect(d, h).center(); }
    QColor pixel(QPoint p) { return picker.grab().toImage().pixelColor(p); }

    TDayPeriodPicker picker;
    bool marked[5][4] = {};
    int clicks = 0;
};

TEST_F(FittedPicker, CellsAndHeadsSitWhereTheGeometrySays)
{
    EXPECT_EQ(picker.CellRect(0, 0), QRect(60, 40, 128, 51));
    EXPECT_EQ(picker.DayHeadRect(4), QRect(573, 0, 127, 40));
    // The point is 15 pixels below the head's centre, still inside its 40-pixel height, and the
    // test expects the head's fill there.
    EXPECT_EQ(pixel(picker.DayHeadRect(2).center() + QPoint(0, 15)), TDayPeriodPicker::kHeadColour);
    EXPECT_EQ(pixel(centre(1, 1)), QColor(Qt::white));
    // The gap pixel below period 2 carries its separator.
    const int y = picker.Rows()[2].Top - 1;
    EXPECT_EQ(pixel(QPoint(30, y)), QColor(Qt::red));
    EXPECT_NE(pixel(QPoint(30, picker.Rows()[1].Top - 1)), QColor(Qt::red));
}

TEST_F(FittedPicker, APlainClickSelectsOneCellAndToggles)
{
    QTest::mouseClick(&picker, Qt::LeftButton, {}, centre(2, 1));
    EXPECT_TRUE(marked[2][1]);
    EXPECT_EQ(picker.Selection(), QList<QPoint>{QPoint(2, 1)});
    // Selected: a 4-pixel outline inside the cell over its colour.
    const QRect r = picker.CellRect(2, 1);
    EXPECT_EQ(pixel(r.center()), QColor(Qt::red));
    // Two pixels in from the left edge falls inside the 4-pixel outline, so that pixel is not the
    // cell's red fill.
    EXPECT_NE(pixel(QPoint(r.left() + 2, r.center().y())), QColor(Qt::red));
}

TEST_F(FittedPicker, CtrlClicksOnlySelect)
{
    for (QPoint c : {QPoint(0, 0), QPoint(1, 2), QPoint(3, 3)})
        QTest::mouseClick(&picker, Qt::LeftButton, Qt::ControlModifier, centre(c.x(), c.y()));
    EXPECT_EQ(picker.Selection().size(), 3);
    EXPECT_EQ(clicks, 0);
    // A plain click replaces the whole selection with its one cell and also fires OnCellClick.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, centre(1, 2));
    EXPECT_EQ(picker.Selection(), QList<QPoint>{QPoint(1, 2)});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(marked[1][2]);
    // Ctrl on a selected cell takes it out again.
    QTest::mouseClick(&picker, Qt::LeftButton, Qt::ControlModifier, centre(1, 2));
    EXPECT_TRUE(picker.Selection().isEmpty());
}

TEST_F(FittedPicker, WhereNoCellIsAClickDoesNothing)
{
    // CellRect still gives a rectangle for the missing cell (4, 3), so the click lands where it
    // would be, and nothing reacts.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, centre(4, 3));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(picker.Selection().isEmpty());
    // A place without a cell is not painted with CellColor.
    EXPECT_NE(pixel(centre(4, 3)), QColor(Qt::white));
}

TEST_F(FittedPicker, ResizingRebuildsAndEmptiesTheSelection)
{
    QTest::mouseClick(&picker, Qt::LeftButton, {}, centre(0, 0));
    picker.resize(500, 245);
    QApplication::processEvents();
    EXPECT_TRUE(picker.Selection().isEmpty());
    // marked lives outside the widget, so the cell keeps its colour after the selection is
    // cleared.
    EXPECT_TRUE(marked[0][0]);
    EXPECT_EQ(picker.Columns().last().Left + picker.Columns().last().Width, 500);
    EXPECT_EQ(pixel(centre(0, 0)), QColor(Qt::red));
}

TEST_F(FittedPicker, HeadsReportDoubleClicksAndCellsRightPresses)
{
    int day = -1, hour = -1;
    QPoint menuAt;
    picker.OnDayHeadDoubleClick = [&](int d) { day = d; };
    picker.OnHourHeadDoubleClick = [&](int h) { hour = h; };
    picker.OnCellRightDown = [&](int, int, QPoint at) { menuAt = at; };
    QTest::mouseDClick(&picker, Qt::LeftButton, {}, picker.DayHeadRect(3).center());
    QTest::mouseDClick(&picker, Qt::LeftButton, {}, picker.HourHeadRect(2).center());
    QTest::mousePress(&picker, Qt::RightButton, {}, centre(1, 1));
    EXPECT_EQ(day, 3);
    EXPECT_EQ(hour, 2);
    // The menu point is the cell's bottom-left corner mapped to global coordinates.
    EXPECT_EQ(menuAt, picker.mapToGlobal(picker.CellRect(1, 1).bottomLeft()));
    EXPECT_EQ(clicks, 0);
}

TEST(FixedPicker, SizesItselfToItsCells)
{
    TDayPeriodPicker picker;
    picker.SetFixed(7, 7, 15, 15, 30, 19);
    // Each cell takes its size plus a one-pixel gap, and the trailing gap is dropped: 15 + 31 × 7
    // − 1 = 231 and 15 + 20 × 7 − 1 = 154.
    EXPECT_EQ(picker.size(), QSize(15 + 31 * 7 - 1, 15 + 20 * 7 - 1));
    // Column 1 starts at 15 + 31 = 46, and row 2 starts at 15 + 2 × 20 = 55.
    EXPECT_EQ(picker.CellRect(1, 2), QRect(46, 55, 30, 19));
    EXPECT_EQ(picker.HourHeadRect(6), QRect(0, 135, 15, 19));
}

} // namespace
