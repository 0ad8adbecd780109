// The exclusion groups: the list of tiles (create, open, select, delete,
// layout) and the group's editor (teachers, levels by click, double click,
// menu and head, the whole-week buttons), with the edits saved.

#include "constraints/tile_list.h"
#include "constraints/tmx_editor.h"
#include "constraints_fixture.h"
#include "model/entities/exclusions.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

using namespace pk;
using namespace pktest;

namespace {

// Cell colours by level as the tests read them: white for G, yellow for Y, red for R, navy for the
// selection outline, silver for rest cells. The Tmx fixture opens an editor on a group and counts
// the redraws it requests. Its tests cover the day-period picker (clicks, double clicks, menu,
// ctrl selection, head double clicks, whole-week buttons) and teacher picking. TmxList reuses the
// fixture for the tile list window. Each part ends by checking that window edits save the same
// JSON as direct model calls.
const QColor kWhite(Qt::white);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);

class Tmx : public ConstraintSchool {
protected:
    void SetUp() override { openSchool(); }

    // An editor on a group, counting the redraws it asks of its tile.
    std::unique_ptr<TfmTmx> open(TTmx *tmx)
    {
        // The editor calls the third argument whenever the group's tile needs redrawing; the tests
        // compare `repaints` before and after actions.
        auto w = std::make_unique<TfmTmx>(nullptr, tmx, [this] { ++repaints; });
        w->show();
        return w;
    }

    // Reads the levels of periods 0 to 7 of day d.
    QList<EType> levelsOfDay(TTmx *tmx, int d)
    {
        QList<EType> r;
        for (int h = 0; h < 8; ++h)
            r.append(tmx->FRG互斥日节表->GetDH(d, h));
        return r;
    }

    int repaints = 0;
};

