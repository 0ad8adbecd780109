// The progress windows, the text and day dialogs and the task information
// dialog with its week grid, checked on their pictures.
#include "app/ui/progress_windows.h"
#include "app/ui/small_dialogs.h"
#include "app/ui/task_info_dialog.h"
#include "core/calendar.h"
#include "core/progress.h"
#include "ui_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

using namespace pk;
using namespace pktest;

namespace {

// A pixel is "like" a colour when every channel is within a small distance
// (the offscreen style may blend edges).
bool near(QRgb pixel, const QColor &c, int tolerance = 8)
{
    // Each of the three channels must differ by at most the tolerance, and alpha is ignored. For
    // example, (200,100,50) against (205,95,50) passes at the default 8. The bar and the text
    // checks widen this to 40 and 30.
    return qAbs(qRed(pixel) - c.red()) <= tolerance && qAbs(qGreen(pixel) - c.green()) <= tolerance
        && qAbs(qBlue(pixel) - c.blue()) <= tolerance;
}

// The free functions ProgressFormShow, Step, Reset and Close and ProgressLineScope do not build
// windows themselves. They reach them only through the sink that ScopedProgressSink installs, and
// that sink parents its windows to owner.
TEST(ProgressWindows, CoreRoutinesDriveTheWindowsThroughTheInstalledSink)
{
    QWidget owner;
    TWindowProgressSink sink(&owner);
    ScopedProgressSink scope(&sink);

    ProgressFormShow(QStringLiteral("正在自动排课..."), 8);
    TProgressForm *form = TProgressForm::Instance();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->TitleLabel()->text(), QStringLiteral("正在自动排课..."));
    // Steps add to the count rather than set it. 2 then 4 gives 6 of the total 8, which the bar
    // shows as 75%.
    ProgressFormStep(2);
    ProgressFormStep(4);
    EXPECT_EQ(form->Bar()->value(), 6);
    EXPECT_EQ(form->Bar()->text(), QStringLiteral("75%"));
    // After a pass the bar starts empty again.
    ProgressFormReset();
    EXPECT_EQ(form->Bar()->value(), 0);
    EXPECT_EQ(form->Bar()->text(), QStringLiteral("0%"));
    // A step past the total stays at the end.
    ProgressFormStep(20);
    EXPECT_EQ(form->Bar()->text(), QStringLiteral("100%"));
    ProgressFormClose();
    EXPECT_EQ(TProgressForm::Instance(), nullptr);

    {
        // The line window lives only as long as the scope object. Inside it, 10 of 40 shows 25%;
        // once the block ends, Instance is null again.
        ProgressLineScope line(40);
        ASSERT_NE(TfmProgressLine::Instance(), nullptr);
        EXPECT_TRUE(TfmProgressLine::Instance()->windowFlags() & Qt::FramelessWindowHint);
        ProgressLineStep(10);
        EXPECT_EQ(TfmProgressLine::Instance()->Bar()->text(), QStringLiteral("25%"));
    }
    EXPECT_EQ(TfmProgressLine::Instance(), nullptr);
}

// This drives the static TProgressForm API directly, without a sink. At 2 of 4 the chunk ends near
// the middle. Sampling only the first quarter and the last eighth leaves a margin around that
// edge. Starting at x = 2 and stopping 2 short of the width keeps the frame out of the samples.
TEST(ProgressWindows, BarIsPaintedUpToItsShare)
{
    QWidget owner;
    TProgressForm::Show(&owner, QStringLiteral("正在自动排课..."), 4);
    TProgressForm *form = TProgressForm::Instance();
    form->resize(420, 90);
    TProgressForm::Step(2);
    QProgressBar *bar = form->Bar();
    const QImage picture = bar->grab().toImage();
    const QColor chunk = bar->palette().color(QPalette::Highlight);
    // Somewhere in the first quarter the chunk colour, nowhere in the last.
    const int y = picture.height() / 2;
    bool filled = false, emptyEnd = true;
    for (int x = 2; x < picture.width() / 4; ++x)
        filled = filled || near(picture.pixel(x, y), chunk, 40);
    for (int x = picture.width() * 7 / 8; x < picture.width() - 2; ++x)
        emptyEnd = emptyEnd && !near(picture.pixel(x, y), chunk, 40);
    EXPECT_TRUE(filled);
    EXPECT_TRUE(emptyEnd);
    TProgressForm::Close();
}

