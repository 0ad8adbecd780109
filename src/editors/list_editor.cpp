/*
 * A generic list-editor dialog driven by a TListKind, which supplies the columns, items, groups,
 * menus and MNT_ operations. A table model holds the entity pointers, a proxy narrows the rows by
 * the filter text over the filtered columns, and the grid shows the proxy. Clicking a cell pops up
 * that column's menu for the current row; clicking a batch column's title pops up the same menu,
 * and its entries that are not currentOnly then run on every shown row. After each action the
 * whole model is redrawn and the current row is restored. New, up and down work only while the
 * whole unfiltered list is shown.
 */
#include "editors/list_editor.h"

#include "core/fault.h"
#include "core/notifier.h"
#include "editors/filter_edit.h"
#include "editors/guarded.h"
#include "editors/list_window.h"
#include "editors/small_dialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace pk {

namespace {

// Red for hard settings, dark yellow for soft settings, and orange behind the focused cell.
const QColor kHardText(0xFF, 0x00, 0x00);
const QColor kSoftText(0xB5, 0xB5, 0x00);
const QColor kFocusedBack(0xEC, 0x72, 0x41);

// Draws the focused cell white on orange; everything else as the model says.
class FocusedCellDelegate : public QStyledItemDelegate {
public:
    FocusedCellDelegate(QTableView *view) : QStyledItemDelegate(view), m_view(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The test is against the view's current index, not its selection; clearing the selected
        // and focus states stops the style from drawing its own highlight over the orange.
        if (index == m_view->currentIndex()) {
            option->state &= ~QStyle::State_Selected;
            option->state &= ~QStyle::State_HasFocus;
            option->backgroundBrush = kFocusedBack;
            option->palette.setColor(QPalette::Text, Qt::white);
        }
    }

private:
    QTableView *m_view;
};

// A column title as given, "|" included.
constexpr int kTitleRole = Qt::UserRole;

// Draws "common|sub" titles as one common title over the run of adjacent
// columns that share it, with each sub-title below.
class GroupedHeader : public QHeaderView {
public:
    explicit GroupedHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    // A title without "|" is painted normally. A "common|sub" title puts the sub-title in the
    // lower half, and the common title across the whole run in the upper half, clipped to this
    // section. For example, "A|x", "A|y" and "B" show a single "A" over the first two columns.
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override
    {
        const QString title = Title(logical);
        const qsizetype bar = title.indexOf(u'|');
        if (bar < 0) {
            QHeaderView::paintSection(painter, rect, logical);
            return;
        }
        const QString common = title.left(bar);
        const int half = rect.height() / 2;

        QStyleOptionHeader sub;
        initStyleOptionForIndex(&sub, logical);
        sub.rect = rect.adjusted(0, half, 0, 0);
        sub.text = title.mid(bar + 1);
        sub.textAlignment = Qt::AlignCenter;
        style()->drawControl(QStyle::CE_Header, &sub, painter, this);

        // The common part spans the run; each section paints its own slice of it.
        int first = visualIndex(logical);
        int last = first;
        // The run is found by visual position, so it follows the columns as they are ordered on
        // screen.
        while (first > 0 && Common(logicalIndex(first - 1)) == common)
            --first;
        while (last < count() - 1 && Common(logicalIndex(last + 1)) == common)
            ++last;
        const int left = sectionViewportPosition(logicalIndex(first));
        const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
        QStyleOptionHeader top;
        initStyleOptionForIndex(&top, logical);
        top.rect = QRect(left, rect.top(), right - left, half);
        top.text = common;
        top.textAlignment = Qt::AlignCenter;
        // OnlyOneSection makes the style draw the common title as one undivided piece across the
        // run.
        top.position = QStyleOptionHeader::OnlyOneSection;
        painter->save();
        // The clip keeps each section inside its own upper half, so the sections of a run paint
        // adjacent slices of the same title.
        painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
        style()->drawControl(QStyle::CE_Header, &top, painter, this);
        painter->restore();
    }

private:
    QString Title(int logical) const
    {
        // Reads kTitleRole because DisplayRole has "|" replaced by a line break.
        return model() ? model()->headerData(logical, orientation(), kTitleRole).toString() : QString();
    }
    QString Common(int logical) const
    {
        const QString t = Title(logical);
        const qsizetype bar = t.indexOf(u'|');
        return bar < 0 ? QString() : t.left(bar);
    }
};

} // namespace

