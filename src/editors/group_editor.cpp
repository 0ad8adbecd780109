/*
 * A modal dialog that lists every group of one kind with its members, and creates, deletes and
 * re-members custom groups. Each tree row keeps its group's pointer in a data role, and the
 * buttons, the context menu and double-click find the selected group through that role. Every
 * change goes to the model through the kind's MNT_ operations, and the tree is then patched in
 * place: a row is appended, its member text is redrawn, or it is deleted. Every command runs
 * inside Guarded.
 */
#include "editors/group_editor.h"

#include "core/notifier.h"
#include "editors/guarded.h"
#include "editors/list_window.h"
#include "editors/pickers.h"
#include "editors/small_dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pk {

namespace {

// The role in column 0 where each row keeps its group pointer, stored as void*.
constexpr int kGroupRole = Qt::UserRole;

TObject *GroupOf(const QTreeWidgetItem *item)
{
    // A null item gives nullptr, so callers can test the group directly even when nothing is
    // selected.
    return item ? static_cast<TObject *>(item->data(0, kGroupRole).value<void *>()) : nullptr;
}

// Same length, and every one of the first in the second.
bool SameMembers(const QList<TObject *> &a, const QList<TObject *> &b)
{
    // With equal sizes and no duplicates, one-way containment proves the same set in any order;
    // for example, {a,b} against {b,a} is true and {a,b} against {a,c} is false.
    if (a.size() != b.size())
        return false;
    for (TObject *o : a)
        if (!b.contains(o))
            return false;
    return true;
}

} // namespace

TGroupEditor::TGroupEditor(QWidget *owner, std::unique_ptr<TGroupListKind> kind)
    : QDialog(owner), FKind(std::move(kind))
{
    // The size comes from the kind, 767×462 unless the kind overrides it.
    resize(FKind->ClientSize());

    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setRootIsDecorated(false);
    lv->setColumnCount(2);
    lv->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("组内成员")});
    lv->setColumnWidth(0, 100);
    lv->header()->setStretchLastSection(true);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setContextMenuPolicy(Qt::CustomContextMenu);

    // Said("") gives the kind's word plus "组" as the title, for example "教师组".
    const TListWindowParts parts = LayOutListWindow(this, Said(""), lv, 125);
    btnNew = AddPanelButton(parts, QStringLiteral("新建"), QStringLiteral("btnNew"));
    btnMembers = AddPanelButton(parts, QStringLiteral("组内成员.."), QStringLiteral("btnMembers"));
    btnDel = AddPanelButton(parts, QStringLiteral("删除"), QStringLiteral("btnDel"));
    parts.panelLayout->addStretch();
    btnExit = AddPanelButton(parts, QStringLiteral("关闭"), QStringLiteral("btnExit"));

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    // The context-menu actions call the same handlers as the panel buttons.
    connect(pm->addAction(QStringLiteral("新建")), &QAction::triggered, this,
            [this] { Guarded([this] { btnNewClick(); }); });
    connect(pm->addAction(QStringLiteral("组内成员")), &QAction::triggered, this,
            [this] { Guarded([this] { btnMembersClick(); }); });
    connect(pm->addAction(QStringLiteral("删除")), &QAction::triggered, this,
            [this] { Guarded([this] { btnDelClick(); }); });
    connect(lv, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pm->popup(lv->viewport()->mapToGlobal(pos)); });
    // A double-click opens the members, the same as the 组内成员 button.
    connect(lv, &QTreeWidget::itemDoubleClicked, this, [this] { Guarded([this] { btnMembersClick(); }); });
    connect(btnNew, &QPushButton::clicked, this, [this] { Guarded([this] { btnNewClick(); }); });
    connect(btnMembers, &QPushButton::clicked, this, [this] { Guarded([this] { btnMembersClick(); }); });
    connect(btnDel, &QPushButton::clicked, this, [this] { Guarded([this] { btnDelClick(); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The rows are filled once, in the order the kind gives; later changes patch single rows.
    for (TObject *g : FKind->Groups())
        AddItem(g);
}

TGroupEditor::~TGroupEditor() = default;

QString TGroupEditor::Said(const char *before, const char *after) const
{
    // For example, with the word "教师", Said("请输入新建", "名称") gives "请输入新建教师组名称".
    return QString::fromUtf8(before) + FKind->Word() + QStringLiteral("组") + QString::fromUtf8(after);
}

QTreeWidgetItem *TGroupEditor::AddItem(TObject *group)
{
    auto *item = new QTreeWidgetItem(lv);
    // Keeps the pointer so that GroupOf can find the group again from the row.
    item->setData(0, kGroupRole, QVariant::fromValue(static_cast<void *>(group)));
    item->setText(0, FKind->NameOf(group));
    ShowMembers(item);
    return item;
}

void TGroupEditor::ShowMembers(QTreeWidgetItem *item) { item->setText(1, FKind->MemberNamesOf(GroupOf(item))); }

TObject *TGroupEditor::SelectedGroup() const
{
    const QList<QTreeWidgetItem *> selected = lv->selectedItems();
    return selected.isEmpty() ? nullptr : GroupOf(selected.first());
}

// Returns false and leaves the current row alone when no row holds the group.
bool TGroupEditor::Select(TObject *group)
{
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        if (GroupOf(lv->topLevelItem(i)) == group) {
            lv->setCurrentItem(lv->topLevelItem(i));
            return true;
        }
    }
    return false;
}

void TGroupEditor::btnNewClick()
{
    QString name;
    // The false argument refuses an empty name; a cancel creates nothing.
    if (!ShowStringForm(this, Said("请输入新建", "名称"), name, false))
        return;
    // A duplicate name gets a plain notice, while the kind's own name rule reports through the
    // error dialog.
    if (FKind->GroupNamed(name)) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("名称不允许重复！"));
        return;
    }
    TError2 err;
    if (!FKind->CheckNewName(name, err)) {
        err.Dialog();
        return;
    }
    // The new group's row is appended at the end and becomes current.
    lv->setCurrentItem(AddItem(FKind->MNT_GKCustomNew(name)));
}

