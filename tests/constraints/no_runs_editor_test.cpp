// The times-without-consecutive-lessons editor: general levels, a course's
// own levels over them, run lengths, group exceptions, and the edits saved.

#include "constraints/no_runs_editor.h"
#include "constraints_fixture.h"
#include "model/tables/warning_table.h"

#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

using namespace pk;
using namespace pktest;

namespace {

// Each test starts from the school that openSchool builds with its default cycle of two weeks.
// Helpers drive the window the way the menus and combo box do, so the window reacts as it would to
// a user.
class NoRuns : public ConstraintSchool {
protected:
    void SetUp() override { openSchool(); }

    // With a nullptr master the window picks its own; the first test shows that this is the group
    // of all classes. The window is sized and shown so that cell rectangles, grabs and mouse
    // events come from a laid-out widget.
    std::unique_ptr<TFM指定时间不排节连> open(TObject *master = nullptr)
    {
        auto w = std::make_unique<TFM指定时间不排节连>(nullptr, master);
        w->resize(860, 560);
        w->show();
        return w;
    }

    static void chooseCourse(TFM指定时间不排节连 &w, const char *name)
    {
        // An empty name finds the entry with empty text, which the tests use to go back to the
        // general table. A failed ASSERT here returns only from this helper, not from the test.
        const int i = w.edCourse->findText(T(name));
        ASSERT_GE(i, 0) << name;
        w.edCourse->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to reach
        // the window's handler.
        Q_EMIT w.edCourse->activated(i);
    }

