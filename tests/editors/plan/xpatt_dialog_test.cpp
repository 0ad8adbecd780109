/*
 * Drives the combination dialog for a new or a browsed combination by simulated presses on its
 * grid. It checks column heads, cell menus, colours, geometry and the element list the dialog
 * keeps. OpenNew opens a dialog and caches its grid in box, and every helper then presses a head
 * or a cell and acts on the menu that press opens. A class must be set on the trailing empty head
 * before courses can go into that column, because the cells under the empty head open no menu.
 */
#include "editors/plan/xpatt_dialog.h"

#include "plan_fixture.h"

#include <QTest>

using namespace pk;
using namespace pk::testing;

namespace {

class XPattDialog : public PlanTest {
protected:
    // Replaces any earlier dialog, which destroys it, so box is taken again from the new one; q
    // decides the kind that lbQ then shows.
    void OpenNew(QType q = QType::正)
    {
        dialog.reset(TFMXPatt::CreateAsNew(nullptr, q));
        dialog->show();
        box = dialog->FVMBox;
    }
    // The head's menu entry, as the user picks it.
    void SetClass(int head, const char *ban)
    {
        // ASSERT_EQ only returns from this helper, so when another menu opens the calling test is
        // marked failed but goes on.
        QTest::mousePress(box->Head(head), Qt::LeftButton, {}, QPoint(5, 5));
        QMenu *m = OpenMenu();
        ASSERT_EQ(m, dialog->pmHead);
        Choose(m, U("设置为:") + U(ban));
    }
    // The cell's course entry; the entries enabled when the menu opened.
    QStringList ChooseCourse(int pos, int head, int week, const char *course)
    {
        // Collects the enabled captions before choosing, so callers can check what was offered; a
        // null course closes the menu unchosen, which lets a test read the entries of a filled
        // cell.
        QTest::mousePress(box->Cell(pos, head, week), Qt::LeftButton, {}, QPoint(5, 5));
        QMenu *m = OpenMenu();
        EXPECT_EQ(m, dialog->pmCell);
        QStringList enabled;
        // With no menu the list comes back empty; the EXPECT above has already recorded the
        // failure.
        if (!m)
            return enabled;
        for (QAction *a : m->actions())
            if (!a->isSeparator() && a->isEnabled())
                enabled.append(a->text());
        if (course)
            Choose(m, U(course));
        else
            m->close();
        return enabled;
    }
    // Captions of all heads from left to right, including the trailing empty head.
    QStringList Heads() const
    {
        QStringList r;
        for (int h = 0; h < box->HeadCount(); ++h)
            r.append(box->Head(h)->Text());
        return r;
    }
    // week picks the sub-column under a class head; 0 is the first.
    QString CellText(int pos, int head, int week = 0) const { return box->Cell(pos, head, week)->Text(); }

