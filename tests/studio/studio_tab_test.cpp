// A studio page: views and their history, masters, masking, layout figures
// on a real page, marks, and the page inside the main window.
#include "app/soap_client.h"
#include "app/ui/engine_port.h"
#include "app/ui/gui_notifier.h"
#include "app/ui/main_window.h"
#include "app/ui/scheduling_engine.h"
#include "app/ui/window_hooks.h"
#include "core/calendar.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/res.h"
#include "model/plan/elem.h"
#include "model/entities/teacher.h"
#include "studio/boards/overall_board.h"
#include "studio/drag_record.h"
#include "studio/inspection.h"
#include "studio/studio_form.h"
#include "studio/studio_tab.h"

#include "../app/ui/ui_support.h"
#include "school_gen.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <random>

using namespace pk;
using namespace pktest;

namespace {

// Fixture for studio pages. page() makes a task from the JSON, adds three classes and two
// teachers, and wraps the task in a page. The tests rely on FBans keeping the classes in creation
// order, so master 0 is 一班 and the first teacher master is 张老师.
class StudioTabTest : public TaskTest {
protected:
    // A page of a task with three classes, two teachers and no room.
    std::unique_ptr<TStudioTab> page(const QJsonObject &json = smallTaskObject())
    {
        auto task = makeTask(QStringLiteral("任务"), u'地', true, json);
        for (const char *name : {"一班", "二班", "三班"})
            new TBan(QString::fromUtf8(name));
        for (const char *name : {"张老师", "李老师"})
            new TTeacher(QString::fromUtf8(name));
        return std::make_unique<TStudioTab>(std::move(task));
    }
    // No bounds check: i must name one of the three classes page() creates (0 to 2).
    TObject *ban(TStudioTab &tab, int i) { return tab.Inst()->FBans[i]; }

