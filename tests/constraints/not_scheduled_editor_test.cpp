// The not-scheduled-times editor driven with the mouse: the levels it writes
// through the entities' operations, the colours and captions of its cells,
// the exceptions of groups and courses, and its masters.

#include "constraints/master_bar.h"
#include "constraints/not_scheduled_editor.h"
#include "constraints_fixture.h"
#include "engine/drive/sow_schedule.h"
#include "model/entities/res.h"
#include "model/tables/warning_table.h"
#include "model/inst.h"
#include "core/rule.h"
#include "model/lessons/parket.h"
#include "model/lessons/cells.h"

#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

using namespace pk;
using namespace pktest;

namespace {

// Each test starts from the two-week school. open() builds the window over one dimension, and
// names() turns masters into the texts the window shows so that lists compare as strings.
class NotScheduled : public ConstraintSchool {
protected:
    void SetUp() override { openSchool(); }

    std::unique_ptr<TFM不排表> open(TDim dim, TObject *master = nullptr)
    {
        // A nullptr master leaves the choice to the window; the first test shows that it opens on
        // the first master of the dimension.
        auto w = std::make_unique<TFM不排表>(nullptr, dim, master);
        w->resize(780, 560);
        w->show();
        return w;
    }

    static QStringList names(const QList<TObject *> &objects)
    {
        QStringList r;
        for (TObject *o : objects)
            r.append(TFM不排表::CalcNameOfMasterObject(o));
        return r;
    }
};

TEST_F(NotScheduled, ListsTheMastersOfEachDimensionAndShowsTheFirstOrTheOneGiven)
{
    const struct {
        TDim dim;
        QStringList masters;
    } cases[] = {
        {TDim::科, {T("语文"), T("数学"), T("数学-高一"), T("数学-高二"), T("体育")}},
        {TDim::班, {T("所有班级"), T("东校"), T("西校"), T("高一"), T("高二"), T("实验班"), T("A1"), T("A2"), T("B1")}},
        {TDim::资, {T("操场")}},
    };
    for (const auto &c : cases) {
        auto w = open(c.dim);
        EXPECT_EQ(names(w->MasterObjects()), c.masters);
        EXPECT_EQ(w->lbMaster->text(), c.masters.first());
        EXPECT_EQ(w->masterBar->cbMasters->currentText(), c.masters.first());
    }
    const QStringList teachers = names(TFM不排表::GetMasters(TDim::师));
    // Only the tail of the teacher list and the presence of the custom group 骨干 are checked.
    EXPECT_EQ(teachers.mid(teachers.size() - 3), (QStringList{T("张"), T("李"), T("王")}));
    EXPECT_TRUE(teachers.contains(T("骨干")));

    // Opened on a subdivision, the window is of kind mk科分 and edits the subdivision's own
    // FRG分设不排表. It has no exception table.
    auto w = open(TDim::科, coursub("数学-高二"));
    EXPECT_EQ(w->MasterKind(), TMasterKind::mk科分);
    EXPECT_EQ(w->不排表(), coursub("数学-高二")->FRG分设不排表.get());
    EXPECT_EQ(w->例外表(), nullptr);
    // The 时 dimension has no masters, and a class is not a master kind of a 科 window; both calls
    // fault with the named place.
    EXPECT_FAULT(TFM不排表::GetMasters(TDim::时), "TFM不排表.GetMasters");
    EXPECT_FAULT(w->CalcKindOfMater(cls("A1")), "TFM不排表.CalcKindOfMater");
}

TEST_F(NotScheduled, AClickTogglesBetweenAllowedAndTheChosenLevel)
{
    auto w = open(TDim::班, cls("A1"));
    TRG日节警戒表 &table = *cls("A1")->FRG个设不排表;
    TDayPeriodPicker *p = w->FScrb;
    const QPoint corner = CellCorner(p->CellRect(1, 2));

    // An untouched cell paints green.
    EXPECT_EQ(PixelAt(p, corner), QColor(0x00, 0xFF, 0x00));
    w->rdY->setChecked(true);
    ClickCell(p, 1, 2);
    EXPECT_EQ(table.GetDH(1, 2), EType::Y);
    EXPECT_EQ(w->CellCaption(1, 2), T("不排"));
    EXPECT_EQ(PixelAt(p, corner), QColor(0xFF, 0xFF, 0x00));
    ClickCell(p, 1, 2);
    EXPECT_EQ(table.GetDH(1, 2), EType::G);
    EXPECT_EQ(PixelAt(p, corner), QColor(0x00, 0xFF, 0x00));

    w->rdR->setChecked(true);
    ClickCell(p, 1, 2);
    EXPECT_EQ(table.GetDH(1, 2), EType::R);
    EXPECT_EQ(w->CellCaption(1, 2), T("!不排"));
    EXPECT_EQ(PixelAt(p, corner), QColor(0xFF, 0x00, 0x00));
    // A forbidden cell clicked becomes allowed whatever level is chosen.
    w->rdY->setChecked(true);
    ClickCell(p, 1, 2);
    EXPECT_EQ(table.GetDH(1, 2), EType::G);

    // Ctrl only selects; the levels stay.
    ClickCell(p, 0, 0, Qt::ControlModifier);
    ClickCell(p, 0, 1, Qt::ControlModifier);
    // The selection keeps click order, with the earlier plain click at (1,2) first; the Ctrl
    // clicks wrote no levels.
    EXPECT_EQ(p->Selection(), (QList<QPoint>{{1, 2}, {0, 0}, {0, 1}}));
    EXPECT_EQ(table.GetDH(0, 0), EType::G);
    EXPECT_EQ(table.GetDH(0, 1), EType::G);
}

TEST_F(NotScheduled, HeadDoubleClicksToggleEveryWorkingCellOnItsOwn)
{
    auto w = open(TDim::师, teacher("李"));
    TTeacher *li = teacher("李");
    // The R cells are set through the entity operation, not the window, so the double click starts
    // from a mixed day.
    li->MNT_个设不排DHSet(4, 0, EType::R);
    li->MNT_个设不排DHSet(4, 2, EType::R);
    w->rdY->setChecked(true);

    // The fifth day: periods 0 and 2 forbidden, the rest allowed, the last
    // at rest (no cell, never written).
    DoubleClick(w->FScrb, w->FScrb->DayHeadRect(4).center());
    QList<EType> levels;
    for (int h = 0; h < 8; ++h)
        levels.append(li->FRG个设不排表->GetDH(4, h));
    // The two R cells become G, the allowed cells take Y, and period 7 stays G.
    EXPECT_EQ(levels, (QList<EType>{EType::G, EType::Y, EType::G, EType::Y, EType::Y, EType::Y, EType::Y, EType::G}));
    EXPECT_FALSE(w->FScrb->HasCell(4, 7));

    // On the period head, days 0 to 3 go from G to Y, while day 4 already held Y at period 1 and
    // goes back to G.
    DoubleClick(w->FScrb, w->FScrb->HourHeadRect(1).center());
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(li->FRG个设不排表->GetDH(d, 1), d == 4 ? EType::G : EType::Y) << d;
}

TEST_F(NotScheduled, TheCellMenuSetsALevelOnlyWhenItChanges)
{
    // With no master given, the resource window opens on 操场, the only resource. A single resource
    // offers no exceptions.
    auto w = open(TDim::资);
    TRes *field = room("操场");
    RightDownCell(w->FScrb, 2, 3);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_FALSE(w->mi设置例外->isEnabled());
    ChooseInMenu(T("不排(尽量)"));
    EXPECT_EQ(field->FRG不排表->GetDH(2, 3), EType::Y);
    // The same level again asks nothing of the operation, which would refuse.
    RightDownCell(w->FScrb, 2, 3);
    ChooseInMenu(T("不排(尽量)"));
    // No message means the window did not call the operation again for the level the cell already
    // held.
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
    RightDownCell(w->FScrb, 2, 3);
    ChooseInMenu(T("!不排（必须）"));
    EXPECT_EQ(field->FRG不排表->GetDH(2, 3), EType::R);
    RightDownCell(w->FScrb, 2, 3);
    ChooseInMenu(T("允许排"));
    EXPECT_EQ(field->FRG不排表->GetDH(2, 3), EType::G);
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(NotScheduled, GroupAndCourseExceptionsAreChosenCountedAndCleared)
{
    const struct {
        TDim dim;
        const char *master;
        const char *title;
        QStringList members;
        QStringList chosen;
    } cases[] = {
        {TDim::班, "实验班", "班级组指定时间不排--例外班级", {T("A1"), T("B1")}, {T("A1"), T("B1")}},
        {TDim::师, "骨干", "教师组指定时间不排--例外教师", {T("张"), T("王")}, {T("王")}},
        {TDim::科, "数学", "科目指定时间不排--例外细分科目", {T("数学-高一"), T("数学-高二")}, {T("数学-高二")}},
    };
    for (const auto &c : cases) {
        // Each case reopens the saved school so that the exceptions of earlier cases do not carry
        // over. The master is taken from the group, the teacher group or the course, by dimension.
        reopen();
        TObject *master = c.dim == TDim::班   ? static_cast<TObject *>(banGroup(c.master))
                          : c.dim == TDim::师 ? static_cast<TObject *>(teacherGroup(c.master))
                                              : static_cast<TObject *>(course(c.master));
        auto w = open(c.dim, master);
        w->rdY->setChecked(true);
        // The Y click makes the caption read 不排, to which the exception count "-n" is added.
        ClickCell(w->FScrb, 0, 0);

        QStringList offered;
        AnswerPicker(T(c.title), c.chosen, &offered);
        RightDownCell(w->FScrb, 0, 0);
        ChooseInMenu(T("设置例外"));
        EXPECT_EQ(offered, c.members) << c.master;
        EXPECT_EQ(names(w->例外表()->GetDHVAsArray(0, 0)), c.chosen) << c.master;
        EXPECT_EQ(w->CellCaption(0, 0), T("不排-") + QString::number(c.chosen.size())) << c.master;

        // Choosing again keeps the members on both sides untouched.
        QStringList preset;
        // The second picker shows the earlier choice checked. Checking every member then keeps the
        // earlier members first and adds the new ones after them.
        AnswerPicker(T(c.title), c.members, nullptr, &preset);
        RightDownCell(w->FScrb, 0, 0);
        ChooseInMenu(T("设置例外"));
        EXPECT_EQ(preset, c.chosen) << c.master;
        QStringList now = names(w->例外表()->GetDHVAsArray(0, 0));
        EXPECT_EQ(now.mid(0, c.chosen.size()), c.chosen) << c.master;
        // Sorting both lists checks that no member is missing or doubled, whatever the order.
        now.sort();
        QStringList all = c.members;
        all.sort();
        EXPECT_EQ(now, all) << c.master;

        RightDownCell(w->FScrb, 0, 0);
        ChooseInMenu(T("清空例外"));
        EXPECT_TRUE(w->例外表()->GetDHVAsArray(0, 0).isEmpty()) << c.master;
        EXPECT_EQ(w->CellCaption(0, 0), T("不排")) << c.master;
        // An allowed cell with an exception reads "-1".
        ClickCell(w->FScrb, 0, 0);
        AnswerPicker(T(c.title), c.members.mid(0, 1));
        RightDownCell(w->FScrb, 0, 0);
        ChooseInMenu(T("设置例外"));
        EXPECT_EQ(w->CellCaption(0, 0), T("-1")) << c.master;
    }
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

TEST_F(NotScheduled, TheExceptionCommandsAreNotOfferedForSingleMasters)
{
    for (TObject *master : {static_cast<TObject *>(cls("A1")), static_cast<TObject *>(teacher("张"))}) {
        // A class goes to the 班 window and a teacher to the 师 window.
        auto w = open(dynamic_cast<TBan *>(master) ? TDim::班 : TDim::师, master);
        RightDownCell(w->FScrb, 0, 0);
        ASSERT_NE(OpenMenu(), nullptr);
        EXPECT_FALSE(w->mi设置例外->isEnabled());
        EXPECT_FALSE(w->mi清空例外->isEnabled());
        CloseMenu();
        // A direct call is refused for a single master as well; the caption stays empty because
        // the cell is G and has no exceptions.
        w->SetExceptionsAt(0, 0); // does nothing, opens nothing
        EXPECT_EQ(w->CellCaption(0, 0), QString());
    }
}

TEST_F(NotScheduled, NavigatesAmongTheMastersWithoutPassingTheEnds)
{
    auto w = open(TDim::科);
    TMasterBar *bar = w->masterBar;
    // Prior on the first master stays there, and two Nexts pass 数学 to reach its subdivision 数学-高一.
    bar->btnPrior->click();
    EXPECT_EQ(w->Master(), course("语文"));
    bar->btnNext->click();
    bar->btnNext->click();
    EXPECT_EQ(w->Master(), coursub("数学-高一"));
    EXPECT_EQ(w->不排表(), coursub("数学-高一")->FRG分设不排表.get());
    // Five more Nexts from the third master would pass the end; the bar stops at the last, 体育.
    for (int i = 0; i < 5; ++i)
        bar->btnNext->click();
    EXPECT_EQ(w->Master(), course("体育"));
    bar->ChooseIndex(1);
    EXPECT_EQ(w->lbMaster->text(), T("数学"));

    // The double click's picker lists every other course and subdivision.
    QStringList offered;
    // The picker must be registered before the double click, because it is modal.
    onModal<TFMCBTRSelect1>([&](TFMCBTRSelect1 *d) {
        EXPECT_TRUE(d->box->title().startsWith(T("请选择科目或具体分型")));
        for (int i = 0; i < d->lv->count(); ++i)
            offered.append(d->lv->item(i)->text());
        d->lv->setCurrentRow(int(offered.indexOf(T("数学-高二"))));
        d->btnOK->click();
    });
    QTest::mouseDClick(bar->cbMasters, Qt::LeftButton);
    // The list leaves out 数学, the master shown at the time of the double click.
    EXPECT_EQ(offered, (QStringList{T("语文"), T("数学-高一"), T("数学-高二"), T("体育")}));
    EXPECT_EQ(w->Master(), coursub("数学-高二"));
}

TEST_F(NotScheduled, WithoutAMasterThePickerIsGreyAndWritesNothing)
{
    // Deleting the only resource leaves the resource window with no master at all.
    TRes::MNT_Del(room("操场"));
    auto w = open(TDim::资);
    EXPECT_EQ(w->Master(), nullptr);
    EXPECT_FALSE(w->FScrb->isEnabled());
    const QRect r = w->FScrb->CellRect(0, 0);
    EXPECT_EQ(PixelAt(w->FScrb, CellCorner(r)), colours::kNoMaster);
    ClickCell(w->FScrb, 0, 0);
    DoubleClick(w->FScrb, w->FScrb->DayHeadRect(0).center());
    RightDownCell(w->FScrb, 0, 0);
    EXPECT_EQ(OpenMenu(), nullptr);
    // The click, the head double click and the right press open no menu and raise no message.
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(NotScheduled, EditsThroughTheWindowSaveAsTheSameEditsOnTheModel)
{
    const QJsonObject viaWindow = savedAfter([&] {
        {
            auto w = open(TDim::科, course("数学"));
            w->rdR->setChecked(true);
            ClickCell(w->FScrb, 0, 0);
            // The period-3 head changes every day's G to the chosen R, which the direct side
            // writes as five calls.
            DoubleClick(w->FScrb, w->FScrb->HourHeadRect(3).center());
            AnswerPicker(T("科目指定时间不排--例外细分科目"), {T("数学-高二")});
            RightDownCell(w->FScrb, 0, 0);
            ChooseInMenu(T("设置例外"));
            // Next from 数学 goes to 数学-高一, so the Y click below writes that subdivision's own
            // table.
            w->masterBar->btnNext->click(); // 数学-高一
            w->rdY->setChecked(true);
            ClickCell(w->FScrb, 2, 2);
        }
        {
            auto w = open(TDim::班, banGroup("实验班"));
            // The window's default level R is written here, matching MNT_组设不排DHSet with R on the
            // direct side.
            ClickCell(w->FScrb, 1, 1);
            AnswerPicker(T("班级组指定时间不排--例外班级"), {T("B1")});
            RightDownCell(w->FScrb, 1, 1);
            ChooseInMenu(T("设置例外"));
        }
        {
            auto w = open(TDim::师, teacher("王"));
            RightDownCell(w->FScrb, 4, 6);
            ChooseInMenu(T("不排(尽量)"));
        }
    });
    const QJsonObject direct = savedAfter([&] {
        course("数学")->MNT_统设不排DHSet(0, 0, EType::R);
        for (int d = 0; d < 5; ++d)
            course("数学")->MNT_统设不排DHSet(d, 3, EType::R);
        course("数学")->MNT_统设不排DH例外Add(0, 0, coursub("数学-高二"));
        coursub("数学-高一")->MNT_分设不排DHSet(2, 2, EType::Y);
        banGroup("实验班")->MNT_组设不排DHSet(1, 1, EType::R);
        banGroup("实验班")->MNT_组设不排DH例外Add(1, 1, cls("B1"));
        teacher("王")->MNT_个设不排DHSet(4, 6, EType::Y);
    });
    // Both sides save from a freshly reopened school, so equal JSON means the window wrote exactly
    // these operations.
    EXPECT_EQ(jsonDiff(viaWindow, direct), QStringList());
    EXPECT_NE(viaWindow, start);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

// A scheduled run honours what the window forbade: with the class rule
// strict for automatic runs, no lesson of A1 lands on the morning made 不排
// for it, and A1's lessons all find other places.
TEST_F(NotScheduled, AScheduledRunLeavesTheForbiddenTimesEmpty)
{
    {
        // The block ends before the check, so the window is gone when the table is read.
        auto w = open(TDim::班, cls("A1"));
        w->rdR->setChecked(true);
        for (int h = 0; h < 4; ++h)
            ClickCell(w->FScrb, 0, h);
    }
    for (int h = 0; h < 4; ++h)
        ASSERT_EQ(cls("A1")->FRG个设不排表->GetDH(0, h), EType::R) << h;
    // The class rule on and strict for automatic runs.
    const TRuleManager &rules = ruleManager();
    // The rule is found by its title among the rules that are not parted. It is enabled if off and
    // its 自动灵活 is turned off if on, each with -1.
    for (int i = 0; i < rules.Count(); ++i)
        if (const TRule &rule = rules.GetItem(i); !rule.Parted() && rule.TitleNoParted() == T("班级指定时间不排课")) {
            if (!rule.Enabled())
                inst->MNT_RUEnable(rule, -1);
            if (rule.自动灵活(0))
                inst->MNT_RU自动灵活Disable(rule, -1);
            ASSERT_TRUE(rule.Enabled());
        }

    // The school's room is needed by no lesson, which the validation refuses.
    TRes::MNT_Del(TRes::GetItem(T("操场")));
    TScheduleRequest request;
    request.TakeOffFirst = false;
    request.允许触动消极课子 = false;
    // A fixed Seed makes the run repeat the same way.
    request.Seed = 3;
    request.PassLimit = -1;
    const TScheduleSummary run = SOWSchedule(*inst, request);
    ASSERT_TRUE(run.Validated) << run.ValidationText.toStdString();
    int a1Periods = 0;
    for (TParket *p : inst->FSettledParkets)
        for (TParketBanHour &link : p->Bellets()) {
            const TBanDHour *cell = link.FBellite;
            if (cell->Owner != cls("A1"))
                continue;
            ++a1Periods;
            EXPECT_FALSE(cell->D == 0 && cell->H < 4) << cell->H;
        }
    inst->战阵收场();
    // 11 is A1's plan per week: 5 regular lessons of 语文 plus 6 of 数学.
    EXPECT_EQ(a1Periods, 11);
    // An empty waiting list means every parket found a place despite the forbidden morning.
    EXPECT_TRUE(inst->FWaitingParkets.isEmpty());
}

} // namespace