QIcon LevelIcon(int image)
{
    // Only images 1 (yellow) and 2 (red) get a 12-pixel dot; any other value gives an empty icon,
    // so such entries show no icon.
    if (image != 1 && image != 2)
        return {};
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(image == 1 ? QColor(0xFF, 0xD0, 0x00) : kHardText);
    p.drawEllipse(1, 1, 10, 10);
    return QIcon(pm);
}

// The header and the delegate are parented to the grid. The rows have a fixed height of 22 pixels,
// and whole rows are selected.
void SetUpListGrid(QTableView *gd, QAbstractItemModel *model)
{
    gd->setHorizontalHeader(new GroupedHeader(gd));
    gd->setModel(model);
    gd->setItemDelegate(new FocusedCellDelegate(gd));
    gd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gd->setSelectionBehavior(QAbstractItemView::SelectRows);
    gd->setAlternatingRowColors(true);
    QPalette pal = gd->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(0xF0, 0xF3, 0xF4));
    gd->setPalette(pal);
    gd->verticalHeader()->setDefaultSectionSize(22);
    gd->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gd->horizontalHeader()->setStretchLastSection(true);
    gd->horizontalHeader()->setSectionsClickable(true);
    gd->horizontalHeader()->setHighlightSections(false);
    gd->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #DFE8F9; }"));
    gd->setWordWrap(false);
}

