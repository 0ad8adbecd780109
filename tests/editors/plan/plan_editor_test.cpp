/*
 * Drives the class-plan window TFMBanCourses as a user would, against the school built by
 * PlanTest. Each test opens the window on a class, clicks a grid cell or a header title to pop up
 * a menu, and picks an entry with Choose. Dialogs the action opens are answered by onModal,
 * PickOne or PickSome handlers, which are set before the click that opens them. The test then
 * reads cell text back and checks the model's elements, the recorded messages, and
 * ExpectConsistent. RowOf, Text, ClickCell and ClickTitle turn course and field names into grid
 * positions, so the tests never hard-code a row or column.
 */
#include "editors/plan/element_dialogs.h"
#include "editors/plan/plan_editor.h"

#include "plan_fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace pk;
using namespace pk::testing;

namespace {

// Adds grid and header helpers over PlanTest; each test holds at most one editor window, in the
// member below.
class PlanEditor : public PlanTest {
protected:
    // Replaces any earlier window with a new one on class banIndex (0 shows 一班, 3 the 四班 added
    // later) and shows it, so visual rects and popups exist for the clicks.
    void Open(int banIndex = 0)
    {
        editor = std::make_unique<TFMBanCourses>(nullptr, banIndex);
        editor->show();
    }
    // Looks the course up in the editor's row list, so it gives -1 when the class has no row for
    // it, as checked after 数学 is deleted.
    int RowOf(const char *course) const { return int(editor->RowCourses().indexOf(Course(course))); }
    QString Text(const char *course, const QString &field) const { return editor->CellText(RowOf(course), field); }
    // Makes the cell current and then clicks its centre, so the editor acts on that cell. Returns
    // the popup that opened, or null when the click opens none, as for the Coursub cell of an
    // undivided course.
    QMenu *ClickCell(const char *course, const QString &field)
    {
        const QModelIndex i = editor->gd->model()->index(RowOf(course), editor->ColumnOf(field));
        editor->gd->setCurrentIndex(i);
        QTest::mouseClick(editor->gd->viewport(), Qt::LeftButton, {}, editor->gd->visualRect(i).center());
        return OpenMenu();
    }
    // Clicks 5 pixels inside the section's left edge, halfway down the header. The tests show that
    // only the last title, the one-lesson-a-half-day column, answers with a menu.
    QMenu *ClickTitle(const QString &field)
    {
        QHeaderView *h = editor->gd->horizontalHeader();
        const int c = editor->ColumnOf(field);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
        return OpenMenu();
    }
    // Keeps list order, so comparing the result also checks the row order.
    QStringList Names(const QList<TCourse *> &courses) const
    {
        QStringList r;
        for (TCourse *c : courses)
            r.append(c->FName);
        return r;
    }

    // The fixture's requirements reach the 语文 records of 一班 and 二班 (the
    // class one at D0H0, the run one in 二班 at D1H2) and 张三's (D0H1),
    // whether 语文 is one combined element or two. The oracle checks every
    // link; this shows there are links to check.
    void ExpectLinked(const char *step)
    {
        TCourse *yuwen = Course("语文");
        for (const char *b : {"一班", "二班"})
            EXPECT_EQ(Ban(b)->FCourses_About.value(yuwen)->DAHArray_Bists(0, 0), inst->FBists) << step << ' ' << b;
        EXPECT_EQ(Ban("二班")->FCourses_About.value(yuwen)->DAHArray_Bistls(1, 2), inst->FBistls) << step;
        EXPECT_EQ(Teacher("张三")->FCourses_About.value(yuwen)->FDAHArray_Tists(0, 1), inst->FTists) << step;
    }

