// The wizard's settings panel: defaults that follow other fields, hand-set
// fields kept, guesses from the workbook's name, the rest presets.
#include "app/widgets/day_period_picker.h"
#include "wizard/calendar_dialogs.h"
#include "wizard/settings_panel.h"

#include "../editors/editors_test_support.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace pk;
using namespace pk::wizard;

namespace {

// As the user picks an item: the box changes and says it was activated.
void choose(QComboBox *box, const QString &text)
{
    // findText gives -1 when the text is not in the box; the assertion then returns from this
    // helper only, so the calling test goes on running.
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

void pressOk(QDialog *d)
{
    // Clicks every button labelled 确定; if there is none, nothing is clicked and the dialog stays
    // open.
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("确定"))
            b->click();
}

TEST(SettingsPanel, ANewPanelOffersTheTwoWeekGrid)
{
    TWizardSettingsPanel panel;
    EXPECT_EQ(panel.ed排课周期->currentText(), QStringLiteral("大周循环"));
    EXPECT_EQ(panel.ed学校类型->currentIndex(), -1);
    EXPECT_EQ(panel.Days(), 14);
    // The default second and third entries, 4 and 3, give 7 periods a day.
    EXPECT_EQ(panel.Counts(), (std::array<int, 4>{0, 4, 3, 0}));
    EXPECT_EQ(panel.ed公休时间->text(), k待定);
    // With 4 and 3 periods, the good list is 1 and 2 as best, then 3 and 5, and the disliked list
    // below is 4.
    EXPECT_EQ(panel.ed好及最好节次->text(), QStringLiteral("1(最好),2(最好),3,5"));
    EXPECT_EQ(panel.ed同嫌节次->text(), QStringLiteral("4"));
    EXPECT_EQ(panel.RestPresetTexts(),
              (QStringList{"无休", "周末休一天", "周末休二天", "周末休三天", "周末休四天", "详细自定义.."}));
    // The rest table has as many days as the cycle, 14 for 大周循环.
    EXPECT_EQ(panel.RestTable().DNUM, 14);
    // The preset list is made when it opens.
    QMenu *menu = panel.cmb公休时间->menu();
    // Emitting aboutToShow builds the preset actions without showing the menu.
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 6);
    // The third preset rests days 13 and 14 of the 14-day grid, and picking it counts as a hand
    // choice.
    menu->actions()[2]->trigger();
    EXPECT_EQ(panel.ed公休时间->text(), QStringLiteral("⒀,⒁"));
    EXPECT_TRUE(panel.FHanded公休时间);
}

TEST(SettingsPanel, AWorkbookNameSetsWhatTheUserHasNotSet)
{
    TWizardSettingsPanel panel;
    panel.GuessSettingsFromFileName(QStringLiteral("一中高中上5下4周六周日双休区分单双周"));
    EXPECT_EQ(panel.ed学校类型->currentText(), QStringLiteral("高中"));
    EXPECT_EQ(panel.Cycle(), TCycle::区分单双周);
    EXPECT_EQ(panel.WeekCode(), 2);
    EXPECT_EQ(panel.Counts(), (std::array<int, 4>{0, 5, 4, 0}));
    EXPECT_EQ(panel.ed公休时间->text(), QStringLiteral("六,日"));
    // 区分单双周 gives a 7-day table, and its height is 0+5+4+0 = 9 periods.
    EXPECT_EQ(panel.RestTable().DNUM, 7);
    EXPECT_EQ(panel.RestTable().HNUM, 9);
    // With 5 and 4 periods the list becomes 1, 2, 3, 6, and the disliked period becomes 5.
    EXPECT_EQ(panel.ed好及最好节次->text(), QStringLiteral("1(最好),2(最好),3,6"));
    EXPECT_EQ(panel.ed同嫌节次->text(), QStringLiteral("5"));
    // Guesses are not the user's: they set no hand flag.
    EXPECT_FALSE(panel.FHanded学校类型 || panel.FHanded排课周期 || panel.FHanded公休时间);
}

