// The wizard's calendar dialogs, driven offscreen.
#include "app/widgets/day_period_picker.h"
#include "core/calendar.h"
#include "wizard/calendar_dialogs.h"

#include "../editors/editors_test_support.h"

#include <QDialogButtonBox>
#include <QPushButton>

using namespace pk;
using namespace pk::wizard;

namespace {

// Passes the four counts through in the order given; the disliked-periods test shows how they read
// as labels, where stages(2, 4, 3, 1) offers two 早 boxes, seven numbered ones and one 晚.
TStageCounts stages(int m, int a, int p, int n) { return StageCounts({m, a, p, n}); }

// The boxes' texts in the boxes' order, so one comparison checks both which choices are offered
// and their order.
QStringList captions(const QList<QCheckBox *> &boxes)
{
    QStringList r;
    for (const QCheckBox *b : boxes)
        r.append(b->text());
    return r;
}

// Presses the dialog's button of that text.
void press(QDialog *d, const QString &text)
{
    // Clicks the first button whose text matches exactly; a missing button records a failure
    // without ending the test.
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->text() == text) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Only neighbouring periods within one half are paired, so 4-5 across the noon is never offered; a
// given value with no box, 9-10, is dropped, and Value returns the ticked captions in box order.
TEST(CalendarDialogs, LongBreakChoicesLeaveOutTheMealBreaks)
{
    TfmNewTask大课间 plain(nullptr, stages(0, 4, 3, 0), {});
    EXPECT_EQ(captions(plain.Boxes()), (QStringList{"1-2", "2-3", "3-4", "5-6", "6-7"}));
    TfmNewTask大课间 full(nullptr, stages(1, 4, 3, 1), {QStringLiteral("早-1"), QStringLiteral("9-10")});
    EXPECT_EQ(captions(full.Boxes()), (QStringList{"早-1", "1-2", "2-3", "3-4", "5-6", "6-7"}));
    EXPECT_TRUE(full.Boxes()[0]->isChecked());
    // Box 4 of the full list is 5-6, after 早-1 and the morning's three pairs.
    full.Boxes()[4]->setChecked(true);
    EXPECT_EQ(full.Value(), (QStringList{"早-1", "5-6"}));
}

TEST(CalendarDialogs, AMakeUpDayCheckedAgainComesBackWhole)
{
    const TDArray<QString> titles = TDay::GetTitleArray_Default(1, 7);
    TMakeUpDays value({7});
    value[5][SType::P] = true;
    // Day 5 holds only the P half, so its half box starts at 仅下午.
    TfmNewTask补课日次 d(nullptr, 7, titles, value);
    EXPECT_EQ(d.DayBox(5)->text(), QStringLiteral("星期六"));
    EXPECT_TRUE(d.DayBox(5)->isChecked());
    EXPECT_EQ(d.HalfBox(5)->currentText(), QStringLiteral("仅下午"));
    EXPECT_FALSE(d.HalfBox(0)->isEnabled());
    d.DayBox(5)->setChecked(false);
    EXPECT_FALSE(d.HalfBox(5)->isEnabled());
    EXPECT_EQ(d.HalfBox(5)->currentIndex(), -1);
    // Ticking a day again restores both halves, not the half it had before it was cleared.
    d.DayBox(5)->setChecked(true);
    EXPECT_EQ(d.HalfBox(5)->currentText(), QStringLiteral("上下午"));
    d.DayBox(1)->setChecked(true);
    // Index 1 gives the A half alone, as r[1] shows below.
    d.HalfBox(1)->setCurrentIndex(1);
    const TMakeUpDays r = d.Value();
    EXPECT_TRUE(r[5][SType::A] && r[5][SType::P]);
    EXPECT_TRUE(r[1][SType::A] && !r[1][SType::P]);
    EXPECT_FALSE(r[0][SType::A] || r[0][SType::P]);
}

TEST(CalendarDialogs, GoodPeriodsComeBackAsGivenAndWithinTheDay)
{
    TGoodPeriods value{{1, 2}, {2, 2}, {3, 1}, {5, 1}, {9, 1}};
    // The checks are handed over before the call that shows the dialog, since that call returns
    // only after a pressed button closes it.
    onModal<TfmNewTask好及最好节次>([](TfmNewTask好及最好节次 *d) {
        EXPECT_EQ(d->RowCount(), 7);
        EXPECT_EQ(d->GradeBox(0)->currentText(), QStringLiteral("好且最好"));
        EXPECT_FALSE(d->GradeBox(3)->isEnabled());
        press(d, QStringLiteral("确定"));
    });
    // With 4 and 3 there are seven rows; period 9 lies past 4 + 3 = 7. Row 3 stands for period 4,
    // absent from the value, so its grade box stays disabled until its row is ticked.
    ASSERT_TRUE(Show好及最好节次(nullptr, 4, 3, value));
    // Period 9 lies beyond the morning and afternoon: dropped.
    EXPECT_EQ(value, (TGoodPeriods{{1, 2}, {2, 2}, {3, 1}, {5, 1}}));

    onModal<TfmNewTask好及最好节次>([](TfmNewTask好及最好节次 *d) {
        d->RowBox(3)->setChecked(true);
        EXPECT_EQ(d->GradeBox(3)->currentText(), QStringLiteral("好"));
        press(d, QStringLiteral("取消"));
    });
    // Cancel returns false and leaves value as OK left it, four entries, though row 3 was ticked
    // meanwhile.
    EXPECT_FALSE(Show好及最好节次(nullptr, 4, 3, value));
    EXPECT_EQ(value.size(), 4);
}

TEST(CalendarDialogs, DislikedPeriodsOfferEveryPeriodByItsLabel)
{
    TfmNewTask同嫌节次 d(nullptr, stages(2, 4, 3, 1), {QStringLiteral("4"), QStringLiteral("晚")});
    EXPECT_EQ(captions(d.Boxes()), (QStringList{"早1", "早2", "1", "2", "3", "4", "5", "6", "7", "晚"}));
    EXPECT_EQ(d.Value(), (QStringList{"4", "晚"}));
    d.Boxes()[0]->setChecked(true);
    EXPECT_EQ(d.Value(), (QStringList{"早1", "4", "晚"}));
}

TEST(CalendarDialogs, RestTimeTogglesCellsDaysAndPeriods)
{
    const int days = 14;
    QList<TDH> rest{TDH::Create(13, 0)};
    onModal<TfmNewTask公休时间>([](TfmNewTask公休时间 *d) {
        TDayPeriodPicker *picker = d->Picker();
        EXPECT_EQ(picker->Days(), 14);
        // Day captions count up from code point 0x2474, so day 13's is 0x2474 + 13.
        EXPECT_EQ(picker->DayCaption(13), QString(QChar(0x2474 + 13)));
        EXPECT_EQ(picker->HourCaption(0), QStringLiteral("1"));
        // A rest cell: navy, captioned 休.
        const QImage shot = picker->grab().toImage();
        // The point (1, 1) inside the cell misses its border, so the colour read is the cell's
        // fill.
        EXPECT_EQ(shot.pixelColor(picker->CellRect(13, 0).topLeft() + QPoint(1, 1)), QColor(0, 0, 0x80));
        EXPECT_EQ(picker->CellCaption(13, 0), QStringLiteral("休"));
        EXPECT_EQ(shot.pixelColor(picker->CellRect(0, 0).topLeft() + QPoint(1, 1)), QColor(Qt::white));
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->CellRect(2, 3).center());
        // Each gesture flips cells: a head double-click flips a whole day or a whole period, so
        // cell (6, 6), flipped by both, ends free.
        DoubleClick(picker, picker->DayHeadRect(6).center());
        DoubleClick(picker, picker->HourHeadRect(6).center());
        press(d, QStringLiteral("确定"));
    });
    ASSERT_TRUE(Show公休时间(nullptr, days, TDay::GetIDArray_Default(1, days), rest, 7, stages(0, 4, 3, 0)));
    QSet<QPair<int, int>> cells;
    for (const TDH &dh : rest)
        cells.insert({dh.d, dh.h});
    // Day 6 wholly, period 6 on every day (so day 6's period 6 flipped back),
    // day 2 period 3, day 13 period 0.
    EXPECT_TRUE(cells.contains({2, 3}));
    EXPECT_TRUE(cells.contains({13, 0}));
    EXPECT_TRUE(cells.contains({6, 0}));
    EXPECT_FALSE(cells.contains({6, 6}));
    EXPECT_TRUE(cells.contains({0, 6}));
    // Day 6 gives 7 - 1 = 6 cells, period 6 on the other 13 days gives 13, plus the clicked (2, 3)
    // and the given (13, 0): 21.
    EXPECT_EQ(cells.size(), 1 + 1 + 6 + 13);
}