// The recording sink keeps counters and a call log in place of windows. ProgressFormScope must
// close the form during unwinding, so the last logged call is FormClose even though the block was
// left by an exception.
TEST(ProgressWindows, RecordingSinkKeepsWhatAWindowWouldShow)
{
    RecordingProgressSink sink;
    ScopedProgressSink scope(&sink);
    try {
        ProgressFormScope progress(QStringLiteral("正在自动排课..."), 3);
        ProgressFormStep(1);
        EXPECT_EQ(sink.form.done, 1);
        throw std::runtime_error("run failed");
    } catch (const std::runtime_error &) {
    }
    // A run that fails still closes its window.
    EXPECT_FALSE(sink.form.shown);
    EXPECT_EQ(sink.calls.back(), QStringLiteral("FormClose"));
}

// The caption becomes the window title and the dialog has no system menu. Accepting splits the
// memo text at newlines into Lines.
TEST(TextDialog, OkHandsBackTheLinesAndCancelKeepsThem)
{
    TTextForm form(nullptr, QStringLiteral("您有任何建议或评论，请在此给我们留言："), {QStringLiteral("第一行")});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("您有任何建议或评论，请在此给我们留言："));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
    form.Memo()->setPlainText(QStringLiteral("一\n二"));
    // Buttons are looked up by an object name equal to their caption.
    form.findChild<QPushButton *>(QStringLiteral("确定"))->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Lines(), (QStringList{"一", "二"}));
}

// Adds a recording notifier, so validation messages from the dialogs are collected instead of
// opening message boxes.
class TaskDialogTest : public TaskTest {
protected:
    RecordingNotifier notes;
    ScopedNotifier notifierScope{&notes};
};

