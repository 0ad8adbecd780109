/*
 * Tests TListEditor through ListEditorTest over the PeopleKind double. They cover row moves, the
 * text filter, the current entity, the new, rename and quick-code dialogs, importance and grade
 * menus, and title-click batches. They also cover menu placement, per-person runtime entries,
 * delete, the group chooser and the focused cell's colour. Most checks compare people.journal,
 * which each model operation of the double appends to, with the calls the editor should make.
 * Rows() is compared with people.Names() to see that the grid follows the model order.
 */
#include "people_kind.h"

using namespace pk;
using namespace pk::testing;

namespace {
using ListEditor = ListEditorTest;
} // namespace

TEST_F(ListEditor, RowsFollowTheModelOrderThroughMoves)
{
    Open();
    EXPECT_EQ(Rows(), people.Names());
    // Opening makes the first row current.
    EXPECT_EQ(editor->CurItem(), people.At(0)) << "the first row is current";
    // Each step selects a row by its entity, presses a button, and the grid must
    // still show the model list with the moved entity current.
    const struct {
        const char *who;
        bool up;
        const char *order;
    } steps[] = {
        {"张三", true, "张三,李四,王五,赵六,Abel"}, // first row up: nothing
        {"Abel", false, "张三,李四,王五,赵六,Abel"}, // last row down: nothing
        {"王五", true, "张三,王五,李四,赵六,Abel"},
        {"王五", true, "王五,张三,李四,赵六,Abel"},
        {"张三", false, "王五,李四,张三,赵六,Abel"},
        {"张三", false, "王五,李四,赵六,张三,Abel"},
        {"张三", false, "王五,李四,赵六,Abel,张三"},
    };
    for (const auto &s : steps) {
        // SetCurrent reports whether the entity could be made current; a false stops this test.
        ASSERT_TRUE(editor->SetCurrent(people.Named(s.who)));
        (s.up ? editor->btnUp : editor->btnDown)->click();
        EXPECT_EQ(people.Names().join(u','), U(s.order)) << s.who;
        EXPECT_EQ(Rows(), people.Names()) << s.who;
        EXPECT_EQ(editor->CurItem(), people.Named(s.who)) << "the moved row stays current";
        // Checks the Name cell of every row against the model, not only ShownItems.
        for (int r = 0; r < people.list.size(); ++r)
            EXPECT_EQ(Text(r, QStringLiteral("Name")), people.At(r)->name) << "row " << r + 1;
    }
}

TEST_F(ListEditor, FilterMatchesNameOrQuickCodeAsPlainText)
{
    // Codes chosen so "AB" matches 李四's own code, is contained in 王五's "XAB", and matches Abel's
    // name.
    people.Named("李四")->code = QStringLiteral("AB");
    people.Named("王五")->code = QStringLiteral("XAB");
    Open();
    const struct {
        const char *typed;
        const char *rows;
        bool reorderable;
    } cases[] = {
        {"a b", "李四,王五,Abel", false}, {"AB", "李四,王五,Abel", false}, {"ab", "李四,王五,Abel", false},
        {"张", "张三", false},             {"%", "", false},               {"A'", "", false},
        {"   ", "张三,李四,王五,赵六,Abel", true}, // blanks only are no filter
        {"", "张三,李四,王五,赵六,Abel", true},
    };
    for (const auto &c : cases) {
        TypeFilter(U(c.typed));
        EXPECT_EQ(Rows().join(u','), U(c.rows)) << c.typed;
        EXPECT_EQ(Reorderable(), c.reorderable) << c.typed;
        // Delete stays enabled under every filter.
        EXPECT_TRUE(editor->btnDel->isEnabled());
    }
}

TEST_F(ListEditor, CurrentEntityUnderAFilterIsTheRowsOwn)
{
    Open();
    // "w" leaves only 王五, whose automatic code is WW.
    TypeFilter(QStringLiteral("w"));
    ASSERT_EQ(Rows(), QStringList{U("王五")});
    EXPECT_EQ(editor->CurItem(), people.Named("王五"));
    editor->btnUp->click();
    // Up and down do nothing while a filter is active.
    editor->btnDown->click();
    EXPECT_EQ(people.Names().join(u','), U("张三,李四,王五,赵六,Abel")) << "no move under a filter";

    // Row 0 of the filtered grid is 王五, so the importance goes to 王五 and not to model row 0.
    Choose(ClickCell(0, QStringLiteral("Importance")), U("高"));
    EXPECT_EQ(people.journal, QStringList{U("importance 王五 高")});
}