    // box points into this dialog, so it goes stale whenever dialog is reset and must be fetched
    // again.
    std::unique_ptr<TFMXPatt> dialog;
    TVMBox *box = nullptr;
};

TEST_F(XPattDialog, ClassColumnsAndTheirCells)
{
    OpenNew();
    EXPECT_EQ(dialog->lbQ->text(), U("正"));
    // A new combination shows OK and Cancel; Close appears only when browsing, as the last test
    // checks.
    EXPECT_TRUE(dialog->btnOK->isVisible() && dialog->BtnCancel->isVisible());
    EXPECT_FALSE(dialog->btnClose->isVisible());
    EXPECT_GE(box->Rows(), 2);
    // Before any class is set there is only the empty head, with a grey ground and darker cells.
    EXPECT_EQ(Heads(), QStringList{U("╋设置班级")});
    EXPECT_EQ(box->Head(0)->GroundColor(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(box->Cell(0, 0, 0)->GroundColor(), QColor(0x80, 0x80, 0x80));
    QTest::mousePress(box->Cell(0, 0, 0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(OpenMenu(), nullptr) << "the empty column's cells open nothing";

    // Setting a class turns the empty head into that class's column and appends a fresh empty head
    // after it.
    SetClass(0, "一班");
    EXPECT_EQ(Heads(), (QStringList{U("一班"), U("╋设置班级")}));
    EXPECT_EQ(box->Head(0)->GroundColor(), QColor(0xE6, 0xF0, 0xFB));
    EXPECT_EQ(box->Cell(1, 0, 0)->GroundColor(), QColor(0xC0, 0xC0, 0xC0));
    // The class head gains a remove mark, which the removal test below clicks.
    EXPECT_NE(box->Head(0)->FBtnX, nullptr);
    // Columns are 60 px wide with a 1 px gap: the first starts at x=1, so the second starts at
    // 1+60+1=62; rows step the same way, so after the head row at y=1 and row 0 at y=62, row 1
    // sits at y=123.
    EXPECT_EQ(box->Head(1)->geometry(), QRect(62, 1, 60, 60));
    EXPECT_EQ(box->Cell(1, 1, 0)->geometry(), QRect(62, 123, 60, 60));

    // Only courses the class takes, and nothing while the cell holds one.
    EXPECT_EQ(ChooseCourse(0, 0, 0, "英语"), (QStringList{U("语文"), U("英语")}));
    EXPECT_EQ(CellText(0, 0), U("英语"));
    // Filling the cell changes its ground away from the grey of an empty class cell.
    EXPECT_EQ(box->Cell(0, 0, 0)->GroundColor(), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(ChooseCourse(0, 0, 0, nullptr), QStringList{U("清除")});

    // The head menu offers classes not shown yet, and only on the empty head.
    QTest::mousePress(box->Head(1), Qt::LeftButton, {}, QPoint(5, 5));
    // The menu is read here by hand because SetClass would choose an entry at once; OpenMenu is
    // called again only to close it.
    QStringList offered;
    for (QAction *a : OpenMenu()->actions())
        if (!a->isSeparator() && a->isEnabled())
            offered.append(a->text());
    OpenMenu()->close();
    // 一班 already has a column, so only the other classes are offered.
    EXPECT_EQ(offered, (QStringList{U("设置为:二班"), U("设置为:三班")}));
    SetClass(1, "三班");
    ChooseCourse(0, 1, 0, "语文");
    // Two cells filled with two separate elements give two entries.
    EXPECT_EQ(dialog->FEleans.size(), 2);

    // The cell's remove mark clears it.
    QTest::mouseClick(box->Cell(0, 0, 0)->FBtnX, Qt::LeftButton);
    // Pending events are processed so the click's effect shows before the grid is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(CellText(0, 0).isEmpty());
    // Only 三班's 语文 stays.
    EXPECT_EQ(dialog->FEleans.size(), 1);
}

TEST_F(XPattDialog, TwoWeeksGiveEachClassTwoSubColumns)
{
    Build(2);
    OpenNew();
    SetClass(0, "一班");
    EXPECT_EQ(box->Head(0)->geometry(), QRect(1, 1, 121, 60));
    EXPECT_EQ(box->Cell(0, 0, 1)->geometry(), QRect(62, 62, 60, 60));
    ChooseCourse(0, 0, 0, "语文");
    ChooseCourse(0, 0, 1, "英语");
    EXPECT_EQ(CellText(0, 0, 0), U("语文"));
    EXPECT_EQ(CellText(0, 0, 1), U("英语"));
    dialog->btnOK->click();
    ASSERT_NE(dialog->FPatt, nullptr) << messages.Last().toStdString();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->FPatt->FParkets.size(), 0) << "a new combination has no lessons";
    ExpectConsistent("odd and even week");
}

TEST_F(XPattDialog, CombinedElementFillsEveryClassColumnAddingMissingOnes)
{
    // merged is a combined element covering 一班's and 二班's 语文; picking 语文 for 一班 puts this element
    // in place, as the FEleans check shows.
    TElem *merged = TElem::MNT_合班课New({ElemOf("一班", "语文"), ElemOf("二班", "语文")});
    OpenNew();
    SetClass(0, "一班");
    ChooseCourse(1, 0, 0, "语文");
    EXPECT_EQ(Heads(), (QStringList{U("一班"), U("二班"), U("╋设置班级")})) << "the other class's column comes";
    EXPECT_EQ(CellText(1, 1), U("语文"));
    // The dialog keeps one entry for the combined element, although it fills two cells.
    EXPECT_EQ(dialog->FEleans, QList<TElean *>{merged->Elean(0, 1)});
    // Clearing it in either column clears both.
    Choose((QTest::mousePress(box->Cell(1, 1, 0), Qt::LeftButton, {}, QPoint(5, 5)), OpenMenu()), U("清除"));
    EXPECT_TRUE(CellText(1, 0).isEmpty() && CellText(1, 1).isEmpty());
    EXPECT_TRUE(dialog->FEleans.isEmpty());

    // A class busy at that position refuses the combined element.
    ChooseCourse(0, 1, 0, "语文");
    ASSERT_EQ(CellText(0, 1), U("语文"));
    Choose((QTest::mousePress(box->Cell(0, 1, 0), Qt::LeftButton, {}, QPoint(5, 5)), OpenMenu()), U("清除"));
    // Elem gives 二班 a 英语 element, which is then placed in 二班's row 0 so that 二班 is busy there.
    Elem("英语", {"二班"}, {}, 1);
    ChooseCourse(0, 1, 0, "英语");
    const int before = messages.Count();
    ChooseCourse(0, 0, 0, "语文");
    // Choosing 一班's 语文 at row 0 would need 二班's cell too, so one message is shown and neither cell
    // is filled.
    EXPECT_EQ(messages.Count(), before + 1);
    EXPECT_TRUE(CellText(0, 0).isEmpty());
    // Only 二班's 英语 remains.
    EXPECT_EQ(dialog->FEleans.size(), 1);
}

TEST_F(XPattDialog, RemovingAClassTakesItsWeekHoursAndMovesLaterColumnsLeft)
{
    OpenNew();
    SetClass(0, "一班");
    SetClass(1, "二班");
    SetClass(2, "三班");
    ChooseCourse(0, 0, 0, "英语");
    ChooseCourse(0, 1, 0, "语文");
    ChooseCourse(1, 2, 0, "英语");
    // Removing 一班 drops its column; 二班 and 三班 move one column left and keep their cells.
    QTest::mouseClick(box->Head(0)->FBtnX, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Heads(), (QStringList{U("二班"), U("三班"), U("╋设置班级")}));
    EXPECT_EQ(CellText(0, 0), U("语文"));
    // 三班's 英语 was in column 2 at row 1 and is now in column 1.
    EXPECT_EQ(CellText(1, 1), U("英语"));
    EXPECT_EQ(dialog->FEleans, (QList<TElean *>{ElemOf("二班", "语文")->Elean(0, 0), ElemOf("三班", "英语")->Elean(0, 1)}))
        << "一班's week-hour left with its column";
    // HeadOf follows the move: 三班 maps to the second head, and the removed class maps to none.
    EXPECT_EQ(box->HeadOf(Ban("三班")), box->Head(1));
    EXPECT_EQ(box->HeadOf(Ban("一班")), nullptr);
    // Column 1 now belongs to 三班, so the course lands there and not in the old column 2.
    ChooseCourse(0, 1, 0, "语文");
    EXPECT_EQ(CellText(0, 1), U("语文")) << "a moved column fills its own cells";
    EXPECT_TRUE(CellText(0, 2).isEmpty());

    dialog->btnOK->click();
    ASSERT_NE(dialog->FPatt, nullptr) << messages.Last().toStdString();
    // The two remaining classes are the ones in the result.
    EXPECT_EQ(dialog->FPatt->GetBans().size(), 2);
}

TEST_F(XPattDialog, RefusalsKeepTheDialogOpenAndBrowsingShowsTheDefinition)
{
    OpenNew();
    SetClass(0, "一班");
    ChooseCourse(0, 0, 0, "语文");
    ChooseCourse(1, 0, 0, "语文");
    // One class with two cells is refused: the message carries the prompt caption, the dialog
    // stays open and the task gains no combination.
    dialog->btnOK->click();
    EXPECT_EQ(messages.Last(), U("定义过于简单！"));
    EXPECT_EQ(messages.LastCaption(), U("提示"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(inst->FXPatts.size(), 0);
    // Adding a second class makes the same definition acceptable.
    SetClass(1, "三班");
    ChooseCourse(1, 1, 0, "英语");
    dialog->btnOK->click();
    ASSERT_NE(dialog->FPatt, nullptr);
    // patt is kept for browsing after the next OpenNew destroys this dialog; the task still counts
    // it below.
    TPatt *patt = dialog->FPatt;

    // The same definition again is refused.
    OpenNew();
    SetClass(0, "一班");
    ChooseCourse(0, 0, 0, "语文");
    ChooseCourse(1, 0, 0, "语文");
    SetClass(1, "三班");
    ChooseCourse(1, 1, 0, "英语");
    dialog->btnOK->click();
    EXPECT_EQ(messages.Last(), U("与其它组合关联课的定义重复！"));
    // Cancel after the refusal leaves only the first combination in the task.
    dialog->BtnCancel->click();
    EXPECT_EQ(inst->FXPatts.size(), 1);

    // Browsing shows the saved combination with plView disabled and only Close visible.
    dialog.reset(TFMXPatt::CreateAsBrowse(nullptr, patt));
    dialog->show();
    box = dialog->FVMBox;
    EXPECT_FALSE(dialog->plView->isEnabled());
    EXPECT_TRUE(dialog->btnClose->isVisible());
    EXPECT_FALSE(dialog->btnOK->isVisible());
    EXPECT_EQ(Heads(), (QStringList{U("一班"), U("三班"), U("╋设置班级")}));
    EXPECT_EQ(CellText(0, 0), U("语文"));
    EXPECT_EQ(CellText(1, 0), U("语文"));
    EXPECT_EQ(CellText(1, 1), U("英语"));
    // Cells the definition does not use stay empty.
    EXPECT_TRUE(CellText(0, 1).isEmpty());
    ExpectConsistent("a combination defined");
}

} // namespace
