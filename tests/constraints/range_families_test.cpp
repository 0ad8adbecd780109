// The three requirement lists and their editors on the task's own
// requirements: creating (with the run lengths), opening, selecting and
// deleting tiles, what a tile shows, the lesson-kind refusal of the model,
// and every edit saved as the same edit made on the model.

#include "constraints/gate_dialog.h"
#include "constraints/range_editor.h"
#include "constraints/range_families.h"
#include "constraints_fixture.h"
#include "model/requirements/requirements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace pk;
using namespace pktest;

namespace {

// Parameterised tests run the same checks over three tile-list windows, each described by one
// Family row: how to build and show the window, how a user creates an item in it, how to read the
// model's items in order, how to make one without the window, and the texts expected. Every
// fixture calls openSchool(2) before each test. The non-parameterised tests check the colour of a
// tile's requirement text by level, the model refusing a kind change while cells are chosen, and
// that edits made through the windows save the same JSON as the matching model calls.
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kWhite(Qt::white);

// One row per list. The item-reading and direct-creation members return void* so they compare
// directly with the tile box's items and the window's selection.
struct Family {
    const char *name;
    std::function<std::unique_ptr<TTileListWindow>()> window;
    // Creates one from the window as a user does (the run list drops its
    // lengths down; the second one is taken).
    std::function<void(TTileListWindow &)> create;
    // Reads the model's items in model order, which is also the order the tiles are laid out in.
    std::function<QList<void *>(const TInst &)> listed;
    std::function<void *()> makeDirectly;
    const char *title;
    const char *created;
    const char *caption;
    const char *heading;
    const char *runLength; // nullptr: no run length shown
    // First line of a fresh item's tile hint; the hint adds a newline and the all-courses line
    // after it.
    const char *pending;
};

// gtest prints the parameter as the family name in failure messages instead of its raw bytes.
void PrintTo(const Family &f, std::ostream *os) { *os << f.name; }

// Keeps the order of the typed list; only the pointer type changes.
template <typename T>
QList<void *> Items(const QList<T *> &list)
{
    return QList<void *>(list.begin(), list.end());
}

// Only the custom entries of FBists count for the class family, so other entries in the same model
// list never show up as tiles here.
QList<void *> CustomBists(const TInst &inst)
{
    QList<void *> r;
    for (TBist *b : inst.FBists)
        if (b->IsCustom())
            r.append(b);
    return r;
}

// Shown at once, so tile rectangles and viewport pixels exist for the clicks and colour checks.
template <typename W>
std::unique_ptr<TTileListWindow> Make()
{
    auto w = std::make_unique<W>(nullptr);
    w->show();
    return w;
}

// For the runs family the menu action index and the run length differ by one. Action 1 gives the
// run label checked in the editor, and in the last test action 2 saves the same as MNT_New(3).
const Family kFamilies[] = {
    {"classes", Make<TfmBistsCustom>, [](TTileListWindow &w) { w.btnNew->click(); }, CustomBists,
     [] { return static_cast<void *>(TBist::MNT_Custom_New()); }, "班级指定时间课数分布",
     "已成功创建一个班级课时分布要求！", "指定时间范围内一周课数要求", "班级指定时间课数分布要求", nullptr,
     "适用班级待定"},
    {"teachers", Make<TfmTistsCustom>, [](TTileListWindow &w) { w.btnNew->click(); },
     [](const TInst &inst) { return Items(inst.FTists); },
     [] { return static_cast<void *>(TTist::MNT_Custom_New()); }, "教师指定时间课数分布",
     "已成功创建一个教师课时分布要求！", "指定时间范围内一周课数要求", "教师指定时间课数分布要求", nullptr,
     "适用教师待定"},
    {"runs", Make<TfmBistls>, [](TTileListWindow &w) { w.pmNew->actions().at(1)->trigger(); },
     [](const TInst &inst) { return Items(inst.FBistls); },
     [] { return static_cast<void *>(TBistl::MNT_New(2)); }, "指定时间节连分布", "已成功创建一个班级课时分布要求！",
     "指定时间范围内一周节连次数要求", "指定时间节连分布要求", "2节连课", "适用班级待定"},
};

class RangeList : public ConstraintSchool, public ::testing::WithParamInterface<Family> {
protected:
    void SetUp() override { openSchool(2); }

