/*
 * Tests the window that copies chosen plan features of one class's courses to other classes, and
 * the list of copy failures it shows. The fixture opens the window for a source class at a fixed
 * size. It marks cells of the course-by-feature matrix by clicking them and picks target classes
 * through the class picker. A run with failures opens a modal list, which ExecFailing reads and
 * closes, while a successful run reports 执行成功！. A last test checks the text each failure gives for
 * its feature.
 */
#include "editors/plan/plan_copy.h"

#include "plan_fixture.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace pk;
using namespace pk::testing;

namespace {

class PlanCopy : public PlanTest {
protected:
    void Open(const char *source)
    {
        window = std::make_unique<TFM教学计划应用到其它>(nullptr, Ban(source));
        window->resize(551, 391);
        window->show();
        // Lets pending layout and resize events run so the matrix cells have their geometry before
        // they are clicked.
        QCoreApplication::processEvents();
    }
    void Mark(const char *course, TFeat f)
    {
        // Row 0 and column 0 are headers, so a course's row is its index in FCourses plus 1 and a
        // feature's column is its value plus 1. For example, f场地 lands in column 5 in the next
        // test.
        const int row = int(window->FCourses.indexOf(Course(course))) + 1;
        QTest::mouseClick(window->FScrb->Pic(row, int(f) + 1), Qt::LeftButton);
    }
    void Targets(const QStringList &bans)
    {
        PickSome(bans);
        window->edBansClick();
    }
    // Runs a copy that fails somewhere; the failure list's rows.
    QList<QStringList> ExecFailing()
    {
        QList<QStringList> rows;
        onModal<Tfm教学计划复制应用失败项目>([&rows](Tfm教学计划复制应用失败项目 *d) {
            // Reads the first four columns of every row while the dialog is still open, then
            // closes it so the run can go on.
            for (int r = 0; r < d->gd->rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < 4; ++c)
                    row.append(d->gd->item(r, c)->text());
                rows.append(row);
            }
            d->btnClose->click();
        });
        window->btnExec->click();
        return rows;
    }

    std::unique_ptr<TFM教学计划应用到其它> window;
};

TEST_F(PlanCopy, MarksAndTargetsAreAskedForFirst)
{
    Open("一班");
    EXPECT_EQ(window->FCourses, (QList<TCourse *>{Course("语文"), Course("英语")}));
    window->btnExec->click();
    EXPECT_EQ(messages.Last(), U("请鼠标点击选择需要复制应用的选项!"));
    Mark("语文", TFeat::f教师);
    window->btnExec->click();
    EXPECT_EQ(messages.Last(), U("请选择目标班级!"));
    EXPECT_EQ(messages.LastCaption(), U("提示"));

    QStringList listed;
    PickSome({U("三班")}, &listed);
    window->edBansClick();
    // The picker is offered only the other classes; PickSome answers 三班 and records the names
    // offered.
    EXPECT_EQ(listed, (QStringList{U("二班"), U("三班")})) << "the source class is left out";
    Targets({U("二班"), U("三班")});
    EXPECT_EQ(window->edBans->text(), U("三班,二班")) << "kept targets first, new ones after";
    window->btnClearBans->click();
    EXPECT_TRUE(window->TargetBans().isEmpty() && window->edBans->text().isEmpty());
}

TEST_F(PlanCopy, MatrixMarksByCellRowColumnAndCornerAndSurviveResizing)
{
    Open("一班");
    TCopyScrb *m = window->FScrb;
    Mark("语文", TFeat::f场地);
    // A single click toggles one cell.
    EXPECT_TRUE(m->Selected(1, 5));
    Mark("语文", TFeat::f场地);
    EXPECT_FALSE(m->Selected(1, 5));
    // A double click on a column header marks the whole column. On a row header it inverts the
    // row, so the cell just marked turns off and the others turn on.
    QTest::mouseDClick(m->Pic(0, 2), Qt::LeftButton);
    EXPECT_TRUE(m->Selected(1, 2) && m->Selected(2, 2));
    EXPECT_FALSE(m->Selected(1, 1));
    QTest::mouseDClick(m->Pic(2, 0), Qt::LeftButton);
    EXPECT_FALSE(m->Selected(2, 2)) << "the row inverted";
    EXPECT_TRUE(m->Selected(2, 1) && m->Selected(2, 7));

    // A double click on the corner and 全部反选 do the same.
    std::vector<std::vector<bool>> before = m->Marks();
    // A double click on the corner inverts every cell, so two of them restore the marks.
    QTest::mouseDClick(m->Pic(0, 0), Qt::LeftButton);
    const std::vector<std::vector<bool>> byClick = m->Marks();
    QTest::mouseDClick(m->Pic(0, 0), Qt::LeftButton);
    EXPECT_EQ(m->Marks(), before);
    // Set as if the context menu had been opened on the corner, so the action can run without a
    // right-click.
    m->FMenuPic = m->Pic(0, 0);
    m->pmR0C0->actions().at(2)->trigger();
    EXPECT_EQ(m->Marks(), byClick);
    EXPECT_EQ(m->pmR0C0->actions().at(2)->text(), U("全部反选"));

    // Resizing lays the columns out again and keeps every mark.
    const int w1 = m->Pic(0, 1)->width();
    window->resize(800, 391);
    QCoreApplication::processEvents();
    EXPECT_GT(m->Pic(0, 1)->width(), w1);
    // After the resize, the first data column starts at x 61: the 60-pixel header column plus one
    // pixel.
    EXPECT_EQ(m->Pic(0, 1)->x(), 61);
    EXPECT_EQ(m->Pic(1, 0)->geometry(), QRect(0, 41, 60, 20));
    EXPECT_EQ(m->Marks(), byClick);
    // Row 0 is the header row and holds no marks, so asking it throws.
    EXPECT_ANY_THROW(m->Selected(0, 1));
}