TEST_F(ListEditor, NewAppendsTheEntityAfterTheModelsCheck)
{
    Open();
    // One dialog run sees three OKs: empty and taken names are refused with a message and the
    // dialog stays open; the third name is accepted.
    onModal<TfmString>([](TfmString *d) {
        EXPECT_EQ(d->windowTitle(), U("请输入人员名称"));
        EXPECT_TRUE(d->Text().isEmpty());
        d->btn_ok->click(); // empty: refused, the dialog stays
        d->Edit1->setText(U("李四"));
        d->btn_ok->click(); // taken: refused
        d->Edit1->setText(U("钱七"));
        d->btn_ok->click();
    });
    editor->btnNew->click();
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.recorder.messages[0].text, U("名称不得为空！"));
    EXPECT_EQ(messages.recorder.messages[1].text, U("人员名称不得重复！"));
    EXPECT_EQ(people.journal, QStringList{U("new 钱七")});
    EXPECT_EQ(Rows(), people.Names());
    EXPECT_EQ(editor->CurItem(), people.Named("钱七")) << "the new row is current, at the end";

    onModal<TfmString>([](TfmString *d) { d->btn_Cancel->click(); });
    editor->btnNew->click();
    // Cancel adds no one: 5 initial people plus 钱七 make 6.
    EXPECT_EQ(people.list.size(), 6);
}

TEST_F(ListEditor, RenameChangesOnlyADifferentNameAndKeepsASpecifiedCode)
{
    people.Named("李四")->code = QStringLiteral("L4");
    Open();
    const struct {
        const char *who;
        const char *typed;
        const char *journal; // empty: nothing done
        const char *code;
    } cases[] = {
        {"张三", "张三", "", "ZS"},
        {"张三", "张山", "rename 张三 张山", "ZS"},
        {"李四", "黎四", "rename 李四 黎四", "L4"},
        {"王五", "Abel", "", "WW"}, // refused, then cancelled
    };
    for (const auto &c : cases) {
        people.journal.clear();
        Person *p = people.Named(c.who);
        ASSERT_TRUE(editor->SetCurrent(p));
        const QString typed = U(c.typed);
        onModal<TfmString>([typed, p](TfmString *d) {
            EXPECT_EQ(d->Text(), p->name) << "starts from the current name";
            d->Edit1->setText(typed);
            d->btn_ok->click();
            // A refused name leaves the dialog open, so Cancel closes it.
            if (d->isVisible())
                d->btn_Cancel->click();
        });
        Choose(ClickCell(people.list.indexOf(p), QStringLiteral("Name")), U("重命名"));
        EXPECT_EQ(people.journal.join(u';'), U(c.journal)) << c.typed;
        const int row = people.list.indexOf(p);
        EXPECT_EQ(Text(row, QStringLiteral("Name")), p->name);
        EXPECT_EQ(Text(row, QStringLiteral("KJM")), U(c.code));
    }
    EXPECT_EQ(messages.Last(), U("人员名称不得重复！"));
}

TEST_F(ListEditor, QuickCodeChangesOnlyWhenCodeOrFlagDiffer)
{
    Open();
    const struct {
        const char *typed; // nullptr: leave 自动 checked
        const char *journal;
        const char *shown;
    } cases[] = {
        {nullptr, "", "ZS"},
        {"zz", "code 张三 ZZ", "ZZ"},
        {"zz", "", "ZZ"},
        {nullptr, "code 张三 ", "ZS"}, // back to automatic: an empty code
    };
    for (const auto &c : cases) {
        people.journal.clear();
        Select(0);
        const char *typed = c.typed;
        onModal<TFMKJM>([typed](TFMKJM *d) {
            if (typed) {
                if (d->ckAuto->isChecked())
                    d->ckAuto->click();
                d->edKJM->setText(U(typed));
            } else if (!d->ckAuto->isChecked()) {
                d->ckAuto->click();
            }
            d->BtnOk->click();
        });
        Choose(ClickCell(0, QStringLiteral("KJM")), U("重设快捷码"));
        EXPECT_EQ(people.journal.join(u';'), U(c.journal));
        EXPECT_EQ(Text(0, QStringLiteral("KJM")), U(c.shown));
    }
}