// Widens the columns but never shrinks them. First, each column is made at least as wide as the
// widest line of its own sub-title plus the header margins on both sides. Then each run of columns
// that share a common title is widened until that common title fits.
void FitColumnsToTitles(QTableView *gd)
{
    QHeaderView *header = gd->horizontalHeader();
    QAbstractItemModel *model = header->model();
    if (!model)
        return;
    const QFontMetrics fm(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const auto need = [&](const QString &text) {
        int widest = 0;
        for (const QString &line : text.split(u'\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        return widest + 2 * margin;
    };
    const auto common = [&](int logical) {
        const QString t = model->headerData(logical, Qt::Horizontal, kTitleRole).toString();
        const qsizetype bar = t.indexOf(u'|');
        return bar < 0 ? QString() : t.left(bar);
    };
    for (int logical = 0; logical < header->count(); ++logical) {
        const QString title = model->headerData(logical, Qt::Horizontal, kTitleRole).toString();
        // indexOf returns -1 when there is no bar, so mid(0) takes the whole title.
        const int own = need(title.mid(title.indexOf(u'|') + 1));
        if (header->sectionSize(logical) < own)
            header->resizeSection(logical, own);
    }
    // A common title too wide for its run shares the lack among the run's columns.
    for (int first = 0; first < header->count();) {
        const QString head = common(header->logicalIndex(first));
        int last = first;
        while (!head.isEmpty() && last + 1 < header->count() && common(header->logicalIndex(last + 1)) == head)
            ++last;
        if (!head.isEmpty()) {
            QList<int> shown;
            int width = 0;
            for (int v = first; v <= last; ++v)
                if (!header->isSectionHidden(header->logicalIndex(v))) {
                    shown.append(header->logicalIndex(v));
                    width += header->sectionSize(shown.last());
                }
            // Hidden columns do not count towards the run's width and get no share of the lack.
            const int lack = need(head) - width;
            for (int i = 0; lack > 0 && i < shown.size(); ++i)
                header->resizeSection(shown[i], header->sectionSize(shown[i]) + (lack + i) / int(shown.size()));
        }
        first = last + 1;
    }
}

// ---- common columns and menus ----------------------------------------------

TListColumn TextColumn(const QString &field, const QString &title, std::function<QString(TObject *)> text,
                       const QString &menu, bool filtered)
{
    TListColumn c;
    c.field = field;
    c.title = title;
    c.text = std::move(text);
    c.menu = menu;
    c.filtered = filtered;
    return c;
}

TListColumn NameColumn(TListKind &kind, const QString &field, const QString &menu)
{
    // The kind is captured by reference, so it must outlive the column.
    return TextColumn(field, QStringLiteral("名称"), [&kind](TObject *o) { return kind.NameOf(o); }, menu, true);
}

TListColumn KJMColumn(TListKind &kind, const QString &menu)
{
    TListColumn c = TextColumn(QStringLiteral("KJM"), QStringLiteral("快捷码"),
                               [&kind](TObject *o) { return kind.KJMOf(o); }, menu, true);
    // fitTexts makes ShowGroup widen this column to its widest cell.
    c.fitTexts = true;
    return c;
}

TListColumn ImportanceColumn(TListKind &kind, const QString &menu)
{
    return TextColumn(QStringLiteral("Importance"), QStringLiteral("优先级"),
                      [&kind](TObject *o) { return kind.ImportanceOf(o).ToUOS(); }, menu, false);
}

QString NamePrompt(const TListKind &kind) { return QStringLiteral("请输入") + kind.Word() + QStringLiteral("名称"); }

TListMenuEntry TextSettingEntry(const QString &caption, const TTextSetting &setting)
{
    TListMenuEntry e;
    e.caption = caption;
    // Opens at the current text, and the check runs on the dialog's input. set is called only when
    // the dialog is confirmed and the text differs. currentOnly keeps a batch from ever reaching
    // it.
    e.act = [setting](TListEditor &ed, TObject *o) {
        const QString old = setting.get(ed, o);
        QString text = old;
        const auto check = [&ed, setting, o](const QString &s, TError2 &err) { return setting.check(ed, o, s, err); };
        if (ShowString(&ed, setting.prompt(ed), text, check) && text != old)
            setting.set(ed, o, text);
    };
    e.currentOnly = true;
    return e;
}

TListMenu RenameMenu(const QString &name)
{
    TTextSetting rename;
    rename.prompt = [](TListEditor &ed) { return NamePrompt(ed.Kind()); };
    rename.get = [](TListEditor &ed, TObject *o) { return ed.Kind().NameOf(o); };
    rename.check = [](TListEditor &ed, TObject *o, const QString &s, TError2 &err) {
        return ed.Kind().MNTCheckBefore_Rename(o, s, err);
    };
    rename.set = [](TListEditor &ed, TObject *o, const QString &s) { ed.Kind().MNT_ReName(o, s); };
    return TListMenu{name, {TextSettingEntry(QStringLiteral("重命名"), rename)}, {}};
}

TListMenu KJMMenu(const QString &name, const QString &caption)
{
    TListMenuEntry e;
    e.caption = caption;
    e.act = [](TListEditor &ed, TObject *) { ed.ReKJMCurrent(); };
    e.currentOnly = true;
    return TListMenu{name, {e}, {}};
}

TListMenu GradeMenu(const QString &name, const QString &dialogTopic, bool withZero, const TGradeSetting &setting)
{
    // A grade is applied only when its weight differs from the entity's.
    const auto apply = [setting](TListEditor &ed, TObject *o, const DGType &g) {
        // Only Value is compared, so a grade of the same weight changes nothing.
        if (g.Value != setting.get(ed, o).Value)
            setting.set(ed, o, g);
    };
    TListMenu m{name, {}, {}};
    const struct {
        const char16_t *caption;
        TDGKind kind;
    } grades[] = {{u"无此特性", TDGKind::dgkZero}, {u"低", TDGKind::dgk低}, {u"中", TDGKind::dgk中}, {u"高", TDGKind::dgk高}};
    for (const auto &g : grades) {
        // The zero grade is left out unless withZero is set.
        if (g.kind == TDGKind::dgkZero && !withZero)
            continue;
        TListMenuEntry e;
        e.caption = QString::fromUtf16(g.caption);
        const DGType grade = DGType::Create(g.kind);
        e.act = [apply, grade](TListEditor &ed, TObject *o) { apply(ed, o, grade); };
        e.currentOnly = true;
        m.entries.append(e);
    }
    TListMenuEntry set;
    set.caption = QStringLiteral("设置..");
    // The dialog opens at the entity's current grade.
    set.act = [apply, setting, dialogTopic](TListEditor &ed, TObject *o) {
        DGType grade = setting.get(ed, o);
        if (ShowDGGet(&ed, dialogTopic, grade))
            apply(ed, o, grade);
    };
    set.currentOnly = true;
    m.entries.append(set);
    return m;
}

TListMenu ImportanceMenu(const QString &name, const QList<TListMenuEntry> &extra)
{
    TGradeSetting importance;
    importance.get = [](TListEditor &ed, TObject *o) { return ed.Kind().ImportanceOf(o); };
    importance.set = [](TListEditor &ed, TObject *o, const DGType &g) { ed.Kind().MNT_ImportanceChange(o, g); };
    // Importance has no "无此特性" entry; the caller's extra entries follow after a separator.
    TListMenu m = GradeMenu(name, QStringLiteral("设置优先级"), false, importance);
    m.entries.append(TListMenuEntry::Separator());
    m.entries.append(extra);
    return m;
}

// ---- TListTableModel -------------------------------------------------------

TListTableModel::TListTableModel(QList<TListColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), FColumns(std::move(columns))
{
}

int TListTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TListTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TListTableModel::data(const QModelIndex &index, int role) const
{
    // Out-of-range indexes give an empty QVariant instead of reading past FRows or FColumns.
    if (!index.isValid() || index.row() >= FRows.size() || index.column() >= FColumns.size())
        return {};
    const TListColumn &c = FColumns[index.column()];
    switch (role) {
    // The text is computed anew on each request; nothing is cached.
    case Qt::DisplayRole: return c.text ? c.text(FRows[index.row()]) : QString();
    case Qt::ForegroundRole: {
        const QString t = c.text ? c.text(FRows[index.row()]) : QString();
        // Plain columns and empty cells are black, and so is "自动" in RuleSettingAutoBlack columns.
        // Any other text is red when it starts with "!" and dark yellow otherwise; for example,
        // "!3" is red and "3" is dark yellow.
        if (c.colouring == TCellColouring::Plain || t.isEmpty())
            return QColor(Qt::black);
        if (c.colouring == TCellColouring::RuleSettingAutoBlack && t == QStringLiteral("自动"))
            return QColor(Qt::black);
        return t.startsWith(u'!') ? kHardText : kSoftText;
    }
    case Qt::FontRole:
        if (c.smallFont) {
            QFont f(QStringLiteral("Tahoma"));
            f.setPixelSize(9);
            return f;
        }
        return {};
    case Qt::ToolTipRole: return c.hint.isEmpty() ? QVariant() : QVariant(c.hint);
    default: return {};
    }
}

QVariant TListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= FColumns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const TListColumn &c = FColumns[section];
    if (role == Qt::DisplayRole) {
        // Two lines, so that the header is tall enough for the grouped titles.
        QString t = c.title;
        // replace works on the copy t, so c.title keeps its "|".
        return t.replace(u'|', u'\n');
    }
    if (role == kTitleRole)
        return c.title;
    if (role == Qt::ToolTipRole && !c.hint.isEmpty())
        return c.hint;
    return {};
}

void TListTableModel::Fill(const QList<TObject *> &items)
{
    beginResetModel();
    // A full reset, because the whole list is swapped in at once.
    FRows = items;
    endResetModel();
}

void TListTableModel::Append(TObject *item)
{
    const int row = static_cast<int>(FRows.size());
    beginInsertRows({}, row, row);
    FRows.append(item);
    endInsertRows();
}

void TListTableModel::Remove(TObject *item)
{
    const int row = RowOf(item);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    FRows.removeAt(row);
    endRemoveRows();
}

void TListTableModel::Move(int from, int to)
{
    // Equal, negative or out-of-range rows are ignored, so no move signal goes out for them.
    if (from == to || from < 0 || to < 0 || from >= FRows.size() || to >= FRows.size())
        return;
    // Qt names the row before which the moved row lands.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    FRows.move(from, to);
    endMoveRows();
}

void TListTableModel::RefreshAll()
{
    // Any cell may have changed after an action, so the whole table is signalled; an empty list is
    // skipped because index(-1, …) would be invalid.
    if (!FRows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// ---- TListFilterModel ------------------------------------------------------

void TListFilterModel::SetFilter(const QString &filter)
{
    FFilter = filter;
    // invalidateFilter runs filterAcceptsRow again for every source row.
    invalidateFilter();
}

bool TListFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (FFilter.isEmpty())
        return true;
    // The constructor always sets a TListTableModel as the source, so the cast holds.
    const auto *m = static_cast<const TListTableModel *>(sourceModel());
    TObject *item = m->ItemAt(sourceRow);
    for (const TListColumn &c : m->Columns())
        if (c.filtered && c.text && FilterMatches(FFilter, c.text(item), QString()))
            return true;
    Q_UNUSED(sourceParent);
    return false;
}

// ---- TListEditor -----------------------------------------------------------

struct TListEditor::BuiltMenu {
    QString name;
    QMenu *menu = nullptr;
    // The number of actions made from the fixed entries, separators and submenus included; actions
    // past it are runtime ones.
    int fixedCount = 0;
    // The actions keep pointers into these lists; std::list never moves its elements, so those
    // pointers stay valid while entries are added.
    std::list<TListMenuEntry> fixed;
    std::list<TListMenuEntry> runtime;
};

TListEditor::TListEditor(QWidget *owner, std::unique_ptr<TListKind> kind) : QDialog(owner), FKind(std::move(kind))
{
    resize(FKind->ClientSize());

    // The grid.
    FModel = new TListTableModel(FKind->Columns(), this);
    FProxy = new TListFilterModel(this);
    FProxy->setSourceModel(FModel);
    gd = new QTableView(this);
    gd->setObjectName(QStringLiteral("gd"));
    SetUpListGrid(gd, FProxy);
    gd->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const QList<TListColumn> &columns = FModel->Columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].width > 0)
            gd->setColumnWidth(i, columns[i].width);
        gd->setColumnHidden(i, !columns[i].visible);
    }
    // Runs after the explicit widths are set, so it only widens where a title would not fit.
    FitColumnsToTitles(gd);

    const TListWindowParts parts = LayOutListWindow(this, FKind->Title(), gd, 130);
    lbTitle = parts.lbTitle;
    if (FKind->HasGroups()) {
        cbGroups = new QComboBox(parts.panel);
        cbGroups->setObjectName(QStringLiteral("cbGroups"));
        cbGroups->setEditable(false);
        // FGroupEntries stays parallel to the combo's indexes, which cbGroupsChange relies on.
        FGroupEntries = FKind->Groups();
        for (TObject *g : FGroupEntries)
            cbGroups->addItem(FKind->GroupNameOf(g));
        parts.panelLayout->addWidget(cbGroups);
    }
    edFilter = new TFilterEdit(QStringLiteral("过滤:快捷码/名称"), parts.panel);
    edFilter->setToolTip(QStringLiteral("输入快捷码或名称快速定位"));
    parts.panelLayout->addWidget(edFilter);
    btnNew = AddPanelButton(parts, QStringLiteral("新建"), QStringLiteral("btnNew"));
    btnDel = AddPanelButton(parts, QStringLiteral("删除"), QStringLiteral("btnDel"));
    btnUp = AddPanelButton(parts, QStringLiteral("上移"), QStringLiteral("btnUp"));
    btnDown = AddPanelButton(parts, QStringLiteral("下移"), QStringLiteral("btnDown"));
    parts.panelLayout->addStretch();
    btnClose = AddPanelButton(parts, QStringLiteral("关闭"), QStringLiteral("btnClose"));

    BuildMenus();

    connect(gd, &QTableView::clicked, this, [this](const QModelIndex &i) { Guarded([&] { CellClick(i); }); });
    gd->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gd, &QTableView::customContextMenuRequested, this,
            [this](const QPoint &pos) { Guarded([&] { CellContextClick(pos); }); });
    connect(gd->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { Guarded([&] { TitleClick(column); }); });
    connect(btnNew, &QPushButton::clicked, this, [this] { Guarded([this] { btnNewClick(); }); });
    connect(btnDel, &QPushButton::clicked, this, [this] { Guarded([this] { btnDelClick(); }); });
    connect(btnUp, &QPushButton::clicked, this, [this] { Guarded([this] { btnUpClick(); }); });
    connect(btnDown, &QPushButton::clicked, this, [this] { Guarded([this] { btnDownClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    edFilter->onChange = [this](const QString &filter) { Guarded([&] { edFilterChange(filter); }); };

    // The signal is connected after the first ShowGroup, so the initial selection starts no
    // change.
    if (cbGroups) {
        ShowGroup(FKind->AllGroup());
        connect(cbGroups, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { cbGroupsChange(); }); });
    } else {
        ShowGroup(nullptr);
    }
}

TListEditor::~TListEditor() = default;

void TListEditor::BuildMenus()
{
    // FMenus keeps the specs for the editor's lifetime.
    FMenus = FKind->Menus();
    for (const TListMenu &spec : FMenus) {
        BuiltMenu &built = FBuilt.emplace_back();
        built.name = spec.name;
        built.menu = new QMenu(this);
        built.menu->setObjectName(spec.name);
        built.menu->setToolTipsVisible(true);
        FillMenu(built.menu, spec.entries, built.fixed);
        built.fixedCount = static_cast<int>(built.menu->actions().size());
        if (spec.runtimeEntries) {
            BuiltMenu *b = &built;
            const auto build = spec.runtimeEntries;
            // Before each popup, the actions past fixedCount and their submenus are removed, the
            // runtime entries are cleared and then rebuilt for the current item; with no current
            // item the menu shows only its fixed part.
            connect(built.menu, &QMenu::aboutToShow, this, [this, b, build] {
                const QList<QAction *> actions = b->menu->actions();
                for (int i = b->fixedCount; i < actions.size(); ++i) {
                    b->menu->removeAction(actions[i]);
                    if (QMenu *sub = actions[i]->menu())
                        sub->deleteLater();
                    delete actions[i];
                }
                // The entries are cleared only after the actions that point into them are deleted.
                b->runtime.clear();
                if (TObject *cur = CurItem())
                    FillMenu(b->menu, build(cur), b->runtime);
            });
        }
    }
}

void TListEditor::FillMenu(QMenu *menu, const QList<TListMenuEntry> &entries, std::list<TListMenuEntry> &keep)
{
    for (const TListMenuEntry &spec : entries) {
        // A "-" caption becomes a separator and is not kept.
        if (spec.caption == QStringLiteral("-")) {
            menu->addSeparator();
            continue;
        }
        // The entry is copied into keep, and the action below captures the copy's address.
        const TListMenuEntry &entry = keep.emplace_back(spec);
        // An entry with a submenu or children becomes a submenu filled from its children; its own
        // act is never connected.
        if (entry.subMenu || !entry.children.isEmpty()) {
            QMenu *sub = menu->addMenu(LevelIcon(entry.image), entry.caption);
            sub->setToolTipsVisible(true);
            FillMenu(sub, entry.children, keep);
            continue;
        }
        QAction *a = menu->addAction(LevelIcon(entry.image), entry.caption);
        a->setToolTip(entry.hint);
        const TListMenuEntry *target = &entry;
        connect(a, &QAction::triggered, this, [this, target] { Guarded([&] { Apply(*target); }); });
    }
}

QMenu *TListEditor::Menu(const QString &name) const
{
    for (const BuiltMenu &b : FBuilt)
        if (b.name == name)
            return b.menu;
    return nullptr;
}

int TListEditor::ColumnOf(const QString &field) const
{
    const QList<TListColumn> &columns = FModel->Columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field == field)
            return i;
    return -1;
}