    // Stays null until Open. It is reset before Build replaces the task, so no window is left
    // showing the old task.
    std::unique_ptr<TFMBanCourses> editor;
};

TEST_F(PlanEditor, ShowsOneClassAtATimeAndStepsThroughThem)
{
    // 一班 then has three rows: 语文 and 英语 from the fixture, and this one-lesson 物理. 数学 is left out
    // because 一班 has no element for it.
    Elem("物理", {"一班"}, {}, 1);
    Open();
    EXPECT_EQ(editor->lbBan->text(), U("一班"));
    EXPECT_EQ(Names(editor->RowCourses()), (QStringList{U("语文"), U("英语"), U("物理")})) << "in course order";
    // Expected cells from the fixture: 语文 has 4 regular lessons, no blocks, no make-up lessons and
    // one teacher, and it is not merged. 物理 has no teacher, and no one-lesson-a-half-day rule is
    // set.
    const struct {
        const char *course, *field, *text;
    } cells[] = {{"语文", "Coursub", "语文"}, {"语文", "一周节数正", "4"},    {"语文", "2节连课次数正", "0"},
                 {"语文", "一周节数补", "0"}, {"语文", "Teachers", "张三"},  {"语文", "BansOther", ""},
                 {"物理", "Teachers", ""},   {"语文", "RG一天半天不多堂", ""}};
    for (const auto &c : cells)
        EXPECT_EQ(Text(c.course, U(c.field)), U(c.text)) << c.course << ' ' << c.field;

    // Left on the first class keeps the index at 0 rather than wrapping.
    editor->btnLeft->click();
    EXPECT_EQ(editor->FBanIndex, 0) << "the first class has no left neighbour";
    editor->btnRight->click();
    EXPECT_EQ(editor->lbBan->text(), U("二班"));
    EXPECT_EQ(editor->edBan->currentText(), U("二班"));
    // Two steps right from 二班 reach 三班 and stop there. 三班's 语文 element has its own teacher, which
    // the Teachers cell shows.
    editor->btnRight->click();
    editor->btnRight->click();
    EXPECT_EQ(editor->lbBan->text(), U("三班")) << "the last class has no right neighbour";
    EXPECT_EQ(Text("语文", QStringLiteral("Teachers")), U("李四"));

    // The picker handler is set before the double click that opens the single-choice class list.
    // It lists every class but the shown 三班, and picking 二班 moves the window to index 1.
    QStringList listed;
    PickOne(U("二班"), &listed);
    editor->edBanDblClick();
    EXPECT_EQ(listed, (QStringList{U("一班"), U("二班")})) << "the shown class is left out";
    EXPECT_EQ(editor->FBanIndex, 1);
}

// Each step picks a count from the cell's menu and checks the shown text and any new message. With
// 6 lessons and 2 doubles (4 lessons), a triple needs 4 + 3 = 7 and is refused. Going down to 3
// lessons is refused while 4 are in blocks. With one double and one triple, 5 is the least count
// allowed.
TEST_F(PlanEditor, CountMenusGoThroughTheModelsChecks)
{
    Open();
    const struct {
        const char *field, *value, *text, *refusal;
    } steps[] = {
        {"一周节数正", "6", "6", ""},
        {"2节连课次数正", "2", "2", ""},
        {"3节连课次数正", "1", "0", "连课次数调整超出当前可能的范围！请注意教学计划的节数限制及相关组合关联课设置"},
        {"一周节数正", "3", "6", // 4 of the 6 lessons are in blocks
         "请正确设置一周课数:\r\n正课2节连课2次(占4节)，一周节数至少4节，请先减少连课次数"},
        {"2节连课次数正", "1", "1", ""},
        {"一周节数正", "5", "5", ""},
        {"3节连课次数正", "1", "1", ""},
        {"一周节数正", "0", "5",
         "请正确设置一周课数:\r\n正课2节连课1次(占2节)、3节连课1次(占3节)，一周节数至少5节，请先减少连课次数"},
        {"2节连课次数正", "0", "0", ""},
    };
    for (const auto &s : steps) {
        // The message count is taken before each step, so only a message raised by this step is
        // compared; an empty refusal means no message at all.
        const int before = messages.Count();
        Choose(ClickCell("语文", U(s.field)), U(s.value));
        EXPECT_EQ(Text("语文", U(s.field)), U(s.text)) << s.field << ' ' << s.value;
        EXPECT_EQ(messages.Count() > before ? messages.Last() : QString(), U(s.refusal)) << s.field << ' ' << s.value;
        if (messages.Count() > before) {
            // Refusals come as errors without a caption, unlike the 提示 hint met when merging.
            EXPECT_EQ(messages.LastKind(), RecordingNotifier::Kind::Error);
            EXPECT_TRUE(messages.LastCaption().isEmpty());
        }
    }
    // Clearing the doubles at the end leaves the triple in place: one block of three per week.
    EXPECT_EQ(ElemOf("一班", "语文")->FNol[QType::正][3].Total, 1);
    ExpectConsistent("after the counts");
}

// The menus offer no count a week of the calendar cannot hold: as many
// lessons of a kind as it has working periods of it, as many blocks as fit
// in their runs, and no more than 20 entries; "设置" takes larger counts.
TEST_F(PlanEditor, CountMenusOfferWhatAWeekOfTheKindHolds)
{
    // 5 early, 35 regular (mornings of 4, afternoons of 3), 10 evening periods, no make-up.
    BuildOn(pktest::calenObject(1, 5, 1, 4, 3, 2));
    // Working out the table: a morning of 4 holds 2 doubles and a triple, and an afternoon of 3
    // holds 1 of each. That gives 15 doubles and 10 triples over 5 days. The 5 early periods (one
    // a day) hold no block, and the 10 evening periods (two a day) hold 5 doubles. The regular
    // count stops at the 20-entry cap.
    Open();
    const struct {
        const char *field;
        int most;
    } menus[] = {{"一周节数正", 20}, {"2节连课次数正", 15}, {"3节连课次数正", 10}, {"一周节数早", 5},
                 {"2节连课次数早", 0}, {"3节连课次数早", 0},  {"一周节数晚", 10}, {"2节连课次数晚", 5},
                 {"3节连课次数晚", 0}, {"一周节数补", 0},    {"3节连课次数补", 0}};
    // The expected captions are 设置 followed by every count from 0 to the bound. A bound of 0
    // leaves just 设置 and 0.
    for (const auto &m : menus) {
        QStringList expected{QStringLiteral("设置")};
        for (int n = 0; n <= m.most; ++n)
            expected.append(QString::number(n));
        QMenu *menu = ClickCell("英语", U(m.field));
        ASSERT_NE(menu, nullptr) << m.field;
        EXPECT_EQ(Captions(menu), expected) << m.field;
        // Closes the popup so the next ClickCell opens a fresh one.
        menu->close();
    }
    // The last entry is a count the model takes.
    Choose(ClickCell("英语", QStringLiteral("一周节数早")), QStringLiteral("5"));
    EXPECT_EQ(Text("英语", QStringLiteral("一周节数早")), QStringLiteral("5"));
    EXPECT_EQ(messages.Count(), 0);
    ExpectConsistent("early lessons");
}

// A week of 5 working days of 8 periods and two rest days: 40 lessons, 20
// doubles, 10 triples, not the 56 of seven days. The menu stays within the
// screen; the count dialog goes up to the working periods.
TEST_F(PlanEditor, CountsLeaveOutRestDays)
{
    // Seven days of 4 + 4 periods, with days 5 and 6 listed in full as rest. That leaves 5 × 8 =
    // 40 lessons, 5 × 4 = 20 doubles and 5 × 2 = 10 triples.
    BuildOn(pktest::calenObject(1, 7, 0, 4, 4, 0,
                                {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7},
                                 {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}}));
    Open();
    const struct {
        const char *field;
        int most;
    } bounds[] = {{"一周节数正", 40}, {"2节连课次数正", 20}, {"3节连课次数正", 10}};
    for (const auto &b : bounds) {
        QMenu *menu = ClickCell("英语", U(b.field));
        ASSERT_NE(menu, nullptr) << b.field;
        // The menu stops at 20 entries, so the 40-lesson bound shows 20 as its last caption.
        EXPECT_EQ(Captions(menu).last(), QString::number(std::min(b.most, 20))) << b.field;
        const QRect screen = menu->screen()->availableGeometry();
        EXPECT_LE(menu->sizeHint().height(), screen.height()) << b.field;
        EXPECT_LE(menu->sizeHint().width(), screen.width() / 4) << b.field << ": one column";
        menu->close();

        int max = -1;
        // The handler is set before 设置 is chosen, so it records the dialog's spin-box maximum and
        // cancels without a change.
        onModal<TfmWInt>([&max](TfmWInt *d) {
            max = d->ed->maximum();
            d->BtnCancel->click();
        });
        Choose(ClickCell("英语", U(b.field)), QStringLiteral("设置"));
        EXPECT_EQ(max, b.most) << b.field;
    }
    // 40 is past the menu's cap, so only the dialog can set it, and the model accepts it.
    onModal<TfmWInt>([](TfmWInt *d) {
        d->ed->setValue(40);
        d->BtnOk->click();
    });
    Choose(ClickCell("英语", QStringLiteral("一周节数正")), QStringLiteral("设置"));
    EXPECT_EQ(Text("英语", QStringLiteral("一周节数正")), QStringLiteral("40"));
    EXPECT_EQ(messages.Count(), 0);
    ExpectConsistent("forty lessons");
}