TEST_F(ListEditor, ImportanceActsOnTheCurrentRowWhenItDiffers)
{
    Open();
    // Row 1 is 李四, who starts at the default 中, so choosing 中 makes no call.
    Select(1);
    Choose(ClickCell(1, QStringLiteral("Importance")), U("中"));
    EXPECT_TRUE(people.journal.isEmpty()) << "already 中";
    Choose(ClickCell(1, QStringLiteral("Importance")), U("低"));
    EXPECT_EQ(Text(1, QStringLiteral("Importance")), U("低"));

    onModal<TfmDGGet>([](TfmDGGet *d) {
        EXPECT_EQ(d->RzGroupBox1->title(), U("设置优先级"));
        EXPECT_EQ(d->ed->text(), U("低"));
        // From 低, one step down gives 低↓, the second journal entry.
        d->btnDown->click();
        d->BtnOk->click();
    });
    Choose(ClickCell(1, QStringLiteral("Importance")), U("设置.."));
    EXPECT_EQ(Text(1, QStringLiteral("Importance")), U("低↓"));

    // From the column title too, importance changes the current row only.
    Select(3);
    // The title menu of the importance column changes only the current row, 赵六, not every shown
    // row.
    Choose(ClickTitle(QStringLiteral("Importance")), U("高"));
    EXPECT_EQ(people.journal, (QStringList{U("importance 李四 低"), U("importance 李四 低↓"), U("importance 赵六 高")}));
}

TEST_F(ListEditor, GradeMenuWithTheZeroGrade)
{
    Open();
    // Row 2 is 王五, whose nature starts at the zero grade, the "无此特性" entry.
    Select(2);
    const QString field = U("文");
    QMenu *menu = ClickCell(2, field);
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction *a : menu->actions())
        captions.append(a->text());
    EXPECT_EQ(captions, (QStringList{U("无此特性"), U("低"), U("中"), U("高"), U("设置..")}));
    Choose(menu, U("无此特性"));
    EXPECT_TRUE(people.journal.isEmpty()) << "no such nature already";
    Choose(ClickCell(2, field), U("高"));
    onModal<TfmDGGet>([](TfmDGGet *d) {
        EXPECT_EQ(d->RzGroupBox1->title(), U("设置课程特性程度"));
        EXPECT_EQ(d->ed->text(), U("高"));
        // One step down from 高 gives 中, journaled as "nature 王五 中"; going back to zero journals an
        // empty grade text.
        d->btnDown->click();
        d->BtnOk->click();
    });
    Choose(ClickCell(2, field), U("设置.."));
    Choose(ClickCell(2, field), U("无此特性"));
    EXPECT_TRUE(Text(2, field).isEmpty());
    EXPECT_EQ(people.journal, (QStringList{U("nature 王五 高"), U("nature 王五 中"), U("nature 王五 ")}));
}