void TListEditor::Apply(const TListMenuEntry &entry)
{
    if (!entry.act)
        return;
    TObject *cur = CurItem();
    // A batch runs entries that are not currentOnly on a snapshot of the shown rows, with painting
    // paused. Otherwise the entry runs only on the current row, and with no current row nothing
    // runs.
    if (FTargetAll && !entry.currentOnly) {
        const QList<TObject *> shown = ShownItems();
        gd->setUpdatesEnabled(false);
        for (TObject *item : shown)
            entry.act(*this, item);
        gd->setUpdatesEnabled(true);
    } else if (cur) {
        entry.act(*this, cur);
    }
    FModel->RefreshAll();
    // SetCurrent does nothing when the item is no longer shown; EnsureCurrent then falls back to
    // the first row.
    if (cur)
        SetCurrent(cur);
    EnsureCurrent();
}

TObject *TListEditor::CurItem() const
{
    const QModelIndex current = gd->currentIndex();
    if (!current.isValid())
        return nullptr;
    // The grid's index belongs to the proxy and has to be mapped to a source row first.
    return FModel->ItemAt(FProxy->mapToSource(current).row());
}

QList<TObject *> TListEditor::ShownItems() const
{
    QList<TObject *> items;
    for (int r = 0; r < FProxy->rowCount(); ++r)
        items.append(FModel->ItemAt(FProxy->mapToSource(FProxy->index(r, 0)).row()));
    return items;
}