// Taking lessons away that are held in blocks is refused with the blocks
// that stand in the way, per week of a two-week cycle.
TEST_F(PlanEditor, LoweringBelowTheBlocksNamesThem)
{
    Open();
    // Seven lessons with one double and one triple: 5 of them are in blocks.
    Choose(ClickCell("语文", QStringLiteral("一周节数正")), QStringLiteral("7"));
    Choose(ClickCell("语文", QStringLiteral("2节连课次数正")), QStringLiteral("1"));
    Choose(ClickCell("语文", QStringLiteral("3节连课次数正")), QStringLiteral("1"));
    ASSERT_EQ(messages.Count(), 0);
    // 4 is below the 5 held in blocks, so the count stays at 7 and a single refusal names both
    // blocks.
    Choose(ClickCell("语文", QStringLiteral("一周节数正")), QStringLiteral("4"));
    EXPECT_EQ(Text("语文", QStringLiteral("一周节数正")), QStringLiteral("7"));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last(), U("请正确设置一周课数:\r\n正课2节连课1次(占2节)、3节连课1次(占3节)，一周节数至少5节，请先减少连课次数"));
    // 5 equals the blocks' total and is accepted with no new message.
    Choose(ClickCell("语文", QStringLiteral("一周节数正")), QStringLiteral("5"));
    EXPECT_EQ(Text("语文", QStringLiteral("一周节数正")), QStringLiteral("5"));
    EXPECT_EQ(messages.Count(), 1);
    ExpectConsistent("blocks named");
}