TEST_F(Tmx, AClickCyclesAWorkingCellAndADoubleClickForbidsIt)
{
    TTmx *tmx = TTmx::MNT_New({teacher("张"), teacher("李")});
    auto w = open(tmx);
    TDayPeriodPicker *p = w->FScrb;
    const QPoint corner = CellCorner(p->CellRect(1, 1));
    EXPECT_EQ(PixelAt(p, corner), kWhite);
    // A click cycles a working cell G → Y → G. The caption and the corner colour follow the level.
    ClickCell(p, 1, 1);
    EXPECT_EQ(tmx->FRG互斥日节表->GetDH(1, 1), EType::Y);
    EXPECT_EQ(w->CellCaption(1, 1), T("互斥"));
    EXPECT_EQ(PixelAt(p, corner), kYellow);
    ClickCell(p, 1, 1);
    EXPECT_EQ(tmx->FRG互斥日节表->GetDH(1, 1), EType::G);
    EXPECT_EQ(PixelAt(p, corner), kWhite);
    // The double click's first press acts as a click; it always ends at R.
    for (EType before : {EType::G, EType::Y, EType::R}) {
        // Sets the starting level only when it differs, then checks that a double click ends at R
        // from every start.
        if (tmx->FRG互斥日节表->GetDH(2, 2) != before)
            tmx->MNT_DHSet(2, 2, before);
        DoubleClick(p, p->CellRect(2, 2).center());
        EXPECT_EQ(tmx->FRG互斥日节表->GetDH(2, 2), EType::R);
        EXPECT_EQ(w->CellCaption(2, 2), T("!互斥"));
    }
    EXPECT_EQ(PixelAt(p, CellCorner(p->CellRect(2, 2))), kRed);
    EXPECT_GT(repaints, 0);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

TEST_F(Tmx, RestCellsAreSilverAndInert)
{
    TTmx *tmx = TTmx::MNT_New({});
    auto w = open(tmx);
    TDayPeriodPicker *p = w->FScrb;
    EXPECT_EQ(PixelAt(p, CellCorner(p->CellRect(4, 7))), colours::kSilver);
    ClickCell(p, 4, 7);
    // On a rest cell, neither a click, nor a double click, nor a right press changes anything, and
    // no menu opens.
    DoubleClick(p, p->CellRect(4, 7).center());
    RightDownCell(p, 4, 7);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(tmx->FRG互斥日节表->GetDH(4, 7), EType::G);
}

TEST_F(Tmx, TheMenuSetsTheLevelOfItsCell)
{
    TTmx *tmx = TTmx::MNT_New({});
    auto w = open(tmx);
    const struct {
        const char *item;
        EType level;
    } steps[] = {{"！互斥（必须）", EType::R}, {"！互斥（必须）", EType::R}, {"互斥(尽量)", EType::Y}, {"无所谓", EType::G}};
    for (const auto &s : steps) {
        RightDownCell(w->FScrb, 3, 0);
        ChooseInMenu(T(s.item));
        EXPECT_EQ(tmx->FRG互斥日节表->GetDH(3, 0), s.level) << s.item;
    }
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

TEST_F(Tmx, CtrlClicksOnlySelectAndAPlainClickSelectsOneAndToggles)
{
    TTmx *tmx = TTmx::MNT_New({});
    auto w = open(tmx);
    TDayPeriodPicker *p = w->FScrb;
    for (int d = 0; d < 3; ++d)
        ClickCell(p, d, 0, Qt::ControlModifier);
    EXPECT_EQ(p->Selection().size(), 3);
    QTest::mouseMove(p, QPoint(2, 2)); // the mouse off every cell
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(tmx->FRG互斥日节表->GetDH(d, 0), EType::G);
        const QRect r = p->CellRect(d, 0);
        // A navy two-pixel outline over a white cell.
        EXPECT_EQ(PixelAt(p, r.topLeft() + QPoint(8, 0)), kNavy);
        EXPECT_EQ(PixelAt(p, r.topLeft() + QPoint(8, 1)), kNavy);
        EXPECT_EQ(PixelAt(p, r.topLeft() + QPoint(8, 2)), kWhite);
    }
    // A plain click replaces the selection with its one cell and cycles it G → Y. The old outlines
    // are gone afterwards.
    ClickCell(p, 3, 0);
    EXPECT_EQ(p->Selection(), (QList<QPoint>{{3, 0}}));
    EXPECT_EQ(tmx->FRG互斥日节表->GetDH(3, 0), EType::Y);
    QTest::mouseMove(p, QPoint(2, 2));
    EXPECT_EQ(PixelAt(p, p->CellRect(0, 0).topLeft() + QPoint(8, 0)), kWhite);
}

TEST_F(Tmx, HeadDoubleClicksAndTheWholeWeekButtons)
{
    TTmx *tmx = TTmx::MNT_New({});
    tmx->MNT_DHSet(0, 1, EType::Y);
    tmx->MNT_DHSet(0, 2, EType::R);
    auto w = open(tmx);
    // Each cell of the day steps once: (0,0) G → Y, (0,1) Y → G, (0,2) R → G, and (0,7) G → Y.
    DoubleClick(w->FScrb, w->FScrb->DayHeadRect(0).center());
    EXPECT_EQ(levelsOfDay(tmx, 0).mid(0, 3), (QList<EType>{EType::Y, EType::G, EType::G}));
    EXPECT_EQ(tmx->FRG互斥日节表->GetDH(0, 7), EType::Y);
    // The last period: yellow on the first day (just set), at rest on the
    // fifth.
    DoubleClick(w->FScrb, w->FScrb->HourHeadRect(7).center());
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(tmx->FRG互斥日节表->GetDH(d, 7), d == 0 || d == 4 ? EType::G : EType::Y) << d;

    // "全部时间互斥" turns only the white working cells yellow.
    tmx->MNT_DHSet(1, 1, EType::R);
    const int before = repaints;
    w->btnSelectAll->click();
    // Select-all requests exactly one redraw. The R cell at (1,1) and the rest cell (4,7) keep
    // their levels.
    EXPECT_EQ(repaints, before + 1);
    for (int d = 0; d < 5; ++d)
        for (int h = 0; h < 8; ++h) {
            const EType expected = d == 4 && h == 7 ? EType::G : d == 1 && h == 1 ? EType::R : EType::Y;
            EXPECT_EQ(tmx->FRG互斥日节表->GetDH(d, h), expected) << d << h;
        }
    w->btnClearAll->click();
    // Clear-all leaves no checked cell at any level.
    EXPECT_TRUE(tmx->FRG互斥日节表->CheckedDHItems().isEmpty());
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

TEST_F(Tmx, TeachersAreChosenChangedOnlyWhereTheyDifferAndCleared)
{
    TTmx *tmx = TTmx::MNT_New({teacher("张"), teacher("李")});
    auto w = open(tmx);
    EXPECT_EQ(w->edTeachers->text(), T("张,李"));

    QStringList preset;
    AnswerPicker(T("请选择需要互斥的教师"), {T("李"), T("王")}, nullptr, &preset);
    // Double-clicking the teacher field opens the picker preset to the current teachers, 张 then 李.
    QTest::mouseDClick(w->edTeachers, Qt::LeftButton);
    EXPECT_EQ(preset, (QStringList{T("张"), T("李")}));
    EXPECT_EQ(tmx->FTeachers, (QList<TTeacher *>{teacher("李"), teacher("王")}));
    // Each teacher keeps its own list of groups, updated on both sides: 张 loses the group and 王
    // gains it.
    EXPECT_EQ(teacher("张")->FTmxs, QList<TTmx *>());
    EXPECT_EQ(teacher("王")->FTmxs, (QList<TTmx *>{tmx}));
    EXPECT_EQ(w->edTeachers->text(), T("李,王"));

    // The same set again changes nothing, not even the order.
    AnswerPicker(T("请选择需要互斥的教师"), {T("李"), T("王")});
    w->btnTeachers->click();
    EXPECT_EQ(tmx->FTeachers, (QList<TTeacher *>{teacher("李"), teacher("王")}));

    const int before = repaints;
    w->btnClearTeachers->click();
    EXPECT_TRUE(tmx->FTeachers.isEmpty());
    EXPECT_EQ(w->edTeachers->text(), QString());
    EXPECT_EQ(repaints, before + 1);
    // With no teachers left the clear button neither changes anything nor requests a redraw.
    w->btnClearTeachers->click(); // nothing to clear
    EXPECT_EQ(repaints, before + 1);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

// ---- the list of groups

TEST_F(Tmx, TilesHaveTheSizeOfTheCalendarAndFourToARow)
{
    // Column width shrinks as days grow: 5, 6, 7 days give 23, 19, 16.
    EXPECT_EQ(TTileGeometry::PicTimapColWidth(5), 23);
    EXPECT_EQ(TTileGeometry::PicTimapColWidth(6), 19);
    EXPECT_EQ(TTileGeometry::PicTimapColWidth(7), 16);
    const TTileGeometry requirement(5, 8, 36), exclusion(5, 8, 24);
    EXPECT_EQ(QSize(requirement.Width, requirement.Height), QSize(137, 125));
    EXPECT_EQ(QSize(exclusion.Width, exclusion.Height), QSize(137, 113));

    for (int i = 0; i < 5; ++i)
        TTmx::MNT_New({});
    TfmTmxs w(nullptr);
    w.show();
    TTileBox *box = w.Box();
    ASSERT_EQ(box->Items().size(), 5);
    EXPECT_EQ(box->TileRectAt(0), QRect(10, 10, 137, 113));
    // The pitch is 147 across (137 plus a 10 gap) with four tiles per row. The fifth tile starts
    // the next row at y = 10 + 113 + 10, written as 113 + 20.
    EXPECT_EQ(box->TileRectAt(3), QRect(3 * 147 + 10, 10, 137, 113));
    EXPECT_EQ(box->TileRectAt(4), QRect(10, 113 + 20, 137, 113));
}

} // namespace

namespace {

// Reuses Tmx's open helper and repaint counter, and adds the list window.
class TmxList : public Tmx {
protected:
    std::unique_ptr<TfmTmxs> list()
    {
        auto w = std::make_unique<TfmTmxs>(nullptr);
        w->show();
        return w;
    }

    // The colour of a day-period in the i-th tile.
    static QColor tileCell(TTileBox *box, int i, int d, int h)
    {
        // This geometry gives the 137 × 113 exclusion tile, so the cell centres land inside the
        // drawn cells.
        const TTileGeometry g(5, 8, 24);
        return PixelAt(box->viewport(), box->TileRectAt(i).topLeft() + g.CellInterior(d, h).center());
    }

    static QList<void *> items(const QList<TTmx *> &tmxs) { return QList<void *>(tmxs.begin(), tmxs.end()); }
};

TEST_F(TmxList, NewMakesAnEmptyGroupSelectsItsTileAndOpensItsEditor)
{
    auto w = list();
    TTileBox *box = w->Box();
    EXPECT_TRUE(box->Items().isEmpty());
    bool opened = false;
    onModal<TfmTmx>([&](TfmTmx *e) {
        opened = true;
        // The editor receives the model's one new group.
        EXPECT_EQ(e->Tmx(), inst->FTmxs.value(0));
        ClickCell(e->FScrb, 1, 1);
        e->btnClose->click();
    });
    w->btnNew->click();
    EXPECT_TRUE(opened);
    ASSERT_EQ(inst->FTmxs.size(), 1);
    EXPECT_TRUE(inst->FTmxs[0]->FTeachers.isEmpty());
    EXPECT_EQ(messages.Last(), T("已成功创建互斥组！"));
    EXPECT_EQ(messages.LastCaption(), T("提示"));
    EXPECT_EQ(w->SelectedPics(), items(inst->FTmxs));
    EXPECT_EQ(box->TileRectAt(0), QRect(10, 10, 137, 113));
    // The tile shows what the editor changed.
    EXPECT_EQ(tileCell(box, 0, 1, 1), kYellow);
    EXPECT_EQ(tileCell(box, 0, 1, 2), kWhite);
    EXPECT_EQ(tileCell(box, 0, 4, 7), colours::kSilver);
}

TEST_F(TmxList, ADoubleClickOpensTheTileAndTheEditorRedrawsIt)
{
    TTmx *first = TTmx::MNT_New({teacher("张")});
    TTmx *second = TTmx::MNT_New({teacher("李")});
    auto w = list();
    TTileBox *box = w->Box();
    onModal<TfmTmx>([&](TfmTmx *e) {
        EXPECT_EQ(e->Tmx(), second);
        // The repaint callback redraws tile 1 while the editor is still open.
        DoubleClick(e->FScrb, e->FScrb->CellRect(2, 3).center());
        // The list under the editor already shows the change.
        EXPECT_EQ(tileCell(box, 1, 2, 3), kRed);
        e->btnClose->click();
    });
    DoubleClick(box->viewport(), box->TileRectAt(1).center());
    EXPECT_EQ(w->SelectedPics(), items({second}));
    // Only the edited second group changed; the first tile's cell (2,3) stays white.
    EXPECT_EQ(tileCell(box, 0, 2, 3), kWhite);
    (void)first;
}

TEST_F(TmxList, OpenNeedsExactlyOneSelectedTile)
{
    TTmx::MNT_New({});
    TTmx::MNT_New({});
    auto w = list();
    TTileBox *box = w->Box();
    ClickAt(box->viewport(), box->TileRectAt(0).center());
    ClickAt(box->viewport(), box->TileRectAt(0).center(), Qt::ControlModifier);
    EXPECT_TRUE(w->SelectedPics().isEmpty());
    w->BtnOpen->click();
    EXPECT_EQ(messages.Last(), T("请正确选定需要编辑的项目！"));
    ClickAt(box->viewport(), box->TileRectAt(0).center());
    ClickAt(box->viewport(), box->TileRectAt(1).center(), Qt::ControlModifier);
    EXPECT_EQ(w->SelectedPics().size(), 2);
    // With two tiles selected, Open only adds one message and opens no editor.
    const int before = messages.Count();
    w->BtnOpen->click();
    EXPECT_EQ(messages.Count(), before + 1);
    bool opened = false;
    onModal<TfmTmx>([&](TfmTmx *e) {
        opened = true;
        e->btnClose->click();
    });
    ClickAt(box->viewport(), box->TileRectAt(1).center());
    w->BtnOpen->click();
    EXPECT_TRUE(opened);
}

TEST_F(TmxList, DeletingTheSelectionClosesUpTheRestInListOrder)
{
    QList<TTmx *> tmxs;
    for (const char *name : {"张", "李", "王", "张", "李", "王"})
        tmxs.append(TTmx::MNT_New({teacher(name)}));
    // The last group's red cell shows that its tile, moved to slot 2 after the deletion, is
    // redrawn from its own state.
    tmxs[5]->MNT_DHSet(0, 0, EType::R);
    auto w = list();
    TTileBox *box = w->Box();
    ClickAt(box->viewport(), box->TileRectAt(4).center());
    ClickAt(box->viewport(), box->TileRectAt(0).center(), Qt::ControlModifier);
    ClickAt(box->viewport(), box->TileRectAt(2).center(), Qt::ControlModifier);
    EXPECT_EQ(w->SelectedPics(), items({tmxs[4], tmxs[0], tmxs[2]}));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(inst->FTmxs, (QList<TTmx *>{tmxs[1], tmxs[3], tmxs[5]}));
    EXPECT_EQ(box->Items(), items({tmxs[1], tmxs[3], tmxs[5]}));
    // Deleting clears the selection, and tmxs[5] moves to slot 2 at x = 2 * 147 + 10.
    EXPECT_TRUE(w->SelectedPics().isEmpty());
    EXPECT_EQ(box->TileRect(tmxs[5]), QRect(2 * 147 + 10, 10, 137, 113));
    EXPECT_EQ(tileCell(box, 2, 0, 0), kRed);
    // Only the deleted 王 group leaves 王's list; the last one stays.
    EXPECT_EQ(teacher("王")->FTmxs, (QList<TTmx *>{tmxs[5]}));

    ClickAt(box->viewport(), box->TileRectAt(0).center());
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(inst->FTmxs, (QList<TTmx *>{tmxs[3], tmxs[5]}));
    // The tile menu deletes the selection too.
    ClickAt(box->viewport(), box->TileRectAt(1).center());
    QTest::mousePress(box->viewport(), Qt::RightButton, {}, box->TileRectAt(1).center());
    ChooseInMenu(T("删除"));
    EXPECT_EQ(inst->FTmxs, (QList<TTmx *>{tmxs[3]}));
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(TmxList, EditsThroughTheWindowsSaveAsTheSameEditsOnTheModel)
{
    const QJsonObject viaWindow = savedAfter([&] {
        auto w = list();
        onModal<TfmTmx>([&](TfmTmx *e) {
            AnswerPicker(T("请选择需要互斥的教师"), {T("张"), T("王")});
            e->btnTeachers->click();
            // The direct half records these as (0,0) Y, (1,0) R and all of day 3 Y, the head
            // double click stepping each G cell of that day to Y.
            ClickCell(e->FScrb, 0, 0);
            DoubleClick(e->FScrb, e->FScrb->CellRect(1, 0).center());
            DoubleClick(e->FScrb, e->FScrb->DayHeadRect(3).center());
            e->btnClose->click();
        });
        w->btnNew->click();
        onModal<TfmTmx>([&](TfmTmx *e) {
            // Select-all then the R menu item save as every working cell Y except (2,2), which is
            // R. The rest cell (4,7) is left out.
            e->btnSelectAll->click();
            RightDownCell(e->FScrb, 2, 2);
            ChooseInMenu(T("！互斥（必须）"));
            e->btnClose->click();
        });
        w->btnNew->click();
    });
    const QJsonObject direct = savedAfter([&] {
        TTmx *a = TTmx::MNT_New({});
        a->MNT_TeacherAdd(teacher("张"));
        a->MNT_TeacherAdd(teacher("王"));
        a->MNT_DHSet(0, 0, EType::Y);
        a->MNT_DHSet(1, 0, EType::R);
        for (int h = 0; h < 8; ++h)
            a->MNT_DHSet(3, h, EType::Y);
        TTmx *b = TTmx::MNT_New({});
        for (int d = 0; d < 5; ++d)
            for (int h = 0; h < 8; ++h)
                if (!(d == 4 && h == 7))
                    b->MNT_DHSet(d, h, d == 2 && h == 2 ? EType::R : EType::Y);
    });
    EXPECT_EQ(jsonDiff(viaWindow, direct), QStringList());
    EXPECT_NE(viaWindow, start);
}

} // namespace