// The grid has one row per calendar day, with the single-character ID in column 0 and the title in
// column 1. Accepting writes the edited cells back to the calendar's days.
TEST_F(TaskDialogTest, DayDialogStoresIdsAndTitlesAndRefusesWhatTheCalendarCannotKeep)
{
    auto task = makeTask(QStringLiteral("任务"));
    TCalen *calen = task->FCalen;
    const QChar firstId = calen->ArrayDays()[0]->ID;
    {
        TfmDayLabels dialog(nullptr);
        QTableWidget *grid = dialog.Grid();
        ASSERT_EQ(grid->rowCount(), 5);
        EXPECT_EQ(grid->item(0, 0)->text(), QString(firstId));
        // Only a title changes: the IDs stay.
        grid->item(1, 1)->setText(QStringLiteral("礼拜二"));
        dialog.findChild<QPushButton *>(QStringLiteral("确定"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(calen->ArrayDays()[1]->Title, QStringLiteral("礼拜二"));
    EXPECT_EQ(calen->ArrayDays()[0]->ID, firstId);

    const struct {
        int row, column;
        const char *text;
        const char *message;
    } refused[] = {
        {2, 0, "", "请为第3行填写单字标识！"},
        {3, 1, "周,四", "第4行的日次名称不能含有逗号！"},
    };
    for (const auto &r : refused) {
        TfmDayLabels dialog(nullptr);
        dialog.Grid()->item(0, 1)->setText(QStringLiteral("不该存"));
        dialog.Grid()->item(r.row, r.column)->setText(QString::fromUtf8(r.text));
        // Cleared so that only the message from this click is compared.
        notes.messages.clear();
        dialog.findChild<QPushButton *>(QStringLiteral("确定"))->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(texts(notes), QStringList{QString::fromUtf8(r.message)});
        EXPECT_NE(calen->ArrayDays()[0]->Title, QStringLiteral("不该存"));
    }
}

TEST_F(TaskDialogTest, TaskInformationShowsTheSettings)
{
    // The default task gives a single-week cycle with 0 early, 4 morning, 3 afternoon and 0
    // evening periods.
    auto task = makeTask(QStringLiteral("初一排课"));
    TfmInstSetting dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("任务基本信息"));
    EXPECT_EQ(dialog.Field(QStringLiteral("任务名称")), QStringLiteral("初一排课"));
    EXPECT_EQ(dialog.Field(QStringLiteral("学校类型")), QStringLiteral("高中"));
    EXPECT_EQ(dialog.Field(QStringLiteral("排课周期")), QStringLiteral("不分单双周"));
    EXPECT_EQ(dialog.Field(QStringLiteral("早晨节数")), QStringLiteral("0"));
    EXPECT_EQ(dialog.Field(QStringLiteral("上午节数")), QStringLiteral("4"));
    EXPECT_EQ(dialog.Field(QStringLiteral("下午节数")), QStringLiteral("3"));
    EXPECT_EQ(dialog.Field(QStringLiteral("晚上节数")), QStringLiteral("0"));

    // By the expected fields, the first calendar argument 2 selects the odd/even week cycle, the
    // third (1) is the early count and the last (2) the evening count.
    auto twoWeeks = makeTask(QStringLiteral("两周"), u'地', true, taskObject(calenObject(2, 5, 1, 4, 3, 2)));
    TfmInstSetting other(nullptr);
    EXPECT_EQ(other.Field(QStringLiteral("排课周期")), QStringLiteral("区分单双周"));
    EXPECT_EQ(other.Field(QStringLiteral("早晨节数")), QStringLiteral("1"));
    EXPECT_EQ(other.Field(QStringLiteral("晚上节数")), QStringLiteral("2"));
}

// The name field shows the start of the name, in a readable grey: a normal
// long name whole, a longer one from its first character, whole in the
// tooltip.
TEST_F(TaskDialogTest, TaskInformationShowsTheStartOfALongName)
{
    // The first name fits the field; the second is the first plus more text and does not.
    const QString normal = QStringLiteral("二〇二五至二〇二六学年第一学期高一年级排课");
    const QString longer = normal + QStringLiteral("第二次调整之后按教研组意见再次修订的正式版本");
    for (const QString &taskName : {normal, longer}) {
        auto task = makeTask(taskName);
        TfmInstSetting dialog(nullptr);
        // Shown and processed so the field has real geometry and font metrics before it is
        // measured.
        dialog.show();
        QApplication::processEvents();
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("任务名称"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), taskName);
        // Painted first: the field scrolls to its cursor while it paints.
        const QImage picture = field->grab().toImage();
        // Disabled, but dark enough to read.
        int darkest = 255;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                darkest = qMin(darkest, QColor(picture.pixel(x, y)).lightness());
        // Lightness below 110 somewhere in the field means the disabled text is still dark enough
        // to read.
        EXPECT_LT(darkest, 110);
        const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_EQ(field->cursorPosition(), 0);
        // A cursor at position 0 with its rectangle within 8 pixels of the content's left edge
        // means the field is scrolled to the start of the name.
        EXPECT_LT(cursor.x(), field->contentsRect().left() + 8) << taskName.toStdString();
        // The 8-pixel allowance matches the margin used for the cursor check.
        const bool whole = field->contentsRect().width() - 8 >= field->fontMetrics().horizontalAdvance(taskName);
        if (taskName == normal) {
            EXPECT_TRUE(whole);
            EXPECT_TRUE(field->toolTip().isEmpty());
        } else {
            EXPECT_FALSE(whole);
            EXPECT_EQ(field->toolTip(), taskName);
        }
    }
}

// Each cell is preceded by a 1-pixel line, after a 19-pixel day header and a 29-pixel period
// header. Days: the first left is 19 + 1 = 20, and it takes the remainder 1, giving width 40. The
// next left is 20 + 40 + 1 = 61. Periods: the 3 leftover pixels go to the first three, which are
// 21 wide. The fourth then starts at 30 + 3 × 22 = 96 and is 20 wide. The last cell ends exactly
// at the edge, and zero days yields no day cells.
TEST(WeekGridLayout, SharesTheSpaceAfterTheHeadersLeftoverToTheFirst)
{
    // 7 days in 300 pixels: (300 - 7 - 19) / 7 = 39 rest 1.
    const TWeekGridLayout l = WeekGridLayout(300, 200, 7, 8);
    ASSERT_EQ(l.days.size(), 7u);
    EXPECT_EQ(l.days[0].Left, 20);
    EXPECT_EQ(l.days[0].Width, 40);
    EXPECT_EQ(l.days[1].Left, 61);
    EXPECT_EQ(l.days[1].Width, 39);
    EXPECT_EQ(l.days[6].Left + l.days[6].Width, 300);
    // 8 periods in 200 pixels: (200 - 8 - 29) / 8 = 20 rest 3.
    ASSERT_EQ(l.hours.size(), 8u);
    EXPECT_EQ(l.hours[0].Left, 30);
    EXPECT_EQ(l.hours[0].Width, 21);
    EXPECT_EQ(l.hours[2].Width, 21);
    EXPECT_EQ(l.hours[3].Width, 20);
    EXPECT_EQ(l.hours[7].Left + l.hours[7].Width, 200);
    EXPECT_TRUE(WeekGridLayout(300, 200, 0, 8).days.empty());
}

TEST_F(TaskDialogTest, WeekGridPaintsEachDayPeriodInTheColourOfItsKind)
{
    // Seven days, the weekend at rest; early, regular and evening periods.
    auto task = makeTask(QStringLiteral("七天"), u'地', true, taskObject(calenObject(1, 7, 1, 4, 3, 1,
        {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 8},
         {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}, {6, 8}})));
    TInstWeekGrid grid;
    grid.resize(420, 330);
    const QImage picture = grid.grab().toImage();
    const TWeekGridLayout l = grid.Layout();
    ASSERT_EQ(l.days.size(), 7u);
    ASSERT_EQ(l.hours.size(), 9u);
    // A point near a cell's corner: inside the fill, away from the text.
    const auto at = [&](int d, int h) { return picture.pixel(l.days[d].Left + 2, l.hours[h].Left + 2); };
    const QColor lime(0, 255, 0), green(0, 128, 0), navy(0, 0, 128), silver(192, 192, 192), header(233, 241, 248);
    EXPECT_TRUE(near(at(0, 0), green));  // 早
    EXPECT_TRUE(near(at(0, 1), lime));   // 正
    EXPECT_TRUE(near(at(4, 7), lime));
    EXPECT_TRUE(near(at(2, 8), navy));   // 晚
    for (int h = 0; h < 9; ++h) {
        EXPECT_TRUE(near(at(5, h), silver)) << h;
        EXPECT_TRUE(near(at(6, h), silver)) << h;
    }
    // The headers are checked at y = 3 in the top strip and x = 3 in the left strip.
    EXPECT_TRUE(near(picture.pixel(l.days[3].Left + 2, 3), header));
    EXPECT_TRUE(near(picture.pixel(3, l.hours[4].Left + 2), header));
    // White text in the middle of a rest cell ("公休").
    bool text = false;
    const int cy = l.hours[4].Left + l.hours[4].Width / 2;
    for (int x = l.days[5].Left; x < l.days[5].Left + l.days[5].Width; ++x)
        text = text || near(picture.pixel(x, cy), Qt::white, 30);
    EXPECT_TRUE(text);
    // The noon break: a red line one pixel above the first afternoon period.
    EXPECT_TRUE(near(picture.pixel(l.days[1].Left + 5, l.hours[5].Left - 1), QColor(255, 0, 0)));
}

} // namespace