TEST_F(PlanEditor, CountsInATwoWeekCycle)
{
    // A two-week cycle, so every count is kept per week.
    Build(2);
    Open();
    Choose(ClickCell("语文", QStringLiteral("一周节数正")), QStringLiteral("3"));
    EXPECT_EQ(Text("语文", QStringLiteral("一周节数正")), QStringLiteral("3"));
    // 3 chosen from the menu applies to both weeks: 3 × 2 = 6 over the cycle.
    EXPECT_EQ(ElemOf("一班", "语文")->F课节数[QType::正].Total, 6);

    // "设置" asks for each week; the dialog bounds each by the week's periods.
    int max = -1;
    // In a two-week cycle the dialog hides the single spinner and shows one per week. Week one
    // starts at the current 3. Its bound is 35 because 5 days of 4 + 3 periods make 35.
    onModal<TfmWInt>([&max](TfmWInt *d) {
        EXPECT_FALSE(d->ed->isVisibleTo(d));
        EXPECT_TRUE(d->ed单->isVisibleTo(d) && d->ed双->isVisibleTo(d));
        EXPECT_EQ(d->ed单->value(), 3);
        max = d->ed单->maximum();
        d->ed单->setValue(2);
        d->ed双->setValue(5);
        d->BtnOk->click();
    });
    Choose(ClickCell("语文", QStringLiteral("一周节数正")), QStringLiteral("设置"));
    EXPECT_EQ(max, 35) << "5 days of 7 periods";
    // Weeks with different counts show as week one|week two.
    EXPECT_EQ(Text("语文", QStringLiteral("一周节数正")), QStringLiteral("2|5"));

    // A double click on a count cell opens the same dialog; Cancel changes nothing.
    onModal<TfmWInt>([](TfmWInt *d) {
        d->ed双->setValue(1);
        d->BtnCancel->click();
    });
    // A double click on the doubles cell opens the same dialog. The handler cancels it, so the
    // count stays 0.
    const QModelIndex blocks = editor->gd->model()->index(RowOf("语文"), editor->ColumnOf(QStringLiteral("2节连课次数正")));
    editor->CellDblClick(blocks);
    EXPECT_EQ(Text("语文", QStringLiteral("2节连课次数正")), QStringLiteral("0"));
    Choose(ClickCell("语文", QStringLiteral("2节连课次数正")), QStringLiteral("1"));
    EXPECT_EQ(Text("语文", QStringLiteral("2节连课次数正")), QStringLiteral("1"));
    ExpectConsistent("two weeks");
}