    // Records every message, prompt and answer that goes through the notifier, so tests can read
    // its text, caption and buttons.
    RecordingNotifier notes;
    // Declared after notes so it is built after notes and torn down before it; it installs that
    // recorder for the whole life of the fixture.
    ScopedNotifier notifierScope{&notes};
};

TEST_F(StudioTabTest, NewPageShowsTheOverallClassViewWithTheFirstMasters)
{
    auto tab = page();
    EXPECT_EQ(tab->表式(), T表式::总简);
    EXPECT_EQ(tab->DIM(), TDim::班);
    EXPECT_EQ(TStudioTab::NameOf(TDim::班, tab->Get分表MastObj(TDim::班)), QStringLiteral("一班"));
    EXPECT_EQ(TStudioTab::NameOf(TDim::师, tab->Get分表MastObj(TDim::师)), QStringLiteral("张老师"));
    EXPECT_EQ(tab->Get分表MastObj(TDim::资), nullptr);
    EXPECT_EQ(tab->Get分表MastObjActive(), nullptr);
    EXPECT_EQ(tab->History(), (QList<T课表视图>{{T表式::总简, TDim::班, nullptr}}));
    // With a single entry, Back has nothing earlier to return to and leaves the history at one
    // view.
    tab->课表视图Back();
    EXPECT_EQ(tab->History().size(), 1);
    EXPECT_EQ(tab->GetTabImageIndex(), 1);
    EXPECT_EQ(currentStudioForm(), tab->StudioForm());
}

TEST_F(StudioTabTest, HistoryGrowsOnlyWithViewsThatDiffer)
{
    auto tab = page();
    TObject *one = ban(*tab, 0), *two = ban(*tab, 1);
    // Going to the view already shown adds no entry, so the history stays at one.
    tab->课表视图Go(T表式::总简, TDim::班, nullptr); // the view shown
    EXPECT_EQ(tab->History().size(), 1);
    tab->课表视图Go(T表式::总详, TDim::班, nullptr);
    tab->课表视图Go(T表式::分详, TDim::班, one);
    // A repeat of the last view adds nothing, but the same style with a different master at the
    // next line does add an entry.
    tab->课表视图Go(T表式::分详, TDim::班, one); // same master
    tab->课表视图Go(T表式::分详, TDim::班, two); // another master
    EXPECT_EQ(tab->History(), (QList<T课表视图>{{T表式::总简, TDim::班, nullptr},
                                                {T表式::总详, TDim::班, nullptr},
                                                {T表式::分详, TDim::班, one},
                                                {T表式::分详, TDim::班, two}}));
    EXPECT_EQ(tab->分表MastName(), QStringLiteral("二班"));
    EXPECT_EQ(tab->Get分表MastObjActive(), two);

    // Back pops the latest entry and restores its master. Two Backs leave two entries, with the
    // style 总详.
    tab->课表视图Back();
    EXPECT_EQ(tab->分表MastName(), QStringLiteral("一班"));
    tab->课表视图Back();
    EXPECT_EQ(tab->表式(), T表式::总详);
    EXPECT_EQ(tab->History().size(), 2);

    // The double click turns the style round.
    tab->表式轮转();
    EXPECT_EQ(tab->表式(), T表式::分详);
    EXPECT_EQ(tab->Get分表MastObj(), one);
    tab->表式轮转();
    EXPECT_EQ(tab->表式(), T表式::总简);
    tab->表式轮转();
    EXPECT_EQ(tab->表式(), T表式::总详);
}

TEST_F(StudioTabTest, ToolBarFollowsTheViewAndStepsThroughTheMasters)
{
    auto tab = page();
    TStudioForm *form = tab->StudioForm();
    EXPECT_EQ(form->Button(QStringLiteral("表式"))->text(), QStringLiteral("总课表(简)"));
    EXPECT_FALSE(form->Button(QStringLiteral("下一个"))->isEnabled());
    EXPECT_TRUE(form->Button(QStringLiteral("锁定"))->isEnabled());

    tab->课表视图Go(T表式::分详, TDim::班, ban(*tab, 0));
    EXPECT_EQ(form->Button(QStringLiteral("表式"))->text(), QStringLiteral("分课表"));
    EXPECT_EQ(form->Button(QStringLiteral("分表对象"))->text(), QStringLiteral("一班"));
    // Stepping is clamped at both ends: before the first and past the last, the index stays put.
    form->Button(QStringLiteral("上一个"))->click(); // at the first: stays
    EXPECT_EQ(tab->分表MastIndex(), 0);
    form->Button(QStringLiteral("下一个"))->click();
    form->Button(QStringLiteral("下一个"))->click();
    form->Button(QStringLiteral("下一个"))->click(); // at the last: stays
    EXPECT_EQ(tab->分表MastIndex(), 2);
    EXPECT_EQ(form->Button(QStringLiteral("分表对象"))->text(), QStringLiteral("三班"));
    // 退回 lands on index 1, not 0, so each step through the masters counted as a view of its own in
    // the history.
    form->Button(QStringLiteral("退回"))->click();
    EXPECT_EQ(tab->分表MastIndex(), 1);

    // The room dimension has no master: the first step takes the first room.
    tab->课表视图Go(T表式::分详, TDim::资, nullptr);
    EXPECT_EQ(tab->分表MastIndex(), -1);
    EXPECT_TRUE(tab->分表MastName().isEmpty());
    EXPECT_FALSE(form->Button(QStringLiteral("锁定"))->isEnabled());
    // The task is made current so that the room created next belongs to it. The step from index -1
    // then lands on that room.
    ScopedCurrentTask current(tab->Inst());
    new TRes(QStringLiteral("实验室"));
    form->Button(QStringLiteral("下一个"))->click();
    EXPECT_EQ(tab->分表MastName(), QStringLiteral("实验室"));
}

TEST_F(StudioTabTest, DeletedMasterLeavesTheViewWithoutOneAndNoViewKeepsIt)
{
    auto tab = page();
    TObject *one = ban(*tab, 0);
    tab->课表视图Go(T表式::分详, TDim::班, one);
    tab->课表视图Go(T表式::总简, TDim::班, nullptr);
    // The class is marked first so the test can check that the deletion hook also drops the mark.
    tab->FMarkedBans.insert(one, Qt::red);
    // The hook is called directly. It must clear the class master, the mark, and every history
    // entry that pointed at the class.
    tab->MNTDoBefore_BanDel(static_cast<TBan *>(one));
    EXPECT_EQ(tab->Get分表MastObj(TDim::班), nullptr);
    EXPECT_FALSE(tab->FMarkedBans.contains(one));
    for (const T课表视图 &view : tab->History())
        EXPECT_NE(view.分表Mast, one);
    // The 分详 entry survives in the history but without its master, so going back shows a class
    // page with no master.
    tab->课表视图Back();
    EXPECT_EQ(tab->表式(), T表式::分详);
    EXPECT_EQ(tab->Get分表MastObj(), nullptr);
}

TEST_F(StudioTabTest, MaskFreezesThePictureAndFreesTheForm)
{
    auto tab = page();
    // The page is sized, shown and given its events first, so that the mask's picture has the
    // page's 800 × 500 size.
    tab->resize(800, 500);
    tab->show();
    QApplication::processEvents();
    EXPECT_FAULT(tab->doMaskOff(), "TStudioTab.doMaskOff");
    tab->doMaskOn();
    EXPECT_TRUE(tab->Masked());
    EXPECT_EQ(tab->StudioForm(), nullptr);
    EXPECT_EQ(currentStudioForm(), nullptr);
    ASSERT_NE(tab->Mask(), nullptr);
    EXPECT_EQ(tab->Mask()->pixmap().size(), QSize(800, 500));
    EXPECT_FAULT(tab->doMaskOn(), "TStudioTab.doMaskOn");

    // The view state survives the mask.
    tab->课表视图Go(T表式::总详, TDim::师, nullptr);
    tab->doMaskOff();
    EXPECT_FALSE(tab->Masked());
    ASSERT_NE(tab->StudioForm(), nullptr);
    EXPECT_EQ(tab->StudioForm()->Button(QStringLiteral("表式"))->text(), QStringLiteral("总课表(详)"));
    EXPECT_EQ(tab->DIM(), TDim::师);
}

TEST_F(StudioTabTest, RestDaysAndMiniTablesFollowThePageWidth)
{
    const auto json = smallTaskObject(7, 2);
    {
        auto tab = page(json);
        tab->resize(400, 400);
        tab->show();
        QApplication::processEvents();
        // 400 pixels is below 7 × 60, so the rest days are hidden and five days show.
        EXPECT_EQ(tab->公休日显隐dr, -1);
        EXPECT_EQ(tab->VisibleDayCount, 5);
        // The mini table is 11 × (days + 1) + 1 with a column width of 10: 11 × 6 + 1 = 67 for
        // five days, and 11 × 8 + 1 = 89 for seven.
        EXPECT_EQ(tab->辅助小表宽度, 67);
        EXPECT_EQ(tab->辅助小表显示栏数, 1); // (400 × 0.28 − 15) / 67 = 1.45
        QCheckBox *box = tab->StudioForm()->RestDaysBox();
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->isChecked());
        // Ticking the box off forces the rest days visible, whatever the width: seven days, and
        // the mini tables widen to 89.
        box->click();
        EXPECT_EQ(tab->公休日显隐dr, 1);
        EXPECT_EQ(tab->VisibleDayCount, 7);
        EXPECT_EQ(tab->辅助小表宽度, 89);
    }
    {
        auto tab = page(json);
        tab->resize(420, 400);
        tab->show();
        QApplication::processEvents();
        // 420 / 7 = 60, so every day gets sixty pixels and the rest days show on their own.
        EXPECT_EQ(tab->公休日显隐dr, 1);
        EXPECT_EQ(tab->VisibleDayCount, 7);
        tab->课表视图Go(T表式::分详, TDim::班, ban(*tab, 0));
        tab->Set辅助小表显示栏数(0);
        EXPECT_EQ(tab->分表辅助区宽度, 0);
        EXPECT_EQ(tab->StudioForm()->Button(QStringLiteral("小表"))->text(), QStringLiteral("右侧关联小表不显示"));
        tab->Set辅助小表显示栏数(2);
        // The side area is columns × table width + 15: 89 × 2 + 15 = 193. Zero columns give zero,
        // with no 15-pixel margin.
        EXPECT_EQ(tab->分表辅助区宽度, 89 * 2 + 15);
        EXPECT_EQ(tab->StudioForm()->Button(QStringLiteral("小表"))->text(), QStringLiteral("右侧关联小表显示2栏"));
        // The board's day columns leave the side area free.
        const TStudioForm *form = tab->StudioForm();
        const int W = form->pl课表()->width();
        const std::vector<TLeftWidth> &days = form->F分表DALeftWidths();
        ASSERT_EQ(days.size(), 7u);
        // The last day column ends where the board width, less 60 and less the side area, begins.
        EXPECT_EQ(days.back().Left + days.back().Width + 60 + tab->分表辅助区宽度, W);
    }
    // A calendar without rest days hides the box.
    auto plain = page();
    // The default task has no rest days, so the box is hidden even inside a shown page.
    EXPECT_FALSE(plain->StudioForm()->RestDaysBox()->isVisibleTo(plain.get()));
}