TEST_F(ListEditor, TitleClickSetsEveryShownRowAndLeavesHiddenOnesAlone)
{
    people.Named("李四")->level = EType::R;
    people.Named("李四")->limit = 6;
    people.Named("赵六")->limitAuto = true;
    Open();
    // Automatic codes are ZS, LS, WW, ZL and one for Abel; only 张三 and 李四 contain "S".
    TypeFilter(QStringLiteral("S")); // 张三 ZS, 李四 LS, 赵六 ZL is hidden
    ASSERT_EQ(Rows(), (QStringList{U("张三"), U("李四")}));
    editor->SetCurrent(people.Named("李四"));
    // The batch column applies the entry to each shown row; 李四 is already R with 6, so LimitEntry
    // leaves that person unchanged.
    Choose(ClickTitle(QStringLiteral("RG上限")), U("!不超过6节(必须,哪怕影响整体排课效果)"));
    for (const char *who : {"张三", "李四"}) {
        EXPECT_EQ(people.Named(who)->level, EType::R) << who;
        EXPECT_EQ(people.Named(who)->limit, 6) << who;
    }
    EXPECT_TRUE(people.Named("赵六")->limitAuto) << "a filtered-out row is untouched";
    EXPECT_EQ(people.Named("王五")->level, EType::G);
    EXPECT_EQ(editor->CurItem(), people.Named("李四")) << "the current row is kept";

    // Colours: hard red, soft dark yellow, 自动 black in this column.
    TypeFilter(QString());
    Select(2);
    Choose(ClickCell(2, QStringLiteral("RG上限")), U("不超过6节(尽量)"));
    const struct {
        const char *who;
        QColor colour;
    } colours[] = {{"张三", QColor(0xFF, 0, 0)}, {"王五", QColor(0xB5, 0xB5, 0)}, {"赵六", QColor(Qt::black)}};
    for (const auto &c : colours) {
        const QModelIndex i = Cell(people.list.indexOf(people.Named(c.who)), QStringLiteral("RG上限"));
        EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), c.colour) << c.who << i.data().toString().toStdString();
    }
}

TEST_F(ListEditor, MenusOpenFromTheirColumnsOnly)
{
    Open();
    EXPECT_EQ(ClickCell(2, QStringLiteral("Note")), nullptr) << "a column without a menu";
    EXPECT_EQ(ClickTitle(QStringLiteral("Name")), nullptr) << "the name title opens nothing";

    QMenu *menu = ClickCell(2, QStringLiteral("RG上限"));
    // The menu opened is the editor's own pm上限 menu object.
    ASSERT_EQ(menu, editor->Menu(QStringLiteral("pm上限")));
    const QModelIndex cell = Cell(2, QStringLiteral("RG上限"));
    EXPECT_EQ(menu->pos(), editor->gd->viewport()->mapToGlobal(editor->gd->visualRect(cell).bottomLeft()))
        << "the menu hangs under the cell's bottom-left corner";
    QStringList captions;
    for (QAction *a : menu->actions())
        captions.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions.join(u';'),
              U("自动;-;无所谓;-;不超过6节(尽量);!不超过6节(必须,哪怕影响整体排课效果)"));
    menu->close();

    // A right click opens only the menu of a column that takes it.
    EXPECT_EQ(RightClickCell(1, QStringLiteral("Name")), nullptr);
    // RG上限 takes right clicks, so the soft entry sets row 3 to Y while row 2 stays G.
    Choose(RightClickCell(3, QStringLiteral("RG上限")), U("不超过6节(尽量)"));
    EXPECT_EQ(people.At(3)->level, EType::Y);
    EXPECT_EQ(people.At(2)->level, EType::G);
}

TEST_F(ListEditor, RuntimeEntriesCarryTheirObjects)
{
    Person *p = people.Named("王五");
    // Two tags with one caption: each entry must remove its own.
    auto *first = people.tags.emplace_back(std::make_unique<Tag>(QStringLiteral("x"))).get();
    auto *second = people.tags.emplace_back(std::make_unique<Tag>(QStringLiteral("x"))).get();
    p->tags = {first, second};
    Open();
    Select(2);
    QMenu *menu = ClickCell(2, QStringLiteral("Name"));
    ASSERT_NE(menu, nullptr);
    QList<QAction *> entries;
    for (QAction *a : menu->actions())
        if (a->text() == U("移除标记:x"))
            entries.append(a);
    ASSERT_EQ(entries.size(), 2);
    menu->close();
    // Triggering the second entry must remove the second tag; the Note cell then shows the count
    // 1.
    entries[1]->trigger();
    EXPECT_EQ(p->tags, QList<TObject *>{first});
    EXPECT_EQ(Text(2, QStringLiteral("Note")), QStringLiteral("1"));

    // Built anew for the person the menu opens on.
    Select(0);
    menu = ClickCell(0, QStringLiteral("Name"));
    ASSERT_NE(menu, nullptr);
    // 张三 has no tags, so the menu rebuilt for row 0 has no removal entry.
    EXPECT_EQ(Action(menu, U("移除标记:x")), nullptr);
    menu->close();
}