TEST(SettingsPanel, HandSetFieldsKeepTheirValuesAgainstGuesses)
{
    TWizardSettingsPanel panel;
    choose(panel.ed学校类型, QStringLiteral("初中"));
    choose(panel.ed排课周期, QStringLiteral("不分单双周"));
    choose(panel.ed一天节数[1], QStringLiteral("3"));
    EXPECT_TRUE(panel.FHanded一天节数[1]);
    // Changing the cycle shows the rest overview in place of "--待定--".
    EXPECT_EQ(panel.ed公休时间->text(), k无);
    // The school type, cycle and second count were set by hand and stay; the third count and the
    // rest days were not, so they take the guessed 4 and 六,日.
    panel.GuessSettingsFromFileName(QStringLiteral("一中高中上5下4周六周日双休区分单双周"));
    EXPECT_EQ(panel.ed学校类型->currentText(), QStringLiteral("初中"));
    EXPECT_EQ(panel.Cycle(), TCycle::不分单双周);
    EXPECT_EQ(panel.Counts(), (std::array<int, 4>{0, 3, 4, 0}));
    EXPECT_EQ(panel.ed公休时间->text(), QStringLiteral("六,日"));
    // With 3 and 4 periods the good list ends at 4, and no disliked period is left.
    EXPECT_EQ(panel.ed好及最好节次->text(), QStringLiteral("1(最好),2(最好),3,4"));
    EXPECT_EQ(panel.ed同嫌节次->text(), k无);
}

TEST(SettingsPanel, GuessesOutsideTheBoxesAreIgnored)
{
    TWizardSettingsPanel panel;
    // The name's counts, 5, 1 and 9, leave the second and third entries at their 4 and 3 defaults.
    panel.GuessSettingsFromFileName(QStringLiteral("高中早5上1晚9"));
    EXPECT_EQ(panel.Counts(), (std::array<int, 4>{0, 4, 3, 0}));
    // Every count box still holds a selection after the guess.
    for (QComboBox *box : panel.ed一天节数)
        EXPECT_GE(box->currentIndex(), 0);
}

TEST(SettingsPanel, DayPartCountsResizeTheRestTableAndTheDefaults)
{
    TWizardSettingsPanel panel;
    choose(panel.ed排课周期, QStringLiteral("不分单双周"));
    panel.PickRestPreset(2); // 周六周日双休
    choose(panel.ed一天节数[2], QStringLiteral("5"));
    // Added periods copy the period before them: the weekend stays at rest.
    EXPECT_EQ(panel.RestTable().HNUM, 9);
    EXPECT_EQ(panel.RestTable().at(6, 8), T作息::息);
    EXPECT_EQ(panel.RestTable().at(0, 8), T作息::作);
    EXPECT_EQ(panel.ed好及最好节次->text(), QStringLiteral("1(最好),2(最好),3,5"));
    // 2+5 = 7 periods, so the table shrinks to 7 rows and the good list is rebuilt as 1(最好),2,3.
    choose(panel.ed一天节数[1], QStringLiteral("2"));
    EXPECT_EQ(panel.ed好及最好节次->text(), QStringLiteral("1(最好),2,3"));
    EXPECT_EQ(panel.ed同嫌节次->text(), k无);
    EXPECT_EQ(panel.RestTable().HNUM, 7);
}

TEST(SettingsPanel, GoodPeriodsPickedByHandNoLongerFollowTheMorning)
{
    // Messages records each message box, and its recorder.answer is the reply given to yes/no
    // questions.
    Messages messages;
    TWizardSettingsPanel panel;
    // The handler must be registered before the call that opens the dialog; it runs once the
    // dialog is shown modally.
    onModal<TfmNewTask好及最好节次>([](TfmNewTask好及最好节次 *d) {
        // Row box 5 stands for period 6, which is why 6 is added to the text.
        d->RowBox(5)->setChecked(true);
        pressOk(d);
    });
    panel.OpenGoodPeriodsDialog();
    EXPECT_EQ(panel.ed好及最好节次->text(), QStringLiteral("1(最好),2(最好),3,5,6"));
    // Once the list is picked by hand, a new second count leaves it as it is and raises no
    // message.
    choose(panel.ed一天节数[1], QStringLiteral("6"));
    EXPECT_EQ(panel.ed好及最好节次->text(), QStringLiteral("1(最好),2(最好),3,5,6"));
    EXPECT_EQ(messages.Count(), 0);
}