TEST_F(StudioTabTest, MarkedColoursOfAnElementAreMixedInTurn)
{
    auto tab = page();
    TObject *one = ban(*tab, 0);
    TObject *teacher = tab->Inst()->FTeachers[0];
    const TStudioForm *form = tab->StudioForm();
    TElemMarkables e{nullptr, {one}, {teacher}, {}};
    QColor c;
    // With nothing marked, no colour is found and false is returned.
    EXPECT_FALSE(form->CheckMarkedColor({e}, c));

    tab->FMarkedBans.insert(one, QColor(200, 100, 0));
    ASSERT_TRUE(form->CheckMarkedColor({e}, c));
    EXPECT_EQ(c, QColor(200, 100, 0));

    tab->FMarkedTeachers.insert(teacher, QColor(0, 51, 255));
    TObject *two = ban(*tab, 1);
    tab->FMarkedBans.insert(two, QColor(10, 10, 10));
    // The result fixes the mixing order. The first element's class colour is mixed with its
    // teacher's colour, and then with the second element's class colour, halving with integer
    // division each time.
    ASSERT_TRUE(form->CheckMarkedColor({e, TElemMarkables{nullptr, {two}, {}, {}}}, c));
    // ((200,100,0) + (0,51,255)) / 2 = (100,75,127); with (10,10,10): (55,42,68).
    EXPECT_EQ(c, QColor(55, 42, 68));
}