TEST_F(PlanEditor, MergingAndSplittingKeepEveryTally)
{
    Open();
    QStringList listed;
    // The picker lists 二班 and 三班, the classes whose 语文 is a single-class element. 三班's element has
    // a different teacher, so the merge is refused and no merged element exists.
    PickSome({U("三班")}, &listed);
    Choose(ClickCell("语文", QStringLiteral("BansOther")), QStringLiteral("设置合班"));
    EXPECT_EQ(listed, (QStringList{U("二班"), U("三班")})) << "classes with the course in a single-class element";
    EXPECT_EQ(messages.Last(), U("教师不一致!"));
    EXPECT_EQ(inst->F合班Elems.size(), 0);

    // 二班's 语文 matches in teacher and count, so the merge gives one element shared by both classes
    // with the same 4 lessons.
    PickSome({U("二班")});
    Choose(ClickCell("语文", QStringLiteral("BansOther")), QStringLiteral("设置合班"));
    EXPECT_EQ(Text("语文", QStringLiteral("BansOther")), U("二班"));
    TElem *merged = ElemOf("一班", "语文");
    EXPECT_EQ(merged, ElemOf("二班", "语文"));
    EXPECT_EQ(merged->F课节数[QType::正].Total, 4);
    ExpectLinked("merged");
    ExpectConsistent("merged");

    // Every member's plan shows the one element; an edit there is an edit of it.
    editor->btnRight->click();
    EXPECT_EQ(Text("语文", QStringLiteral("BansOther")), U("一班"));
    Choose(ClickCell("语文", QStringLiteral("一周节数正")), QStringLiteral("5"));
    editor->btnLeft->click();
    EXPECT_EQ(Text("语文", QStringLiteral("一周节数正")), QStringLiteral("5"));
    // Merging again is refused as a hint captioned 提示, not as an error.
    Choose(ClickCell("语文", QStringLiteral("BansOther")), QStringLiteral("设置合班"));
    EXPECT_EQ(messages.Last(), U("请先撤销原合班课！"));
    EXPECT_EQ(messages.LastCaption(), U("提示"));

    // A combination over the element holds both; then split.
    TPatt *x = XPatt({{merged, 0, 0}, {ElemOf("一班", "英语"), 0, 1}}, 1);
    Choose(ClickCell("语文", QStringLiteral("BansOther")), QStringLiteral("撤销合班"));
    EXPECT_EQ(messages.Last(), U("删除合班课前请先删除所涉及的组合关联课!"));
    editor->gd->setCurrentIndex(editor->gd->model()->index(RowOf("语文"), 0));
    editor->RzButton3->click();
    EXPECT_EQ(messages.Last(), U("请先删除所涉及的组合关联课!"));
    EXPECT_EQ(RowOf("语文"), 0);
    ExpectConsistent("with a combination");
    // Deleting the combination lets the split go ahead.
    TPatt::MNT_XPattDel(x);

    Choose(ClickCell("语文", QStringLiteral("BansOther")), QStringLiteral("撤销合班"));
    EXPECT_EQ(Text("语文", QStringLiteral("BansOther")), QString());
    EXPECT_NE(ElemOf("一班", "语文"), ElemOf("二班", "语文"));
    // After the split, each class's element keeps the 5 lessons set while merged.
    EXPECT_EQ(ElemOf("二班", "语文")->F课节数[QType::正].Total, 5);
    EXPECT_EQ(inst->F合班Elems.size(), 0);
    ExpectLinked("split");
    ExpectConsistent("split");

    // A combination on one single element refuses the merge.
    TPatt *y = XPatt({{ElemOf("二班", "语文"), 0, 0}, {ElemOf("三班", "英语"), 0, 1}}, 0);
    ASSERT_NE(y, nullptr);
    PickSome({U("二班")});
    Choose(ClickCell("语文", QStringLiteral("BansOther")), QStringLiteral("设置合班"));
    EXPECT_EQ(messages.Last(), U("创建合班课前请先删除所涉及的组合关联课!"));
}

