/*
 * Tests three plan-element dialogs on the shared plan fixture: the weekly-count editor, the
 * room-need editor and the exclusion adder. Each dialog is built directly to check its start state
 * and its refusals on OK. The Show routines are driven through onModal hooks to check what they
 * hand back on accept or cancel.
 */
#include "editors/plan/element_dialogs.h"

#include "plan_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using namespace pk;
using namespace pk::testing;

namespace {

using ElementDialogs = PlanTest;

TEST_F(ElementDialogs, WeeklyCountIsOneNumberOrOnePerWeekWithinTheWeeksPeriods)
{
    TfmWInt one(nullptr, U("题目"), 35, TWTASInt::Create(1, {4}));
    EXPECT_EQ(one.gbTopic->title(), U("题目"));
    // A one-week value shows the single count box and hides the per-week boxes.
    EXPECT_TRUE(one.ed->isVisibleTo(&one));
    EXPECT_FALSE(one.ed单->isVisibleTo(&one));
    // Traced: 99 yields 35, the week's period count passed in, and -3 yields 0.
    one.ed->setValue(99);
    EXPECT_EQ(one.GetWTASInt(), TWTASInt::Create(1, {35})) << "no more than the week's periods";
    one.ed->setValue(-3);
    EXPECT_EQ(one.GetWTASInt(), TWTASInt::Create(1, {0}));

    TfmWInt two(nullptr, QString(), 35, TWTASInt::Create(2, {1, 0}));
    EXPECT_FALSE(two.ed->isVisibleTo(&two));
    EXPECT_TRUE(two.lb单->isVisibleTo(&two) && two.lb双->isVisibleTo(&two));
    EXPECT_EQ(two.lb单->text(), U("单周"));
    EXPECT_EQ(two.ed单->value(), 1);
    // Total is the sum of the two weeks, 2 + 3 = 5, and each week's count is kept in Seprs.
    two.ed单->setValue(2);
    two.ed双->setValue(3);
    const TWTASInt v = two.GetWTASInt();
    EXPECT_EQ(v.Total, 5);
    EXPECT_EQ(v.Seprs, (std::vector<std::int32_t>{2, 3}));

    // Cancel leaves the value as it was.
    TWTASInt value = TWTASInt::Create(1, {4});
    onModal<TfmWInt>([](TfmWInt *d) {
        d->ed->setValue(7);
        d->BtnCancel->click();
    });
    EXPECT_FALSE(ShowWInt(nullptr, QString(), 35, value));
    EXPECT_EQ(value.Total, 4);
}

TEST_F(ElementDialogs, RoomNeedProposesAUnitPerClassAndOffersOnlyRoomsNotNeeded)
{
    TElem *single = ElemOf("一班", "语文");
    // 机房 is already needed, so the room list below leaves it out.
    single->MNT_场地Add(Res("机房"), 1);
    TfmElemResNeed d(nullptr, single, nullptr);
    EXPECT_EQ(d.lbTopic->text(), U("语文 一班"));
    // The proposed unit count equals the element's class count: 1 here, and 2 for the merged
    // element below.
    EXPECT_EQ(d.edNum->value(), 1);
    EXPECT_TRUE(d.edRes->isEnabled());
    d.show();
    d.BtnOk->click();
    EXPECT_EQ(messages.Last(), U("请正确选择场地！"));
    EXPECT_EQ(messages.LastCaption(), U("提示"));
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    QStringList listed;
    // PickOne answers the room picker with 礼堂 and records the names it was offered.
    PickOne(U("礼堂"), &listed);
    d.edResClick();
    EXPECT_EQ(listed, QStringList{U("礼堂")});
    EXPECT_EQ(d.GetRes(), Res("礼堂"));

    TElem *both = TElem::MNT_合班课New({ElemOf("一班", "语文"), ElemOf("二班", "语文")});
    TfmElemResNeed merged(nullptr, both, nullptr);
    EXPECT_EQ(merged.edNum->value(), 2);
    EXPECT_EQ(merged.lbTopic->text(), U("语文 一班,二班"));
}

TEST_F(ElementDialogs, ExclusionNeedsACourseAndAWayAndIsStrictUnlessUnchecked)
{
    Elem("物理", {"一班"}, {}, 1);
    TfmCmxAdd d(nullptr, Ban("一班"), Course("语文"));
    EXPECT_EQ(d.windowTitle(), U("添加互斥科目"));
    EXPECT_EQ(d.edCourse->count(), 2);
    EXPECT_EQ(d.edCourse->itemText(0), U("英语"));
    // Strictness starts checked and no way is chosen, so OK refuses first for the course and then
    // for the way.
    EXPECT_TRUE(d.ckR->isChecked());
    d.show();
    d.BtnOk->click();
    EXPECT_EQ(messages.Last(), U("请正确选择互斥科目!"));
    d.edCourse->setCurrentIndex(1);
    d.BtnOk->click();
    EXPECT_EQ(messages.Last(), U("请正确选择互斥方式!"));
    EXPECT_TRUE(d.isVisible());
    d.close();

    const struct {
        int way;
        bool strict;
        EType level;
        QChar mode;
    } cases[] = {{3, true, EType::R, u'日'}, {1, false, EType::Y, u' '}};
    for (const auto &c : cases) {
        onModal<TfmCmxAdd>([c](TfmCmxAdd *dlg) {
            dlg->edCourse->setCurrentIndex(0);
            (c.way == 1 ? dlg->rd1 : c.way == 2 ? dlg->rd2 : dlg->rd3)->setChecked(true);
            dlg->ckR->setChecked(c.strict);
            dlg->BtnOk->click();
        });
        TCmx *cmx = nullptr;
        TCourse *other = nullptr;
        ASSERT_TRUE(ShowCmxAdd(nullptr, Ban("一班"), Course("语文"), cmx, other)) << c.way;
        ASSERT_NE(cmx, nullptr);
        // Traced: way 3 with strictness gives level R and mode 日; way 1 without it gives level Y
        // and a blank mode.
        EXPECT_EQ(cmx->FRG.Level, c.level);
        EXPECT_EQ(cmx->FRG.Mode, c.mode);
        EXPECT_EQ(cmx->GetInt123(), c.way);
    }
    // Every other course is excluded now: nothing to choose.
    TfmCmxAdd none(nullptr, Ban("一班"), Course("语文"));
    EXPECT_EQ(none.edCourse->count(), 0);
}

} // namespace