TEST(SettingsPanel, InvalidItemsAreDroppedOnlyWhenTheUserAgrees)
{
    Messages messages;
    TWizardSettingsPanel panel;
    // With two morning periods, period 5 of the good list no longer exists.
    choose(panel.ed一天节数[1], QStringLiteral("3"));
    panel.ed好及最好节次->setText(QStringLiteral("1(最好),2(最好),3,9"));
    messages.recorder.answer = false;
    // Declining keeps the text unchanged, and no dialog handler is set for this call.
    panel.OpenGoodPeriodsDialog();
    EXPECT_EQ(messages.Last(), QStringLiteral("某些好节次无效，是否修正重新设置?"));
    EXPECT_EQ(messages.LastCaption(), QStringLiteral("提示"));
    EXPECT_EQ(panel.ed好及最好节次->text(), QStringLiteral("1(最好),2(最好),3,9"));

    messages.recorder.answer = true;
    onModal<TfmNewTask好及最好节次>([](TfmNewTask好及最好节次 *d) {
        // The dialog gets the list without 9; a second number of 2 marks 最好 and 1 marks a plain
        // good period.
        EXPECT_EQ(d->Value(), (TGoodPeriods{{1, 2}, {2, 2}, {3, 1}}));
        pressOk(d);
    });
    panel.OpenGoodPeriodsDialog();
    EXPECT_EQ(panel.ed好及最好节次->text(), QStringLiteral("1(最好),2(最好),3"));

    // Of these three breaks, only 1-2 reaches the dialog.
    panel.ed大课间->setText(QStringLiteral("1-2,3-4,2-9"));
    onModal<TfmNewTask大课间>([](TfmNewTask大课间 *d) {
        EXPECT_EQ(d->Value(), (QStringList{"1-2"}));
        pressOk(d);
    });
    panel.OpenLongBreakDialog();
    EXPECT_EQ(messages.Last(), QStringLiteral("某些大课间无效，是否修正重新设置?"));
    EXPECT_EQ(panel.ed大课间->text(), QStringLiteral("1-2"));
    // Accepting the corrected break list counts as a hand choice.
    EXPECT_TRUE(panel.FHanded大课间);
}

TEST(SettingsPanel, MakeUpDaysGoWhenTheCycleNoLongerHasTheirDay)
{
    TWizardSettingsPanel panel;
    choose(panel.ed排课周期, QStringLiteral("不分单双周"));
    onModal<TfmNewTask补课日次>([](TfmNewTask补课日次 *d) {
        // Day box 5 is the sixth day, 六, and half index 1 is 上午.
        d->DayBox(5)->setChecked(true);
        d->HalfBox(5)->setCurrentIndex(1);
        pressOk(d);
    });
    panel.OpenMakeUpDialog();
    EXPECT_EQ(panel.ed补课日次->text(), QStringLiteral("六上午"));
    choose(panel.ed排课周期, QStringLiteral("区分单双周"));
    EXPECT_EQ(panel.ed补课日次->text(), QStringLiteral("六上午"));
    // Under 大周循环 the make-up day 六上午 is dropped and the field falls back to k无.
    choose(panel.ed排课周期, QStringLiteral("大周循环"));
    EXPECT_EQ(panel.ed补课日次->text(), k无);
}

TEST(SettingsPanel, TheRestDialogOpensOnADoubleClickWithTheCyclesDays)
{
    TWizardSettingsPanel panel;
    // The panel is shown so the double click reaches the line edit.
    panel.show();
    onModal<TfmNewTask公休时间>([](TfmNewTask公休时间 *d) {
        EXPECT_EQ(d->Picker()->Days(), 14);
        // Clicking cell (0, 0) marks the first day's first period, which comes back as ⑴‥.
        QTest::mouseClick(d->Picker(), Qt::LeftButton, {}, d->Picker()->CellRect(0, 0).center());
        pressOk(d);
    });
    DoubleClick(panel.ed公休时间, panel.ed公休时间->rect().center());
    EXPECT_EQ(panel.ed公休时间->text(), QStringLiteral("⑴‥"));
    EXPECT_TRUE(panel.FHanded公休时间);
}

} // namespace