    // Offsets the geometry's cell position by the tile's top-left in viewport coordinates. The
    // geometry has to be the one that gives 137 × 125 tiles, or the point misses the cell.
    static QColor tileCell(TTileBox *box, int i, int d, int h)
    {
        const TTileGeometry g(5, 8, 36);
        return PixelAt(box->viewport(), box->TileRectAt(i).topLeft() + g.CellInterior(d, h).center());
    }
};

TEST_P(RangeList, NewMakesAnEmptyRequirementAndOpensItsEditorOnIt)
{
    const Family &f = GetParam();
    auto w = f.window();
    EXPECT_TRUE(w->Box()->Items().isEmpty());
    bool opened = false;
    // The handler is registered before the create call. The editor is checked and closed inside
    // it, and `opened` is only read once creation has returned.
    onModal<TfmRangeRequirement>([&](TfmRangeRequirement *e) {
        opened = true;
        EXPECT_EQ(e->windowTitle(), T(f.caption));
        EXPECT_EQ(e->Label1->text(), T(f.heading));
        // Only the runs family has the run-length label; for the other two the label is a null
        // pointer.
        if (f.runLength)
            EXPECT_EQ(e->lbLLL->text(), T(f.runLength));
        else
            EXPECT_EQ(e->lbLLL, nullptr);
        EXPECT_EQ(e->edMembers->text(), QString());
        EXPECT_TRUE(e->rd科目不限->isChecked());
        EXPECT_EQ(e->edRG->text(), QString());
        // This click is why tile cell (1,1) later reads blue while its neighbour (1,2) stays
        // white.
        ClickCell(e->FScrb, 1, 1);
        e->btnClose->click();
    });
    f.create(*w);
    EXPECT_TRUE(opened);
    const QList<void *> listed = f.listed(*inst);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(messages.Last(), T(f.created));
    EXPECT_EQ(messages.LastCaption(), T("提示"));
    // Creating an item also selects its tile.
    EXPECT_EQ(w->SelectedPics(), listed);
    // A 5-day, 8-period calendar gives tiles of 137 × 125.
    EXPECT_EQ(w->Box()->TileRectAt(0), QRect(10, 10, 137, 125));
    EXPECT_EQ(tileCell(w->Box(), 0, 1, 1), kBlue);
    EXPECT_EQ(tileCell(w->Box(), 0, 1, 2), kWhite);
    // Cell (4,7) is a rest cell in this calendar, painted silver.
    EXPECT_EQ(tileCell(w->Box(), 0, 4, 7), colours::kSilver);
    const auto *kind = dynamic_cast<const TRangeRequirementListKind *>(&w->Kind());
    ASSERT_NE(kind, nullptr);
    // A new item has no members and no courses limited, so its hint is the pending line followed
    // by the all-courses line.
    EXPECT_EQ(kind->Hint(listed[0]), T(f.pending) + u'\n' + T("所有科目合计"));
}

TEST_P(RangeList, CtrlSelectedTilesAreDeletedByTheKeysAndTheRestCloseUp)
{
    const Family &f = GetParam();
    QList<void *> made;
    for (int i = 0; i < 5; ++i)
        made.append(f.makeDirectly());
    auto w = f.window();
    TTileBox *box = w->Box();
    ASSERT_EQ(box->Items(), made);
    // A fifth tile starts the second row.
    EXPECT_EQ(box->TileRectAt(4), QRect(10, 125 + 20, 137, 125));
    // The plain click selects tile 3, and the ctrl-clicks add tiles 0 and 1. The selection keeps
    // the click order: 3, 0, 1.
    ClickAt(box->viewport(), box->TileRectAt(3).center());
    ClickAt(box->viewport(), box->TileRectAt(0).center(), Qt::ControlModifier);
    ClickAt(box->viewport(), box->TileRectAt(1).center(), Qt::ControlModifier);
    EXPECT_EQ(w->SelectedPics(), (QList<void *>{made[3], made[0], made[1]}));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(f.listed(*inst), (QList<void *>{made[2], made[4]}));
    EXPECT_EQ(box->Items(), (QList<void *>{made[2], made[4]}));
    // The survivors close up. made[4] moves from slot 4 to slot 1, at x = 147 + 10, one tile pitch
    // (137 plus a 10 gap) past the 10 margin.
    EXPECT_EQ(box->TileRect(made[4]), QRect(147 + 10, 10, 137, 125));
    ClickAt(box->viewport(), box->TileRectAt(1).center());
    // Delete removes the selection just as Backspace does.
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(f.listed(*inst), (QList<void *>{made[2]}));
    // Ctrl on the only selected tile empties the selection: nothing to open.
    ClickAt(box->viewport(), box->TileRectAt(0).center());
    ClickAt(box->viewport(), box->TileRectAt(0).center(), Qt::ControlModifier);
    w->BtnOpen->click();
    EXPECT_EQ(messages.Last(), T("请正确选定需要编辑的项目！"));
    // The refused open deletes nothing.
    EXPECT_EQ(f.listed(*inst), (QList<void *>{made[2]}));
}

// Test names end in the family name, e.g. Lists/RangeList.….runs.
INSTANTIATE_TEST_SUITE_P(Lists, RangeList, ::testing::ValuesIn(kFamilies),
                         [](const auto &info) { return std::string(info.param.name); });

class RangeFamiliesTile : public ConstraintSchool {
protected:
    void SetUp() override { openSchool(2); }
};

// The requirement text is painted in its level's colour: black while not
// set, yellow when soft, red when strict; only the text uses those colours.
TEST_F(RangeFamiliesTile, TheRequirementTextTakesTheColourOfItsLevel)
{
    // One item is reused across the cases. A new window is built in each round, so its tile is
    // painted from the item's current gate.
    TBist *bist = TBist::MNT_Custom_New();
    struct Case {
        EType level;
        bool yellow;
        bool red;
    };
    for (const Case &c : {Case{EType::G, false, false}, Case{EType::Y, true, false}, Case{EType::R, false, true}}) {
        // The G case keeps a green gate. Y and R set a ≥ 4 requirement at that level.
        TRuleGate rg = TRuleGate::CreateGreen();
        if (c.level != EType::G)
            rg.SetYRNWant(c.level, u'≥', 4);
        // Changes the gate only when it differs from the item's current one, so each round issues
        // at most one change.
        if (!rg.CheckSameToAnother(bist->FRG))
            bist->MNT_Custom_RGChange(rg);
        TfmBistsCustom w(nullptr);
        w.show();
        // Only the first tile's rectangle is grabbed. Every pixel is then scanned for exact pure
        // yellow and pure red.
        const QImage tile = w.Box()->viewport()->grab(w.Box()->TileRectAt(0)).toImage();
        bool yellow = false;
        bool red = false;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) {
                const QColor p = tile.pixelColor(x, y);
                yellow = yellow || p == QColor(0xFF, 0xFF, 0x00);
                red = red || p == QColor(0xFF, 0x00, 0x00);
            }
        // The level is streamed as an int so a failure names its case.
        EXPECT_EQ(yellow, c.yellow) << int(c.level);
        EXPECT_EQ(red, c.red) << int(c.level);
    }
}

