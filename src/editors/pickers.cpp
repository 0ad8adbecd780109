/*
 * Two modal pickers share one base. TPickerBase lays out the group box, list, filter row and
 * OK/Cancel, loads a store through TPickListing from the installed pick source, and rebuilds the
 * list from that store whenever the filter changes. The store, not the list widget, holds the
 * choice: each entry carries its store index, and subclasses set the check or selection in
 * Decorate while FillList blocks signals. User changes flow back through handlers that are
 * connected only after the first fill. TFMCBTRSelects ticks many objects with limits checked on
 * OK; TFMCBTRSelect1 keeps one, taken by OK or a double-click.
 */
#include "editors/pickers.h"

#include "core/notifier.h"
#include "editors/filter_edit.h"
#include "editors/list_window.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pk {

// ---- TPickerBase -----------------------------------------------------------

TPickerBase::TPickerBase(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组)
    : QDialog(owner), FTopic(topic), FDim(dim), FListing(kind, 统组)
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // Named by what is being picked, not after the program.
    setWindowTitle(topic);

    box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("box"));
    QFont boxFont(QStringLiteral("宋体"));
    boxFont.setBold(true);
    box->setFont(boxFont);
    lv = new QListWidget(box);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setFont(QFont(QStringLiteral("Tahoma")));
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(lv);

    edFilter = new TFilterEdit(QStringLiteral("快捷码/名称"), this);
    edFilter->setFont(boxFont);
    // The filter box reports each edit through this callback rather than a signal.
    edFilter->onChange = [this](const QString &filter) { edFilterChange(filter); };
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    bottom = LayOutBoxOverRow(this, box, btnOK, btnCancel);
    bottom->insertWidget(0, new QLabel(QStringLiteral("过滤"), this));
    bottom->insertWidget(1, edFilter, 1);
}

void TPickerBase::Load(const QList<TObject *> &excluded, TPickItems &items)
{
    // FillList and filtering run in the base but use the subclass's store, so Load must come
    // before the first FillList; until then FStore is null.
    FStore = &items;
    FListing.Load(pickSource(), excluded, items);
}

// This is the store index, not the row: with items 0 and 2 visible, rows 0 and 1 hold 0 and 2.
int TPickerBase::ItemIndex(const QListWidgetItem *entry) const { return entry->data(Qt::UserRole).toInt(); }

void TPickerBase::FillList()
{
    // Filling checks and selects entries: the handlers must not hear it.
    const QSignalBlocker detach(lv);
    lv->clear();
    for (int i = 0; i < FStore->Count(); ++i) {
        if (!FStore->Visibles[i])
            continue;
        auto *entry = new QListWidgetItem(FStore->names[i], lv);
        entry->setData(Qt::UserRole, i);
        // FillList is called from the subclass constructors' bodies, so this virtual call already
        // reaches the subclass's Decorate.
        Decorate(entry, i);
    }
}

void TPickerBase::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    edFilter->setFocus();
}

void TPickerBase::edFilterChange(const QString &filter)
{
    // A change of case or blanks only leaves the list as it is.
    if (filter.toUpper() == FFilterStr.toUpper())
        return;
    // The text is stored as typed, so the next comparison is made against its latest differing
    // form.
    FFilterStr = filter;
    FStore->DoFilter(FFilterStr);
    FillList();
}

// ---- TFMCBTRSelects --------------------------------------------------------