QModelIndex TListEditor::ProxyIndexOf(TObject *item, int column) const
{
    const int row = FModel->RowOf(item);
    if (row < 0)
        return {};
    return FProxy->mapFromSource(FModel->index(row, column));
}

bool TListEditor::SetCurrent(TObject *item)
{
    // Keeps the current column, so the focused cell stays in the same column.
    const int column = gd->currentIndex().isValid() ? gd->currentIndex().column() : 0;
    const QModelIndex i = ProxyIndexOf(item, column);
    if (!i.isValid())
        return false;
    gd->setCurrentIndex(i);
    return true;
}

void TListEditor::EnsureCurrent()
{
    // Picks the first shown row only when there is no current row; an empty list has none.
    if (!gd->currentIndex().isValid() && FProxy->rowCount() > 0)
        gd->setCurrentIndex(FProxy->index(0, 0));
}

// Without groups, the whole list is always shown.
bool TListEditor::WholeListShown() const { return !FKind->HasGroups() || FGroup == FKind->AllGroup(); }

void TListEditor::UpdateButtons()
{
    // Up and down move a model row by one, which matches the kind's order only when every item is
    // listed. A new item is appended to the shown rows, which under a group or a filter might not
    // belong there.
    const bool ordered = FFilterStr.isEmpty() && WholeListShown();
    btnNew->setEnabled(ordered);
    btnUp->setEnabled(ordered);
    btnDown->setEnabled(ordered);
}