class RangeFamilies : public ConstraintSchool {
protected:
    void SetUp() override { openSchool(2); }

    // Drives the gate dialog opened by the next btnRG click. The final test pairs each call with a
    // direct gate: relation 0 gives ≥, 1 gives =, 2 gives ≤. The typed figure saves doubled, so
    // 1.5 gives 3, 2 gives 4 and 0.5 gives 1. A checked ckR gives level R, an unchecked one gives
    // Y.
    static void gate(int relation, const QString &perWeek, bool strict)
    {
        onModal<TFM班科上课节数要求>([=](TFM班科上课节数要求 *d) {
            d->ed要求关系->setCurrentIndex(relation);
            // The number field wraps a line edit. Its text is selected and deleted first, so the
            // typed figure replaces the old value instead of being appended to it.
            QLineEdit *edit = d->ed要求节数->findChild<QLineEdit *>();
            edit->selectAll();
            edit->del();
            QTest::keyClicks(d->ed要求节数, perWeek);
            d->ckR->setChecked(strict);
            d->BtnOk->click();
        });
    }
};

TEST_F(RangeFamilies, TheModelRefusesAKindChangeWhileARangeIsChosen)
{
    TBist *bist = TBist::MNT_Custom_New();
    // One cell is chosen before the editor opens, so the first kind click must be refused.
    bist->MNT_Custom_DHChange(TDH::Create(0, 0));
    TfmRangeRequirement e(nullptr, AccessOf(bist), BistTexts(), {});
    e.show();
    e.FQBtns[QType::晚]->click();
    EXPECT_EQ(messages.Last(), T("改变目标课别前请清除原先所选时间范围!"));
    // After the refusal the model keeps its previous value and the editor puts its check back on
    // the 正 button.
    EXPECT_EQ(bist->FQ, QType::正);
    EXPECT_TRUE(e.FQBtns[QType::正]->isChecked());
    // Clearing the chosen cells lets the same click go through. Only the refusal produced a
    // message.
    e.btnClearAll->click();
    e.FQBtns[QType::晚]->click();
    EXPECT_EQ(bist->FQ, QType::晚);
    EXPECT_EQ(messages.Count(), 1);
}

