// The pre-scheduling table: the grid and its odd/even halves, the value
// items of the cell menu by master and operation content, the weeks each
// command changes, group exceptions, and the edits saved.

#include "constraints/master_bar.h"
#include "constraints/preschedule_table.h"
#include "constraints_fixture.h"
#include "model/tables/preset_table.h"

#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

using namespace pk;
using namespace pktest;

namespace {

using TCell = TFM预排表::TCell;
// Fill colour the grid paints over a week that holds something; kWhite is an empty week, and the
// tests sample single pixels to tell the two apart.
const QColor kHaving(0x91, 0xB3, 0xD9);
const QColor kWhite(Qt::white);

// SetUp opens a school whose cycle has two weeks, so cells have odd and even halves; the one-week
// test resets and reopens with openSchool(1), which gives Weeks() == 1.
class Preschedule : public ConstraintSchool {
protected:
    void SetUp() override { openSchool(2); }

    // The window is shown before a master is set, and the master is set only when one is given, so
    // a window opened without one keeps Master() null. The returned pointer has no parent, so the
    // window is destroyed when it leaves scope.
    std::unique_ptr<TFM预排表> open(TBT bt, TObject *master = nullptr)
    {
        auto w = std::make_unique<TFM预排表>(nullptr, bt);
        w->show();
        if (master)
            w->SetMaster(master);
        return w;
    }

    // Presses the cell (which opens its menu) and chooses the item.
    static void choose(TFM预排表 &w, const TCell &cell, const QString &item)
    {
        // A press at the cell's centre opens its menu; the release follows, and ChooseInMenu then
        // picks the item from that menu.
        QTest::mousePress(w.FScrb, Qt::LeftButton, {}, w.FScrb->CellRect(cell).center());
        QTest::mouseRelease(w.FScrb, Qt::LeftButton, {}, w.FScrb->CellRect(cell).center());
        ChooseInMenu(item);
    }

    static QStringList menuOf(TFM预排表 &w, const TCell &cell)
    {
        // The menu is read and closed while the button is still down, and only then released.
        // EXPECT_NE reports a press that opened no menu, and the empty list lets the test go on.
        // Tests also call this just to show the menu, after which the enabled state of the split
        // and merge items is checked.
        QTest::mousePress(w.FScrb, Qt::LeftButton, {}, w.FScrb->CellRect(cell).center());
        QMenu *menu = OpenMenu();
        EXPECT_NE(menu, nullptr);
        const QStringList texts = menu ? MenuTexts(menu) : QStringList();
        CloseMenu();
        QTest::mouseRelease(w.FScrb, Qt::LeftButton, {}, w.FScrb->CellRect(cell).center());
        return texts;
    }

    // Captions of the window's value items in their order; they change with the chosen operation
    // content (Set预排操作内容).
    static QStringList valueItems(TFM预排表 &w)
    {
        QStringList r;
        for (const TFM预排表::TValue &v : w.ValueItems())
            r.append(v.caption);
        return r;
    }

    // Samples one pixel at an offset from the cell's top-left corner: {3, 3} lies in the left
    // (odd) half of a plain cell and {width - 3, 3} in the right (even) half.
    static QColor at(TFM预排表 &w, const TCell &cell, QPoint offset)
    {
        return PixelAt(w.FScrb, w.FScrb->CellRect(cell).topLeft() + offset);
    }