TEST(DragRecord, TakesTheCellOnlyInTheClassAndTeacherDimensions)
{
    TDragingInfo info;
    int pic = 0, cell = 0;
    // These are never made into real courses; the test uses them only as distinct addresses that
    // the overlap check compares.
    TCourse *a = reinterpret_cast<TCourse *>(0x10), *b = reinterpret_cast<TCourse *>(0x20);
    const TDragCell grabbed{&cell, 3, nullptr, nullptr, {{a}, {b}}};
    // A drag from 总 in the room dimension takes no cell: no ellet object, and the period stays -1.
    info.SetPic(u'总', &pic, TDim::资, grabbed);
    EXPECT_EQ(info.SourceKind, QChar(u'总'));
    EXPECT_EQ(info.TheElletObj, nullptr);
    EXPECT_EQ(info.Hur, -1);
    // From 候 in the class dimension, the grabbed cell and its period 3 are kept.
    info.SetPic(u'候', &pic, TDim::班, grabbed);
    EXPECT_EQ(info.TheElletObj, &cell);
    EXPECT_EQ(info.Hur, 3);
    // b is among the grabbed cell's courses, so it overlaps; an address not among them does not.
    EXPECT_TRUE(info.CheckElletCoursesOverlapWith({b}));
    EXPECT_FALSE(info.CheckElletCoursesOverlapWith({reinterpret_cast<TCourse *>(0x30)}));
    info.Clear();
    EXPECT_EQ(info.SourceKind, QChar(u' '));
    EXPECT_EQ(info.PicObj, nullptr);
    // A source kind other than the known letters is a fault.
    EXPECT_FAULT(info.SetPic(u'x', &pic, TDim::班, std::nullopt), "TDragingInfo.SetPic");
}

// The studio's pages inside the main window.
class StudioInWindowTest : public StudioTabTest {
protected:
    // The window is destroyed first, so its pages are gone before the base fixture's teardown
    // runs.
    void TearDown() override
    {
        window.reset();
        StudioTabTest::TearDown();
    }