TEST(CalendarDialogs, ClearingTheRestTimeAndCancelling)
{
    QList<TDH> rest{TDH::Create(5, 0), TDH::Create(6, 2)};
    onModal<TfmNewTask公休时间>([](TfmNewTask公休时间 *d) {
        // The clearing shows in the dialog at once, but cancelling discards it, so rest keeps its
        // two cells.
        press(d, QStringLiteral("清空选择"));
        EXPECT_TRUE(d->RestCells().isEmpty());
        press(d, QStringLiteral("取消"));
    });
    EXPECT_FALSE(Show公休时间(nullptr, 7, TDay::GetIDArray_Default(1, 7), rest, 7, stages(0, 4, 3, 0)));
    EXPECT_EQ(rest.size(), 2);
}

TEST(CalendarDialogs, RestCellsFitTheirPanel)
{
    TfmNewTask公休时间 d(nullptr, 7, TDay::GetIDArray_Default(1, 7), {}, 7, stages(0, 4, 3, 0));
    // The cell size comes from a fixed panel width of 16 * 14 + 15 + 150 shared by seven days;
    // column 1 starts after a 15-pixel head, one cell and a 1-pixel line, and each day and period
    // adds cell + 1 to the picker's size, plus 14.
    EXPECT_EQ(d.XDayWidth, picker_geometry::SingleBoxCellSize(16 * 14 + 15 + 150, 7));
    EXPECT_EQ(d.Picker()->CellRect(1, 0).left(), 15 + d.XDayWidth + 1);
    EXPECT_EQ(d.Picker()->size(), QSize((d.XDayWidth + 1) * 7 + 14, (d.YHourHeight + 1) * 7 + 14));
}

} // namespace