TEST_F(RangeFamilies, EditsThroughTheWindowsSaveAsTheSameEditsOnTheModel)
{
    const QJsonObject viaWindows = savedAfter([&] {
        {
            auto w = std::make_unique<TfmBistsCustom>(nullptr);
            onModal<TfmRangeRequirement>([&](TfmRangeRequirement *e) {
                AnswerPicker(T("请选择适用的班级"), {T("A1"), T("B1")});
                e->btnMembers->click();
                e->rd科目限定->click();
                AnswerPicker(T("请选择累加统计科目"), {T("数学")});
                e->btnCourses->click();
                gate(0, QStringLiteral("1.5"), true);
                e->btnRG->click();
                e->FQBtns[QType::晚]->click();
                // After the kind change, select-all saves as days 0 to 3 at period 7, the four
                // DHChange calls of the direct half.
                e->btnSelectAll->click();
                e->btnClose->click();
            });
            w->btnNew->click();
        }
        {
            auto w = std::make_unique<TfmTistsCustom>(nullptr);
            onModal<TfmRangeRequirement>([&](TfmRangeRequirement *e) {
                AnswerPicker(T("请选择适用的教师"), {T("李")});
                e->btnMembers->click();
                gate(2, QStringLiteral("2"), false);
                e->btnRG->click();
                // Double-clicking day 2's head saves as all eight periods of that day.
                DoubleClick(e->FScrb, e->FScrb->DayHeadRect(2).center());
                e->btnClose->click();
            });
            w->btnNew->click();
        }
        {
            auto w = std::make_unique<TfmBistls>(nullptr);
            onModal<TfmRangeRequirement>([&](TfmRangeRequirement *e) {
                AnswerPicker(T("请选择适用的班级"), {T("A2")});
                e->btnMembers->click();
                gate(1, QStringLiteral("0.5"), false);
                e->btnRG->click();
                ClickCell(e->FScrb, 0, 0);
                ClickCell(e->FScrb, 0, 1);
                e->btnClose->click();
            });
            // Action 2 of the run menu matches MNT_New(3).
            w->pmNew->actions().at(2)->trigger();
        }
    });
    const QJsonObject direct = savedAfter([&] {
        TBist *b = TBist::MNT_Custom_New();
        b->MNT_Custom_BanAdd(cls("A1"));
        b->MNT_Custom_BanAdd(cls("B1"));
        b->MNT_Custom_CourseLtdOffToOn();
        b->MNT_Custom_CourseAdd(course("数学"));
        TRuleGate rg = TRuleGate::CreateGreen();
        rg.SetYRNWant(EType::R, u'≥', 3);
        b->MNT_Custom_RGChange(rg);
        b->MNT_Custom_QChange(QType::晚);
        for (int d = 0; d < 4; ++d)
            b->MNT_Custom_DHChange(TDH::Create(d, 7));
        TTist *t = TTist::MNT_Custom_New();
        t->MNT_Custom_TeacherAdd(teacher("李"));
        rg.SetYRNWant(EType::Y, u'≤', 4);
        t->MNT_Custom_RGChange(rg);
        for (int h = 0; h < 8; ++h)
            t->MNT_Custom_DHChange(TDH::Create(2, h));
        TBistl *l = TBistl::MNT_New(3);
        l->MNT_BanAdd(cls("A2"));
        rg.SetYRNWant(EType::Y, u'=', 1);
        l->MNT_RGChange(rg);
        l->MNT_DHChange(TDH::Create(0, 0));
        l->MNT_DHChange(TDH::Create(0, 1));
    });
    EXPECT_EQ(jsonDiff(viaWindows, direct), QStringList());
    // Guards against a vacuous pass where neither half changed anything.
    EXPECT_NE(viaWindows, start);
    EXPECT_EQ(messages.Count(), 3); // the three "created" notes
}

} // namespace