    // Scoped service settings for the fixture's life, so the window never uses the ones configured
    // outside the test.
    ScopedServiceConfig service{ServiceConfig{QStringLiteral("http://127.0.0.1:9"), 5000}};
    ScopedWindowHooks hooks{TWindowHooks{}};
    // The comma expression runs the registration during member initialisation. Members are built
    // in declaration order, so this happens before the window below is built.
    bool registered = (RegisterStudioWindows(), true);
    // Declared last, so it is built after the registration and, with TearDown, torn down before
    // the other members.
    std::unique_ptr<TMainForm> window = std::make_unique<TMainForm>();
};

TEST_F(StudioInWindowTest, PagesFollowTheirViewsAndAdjustmentsAreFoundByTheirPermanentName)
{
    // The page shows an adjustment, built from the JSON plus a task named 甲. It is found by that
    // name, and the window's dimension follows the page's view.
    auto *tab = static_cast<TStudioTab *>(window->ShowTask(TInst::CreateFromJosn调整(smallTaskObject(), makeTask(QStringLiteral("甲")))));
    EXPECT_EQ(tab->GetTabImageIndex(), -1);
    EXPECT_EQ(FindStudioTab(QStringLiteral("甲")), tab);
    EXPECT_EQ(window->DIM(), TDim::班);
    tab->课表视图Go(T表式::总简, TDim::师, nullptr);
    EXPECT_EQ(window->DIM(), TDim::师);

    tab->StudioForm()->Button(QStringLiteral("关闭"))->click();
    // The close is done once the events are processed. Only then is the page count zero and the
    // name no longer found.
    QApplication::processEvents();
    EXPECT_EQ(window->Pages()->count(), 0);
    EXPECT_EQ(FindStudioTab(QStringLiteral("甲")), nullptr);
}

TEST_F(StudioInWindowTest, WindowWithATaskShowsTheStudioFrameAndTheInspection)
{
    window->resize(1094, 680);
    window->show();
    window->ShowTask(makeTask(QStringLiteral("截图任务")));
    QApplication::processEvents();
    auto *tab = static_cast<TStudioTab *>(window->Pages()->currentWidget());
    TStudioForm *form = tab->StudioForm();
    // One picture of the whole window, taken after layout. All the pixel checks read from it.
    const QImage picture = window->grab().toImage();

    // The board area holds the overall board: white cells, the board colour
    // in the gaps between them.
    const QWidget *board = form->OverallBoard()->viewport();
    EXPECT_EQ(QColor(picture.pixel(board->mapTo(window.get(), QPoint(5, 5)))), QColor(Qt::white));
    // The row 总表PH() down falls in the gap between cells, where the board's own colour shows.
    EXPECT_EQ(QColor(picture.pixel(board->mapTo(window.get(), QPoint(5, form->总表PH())))), QColor(233, 241, 248));

    // One inspection node per visible rule, none evaluated yet: the grey image.
    const QTreeWidget *tree = form->监察Form()->Tree();
    ASSERT_GT(tree->topLevelItemCount(), 0);
    const QRect row = tree->visualItemRect(tree->topLevelItem(0));
    ASSERT_TRUE(row.isValid());
    bool grey = false;
    // The image's exact place in the row is not fixed, so the first 24 pixels are scanned for its
    // colour.
    for (int x = row.left(); x < row.left() + 24; ++x) {
        const QPoint p = tree->viewport()->mapTo(window.get(), QPoint(x, row.center().y()));
        grey = grey || QColor(picture.pixel(p)) == InspectionImageColour(int(TInspectionImage::NotEvaluated));
    }
    EXPECT_TRUE(grey);
}