void TListEditor::ShowGroup(TObject *group)
{
    FGroup = group;
    if (cbGroups) {
        // The blocker keeps setCurrentIndex from calling cbGroupsChange again.
        const QSignalBlocker quiet(cbGroups);
        cbGroups->setCurrentIndex(static_cast<int>(FGroupEntries.indexOf(group)));
    }
    gd->setUpdatesEnabled(false);
    FModel->Fill(WholeListShown() ? FKind->Items() : FKind->MembersOf(group));
    const QList<TListColumn> &columns = FModel->Columns();
    for (int col = 0; col < columns.size(); ++col) {
        if (!columns[col].fitTexts)
            continue;
        // A column can only widen here, to its widest cell plus 1 pixel.
        int widest = gd->columnWidth(col);
        for (int row = 0; row < FProxy->rowCount(); ++row)
            widest = std::max(widest, gd->sizeHintForIndex(FProxy->index(row, col)).width() + 1);
        gd->setColumnWidth(col, widest);
    }
    EnsureCurrent();
    gd->setUpdatesEnabled(true);
    UpdateButtons();
}

void TListEditor::cbGroupsChange()
{
    if (FGroupEntries.isEmpty())
        return;
    int i = cbGroups->currentIndex();
    // An index out of range falls back to the first group.
    if (i < 0 || i >= FGroupEntries.size())
        i = 0;
    TObject *group = FGroupEntries[i];
    if (group == FGroup)
        return;
    // The filter is cleared first, so the new group shows all its members.
    FFilterStr.clear();
    FProxy->SetFilter(QString());
    edFilter->ClearFilter();
    ShowGroup(group);
}