// The elements to merge are compared with the shown class's in the model's
// order: teachers, weekly counts, blocks; the first difference is the refusal.
TEST_F(PlanEditor, MergeRefusalsNameTheFirstDifference)
{
    // Each case makes 二班's 语文 differ in one or two properties. The model checks teachers, then
    // weekly counts, then blocks, so the expected refusal is the earliest property that differs.
    const struct {
        const char *what;
        std::function<void(TElem *other)> differ;
        const char *refusal;
    } cases[] = {
        {"teachers and counts", [](TElem *e) {
             e->MNT_教师Add(Teacher("李四"));
             e->MNT_一周课数Change(QType::正, TWTASInt::Create(1, {1}));
         }, "教师不一致!"},
        {"counts and blocks", [](TElem *e) {
             e->MNT_一周课数Change(QType::正, TWTASInt::Create(1, {1}));
             e->MNT_非常节连数Change(QType::正, 2, TWTASInt::Create(1, {1}));
         }, "一周节数不一致!"},
        {"blocks", [](TElem *e) { e->MNT_非常节连数Change(QType::正, 2, TWTASInt::Create(1, {1})); }, "连课设置不一致!"},
    };
    for (const auto &c : cases) {
        // The window is dropped before Build rebuilds the school, so every case starts from the
        // same fixture.
        editor.reset();
        Build(1);
        c.differ(ElemOf("二班", "语文"));
        Open();
        PickSome({U("二班")});
        Choose(ClickCell("语文", QStringLiteral("BansOther")), QStringLiteral("设置合班"));
        EXPECT_EQ(messages.Last(), U(c.refusal)) << c.what;
        EXPECT_EQ(messages.LastKind(), RecordingNotifier::Kind::Error) << c.what;
        EXPECT_TRUE(Text("语文", QStringLiteral("BansOther")).isEmpty()) << c.what;
        EXPECT_EQ(inst->F合班Elems.size(), 0) << c.what;
        ExpectConsistent(c.what);
    }
}