void TGroupEditor::btnMembersClick()
{
    // value(0, nullptr) gives null for an empty selection instead of going out of range.
    QTreeWidgetItem *item = lv->selectedItems().value(0, nullptr);
    TObject *group = GroupOf(item);
    if (!group) {
        notifier().information(QStringLiteral("提示"), Said("请选择需要操作的"));
        return;
    }
    const QList<TObject *> old = FKind->MembersOf(group);
    // A built-in group's members are only shown in a view-only picker and never changed.
    if (!FKind->IsCustom(group)) {
        ShowCBTRSelectsViewOnly(this, Said("", "成员"), FKind->MemberDim(), FKind->MemberKind(), nullptr, old);
        return;
    }
    QList<TObject *> chosen = old;
    // chosen starts as the current members, and the picker's result comes back in it; a cancel
    // returns before any change.
    if (!ShowCBTRSelects(this, Said("", "成员"), FKind->MemberDim(), FKind->MemberKind(), nullptr, 0, 0, {}, chosen))
        return;
    // An unchanged selection, in any order, makes no model calls.
    if (SameMembers(chosen, old))
        return;
    // Those that leave go first, then the newcomers in the picker's order.
    for (TObject *m : old)
        if (!chosen.contains(m))
            FKind->MNT_GKCustomRemoveMember(group, m);
    for (TObject *m : chosen)
        if (!old.contains(m))
            FKind->MNT_GKCustomAddMember(group, m);
    // Only the member text is redrawn, because the group's name has not changed.
    ShowMembers(item);
}

void TGroupEditor::btnDelClick()
{
    QTreeWidgetItem *item = lv->selectedItems().value(0, nullptr);
    TObject *group = GroupOf(item);
    if (!group) {
        notifier().information(QStringLiteral("提示"), Said("请选择需要删除的"));
        return;
    }
    // Built-in groups are refused before the row is touched.
    if (!FKind->IsCustom(group)) {
        notifier().information(QStringLiteral("提示"), Said("禁止删除系统内置", "！"));
        return;
    }
    // The item goes first, so that none refers to a freed group.
    delete item;
    FKind->MNT_GKCustomDel(group);
}

void ShowGroupEditor(QWidget *owner, std::unique_ptr<TGroupListKind> kind)
{
    // The editor lives on the stack, so the kind it owns is freed when exec returns.
    TGroupEditor editor(owner, std::move(kind));
    editor.exec();
}

} // namespace pk