    // The week comes first, as in the WDH setters, while GetDH takes day then hour and is indexed
    // by week; week 0 is the odd week and week 1 the even one.
    static TRG预排表::TWDHValue valueAt(TRG预排表 &t, int w, int d, int h) { return t.GetDH(d, h)[w]; }
};

// Worked numbers: the widths sum to 120 + 120 + 3 × 119 = 597, and 60 + 597 plus four one-pixel
// gaps gives 661. The heights sum to 48 + 7 × 47 = 377, and 40 + 377 plus seven gaps gives 424.
// The leftover pixel goes to the first column and the first row.
TEST_F(Preschedule, TheGridFillsItsBoxAsTheFittedLayoutSays)
{
    // Eight periods a day: the box of 661 × 424 pixels.
    inst.reset();
    // The fixture's school is dropped first, and a fresh task is built from JSON with a single
    // class, A1, created by hand.
    QJsonObject jo = taskObject(calenObject(1, 5, 0, 4, 4, 0));
    addKindGroups(jo);
    inst = TInst::CreateFromJosn(jo);
    TBan::MNT_New(T("A1"));
    auto w = open(TDim::班);
    TPrescheduleGrid *g = w->FScrb;
    ASSERT_EQ(g->size(), QSize(661, 424));
    QList<int> lefts, widths, tops, heights;
    for (const TLeftWidth &c : g->Columns()) {
        lefts.append(c.Left);
        widths.append(c.Width);
    }
    for (const TTopHeight &r : g->Rows()) {
        tops.append(r.Top);
        heights.append(r.Height);
    }
    EXPECT_EQ(widths, (QList<int>{120, 120, 119, 119, 119}));
    EXPECT_EQ(lefts.first(), 60);
    EXPECT_EQ(heights, (QList<int>{48, 47, 47, 47, 47, 47, 47, 47}));
    EXPECT_EQ(tops.first(), 40);
    EXPECT_EQ(lefts.last() + widths.last(), 661);
    EXPECT_EQ(tops.last() + heights.last(), 424);
}

TEST_F(Preschedule, InAOneWeekCycleEveryCellIsPlainAndCannotSplit)
{
    inst.reset();
    openSchool(1);
    auto w = open(TDim::班, cls("A1"));
    EXPECT_EQ(w->FScrb->Weeks(), 1);
    const TCell cell{0, 0, TWeekKind::wkO};
    // Only the menu's side effect matters here: with one week, neither split nor merge is enabled
    // for the cell.
    menuOf(*w, cell);
    EXPECT_FALSE(w->mi单双周拆分->isEnabled());
    EXPECT_FALSE(w->mi单双周合并->isEnabled());
    choose(*w, cell, T("语文"));
    EXPECT_EQ(w->ContentGet(cell).size(), 1);
    EXPECT_EQ(valueAt(*cls("A1")->FRG个设预排表, 0, 0, 0).Course, course("语文"));
    // The commands themselves refuse.
    w->SplitCell(cell);
    EXPECT_EQ(messages.Last(), T("TFM预排表.mi单双周拆分Click"));
    EXPECT_FALSE(w->FScrb->Split(0, 0));
}

TEST_F(Preschedule, ACellShowsBothWeeksOnceWhenTheyAgreeAndSideBySideOtherwise)
{
    auto w = open(TDim::班, cls("A1"));
    TRG预排表 &table = *cls("A1")->FRG个设预排表;
    // The wkO cell is the plain, unsplit cell covering both weeks; choosing into it writes weeks 0
    // and 1 alike.
    const TCell plain{1, 1, TWeekKind::wkO};
    const int width = w->FScrb->CellRect(plain).width();
    choose(*w, plain, T("语文"));
    EXPECT_EQ(valueAt(table, 0, 1, 1).Course, course("语文"));
    EXPECT_EQ(valueAt(table, 1, 1, 1).Course, course("语文"));
    EXPECT_EQ(w->ContentGet(plain).size(), 1);
    EXPECT_EQ(at(*w, plain, {3, 3}), kHaving);
    EXPECT_EQ(at(*w, plain, {width - 3, 3}), kHaving);

    // 语文 in the odd week only: the left half alone is filled.
    table.WDHSetCourse(1, 1, 1, nullptr);
    // The even week is cleared on the table itself, and update() repaints the grid before its
    // pixels are read.
    w->FScrb->update();
    // ContentGet gives one part when both weeks agree and two (odd first) when they differ.
    EXPECT_EQ(w->ContentGet(plain).size(), 2);
    EXPECT_EQ(at(*w, plain, {3, 3}), kHaving);
    EXPECT_EQ(at(*w, plain, {width - 3, 3}), kWhite);

    // Split, the even half gets 数学-高一's course for week 1 only.
    choose(*w, plain, T("单双周拆分"));
    // Once split, the plain cell no longer exists and the odd and even halves are separate cells.
    ASSERT_TRUE(w->FScrb->Split(1, 1));
    const TCell odd{1, 1, TWeekKind::wk单}, even{1, 1, TWeekKind::wk双};
    EXPECT_FALSE(w->FScrb->HasCell(plain));
    choose(*w, even, T("数学"));
    EXPECT_EQ(valueAt(table, 0, 1, 1).Course, course("语文"));
    EXPECT_EQ(valueAt(table, 1, 1, 1).Course, course("数学"));
    EXPECT_EQ(at(*w, odd, {3, 3}), kHaving);
    EXPECT_EQ(at(*w, even, {3, 3}), kHaving);
    menuOf(*w, odd);
    EXPECT_TRUE(w->mi单双周合并->isEnabled());
    EXPECT_FALSE(w->mi单双周拆分->isEnabled());

    // Merged again, the two weeks show side by side; the table is unchanged.
    choose(*w, odd, T("单双周合并"));
    EXPECT_FALSE(w->FScrb->Split(1, 1));
    const QList<TFM预排表::TWeekContent> parts = w->ContentGet(plain);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].course, course("语文"));
    EXPECT_EQ(parts[1].course, course("数学"));
    // Streaming the last message makes a stray message visible in the failure output.
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