TEST_F(PlanEditor, TeachersRoomsAndExclusions)
{
    Open();
    QStringList listed;
    // The picker lists only teachers the element lacks. Picking 李四 adds it after the existing
    // teacher.
    PickOne(U("李四"), &listed);
    Choose(ClickCell("语文", QStringLiteral("Teachers")), QStringLiteral("添加教师"));
    EXPECT_EQ(listed, (QStringList{U("李四"), U("王五")})) << "the element's teachers are left out";
    EXPECT_EQ(Text("语文", QStringLiteral("Teachers")), U("张三,李四"));
    QMenu *m = ClickCell("语文", QStringLiteral("Teachers"));
    // The teacher menu has the add entry, a separator, and one remove entry per teacher, in the
    // Teachers cell's order.
    EXPECT_EQ(Captions(m), (QStringList{U("添加教师"), U("-"), U("移除张三"), U("移除李四")}));
    Choose(m, U("移除张三"));
    EXPECT_EQ(Text("语文", QStringLiteral("Teachers")), U("李四"));

    // A new room need starts at one unit per class. PickOne is set before edResClick opens the
    // room picker.
    onModal<TfmElemResNeed>([](TfmElemResNeed *d) {
        EXPECT_EQ(d->edNum->value(), 1) << "one unit per class";
        PickOne(U("礼堂"));
        d->edResClick();
        d->BtnOk->click();
    });
    Choose(ClickCell("语文", QStringLiteral("ResNeeds")), QStringLiteral("添加场地"));
    EXPECT_EQ(Text("语文", QStringLiteral("ResNeeds")), U("礼堂"));
    // Adjusting an existing need keeps the room fixed and changes only the count, which shows as
    // ×3.
    onModal<TfmElemResNeed>([](TfmElemResNeed *d) {
        EXPECT_FALSE(d->edRes->isEnabled());
        d->edNum->setValue(3);
        d->BtnOk->click();
    });
    m = ClickCell("语文", QStringLiteral("ResNeeds"));
    EXPECT_EQ(Captions(m), (QStringList{U("添加场地"), U("-"), U("礼堂占用数调整"), U("-"), U("移除礼堂")}));
    Choose(m, U("礼堂占用数调整"));
    EXPECT_EQ(Text("语文", QStringLiteral("ResNeeds")), U("礼堂×3"));

    // A half-day exclusion shows on both rows; a next-period one only on the
    // row it was added from (the model files it under that course).
    onModal<TfmCmxAdd>([](TfmCmxAdd *d) {
        d->edCourse->setCurrentIndex(d->edCourse->findText(U("英语")));
        d->rd2->setChecked(true);
        d->BtnOk->click();
    });
    Choose(ClickCell("语文", QStringLiteral("Cmxs")), QStringLiteral("添加互斥科目.."));
    EXPECT_EQ(Text("语文", QStringLiteral("Cmxs")), U("英语!不排同半天"));
    EXPECT_EQ(Text("英语", QStringLiteral("Cmxs")), U("语文!不排同半天"));
    // 物理 is added through the model, so ShowBan reloads the rows before the next menu.
    Elem("物理", {"一班"}, {}, 1);
    editor->ShowBan(0);
    // rd1 with ckR cleared makes a next-period exclusion. It shows only on 语文's row.
    onModal<TfmCmxAdd>([](TfmCmxAdd *d) {
        EXPECT_EQ(d->F候选科目.size(), 1) << "英语 is excluded already";
        d->edCourse->setCurrentIndex(0);
        d->rd1->setChecked(true);
        d->ckR->setChecked(false);
        d->BtnOk->click();
    });
    Choose(ClickCell("语文", QStringLiteral("Cmxs")), QStringLiteral("添加互斥科目.."));
    EXPECT_EQ(Text("语文", QStringLiteral("Cmxs")), U("英语!不排同半天,物理不排前一节"));
    EXPECT_TRUE(Text("物理", QStringLiteral("Cmxs")).isEmpty());
    QMenu *menu = ClickCell("语文", QStringLiteral("Cmxs"));
    EXPECT_EQ(Captions(menu), (QStringList{U("添加互斥科目.."), U("-"), U("移除互斥科目:英语!不排同半天"),
                                           U("移除互斥科目:物理不排前一节")}));
    // Removing the half-day exclusion clears it from both rows, and the next-period one stays.
    Choose(menu, U("移除互斥科目:英语!不排同半天"));
    EXPECT_EQ(Text("语文", QStringLiteral("Cmxs")), U("物理不排前一节"));
    EXPECT_TRUE(Text("英语", QStringLiteral("Cmxs")).isEmpty());
    ExpectConsistent("teachers, rooms, exclusions");
}