    static void chooseLength(TFM指定时间不排节连 &w, int lll)
    {
        // lll must be 1, 2 or 3, and it indexes the three menu actions in that order. Triggering
        // the action is what a menu choice does.
        QAction *a = QList<QAction *>{w.mi单节课, w.mi2节连课, w.mi3节连课}[lll - 1];
        a->trigger();
    }
};

TEST_F(NoRuns, OpensOnTheGroupOfAllClassesForRunsOfTwo)
{
    auto w = open();
    EXPECT_EQ(w->Masting(), inst->FBanGroupGKAll);
    EXPECT_EQ(w->lll(), 2);
    EXPECT_EQ(w->btnLLL->text(), T("2节连课"));
    EXPECT_EQ(w->Course(), nullptr);
    EXPECT_FALSE(w->rdG->isVisible());
    EXPECT_TRUE(w->rdR->isChecked());
    // A group's window edits the group table FRG指定时间不排节连组设. A class's window edits its own
    // FRG指定时间不排节连个设 and has no exception table.
    EXPECT_EQ(w->RG日节警戒表Ext(), inst->FBanGroupGKAll->FRG指定时间不排节连组设[2].get());
    auto a1 = open(cls("A1"));
    EXPECT_EQ(a1->RG日节警戒表Ext(), cls("A1")->FRG指定时间不排节连个设[2].get());
    EXPECT_EQ(a1->RG日节例外表(), nullptr);
}

TEST_F(NoRuns, TheGeneralTableTogglesBetweenAllowedAndTheChosenLevel)
{
    auto w = open(cls("B1"));
    TRG日节警戒表Ext &table = *cls("B1")->FRG指定时间不排节连个设[2];
    // The corner is taken once because the cell's rectangle does not move. The pixel checks the
    // painted colour, not only the table.
    const QPoint corner = CellCorner(w->FScrb->CellRect(3, 4));
    ClickCell(w->FScrb, 3, 4);
    EXPECT_EQ(table.GeneralDH(3, 4), EType::R);
    EXPECT_EQ(w->CellCaption(3, 4), T("!不排"));
    EXPECT_EQ(PixelAt(w->FScrb, corner), QColor(0xFF, 0x00, 0x00));
    ClickCell(w->FScrb, 3, 4);
    EXPECT_EQ(table.GeneralDH(3, 4), EType::G);
    EXPECT_EQ(PixelAt(w->FScrb, corner), QColor(0x00, 0xFF, 0x00));
    // Switching to rdY changes what the next click on an allowed cell writes; a click on a written
    // cell still goes back to G.
    w->rdY->setChecked(true);
    ClickCell(w->FScrb, 3, 4);
    EXPECT_EQ(table.GeneralDH(3, 4), EType::Y);
    EXPECT_EQ(PixelAt(w->FScrb, corner), QColor(0xFF, 0xFF, 0x00));
}

TEST_F(NoRuns, ACoursesOwnLevelsFollowTheGeneralTableUntilSet)
{
    auto w = open(cls("A1"));
    TRG日节警戒表Ext &table = *cls("A1")->FRG指定时间不排节连个设[2];
    // The general cell is made R first, so the course's eNull (following the general table) is
    // told apart from the general R.
    ClickCell(w->FScrb, 0, 0); // general: forbidden
    chooseCourse(*w, "语文");
    EXPECT_TRUE(w->rdG->isVisible());
    const QPoint corner = CellCorner(w->FScrb->CellRect(0, 0));
    // The course follows the general table everywhere: grey.
    EXPECT_EQ(w->LevelAt(0, 0), EType::eNull);
    EXPECT_EQ(PixelAt(w->FScrb, corner), QColor(0x80, 0x80, 0x80));

    const struct {
        QRadioButton *rd;
        EType level;
        QColor colour;
    } levels[] = {
        {w->rdG, EType::G, QColor(0x00, 0xFF, 0x00)},
        {w->rdY, EType::Y, QColor(0xFF, 0xFF, 0x00)},
        {w->rdR, EType::R, QColor(0xFF, 0x00, 0x00)},
    };
    // For each level, one click writes it for the course and a second click takes it back to
    // eNull, painted grey.
    for (const auto &l : levels) {
        l.rd->setChecked(true);
        ClickCell(w->FScrb, 0, 0);
        EXPECT_EQ(table.CourseDHGet(course("语文"), 0, 0), l.level);
        EXPECT_EQ(PixelAt(w->FScrb, corner), l.colour);
        ClickCell(w->FScrb, 0, 0);
        EXPECT_EQ(table.CourseDHGet(course("语文"), 0, 0), EType::eNull);
        EXPECT_EQ(PixelAt(w->FScrb, corner), QColor(0x80, 0x80, 0x80));
    }
    // None of the course clicks reached the general table, which still holds the R from the first
    // click.
    EXPECT_EQ(table.GeneralDH(0, 0), EType::R);

    // "取消" takes a course's own level away; "允许排" gives it G.
    RightDownCell(w->FScrb, 1, 1);
    EXPECT_TRUE(w->mi取消->isVisible());
    ChooseInMenu(T("允许排"));
    EXPECT_EQ(table.CourseDHGet(course("语文"), 1, 1), EType::G);
    RightDownCell(w->FScrb, 1, 1);
    ChooseInMenu(T("取消"));
    EXPECT_EQ(table.CourseDHGet(course("语文"), 1, 1), EType::eNull);

    // Back to the general table: "允许排" goes away, "不排(尽量)" takes its place.
    w->rdG->setChecked(true);
    // rdG is checked just before this, so the test sees the window move the check off the button
    // it hides, onto rdY.
    chooseCourse(*w, "");
    EXPECT_EQ(w->Course(), nullptr);
    EXPECT_FALSE(w->rdG->isVisible());
    EXPECT_TRUE(w->rdY->isChecked());
    RightDownCell(w->FScrb, 1, 1);
    EXPECT_FALSE(w->mi取消->isVisible());
    // The right press leaves a popup open; it is closed so that no menu stays active for the next
    // steps.
    CloseMenu();
}

// Each run length has its own table in FRG指定时间不排节连个设, indexed by lll. The click at (2,2) at length
// 2 is not seen at length 1, and the click at (2,3) at length 1 is not seen at length 3.
TEST_F(NoRuns, EachRunLengthShowsItsOwnTables)
{
    auto w = open(cls("A2"));
    ClickCell(w->FScrb, 2, 2);
    chooseLength(*w, 1);
    EXPECT_EQ(w->btnLLL->text(), T("单节课"));
    EXPECT_EQ(w->LevelAt(2, 2), EType::G);
    EXPECT_EQ(PixelAt(w->FScrb, CellCorner(w->FScrb->CellRect(2, 2))), QColor(0x00, 0xFF, 0x00));
    ClickCell(w->FScrb, 2, 3);
    chooseLength(*w, 3);
    EXPECT_EQ(w->btnLLL->text(), T("3节连课"));
    EXPECT_EQ(w->LevelAt(2, 3), EType::G);
    const auto &tables = cls("A2")->FRG指定时间不排节连个设;
    EXPECT_EQ(tables[1]->GeneralDH(2, 3), EType::R);
    EXPECT_EQ(tables[2]->GeneralDH(2, 2), EType::R);
    EXPECT_EQ(tables[1]->GeneralDH(2, 2), EType::G);
    // Length 3 was only shown, never clicked, so its count is zero.
    EXPECT_EQ(tables[3]->GeneralYRDHCount(), 0);
}

// Where the pictures a and b of the same size differ, as a box.
QRect differing(const QImage &a, const QImage &b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // A pixel counts as different when the summed channel difference passes 30, so small
            // rendering noise is ignored. For example, (255,0,0) against (240,0,0) differs by 15
            // and is ignored. The box grows by union and stays empty when nothing differs.
            if (qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue()) > 30)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// The run-length button shows each length's text whole with the menu's
// arrow clear of its last character, at one width for every length: the
// text's ink (the button against itself without text) ends left of the
// arrow's (the button without text against itself without menu).
TEST_F(NoRuns, TheRunLengthButtonShowsEachTextClearOfTheArrow)
{
    auto w = open();
    // Pending layout events are handled before the width of length 2 becomes the reference.
    QApplication::processEvents();
    QToolButton *button = w->btnLLL;
    QMenu *menu = button->menu();
    const int width = button->width();
    for (int lll = 1; lll <= 3; ++lll) {
        chooseLength(*w, lll);
        QApplication::processEvents();
        EXPECT_EQ(button->width(), width) << lll;
        const QString text = button->text();
        const QImage whole = button->grab().toImage();
        // Each grab removes one more part: without text only the arrow is left, and without the
        // menu the bare button is left. Text and menu are put back before the next length.
        button->setText(QString());
        const QImage arrowOnly = button->grab().toImage();
        button->setMenu(nullptr);
        const QImage bare = button->grab().toImage();
        button->setMenu(menu);
        button->setText(text);
        const QRect ink = differing(whole, arrowOnly);
        const QRect arrow = differing(arrowOnly, bare);
        ASSERT_FALSE(ink.isEmpty()) << lll;
        ASSERT_FALSE(arrow.isEmpty()) << lll;
        EXPECT_LT(ink.right() + 2, arrow.left()) << text.toStdString() << ": text to " << ink.right()
                                                 << ", arrow from " << arrow.left();
        EXPECT_GT(ink.left(), 2) << lll;
    }
    // The menu still drops down from the button.
    EXPECT_EQ(button->menu(), menu);
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
}

TEST_F(NoRuns, AGroupExceptsClassesPerRunLength)
{
    auto w = open(banGroup("实验班"));
    // The click gives the cell the default R first, so the caption has a level before the
    // exception count is added.
    ClickCell(w->FScrb, 1, 0);
    RightDownCell(w->FScrb, 1, 0);
    EXPECT_TRUE(w->mi设置例外班级->isVisible());
    EXPECT_FALSE(w->mi取消->isVisible());
    QStringList offered;
    // The picker is modal and opens inside the menu choice, so its answer must be registered
    // before ChooseInMenu.
    AnswerPicker(T("例外班级"), {T("B1")}, &offered);
    ChooseInMenu(T("设置例外班级"));
    EXPECT_EQ(offered, (QStringList{T("A1"), T("B1")}));
    EXPECT_EQ(w->CellCaption(1, 0), T("!不排-1"));
    // The caption's suffix "-1" counts the one excepted class, which is stored in FRG指定时间不排节连组设例外
    // for length 2.
    EXPECT_EQ(banGroup("实验班")->FRG指定时间不排节连组设例外[2]->GetDHVAsArray(1, 0), (QList<TObject *>{cls("B1")}));
    // Another run length has its own exceptions.
    chooseLength(*w, 3);
    // Length 3 has neither a level nor exceptions at (1,0), so its caption is empty.
    EXPECT_EQ(w->CellCaption(1, 0), QString());
    chooseLength(*w, 2);
    RightDownCell(w->FScrb, 1, 0);
    ChooseInMenu(T("清除例外班级"));
    EXPECT_EQ(w->CellCaption(1, 0), T("!不排"));

    // A single class has no exceptions, so both exception items are hidden; the menu is then
    // closed by hand.
    auto single = open(cls("A1"));
    RightDownCell(single->FScrb, 1, 0);
    EXPECT_FALSE(single->mi设置例外班级->isVisible());
    EXPECT_FALSE(single->mi清除例外班级->isVisible());
    CloseMenu();
}

TEST_F(NoRuns, HeadDoubleClicksToggleTheirDayOrPeriod)
{
    auto w = open(cls("A1"));
    TRG日节警戒表Ext &table = *cls("A1")->FRG指定时间不排节连个设[2];
    ClickCell(w->FScrb, 4, 1);
    w->rdY->setChecked(true);
    // The day head toggles each cell on its own. The R that the click put at (4,1) goes back to G,
    // and every other working cell of day 4 takes Y.
    DoubleClick(w->FScrb, w->FScrb->DayHeadRect(4).center());
    for (int h = 0; h < 7; ++h)
        EXPECT_EQ(table.GeneralDH(4, h), h == 1 ? EType::G : EType::Y) << h;
    // Period 7 of day 4 is at rest and is never written.
    EXPECT_EQ(table.GeneralDH(4, 7), EType::G); // at rest
}

TEST_F(NoRuns, WithoutASelectedMasterThePickerIsGreyAndWritesNothing)
{
    auto w = open(cls("A1"));
    w->lvMasts->clearSelection();
    EXPECT_EQ(w->Masting(), nullptr);
    EXPECT_FALSE(w->FScrb->isEnabled());
    EXPECT_EQ(PixelAt(w->FScrb, CellCorner(w->FScrb->CellRect(0, 0))), colours::kNoMaster);
    ClickCell(w->FScrb, 0, 0);
    // Neither a mouse click nor a direct CellClick writes to the class table or to the group of
    // all classes while no master is selected.
    w->CellClick(0, 0);
    EXPECT_EQ(cls("A1")->FRG指定时间不排节连个设[2]->GeneralYRDHCount(), 0);
    EXPECT_EQ(inst->FBanGroupGKAll->FRG指定时间不排节连组设[2]->GeneralYRDHCount(), 0);
    w->lvMasts->setCurrentRow(0);
    EXPECT_TRUE(w->FScrb->isEnabled());
}

TEST_F(NoRuns, EditsThroughTheWindowSaveAsTheSameEditsOnTheTables)
{
    // The level, the course and the length carry over between steps. At length 3 the course 体育
    // takes Y at (2,5); after SelectMaster, B1 takes Y at (3,3) at length 1 in its general table.
    const QJsonObject viaWindow = savedAfter([&] {
        auto w = open(banGroup("实验班"));
        ClickCell(w->FScrb, 0, 1);
        AnswerPicker(T("例外班级"), {T("A1")});
        RightDownCell(w->FScrb, 0, 1);
        ChooseInMenu(T("设置例外班级"));
        chooseCourse(*w, "体育");
        w->rdG->setChecked(true);
        ClickCell(w->FScrb, 0, 1);
        chooseLength(*w, 3);
        w->rdY->setChecked(true);
        ClickCell(w->FScrb, 2, 5);
        w->SelectMaster(cls("B1"));
        chooseCourse(*w, "");
        chooseLength(*w, 1);
        ClickCell(w->FScrb, 3, 3);
    });
    // savedAfter reopens from start each time, so this direct run does not see the window's edits.
    const QJsonObject direct = savedAfter([&] {
        TBanGroup *g = banGroup("实验班");
        g->FRG指定时间不排节连组设[2]->GeneralDHSet(0, 1, EType::R);
        g->FRG指定时间不排节连组设例外[2]->DHAddObj(0, 1, cls("A1"));
        g->FRG指定时间不排节连组设[2]->CourseDHSet(course("体育"), 0, 1, EType::G);
        g->FRG指定时间不排节连组设[3]->CourseDHSet(course("体育"), 2, 5, EType::Y);
        cls("B1")->FRG指定时间不排节连个设[1]->GeneralDHSet(3, 3, EType::Y);
    });
    EXPECT_EQ(jsonDiff(viaWindow, direct), QStringList());
    EXPECT_NE(viaWindow, start);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

} // namespace