void TListEditor::edFilterChange(const QString &filter)
{
    FFilterStr = filter;
    FProxy->SetFilter(filter);
    EnsureCurrent();
    UpdateButtons();
}

void TListEditor::CellClick(const QModelIndex &proxyIndex)
{
    // An empty list or an invalid index pops up nothing.
    if (FProxy->rowCount() == 0 || !proxyIndex.isValid())
        return;
    QMenu *menu = Menu(FModel->Columns().value(proxyIndex.column()).menu);
    if (!menu)
        return;
    // A cell click targets only the current row, even if a batch was the last popup.
    FTargetAll = false;
    PopUnder(menu, proxyIndex);
}

void TListEditor::CellContextClick(const QPoint &viewportPos)
{
    const QModelIndex i = gd->indexAt(viewportPos);
    // Only columns marked contextMenu answer a right-click.
    if (!i.isValid() || !FModel->Columns().value(i.column()).contextMenu)
        return;
    QMenu *menu = Menu(FModel->Columns().value(i.column()).menu);
    if (!menu)
        return;
    FTargetAll = false;
    PopUnder(menu, i);
}

void TListEditor::PopUnder(QMenu *menu, const QModelIndex &proxyIndex)
{
    // The clicked cell becomes current first, so CurItem, and with it the runtime entries and the
    // action, refer to the clicked row.
    if (gd->currentIndex() != proxyIndex)
        gd->setCurrentIndex(proxyIndex);
    menu->popup(gd->viewport()->mapToGlobal(gd->visualRect(proxyIndex).bottomLeft()));
}