TEST_F(PlanEditor, OneLessonAHalfDayFromACellOrForEveryRow)
{
    Open();
    const QString gate = QStringLiteral("RG一天半天不多堂");
    // The Coursub cell of a course with a single subdivision opens no menu.
    EXPECT_EQ(ClickCell("语文", QStringLiteral("Coursub")), nullptr) << "an undivided course has no subdivision menu";
    EXPECT_EQ(ClickTitle(QStringLiteral("Teachers")), nullptr) << "only the last title opens a menu";
    // A header entry sets the rule for every row, shown without the (尽量) note.
    Choose(ClickTitle(gate), U("不排同一天(尽量)"));
    EXPECT_EQ(Text("语文", gate), U("不排同一天"));
    EXPECT_EQ(Text("英语", gate), U("不排同一天"));
    // A cell entry sets only its own row. The hard rule is marked by ! and drawn in red.
    Choose(ClickCell("英语", gate), U("!不排同半天(必须,哪怕影响整体排课效果)"));
    EXPECT_EQ(Text("英语", gate), U("!不排同半天"));
    EXPECT_EQ(Text("语文", gate), U("不排同一天"));
    const QModelIndex hard = editor->gd->model()->index(RowOf("英语"), editor->ColumnOf(gate));
    EXPECT_EQ(hard.data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x00, 0x00));
    // 无所谓 from the header clears every row and leaves the element at level G.
    Choose(ClickTitle(gate), U("无所谓"));
    EXPECT_TRUE(Text("语文", gate).isEmpty() && Text("英语", gate).isEmpty());
    EXPECT_EQ(ElemOf("一班", "英语")->FRG一天半天不多堂.Level, EType::G);
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(PlanEditor, AddingSubdividingAndDeletingCourses)
{
    Open();
    // The new-course menu enables only courses the class lacks: 数学 and 物理. 语文 and 英语 already have
    // rows.
    editor->pmNew->popup(QPoint());
    QStringList enabled;
    for (QAction *a : editor->pmNew->actions())
        if (a->isEnabled())
            enabled.append(a->text());
    editor->pmNew->close();
    EXPECT_EQ(enabled, (QStringList{U("数学"), U("物理")}));
    Choose(editor->pmNew, U("数学"));
    // 数学 is divided by grade, so a new one starts with its subdivision undecided (-?), and its
    // cell offers each grade's type or undecided.
    EXPECT_EQ(Text("数学", QStringLiteral("Coursub")), U("数学-?"));
    EXPECT_EQ(Text("数学", QStringLiteral("一周节数正")), QStringLiteral("0"));
    QMenu *m = ClickCell("数学", QStringLiteral("Coursub"));
    EXPECT_EQ(Captions(m), (QStringList{U("科目分型设定为\"数学-高一\""), U("科目分型设定为\"数学-高二\""), U("-"),
                                        U("科目分型待定")}));
    Choose(m, U("科目分型设定为\"数学-高一\""));
    EXPECT_EQ(Text("数学", QStringLiteral("Coursub")), U("数学-高一"));
    Choose(ClickCell("数学", QStringLiteral("Coursub")), U("科目分型待定"));
    EXPECT_EQ(Text("数学", QStringLiteral("Coursub")), U("数学-?"));
    Choose(editor->pmNew, U("物理"));
    EXPECT_EQ(Text("物理", QStringLiteral("Coursub")), U("物理"));
    Choose(ClickCell("物理", QStringLiteral("一周节数正")), QStringLiteral("2"));
    ExpectConsistent("added");

    // With a row current, RzButton3 deletes the course from the class, and the model no longer
    // lists it for 一班.
    editor->gd->setCurrentIndex(editor->gd->model()->index(RowOf("数学"), 0));
    editor->RzButton3->click();
    EXPECT_EQ(RowOf("数学"), -1);
    EXPECT_FALSE(Ban("一班")->CheckCourse(Course("数学")));
    ExpectConsistent("deleted");

    // A class without courses: no menus, and deleting does nothing.
    TBan::MNT_New(U("四班"));
    // 四班 has no elements, so the grid is empty: a click opens no menu, the title gives none, and
    // deleting raises no message.
    editor = std::make_unique<TFMBanCourses>(nullptr, 3);
    editor->show();
    EXPECT_EQ(editor->gd->model()->rowCount(), 0);
    QTest::mouseClick(editor->gd->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(ClickTitle(QStringLiteral("RG一天半天不多堂")), nullptr);
    editor->RzButton3->click();
    EXPECT_EQ(messages.Count(), 0);
}

} // namespace