TEST_F(ListEditor, DeleteAsksTheModelAndTellsTheStudioFirst)
{
    // 李四's delete is refused, with an error message and no caption.
    people.refusedDeletes = {people.Named("李四")};
    Open();
    Select(1);
    editor->btnDel->click();
    EXPECT_EQ(messages.Last(), U("该人员已制定有相关教学计划，当前不可以删除！"));
    EXPECT_EQ(messages.LastKind(), RecordingNotifier::Kind::Error);
    EXPECT_TRUE(messages.LastCaption().isEmpty());
    EXPECT_TRUE(people.journal.isEmpty()) << "a refused delete tells no one";
    EXPECT_EQ(Rows(), people.Names());

    Select(2);
    editor->btnDel->click();
    // The studio notice (MNTDoBefore_Del) is journaled before the delete itself, and only for an
    // accepted delete.
    EXPECT_EQ(people.journal, (QStringList{U("studio 王五"), U("delete 王五")}));
    EXPECT_EQ(Rows(), people.Names());
    EXPECT_NE(editor->CurItem(), nullptr);

    // Deleting down to an empty list, then a click does nothing.
    people.refusedDeletes.clear();
    // Capped at 10 clicks so a delete that stopped working ends the loop; four people remain at
    // this point.
    for (int i = 0; i < 10 && editor->CurItem(); ++i)
        editor->btnDel->click();
    EXPECT_TRUE(people.list.isEmpty());
    EXPECT_EQ(editor->CurItem(), nullptr);
    // On an empty list, up and delete do nothing and the title opens no menu.
    editor->btnUp->click();
    editor->btnDel->click();
    EXPECT_EQ(ClickTitle(QStringLiteral("RG上限")), nullptr);
}

TEST_F(ListEditor, GroupChooserShowsMembersAndLocksTheOrder)
{
    Open();
    ASSERT_NE(editor->cbGroups, nullptr);
    EXPECT_EQ(editor->cbGroups->currentText(), U("全体"));
    TypeFilter(QStringLiteral("z"));
    // Index 1 is the 单数 group, whose members are 王五 then 张三, unlike the model order.
    editor->cbGroups->setCurrentIndex(1);
    EXPECT_EQ(Rows(), (QStringList{U("王五"), U("张三")})) << "the group's order";
    EXPECT_TRUE(editor->FilterStr().isEmpty()) << "a group change clears the filter";
    EXPECT_TRUE(editor->edFilter->text().isEmpty());
    EXPECT_FALSE(Reorderable());
    EXPECT_EQ(editor->CurItem(), people.Named("王五"));
    TypeFilter(QStringLiteral("z"));
    TypeFilter(QString());
    EXPECT_FALSE(Reorderable()) << "still locked after a filter comes and goes";

    editor->cbGroups->setCurrentIndex(0);
    EXPECT_EQ(Rows(), people.Names());
    EXPECT_TRUE(Reorderable());

    // The old editor is destroyed before a new one is opened without groups.
    editor.reset();
    Open(false);
    EXPECT_EQ(editor->cbGroups, nullptr);
    EXPECT_TRUE(Reorderable());
}

TEST_F(ListEditor, FocusedCellIsWhiteOnOrange)
{
    Open();
    const QModelIndex cell = Cell(1, QStringLiteral("KJM"));
    editor->gd->setCurrentIndex(cell);
    const QRect r = editor->gd->visualRect(cell);
    const QImage shot = editor->gd->viewport()->grab().toImage();
    // The focused cell is sampled 2 pixels inside its corner; another cell in the same column must
    // not have that colour.
    EXPECT_EQ(QColor(shot.pixel(r.left() + 2, r.top() + 2)), QColor(0xEC, 0x72, 0x41));
    const QRect other = editor->gd->visualRect(Cell(3, QStringLiteral("KJM")));
    EXPECT_NE(QColor(shot.pixel(other.left() + 2, other.top() + 2)), QColor(0xEC, 0x72, 0x41));
}