// With the scheduling engine installed, a generated school that passes the
// validation opens as the open commands open it (run-time state built, then
// the page): every visible rule of the inspection shows an evaluated image.
TEST_F(StudioInWindowTest, ATaskOpenedWithTheEngineShowsItsInspectionEvaluated)
{
    ScopedEnginePort engine(&schedulingEngine());
    ScopedSignIn signIn(QStringLiteral("studio"), pkgen::samplePayload());
    QJsonObject json;
    {
        pkgen::TSchoolSpec spec;
        spec.Bans = 6;
        spec.TmxGroups = 1;
        std::unique_ptr<TInst> school = pkgen::makeSchool(spec);
        std::mt19937 rng(2);
        // A fixed seed makes the random placement, and so the saved school, the same on every run.
        pkgen::placeAtRandom(rng, 1.0);
        // Only the JSON leaves the block; the generated school is destroyed at its end.
        json = school->SaveToJosn();
    }
    window->resize(1094, 680);
    window->show();
    std::unique_ptr<TInst> task = makeTask(QStringLiteral("评价任务"), u'地', true, json);
    TInst *inst = task.get();
    // The task is made current before the check and the start, then the page is shown, in the
    // order the open commands follow.
    setCurrentTask(inst);
    ASSERT_TRUE(enginePort().CheckBefore战阵开场(*inst));
    enginePort().战阵开场(*inst);
    TStudioTabBase *tab = window->ShowTask(std::move(task));
    // Forces every inspection rule to be evaluated before the picture is taken.
    tab->RefreshAllEQs();
    QApplication::processEvents();
    auto *page = static_cast<TStudioTab *>(window->Pages()->currentWidget());
    const QTreeWidget *tree = page->StudioForm()->监察Form()->Tree();
    const QImage picture = window->grab().toImage();

    ASSERT_GT(tree->topLevelItemCount(), 0);
    const QList<QColor> evaluated{InspectionImageColour(int(TInspectionImage::Kept)),
                                  InspectionImageColour(int(TInspectionImage::Soft)),
                                  InspectionImageColour(int(TInspectionImage::Hard)),
                                  InspectionImageColour(int(TInspectionImage::Both))};
    const QColor grey = InspectionImageColour(int(TInspectionImage::NotEvaluated));
    int rowsSeen = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QRect row = tree->visualItemRect(tree->topLevelItem(i));
        // Rows clipped by the viewport are not in the picture, so they are skipped.
        if (!row.isValid() || row.bottom() > tree->viewport()->height())
            continue;
        bool image = false, notEvaluated = false;
        for (int x = row.left(); x < row.left() + 24; ++x) {
            const QColor c(picture.pixel(tree->viewport()->mapTo(window.get(), QPoint(x, row.center().y()))));
            image = image || evaluated.contains(c);
            notEvaluated = notEvaluated || c == grey;
        }
        EXPECT_TRUE(image) << i;
        EXPECT_FALSE(notEvaluated) << i;
        ++rowsSeen;
    }
    // More than three rows must be checked, so the test cannot pass on an empty or scrolled-away
    // tree.
    EXPECT_GT(rowsSeen, 3);
    enginePort().战阵收场(*inst);
}