TFMCBTRSelects::TFMCBTRSelects(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组,
                               int selCountMin, int selCountMax, const QList<TObject *> &排除项,
                               const QList<TObject *> &initSelectedItems)
    : TPickerBase(owner, topic, dim, kind, 统组), FSelCountMin(selCountMin), FSelCountMax(selCountMax)
{
    resize(575, 352);
    setMinimumSize(480, 280);
    SetFlowing(lv);
    lv->setSpacing(2);
    // The highlight follows the check boxes; a click selects nothing by itself.
    lv->setSelectionMode(QAbstractItemView::NoSelection);

    Btn勾选当前所有 = new QPushButton(QStringLiteral("勾选当前所有"), this);
    Btn勾选当前所有->setObjectName(QStringLiteral("Btn勾选当前所有"));
    btn撤销当前勾选 = new QPushButton(QStringLiteral("撤销当前勾选"), this);
    btn撤销当前勾选->setObjectName(QStringLiteral("btn撤销当前勾选"));
    bottom->insertWidget(2, Btn勾选当前所有);
    bottom->insertWidget(3, btn撤销当前勾选);

    // Load comes before the initial choices because SelectItem ignores unlisted objects; initial
    // objects that are excluded or not listed are dropped silently.
    Load(排除项, FItems);
    for (TObject *o : initSelectedItems)
        FItems.SelectItem(o);
    FillList();
    SetTitle();

    // Connected after the first fill, so building the list never runs the handler.
    connect(lv, &QListWidget::itemChanged, this, [this](QListWidgetItem *entry) { lvItemChecked(entry); });
    connect(Btn勾选当前所有, &QPushButton::clicked, this, [this] { CheckShown(true); });
    connect(btn撤销当前勾选, &QPushButton::clicked, this, [this] { CheckShown(false); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

TFMCBTRSelects *TFMCBTRSelects::CreateViewOnly(QWidget *owner, const QString &topic, TDim dim, TFormKind kind,
                                               TObject *统组, const QList<TObject *> &initSelectedItems)
{
    auto *d = new TFMCBTRSelects(owner, topic, dim, kind, 统组, 0, 0, {}, initSelectedItems);
    // The filter box is left enabled, so the read-only list can still be narrowed.
    for (QWidget *w : {static_cast<QWidget *>(d->lv), static_cast<QWidget *>(d->Btn勾选当前所有),
                       static_cast<QWidget *>(d->btn撤销当前勾选), static_cast<QWidget *>(d->btnOK),
                       static_cast<QWidget *>(d->btnCancel)})
        w->setEnabled(false);
    return d;
}

void TFMCBTRSelects::Decorate(QListWidgetItem *entry, int i)
{
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    entry->setCheckState(FItems.Selected(i) ? Qt::Checked : Qt::Unchecked);
    // The entry is already in lv, so its row can be found and highlighted during the fill.
    Highlight(entry, FItems.Selected(i));
}

void TFMCBTRSelects::Highlight(QListWidgetItem *entry, bool on)
{
    // Straight to the selection model: the list takes no selection from clicks.
    lv->selectionModel()->select(lv->model()->index(lv->row(entry), 0),
                                 on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TFMCBTRSelects::SetTitle()
{
    // With topic 班级 and 3 ticked, the box reads "班级(已勾选3)"; the count includes ticked items the
    // filter hides.
    box->setTitle(FTopic + QStringLiteral("(已勾选") + QString::number(FItems.SelectedCount) + u')');
}

void TFMCBTRSelects::lvItemChecked(QListWidgetItem *entry)
{
    const bool checked = entry->checkState() == Qt::Checked;
    TObject *item = FItems.list[ItemIndex(entry)];
    if (checked)
        FItems.SelectItem(item);
    else
        FItems.unSelectItem(item);
    Highlight(entry, checked);
    SetTitle();
}

void TFMCBTRSelects::CheckShown(bool checked)
{
    const Qt::CheckState target = checked ? Qt::Checked : Qt::Unchecked;
    // Only the shown entries are touched, so hidden items keep their ticks. Each changed entry
    // emits itemChanged, and lvItemChecked then updates the store, the highlight and the title.
    for (int r = 0; r < lv->count(); ++r)
        if (QListWidgetItem *entry = lv->item(r); entry->checkState() != target)
            entry->setCheckState(target);
}

void TFMCBTRSelects::btnOKClick()
{
    // The maximum is tested before the minimum; with a maximum of 3 and 4 ticked, the message
    // shows and the dialog stays open.
    if (FSelCountMax != 0 && FItems.SelectedCount > FSelCountMax) {
        notifier().information(QStringLiteral("提示"),
                               QStringLiteral("选择项数不得超过") + QString::number(FSelCountMax) + u'！');
        return;
    }
    if (FSelCountMin != 0 && FItems.SelectedCount < FSelCountMin) {
        notifier().information(QStringLiteral("提示"),
                               QStringLiteral("选择项数不得少于") + QString::number(FSelCountMin) + u'！');
        return;
    }
    accept();
}

bool ShowCBTRSelects(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组,
                     int selCountMin, int selCountMax, const QList<TObject *> &排除项, QList<TObject *> &items)
{
    // items serves both as the initial ticks and as the result, and it is left untouched on
    // cancel.
    TFMCBTRSelects d(owner, topic, dim, kind, 统组, selCountMin, selCountMax, 排除项, items);
    if (d.exec() != QDialog::Accepted)
        return false;
    items = d.GetSelectedItems();
    return true;
}

void ShowCBTRSelectsViewOnly(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组,
                             const QList<TObject *> &items)
{
    // The dialog is created on the heap with owner as parent; the unique_ptr deletes it after exec
    // instead of leaving it alive until its owner is destroyed.
    std::unique_ptr<TFMCBTRSelects> d(TFMCBTRSelects::CreateViewOnly(owner, topic, dim, kind, 统组, items));
    d->exec();
}

// ---- TFMCBTRSelect1 --------------------------------------------------------

TFMCBTRSelect1::TFMCBTRSelect1(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组,
                               const QList<TObject *> &排除项, TObject *preselected)
    : TPickerBase(owner, topic, dim, kind, 统组)
{
    resize(289, 402);
    setMinimumSize(250, 350);
    lv->setViewMode(QListView::ListMode);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Mouse presses and double-clicks on a list arrive at its viewport, so the filter is installed
    // there.
    lv->viewport()->installEventFilter(this);

    Load(排除项, FItems);
    // The choice is set before the fill so that Decorate selects its entry; a preselected object
    // that is not listed leaves nothing chosen.
    FItems.Choose(preselected);
    FillList();
    SetTitle();
    // This scrolls the preselected entry into view when the list is longer than the window.
    if (QListWidgetItem *entry = lv->selectedItems().value(0))
        lv->scrollToItem(entry);

    connect(lv, &QListWidget::itemSelectionChanged, this, [this] { lvSelectItem(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TFMCBTRSelect1::Decorate(QListWidgetItem *entry, int i)
{
    // When the filter hides the chosen object, no entry is selected, yet the store keeps the
    // choice, so the title and OK still use it.
    entry->setSelected(FItems.list[i] == FItems.SelectedObj());
}

void TFMCBTRSelect1::SetTitle()
{
    if (FItems.SelectedObj())
        box->setTitle(FTopic + QStringLiteral("(已选中:") + FItems.SelectedName() + u')');
    else
        box->setTitle(FTopic + QStringLiteral("(尚未选择)"));
}

void TFMCBTRSelect1::lvSelectItem()
{
    const QList<QListWidgetItem *> selected = lv->selectedItems();
    // An empty selection turns into nullptr, so clearing the selection also clears the choice.
    FItems.Choose(selected.isEmpty() ? nullptr : FItems.list[ItemIndex(selected.first())]);
    SetTitle();
}

bool TFMCBTRSelect1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lv->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A click on empty space drops the selection, and with it the choice.
            const auto *me = static_cast<QMouseEvent *>(event);
            // clearSelection emits itemSelectionChanged, which runs lvSelectItem and clears the
            // store's choice.
            if (!lv->itemAt(me->position().toPoint()))
                lv->clearSelection();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The press before a double-click has already run, so a double-click on empty space
            // finds nothing chosen and leaves the dialog open.
            if (FItems.SelectedObj())
                accept();
            // Every double-click on the viewport is consumed, whether or not it accepts.
            return true;
        }
    }
    return TPickerBase::eventFilter(watched, event);
}

void TFMCBTRSelect1::btnOKClick()
{
    if (!FItems.SelectedObj()) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确选择！"));
        return;
    }
    accept();
}

bool ShowCBTRSelect1(QWidget *owner, const QString &topic, TDim dim, TFormKind kind, TObject *统组,
                     const QList<TObject *> &排除项, TObject *&chosen, TObject *preselected)
{
    TFMCBTRSelect1 d(owner, topic, dim, kind, 统组, 排除项, preselected);
    if (d.exec() != QDialog::Accepted)
        return false;
    // chosen is assigned only on accept, so a cancel leaves the caller's value as it was.
    chosen = d.GetSelectedItem();
    return true;
}

} // namespace pk