// The split mark belongs to the grid and survives moving to A2 and back through the master bar's
// buttons.
TEST_F(Preschedule, SplitMarksStayWhileTheMasterChanges)
{
    auto w = open(TDim::班, cls("A1"));
    choose(*w, {2, 3, TWeekKind::wkO}, T("单双周拆分"));
    w->masterBar->btnNext->click();
    EXPECT_EQ(w->Master(), cls("A2"));
    w->masterBar->btnPrior->click();
    EXPECT_EQ(w->Master(), cls("A1"));
    EXPECT_TRUE(w->FScrb->Split(2, 3));
    EXPECT_TRUE(w->FScrb->HasCell({2, 3, TWeekKind::wk双}));
}

TEST_F(Preschedule, ASingleClassIsOfferedItsCoursesTeachersAndElements)
{
    auto w = open(TDim::班, cls("A2"));
    // Operation content index 0 is 科目, 1 the teachers, and 2 course plus teachers. The teacher
    // item 李_王 joins the two teachers of A2's 数学, and for a teacher master the items are his
    // classes.
    EXPECT_EQ(w->rd操作内容[1]->text(), T("任课教师"));
    EXPECT_EQ(valueItems(*w), (QStringList{T("语文"), T("数学")}));
    w->Set预排操作内容(1);
    EXPECT_EQ(valueItems(*w), (QStringList{T("张"), T("李_王")}));
    w->Set预排操作内容(2);
    EXPECT_EQ(valueItems(*w), (QStringList{T("语文 张"), T("数学 李_王")}));
    // The menu lists them after its own items.
    const QStringList menu = menuOf(*w, {0, 0, TWeekKind::wkO});
    EXPECT_EQ(menu.mid(menu.size() - 2), (QStringList{T("语文 张"), T("数学 李_王")}));
    // The exception item is hidden for a single class; it serves groups only.
    EXPECT_FALSE(w->mi例外设置->isVisible());

    auto t = open(TDim::师, teacher("李"));
    EXPECT_EQ(t->rd操作内容[2]->text(), T("科目+任课班级"));
    t->Set预排操作内容(1);
    EXPECT_EQ(valueItems(*t), (QStringList{T("A1"), T("A2"), T("B1")}));
    t->Set预排操作内容(2);
    EXPECT_EQ(valueItems(*t), (QStringList{T("数学 A1"), T("数学 A2"), T("数学 B1")}));
}

