/*
 * Drives the room list editor on the school's two rooms. One test walks the 礼堂 capacity cell
 * through its menu: choosing a level before any limit is refused, setting a limit through the
 * number dialog turns on the Y level, the R level marks the text, and choosing 无所谓 clears the
 * level but keeps the number. The other test checks new, rename and delete against the model's
 * name rules and its refusal to delete a room used by a plan element. It also checks that an
 * allowed delete is first reported to the page.
 */
#include "editors/school/res_editor.h"

#include "school_fixture.h"

using namespace pk;
using namespace pk::testing;

namespace {

class ResEditor : public SchoolEditorTest {
protected:
    void Open() { OpenEditor(std::make_unique<TResKind>()); }
    // Empty while the rule is off; starts with '!' at the R level.
    QString Capacity() const { return TextOf(Res("礼堂"), QStringLiteral("RG容量上限")); }
    void ChooseCapacity(const char *caption)
    {
        editor->SetCurrent(Res("礼堂"));
        // Clicking the cell opens its menu, and Choose picks the entry by caption.
        Choose(ClickCellOf(Res("礼堂"), QStringLiteral("RG容量上限")), U(caption));
    }
    // Sets the limit through the number dialog, noting where it started.
    void SetLimit(int value, int &startedAt)
    {
        // Queued before the menu choice that opens the dialog modally. The title and the 1 to
        // 65535 range are checked on every call.
        onModal<TfmNumGet>([value, &startedAt](TfmNumGet *d) {
            EXPECT_EQ(d->RzGroupBox1->title(), U("场地容量上限"));
            EXPECT_EQ(d->edWord->minimum(), 1);
            EXPECT_EQ(d->edWord->maximum(), 65535);
            // Read before the new value is set, so callers see what the dialog offered.
            startedAt = d->Value();
            d->edWord->setValue(value);
            d->BtnOk->click();
        });
        ChooseCapacity("设置上限..");
    }
};

TEST_F(ResEditor, CapacityNeedsALimitBeforeItsLevel)
{
    Open();
    // Held by reference, so the checks below see the gate change in place.
    const TRuleGate &gate = Res("礼堂")->FRG容量上限;
    ChooseCapacity("场地占用不超限(尽量)");
    EXPECT_EQ(messages.Last(), U("请先设置上限！"));
    EXPECT_EQ(messages.LastCaption(), U("提示"));
    EXPECT_EQ(messages.Count(), 1) << "said once";
    EXPECT_TRUE(Capacity().isEmpty());
    // The refusal leaves the level at G.
    EXPECT_EQ(gate.Level, EType::G);

    int startedAt = 0;
    SetLimit(30, startedAt);
    // With no limit in force, the dialog offers 1.
    EXPECT_EQ(startedAt, 1);
    EXPECT_EQ(gate.Level, EType::Y);
    EXPECT_EQ(gate.NWantAsInteger(), 30);
    EXPECT_FALSE(Capacity().isEmpty());
    const QModelIndex cell = Cell(RowOf(Res("礼堂")), QStringLiteral("RG容量上限"));
    // The Y level shows in the cell's text colour.
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(0xB5, 0xB5, 0)) << Capacity().toStdString();

    ChooseCapacity("场地占用不超限(必须，哪怕影响整体排课效果)");
    EXPECT_EQ(gate.Level, EType::R);
    EXPECT_TRUE(Capacity().startsWith(u'!'));
    SetLimit(30, startedAt);
    EXPECT_EQ(startedAt, 30) << "from the limit in force";
    EXPECT_EQ(gate.Level, EType::R) << "the same number changes nothing";

    ChooseCapacity("无所谓");
    EXPECT_TRUE(Capacity().isEmpty());
    EXPECT_EQ(gate.NWantAsInteger(), 30) << "the number is kept";
    SetLimit(12, startedAt);
    // With the level off, the kept 30 is not offered and the dialog starts at 1.
    EXPECT_EQ(startedAt, 1) << "no limit in force";
    EXPECT_EQ(gate.Level, EType::Y);
    EXPECT_EQ(gate.NWantAsInteger(), 12);
    EXPECT_EQ(Res("机房")->FRG容量上限.Level, EType::G) << "the other room is untouched";

    // A right click in the column opens the same menu.
    editor->SetCurrent(Res("机房"));
    // The count stays at the one earlier refusal, so this menu choice raised no message.
    Choose(RightClickCell(RowOf(Res("机房")), QStringLiteral("RG容量上限")), U("无所谓"));
    EXPECT_EQ(messages.Count(), 1);
}

TEST_F(ResEditor, NewRenameAndDeleteAreCheckedByTheModel)
{
    Open();
    const struct {
        const char *name;
        const char *refusal;
    } cases[] = {
        {"", nullptr}, // empty, or over the width: the room-name rule's own text
        {"机房", "场地名称不得与其他场地重复！"},
        {"一二三四五", nullptr},
        {"12345678", ""},
    };
    // Null accepts any refusal, and an empty expected text means accepted, so of these names only
    // 12345678 is added.
    for (const auto &c : cases) {
        // Each name goes through New; a refused name's dialog is cancelled.
        const QString refusal = EnterName(U(c.name), [this] { editor->btnNew->click(); });
        if (c.refusal)
            EXPECT_EQ(refusal, U(c.refusal)) << c.name;
        else
            EXPECT_FALSE(refusal.isEmpty()) << c.name;
    }
    // Rooms keep creation order, with the new room last.
    EXPECT_EQ(Names(Inst().FReses), (QStringList{U("机房"), U("礼堂"), U("12345678")}));
    EXPECT_EQ(editor->CurItem(), Res("12345678")) << "the new row is current, at the end";

    editor->SetCurrent(Res("礼堂"));
    EXPECT_EQ(EnterName(U("12345678"), [this] { Choose(ClickCellOf(Res("礼堂"), QStringLiteral("Name")), U("重命名")); }),
              U("场地名称不得与其他场地重复！"));
    EXPECT_TRUE(EnterName(U("报告厅"), [this] { Choose(ClickCellOf(Res("礼堂"), QStringLiteral("Name")), U("重命名")); })
                    .isEmpty());
    EXPECT_EQ(Rows(), Names(Inst().FReses));

    editor->SetCurrent(Res("机房"));
    editor->btnDel->click();
    // 机房 is needed by Build's plan element, so the model refuses the delete and the page is not
    // told.
    EXPECT_EQ(messages.Last(), U("该场地已制定有相关教学计划，当前不可以删除！"));
    EXPECT_TRUE(tab->told.isEmpty());
    editor->SetCurrent(Res("报告厅"));
    editor->btnDel->click();
    // The page is told of the delete, as its kind prefix and name, and the row goes.
    EXPECT_EQ(tab->told, QStringList{U("资 报告厅")});
    EXPECT_EQ(Rows(), (QStringList{U("机房"), U("12345678")}));
}

} // namespace