// A task whose validation refuses it (one class has a lesson of the main
// subject 语文 more than the others) opens as a frozen picture. Its × closes
// it as 关闭当前任务 does: without the validation's message again, and with
// unsaved changes only after the save prompt, where 取消 keeps it open and
// 是 keeps it open, saying so, as the save is refused.
TEST_F(StudioInWindowTest, CloseButtonClosesATaskTheValidationRefuses)
{
    ScopedEnginePort engine(&schedulingEngine());
    ScopedSignIn signIn(QStringLiteral("studio"), pkgen::samplePayload());
    QJsonObject json;
    {
        pkgen::TSchoolSpec spec;
        spec.Bans = 6;
        spec.MainSubjects = true;
        std::unique_ptr<TInst> school = pkgen::makeSchool(spec);
        // One single-class 语文 element gets one weekly lesson. Its class then differs from the
        // others, which is what the validation refuses.
        const auto chinese = std::find_if(school->FElems.begin(), school->FElems.end(), [](const TElem *e) {
            return e->FCourse->Name() == QStringLiteral("语文") && e->FBans.size() == 1;
        });
        ASSERT_NE(chinese, school->FElems.end());
        (*chinese)->MNT_一周课数Change(QType::正, TWTASInt::Create(1, {1}));
        json = school->SaveToJosn();
    }
    window->resize(1094, 680);
    window->show();
    const QString refusal = QStringLiteral("以下主科科目各班正课节数必须一致且不得为零");
    // Each opening clears the recorder first, so exactly one message, the refusal, is expected.
    const auto openRefused = [&]() -> TStudioTab * {
        notes.messages.clear();
        window->OpenArchivedTask(json, u'地', true, QStringLiteral("语文不齐"), QString(), false);
        QApplication::processEvents();
        auto *tab = static_cast<TStudioTab *>(window->Pages()->currentWidget());
        EXPECT_TRUE(tab && tab->Masked());
        EXPECT_EQ(notes.messages.size(), 1u);
        EXPECT_TRUE(!notes.messages.empty() && notes.messages[0].text.contains(refusal));
        return tab;
    };
    // The × the user sees on the page.
    const auto closeButton = [](TStudioTab *tab) -> QToolButton * {
        // More than one tool button may carry this name; only the visible one is the × on the
        // page.
        for (QToolButton *b : tab->findChildren<QToolButton *>(QStringLiteral("关闭")))
            if (b->isVisible())
                return b;
        return nullptr;
    };

    TStudioTab *tab = openRefused();
    ASSERT_NE(tab, nullptr);
    QToolButton *close = closeButton(tab);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("×"));
    QTest::mouseClick(close, Qt::LeftButton);
    // Closing completes asynchronously, so the test waits for it rather than checking at once.
    EXPECT_TRUE(waitUntil([this] { return window->Pages()->count() == 0; }, 5000));
    // Still one message: closing does not repeat the validation's refusal.
    EXPECT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(FindStudioTab(QStringLiteral("语文不齐")), nullptr);
    EXPECT_TRUE(window->Browser()->isVisible());

    // With an unsaved change the prompt comes first. 是 tries to save, the
    // validation refuses again, and the user is told that the page stays
    // open unsaved.
    tab = openRefused();
    ASSERT_NE(tab, nullptr);
    // Renaming a day makes an unsaved change, so closing now asks about saving first.
    tab->Inst()->FCalen->SetDayTitle(0, QStringLiteral("周一改"));
    notes.messages.clear();
    // The recorder answers yes (是) to the save prompt.
    notes.answer = true;
    QTest::mouseClick(closeButton(tab), Qt::LeftButton);
    // Three messages are expected: the yes/no/cancel prompt, the refusal of the save, and the
    // notice that the page stays open.
    ASSERT_TRUE(waitUntil([this] { return notes.messages.size() >= 3; }, 5000));
    QApplication::processEvents();
    ASSERT_EQ(notes.messages.size(), 3u);
    EXPECT_EQ(notes.messages[0].buttons, RecordingNotifier::Buttons::YesNoCancel);
    EXPECT_TRUE(notes.messages[1].text.contains(refusal));
    EXPECT_EQ(notes.messages[2].text, QStringLiteral("任务“语文不齐”未保存，仍保持打开。\n"
                                                     "如要放弃修改并关闭，请在询问是否保存时选择“否”。"));
    ASSERT_EQ(window->Pages()->count(), 1);
    EXPECT_EQ(window->Pages()->currentWidget(), tab);
    EXPECT_TRUE(tab->HasUnsavedChanges());

    // The real prompt's buttons.
    TMessageBoxNotifier boxes;
    ScopedNotifier real(&boxes);
    // Cancel keeps the page and its changes. No discards them and closes, which the wait after the
    // loop checks.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No}) {
        QStringList offered;
        bool asked = false;
        whenModal<QMessageBox>([&](QMessageBox *box) {
            for (QAbstractButton *b : box->buttons())
                offered << b->text();
            asked = true;
            box->button(answer)->click();
        });
        QTest::mouseClick(closeButton(tab), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&asked] { return asked; }, 5000));
        QApplication::processEvents();
        QStringList expected{QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")};
        // Both lists are sorted because the order of the buttons in the box can vary by platform
        // style.
        offered.sort();
        expected.sort();
        EXPECT_EQ(offered, expected);
        if (answer == QMessageBox::Cancel) {
            ASSERT_EQ(window->Pages()->count(), 1);
            EXPECT_EQ(window->Pages()->currentWidget(), tab);
            EXPECT_TRUE(tab->HasUnsavedChanges());
        }
    }
    EXPECT_TRUE(waitUntil([this] { return window->Pages()->count() == 0; }, 5000));
}

} // namespace