TEST_F(Preschedule, CommandsChangeOnlyWhatTheirContentNames)
{
    auto w = open(TDim::班, cls("A2"));
    TRG预排表 &table = *cls("A2")->FRG个设预排表;
    const TCell cell{3, 2, TWeekKind::wkO};
    w->Set预排操作内容(2);
    // Content 2 sets the course and the teachers together, in both weeks of the plain cell; the
    // cell's sub text shows the teachers.
    choose(*w, cell, T("数学 李_王"));
    for (int wk = 0; wk < 2; ++wk) {
        EXPECT_EQ(valueAt(table, wk, 3, 2).Course, course("数学"));
        EXPECT_TRUE(SameMembers(valueAt(table, wk, 3, 2).Obj, QList<TObject *>{teacher("李"), teacher("王")}));
    }
    EXPECT_EQ(w->FScrb->Content(cell).value(0).sub, T("李_王"));

    // "清除" with 科目 keeps the teachers.
    w->Set预排操作内容(0);
    choose(*w, cell, T("清除"));
    EXPECT_EQ(valueAt(table, 0, 3, 2).Course, nullptr);
    EXPECT_EQ(valueAt(table, 1, 3, 2).Obj.size(), 2);
    w->Set预排操作内容(1);
    choose(*w, cell, T("张"));
    // With teacher content, choosing 张 replaces the teacher list and leaves the course empty.
    EXPECT_EQ(valueAt(table, 0, 3, 2).Obj, (QList<TObject *>{teacher("张")}));
    EXPECT_EQ(valueAt(table, 0, 3, 2).Course, nullptr);
    // A second 清除 with teacher content empties both weeks, so the table has no checked cell left.
    choose(*w, cell, T("清除"));
    EXPECT_FALSE(valueAt(table, 0, 3, 2).Having());
    EXPECT_FALSE(valueAt(table, 1, 3, 2).Having());
    EXPECT_TRUE(table.CheckedWDHItems().isEmpty());
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

TEST_F(Preschedule, AGroupSetsCoursesOnlyAndExceptsMembers)
{
    TBanGroup *trial = banGroup("实验班");
    auto w = open(TDim::班, trial);
    EXPECT_TRUE(w->IsGroup());
    // A group is offered its courses only; teacher content yields no items.
    EXPECT_EQ(valueItems(*w), (QStringList{T("语文"), T("数学"), T("体育")}));
    w->Set预排操作内容(1);
    EXPECT_TRUE(valueItems(*w).isEmpty());
    w->Set预排操作内容(0);

    const TCell cell{0, 4, TWeekKind::wkO};
    choose(*w, cell, T("体育"));
    QStringList offered;
    // The picker is answered in advance with B1. offered records the classes it listed, the
    // group's members A1 and B1.
    AnswerPicker(T("班级组指定时间预排--例外班级设置"), {T("B1")}, &offered);
    choose(*w, cell, T("设置例外"));
    EXPECT_EQ(offered, (QStringList{T("A1"), T("B1")}));
    const TRG预排例外表 &exceptions = *trial->FRG组设预排例外表;
    // Exceptions are kept per week, odd then even. Setting them through the plain cell writes both
    // weeks, and the cell's sub text counts them.
    EXPECT_EQ(exceptions.GetDHWAArray(0, 4), (TRG预排例外表::TDHWAArray{{cls("B1")}, {cls("B1")}}));
    EXPECT_EQ(w->FScrb->Content(cell).value(0).sub, T("1例外.."));

    // The weeks apart: the even week's exceptions cleared through its half.
    choose(*w, cell, T("单双周拆分"));
    // Clearing through the even half empties only week 1's exceptions, so the weeks now differ.
    choose(*w, {0, 4, TWeekKind::wk双}, T("清空例外"));
    EXPECT_EQ(exceptions.GetDHWAArray(0, 4), (TRG预排例外表::TDHWAArray{{cls("B1")}, {}}));
    choose(*w, {0, 4, TWeekKind::wk单}, T("单双周合并"));
    // With the weeks differing the plain cell refuses to set exceptions.
    choose(*w, cell, T("设置例外"));
    EXPECT_EQ(messages.Last(), T("当前单双周例外项不一致，请先拆分单双周，然后分别查看设置！"));
    EXPECT_EQ(exceptions.GetDHWAArray(0, 4), (TRG预排例外表::TDHWAArray{{cls("B1")}, {}}));
    choose(*w, cell, T("清空例外"));
    EXPECT_TRUE(exceptions.CheckedWDHItems().isEmpty());
    // The course stayed through all of it.
    EXPECT_EQ(valueAt(*trial->FRG组设预排表, 1, 0, 4).Course, course("体育"));
}

TEST_F(Preschedule, OnlyAPressOpensTheCellMenu)
{
    auto w = open(TDim::班, cls("A1"));
    const QPoint centre = w->FScrb->CellRect({1, 0, TWeekKind::wkO}).center();
    // A double click or a right press opens no menu; only a left press does, and it also selects
    // the pressed cell.
    QTest::mouseDClick(w->FScrb, Qt::LeftButton, {}, centre);
    EXPECT_EQ(OpenMenu(), nullptr);
    QTest::mousePress(w->FScrb, Qt::RightButton, {}, centre);
    EXPECT_EQ(OpenMenu(), nullptr);
    QTest::mousePress(w->FScrb, Qt::LeftButton, {}, centre);
    EXPECT_NE(OpenMenu(), nullptr);
    CloseMenu();
    EXPECT_EQ(w->FScrb->Selection(), (QList<TCell>{{1, 0, TWeekKind::wkO}}));
}

TEST_F(Preschedule, WithoutAMasterTheGridIsGreyAndInert)
{
    inst.reset();
    // A task without teachers: the master combo is empty, the grid is disabled, and a press does
    // nothing.
    QJsonObject jo = taskObject(calenObject(2, 5, 0, 4, 3, 1));
    inst = TInst::CreateFromJosn(jo);
    auto w = open(TDim::师);
    EXPECT_EQ(w->Master(), nullptr);
    EXPECT_FALSE(w->FScrb->isEnabled());
    QTest::mousePress(w->FScrb, Qt::LeftButton, {}, w->FScrb->CellRect({0, 0, TWeekKind::wkO}).center());
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(w->masterBar->cbMasters->count(), 0);
}

TEST_F(Preschedule, EditsThroughTheWindowSaveAsTheSameEditsOnTheTables)
{
    // Each window lives in its own block, so it is closed before the next one opens and before the
    // save.
    const QJsonObject viaWindow = savedAfter([&] {
        {
            auto w = open(TDim::班, cls("A1"));
            choose(*w, {0, 0, TWeekKind::wkO}, T("语文"));
            choose(*w, {0, 1, TWeekKind::wkO}, T("单双周拆分"));
            w->Set预排操作内容(2);
            choose(*w, {0, 1, TWeekKind::wk单}, T("数学 李"));
        }
        {
            auto w = open(TDim::师, teacherGroup("骨干"));
            choose(*w, {2, 2, TWeekKind::wkO}, T("体育"));
            AnswerPicker(T("教师组指定时间预排--例外教师设置"), {T("王")});
            choose(*w, {2, 2, TWeekKind::wkO}, T("设置例外"));
        }
        {
            auto w = open(TDim::师, teacher("张"));
            w->Set预排操作内容(1);
            choose(*w, {4, 6, TWeekKind::wkO}, T("A2"));
        }
    });
    const QJsonObject direct = savedAfter([&] {
        TRG预排表 &a1 = *cls("A1")->FRG个设预排表;
        // A choice in a plain cell writes both weeks, so it takes two calls here, while the odd
        // half alone writes week 0 only. The exception added through the group's plain cell
        // likewise goes into both weeks.
        a1.WDHSetCourse(0, 0, 0, course("语文"));
        a1.WDHSetCourse(1, 0, 0, course("语文"));
        a1.WDHSet(0, 0, 1, course("数学"), {teacher("李")});
        TTeacherGroup *core = teacherGroup("骨干");
        core->FRG组设预排表->WDHSetCourse(0, 2, 2, course("体育"));
        core->FRG组设预排表->WDHSetCourse(1, 2, 2, course("体育"));
        core->FRG组设预排例外表->WDHAddObj(0, 2, 2, teacher("王"));
        core->FRG组设预排例外表->WDHAddObj(1, 2, 2, teacher("王"));
        TRG预排表 &zhang = *teacher("张")->FRG个设预排表;
        zhang.WDHSetObj(0, 4, 6, {cls("A2")});
        zhang.WDHSetObj(1, 4, 6, {cls("A2")});
    });
    // An empty diff means both saves match, and the NE check makes sure the edits changed the
    // saved task at all.
    EXPECT_EQ(jsonDiff(viaWindow, direct), QStringList());
    EXPECT_NE(viaWindow, start);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

} // namespace