void TListEditor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    gd->setFocus();
}

void TListEditor::TitleClick(int column)
{
    if (FProxy->rowCount() == 0)
        return;
    const TListColumn c = FModel->Columns().value(column);
    // Only batch columns answer a click on their title.
    QMenu *menu = c.batch ? Menu(c.menu) : nullptr;
    if (!menu)
        return;
    // Every entry of this popup that is not currentOnly will run on all shown rows.
    FTargetAll = true;
    QHeaderView *header = gd->horizontalHeader();
    const int x = header->sectionViewportPosition(column);
    menu->popup(header->viewport()->mapToGlobal(QPoint(x, header->height())));
}

void TListEditor::btnNewClick()
{
    // The enabled state is checked again, because the handler can be called directly.
    if (!btnNew->isEnabled())
        return;
    QString name;
    const auto check = [this](const QString &s, TError2 &err) { return FKind->MNTCheckBefore_New(s, err); };
    if (!ShowString(this, NamePrompt(*FKind), name, check))
        return;
    TObject *item = FKind->MNT_New(name);
    FModel->Append(item);
    SetCurrent(item);
}

void TListEditor::btnDelClick()
{
    TObject *item = CurItem();
    if (!item)
        return;
    TError2 err;
    if (!FKind->MNTCheckBefore_Del(item, err)) {
        err.Dialog();
        return;
    }
    // The kind's preparation runs while the entity still exists and its row is still shown.
    FKind->MNTDoBefore_Del(item);
    // The row goes first, so that no row ever refers to a freed entity.
    FModel->Remove(item);
    FKind->MNT_Del(item);
    // Other rows may have named it (a course barred before another).
    FModel->RefreshAll();
    EnsureCurrent();
}

void TListEditor::btnUpClick()
{
    TObject *item = CurItem();
    if (!btnUp->isEnabled() || !item)
        return;
    // Nothing moves when the item is missing or already first; with the whole list shown, the
    // model's row order matches the kind's order.
    if (FKind->Items().indexOf(item) <= 0)
        return;
    FKind->MNT_MoveForward(item);
    const int row = FModel->RowOf(item);
    FModel->Move(row, row - 1);
    SetCurrent(item);
}

void TListEditor::btnDownClick()
{
    TObject *item = CurItem();
    if (!btnDown->isEnabled() || !item)
        return;
    const QList<TObject *> items = FKind->Items();
    const qsizetype index = items.indexOf(item);
    // Nothing moves when the item is missing or already last.
    if (index < 0 || index >= items.size() - 1)
        return;
    FKind->MNT_MoveBackward(item);
    const int row = FModel->RowOf(item);
    FModel->Move(row, row + 1);
    SetCurrent(item);
}

void TListEditor::ReKJMCurrent()
{
    TObject *item = CurItem();
    if (!item)
        return;
    const QString oldCode = FKind->KJMOf(item);
    const bool oldAuto = FKind->KJMAutoOf(item);
    QString code = oldCode;
    bool automatic = oldAuto;
    if (!ShowKJM(this, FKind->NameOf(item), code, automatic))
        return;
    // An unchanged code and mode make no model call.
    if (code == oldCode && automatic == oldAuto)
        return;
    // An empty code asks for an automatic quick code; otherwise the typed code is kept as given.
    FKind->MNT_ReKJMSpecified(item, automatic ? QString() : code);
}

void ShowListEditor(QWidget *owner, std::unique_ptr<TListKind> kind)
{
    // The editor lives on the stack, so the kind it owns is freed when exec returns.
    TListEditor editor(owner, std::move(kind));
    editor.exec();
}

} // namespace pk