TEST_F(PlanCopy, FailuresAreListedAndTheRestIsCopied)
{
    // 一班 语文: 6 lessons, 2 blocks of 2, teachers 张三 and 王五, the strict
    // one-a-day rule. 三班's 语文 has 3 lessons, too few for the blocks.
    TElem *source = ElemOf("一班", "语文");
    source->MNT_一周课数Change(QType::正, TWTASInt::Create(1, {2}));
    source->MNT_非常节连数Change(QType::正, 2, TWTASInt::Create(1, {2}));
    source->MNT_教师Add(Teacher("王五"));
    source->FRG一天半天不多堂.SetYR(EType::R, u'日');
    Elem("物理", {"一班"}, {}, 1);
    Open("一班");
    // The weekly count is left unmarked for 语文, so 三班's 3 lessons cannot hold 2 blocks of 2. That
    // single feature fails while the rest goes through.
    Mark("语文", TFeat::f2节连课次数);
    Mark("语文", TFeat::f教师);
    Mark("语文", TFeat::f一天半天不多堂);
    Mark("物理", TFeat::f一周节数);
    Targets({U("二班"), U("三班")});
    const QList<QStringList> rows = ExecFailing();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{U("三班"), U("语文"), U("2节连课次数【正】"),
                                    U("连课次数调整超出当前可能的范围！请注意教学计划的节数限制及相关组合关联课设置")}));
    EXPECT_EQ(ElemOf("二班", "语文")->FNol[QType::正][2].Total, 2);
    EXPECT_EQ(ElemOf("二班", "语文")->F课节数[QType::正].Total, 4) << "counts were not marked";
    for (const char *b : {"二班", "三班"}) {
        EXPECT_EQ(ElemOf(b, "语文")->FTeachers, (QList<TTeacher *>{Teacher("张三"), Teacher("王五")})) << b;
        EXPECT_EQ(ElemOf(b, "语文")->FRG一天半天不多堂, source->FRG一天半天不多堂) << b;
        EXPECT_FALSE(Ban(b)->CheckCourse(Course("物理"))) << "a course the target lacks is passed over";
    }
    ExpectConsistent("copied");

    // Copied again, all succeeds now that 三班 has the lessons.
    Mark("语文", TFeat::f一周节数);
    // Clears the recorded messages so Last can only come from this run.
    messages.recorder.messages.clear();
    window->btnExec->click();
    EXPECT_EQ(messages.Last(), U("执行成功！"));
    EXPECT_EQ(ElemOf("三班", "语文")->FNol[QType::正][2].Total, 2);
    ExpectConsistent("copied again");
}

TEST_F(PlanCopy, SharedElementCopiesOnlyExclusions)
{
    TElem::MNT_合班课New({ElemOf("一班", "语文"), ElemOf("二班", "语文")});
    TCmx *cmx = nullptr;
    // Level Y with way 2 yields the text 英语不排同半天 checked below.
    Ban("一班")->MNT_CourseCmxAdd(Course("语文"), Course("英语"), cmx, EType::Y, 2);
    Elem("英语", {"二班"}, {}, 1);
    Open("一班");
    for (TFeat f : {TFeat::f一周节数, TFeat::f教师, TFeat::f互斥科目})
        Mark("语文", f);
    Targets({U("二班")});
    // 二班 already shares 一班's 语文 element, yet the run succeeds and the exclusion reaches 二班's
    // record for 语文.
    window->btnExec->click();
    EXPECT_EQ(messages.Last(), U("执行成功！"));
    EXPECT_EQ(Ban("二班")->FCourses_About.value(Course("语文"))->CalcUOSofCmxs(), U("英语不排同半天"));
    ExpectConsistent("exclusions through a shared element");
}

TEST(CopyFailure, FeatureTextNamesKindAndWeekForCounts)
{
    const struct {
        TFeat feat;
        QType q;
        int w, weeks;
        const char *text;
    } cases[] = {{TFeat::f一周节数, QType::正, 0, 1, "一周节数【正】"},
                 {TFeat::f一周节数, QType::晚, 1, 2, "一周节数【晚】双周"},
                 {TFeat::f3节连课次数, QType::补, 0, 2, "3节连课次数【补】单周"},
                 {TFeat::f场地, QType::正, 0, 2, "场地需求"},
                 {TFeat::f一天半天不多堂, QType::正, 0, 1, "一天半天不多次"}};
    // Traced: count features add the kind in brackets, plus a week label only when weeks is 2 (W 0
    // gives 单周, W 1 gives 双周). The room and per-day features ignore both kind and week.
    for (const auto &c : cases) {
        TCopyFailure f;
        f.Feat = c.feat;
        f.Q = c.q;
        f.W = c.w;
        EXPECT_EQ(f.FeatText(c.weeks), U(c.text));
    }
}

} // namespace
