#pragma once

#include "core/enums.h"
#include "core/errors.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QSize>
#include <QSortFilterProxyModel>
#include <QString>

#include <functional>
#include <list>
#include <memory>

class QAbstractItemModel;
class QComboBox;
class QIcon;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace pk {

class TFilterEdit;
class TListEditor;
class TObject;

// The list editors of the task's entities (teachers, rooms, courses, classes)
// share one window: a read-only grid with a row per entity and a column per
// property, cell menus that change the entity at once through the model's
// operations, a quick-code/name filter, an optional group chooser, and the
// buttons new, delete, up, down and close. Each editor is a TListKind: its
// columns and menus as tables, and the entity operations.

// One entry of a cell menu.
struct TListMenuEntry {
    // "-" is a separator.
    QString caption;
    // Changes one entity when its setting differs from the entry's; the frame
    // then redraws the rows. Null for a note or a sub-menu holder.
    std::function<void(TListEditor &editor, TObject *target)> act;
    // Acts on the current row even when the menu was opened from a column title.
    bool currentOnly = false;
    // 1: a soft-level entry, 2: a hard-level one (the level icons); 0: none.
    int image = 0;
    QString hint;
    // Entries of a sub-menu.
    QList<TListMenuEntry> children;
    // A sub-menu even when it has no entries.
    bool subMenu = false;

    static TListMenuEntry Separator() { return TListMenuEntry{QStringLiteral("-"), {}, false, 0, {}, {}}; }
};

// A cell menu: fixed entries, then those built for the current entity each
// time the menu opens. The entries carry their objects in their actions.
struct TListMenu {
    QString name;
    QList<TListMenuEntry> entries;
    std::function<QList<TListMenuEntry>(TObject *current)> runtimeEntries;
};

enum class TCellColouring : quint8 {
    Plain,
    // A rule setting: red when the text begins with "!", else dark yellow.
    RuleSetting,
    // The same, but "自动" stays black.
    RuleSettingAutoBlack,
};

// One grid column.
struct TListColumn {
    QString field;
    // "|" puts a common title over a sub-title ("半天节数上限|上半天"); a
    // line break keeps a narrow column's title on two lines.
    QString title;
    std::function<QString(TObject *item)> text;
    // The name of the menu its cells open; empty: none.
    QString menu;
    // A click on the title opens the menu for every shown row.
    bool batch = false;
    // A right click in its cells opens the menu too.
    bool contextMenu = false;
    // The filter looks at this column's text (name and quick code).
    bool filtered = false;
    TCellColouring colouring = TCellColouring::Plain;
    int width = 0;
    // Widened to its widest text whenever the rows are filled (quick codes).
    bool fitTexts = false;
    bool smallFont = false;
    QString hint;
    bool visible = true;
};

// What an entity kind gives the frame.
class TListKind {
public:
    virtual ~TListKind() = default;

    // The kind's word in prompts: "请输入" + Word() + "名称".
    virtual QString Word() const = 0;
    // The window's title label ("教师设置").
    virtual QString Title() const = 0;
    virtual QSize ClientSize() const { return {800, 480}; }
    virtual QList<TListColumn> Columns() = 0;
    virtual QList<TListMenu> Menus() = 0;

    // The model list, in its order.
    virtual QList<TObject *> Items() const = 0;
    virtual QString NameOf(TObject *item) const = 0;
    virtual QString KJMOf(TObject *item) const = 0;
    virtual bool KJMAutoOf(TObject *item) const = 0;
    virtual DGType ImportanceOf(TObject *item) const = 0;

    // Groups: an editor with groups lists one group's members at a time.
    virtual bool HasGroups() const { return false; }
    virtual QList<TObject *> Groups() const { return {}; }
    // The group of every entity.
    virtual TObject *AllGroup() const { return nullptr; }
    virtual QString GroupNameOf(TObject *) const { return {}; }
    virtual QList<TObject *> MembersOf(TObject *) const { return {}; }

    // The model's checks and operations.
    virtual bool MNTCheckBefore_New(const QString &name, TError2 &err) = 0;
    virtual TObject *MNT_New(const QString &name) = 0;
    virtual bool MNTCheckBefore_Rename(TObject *item, const QString &name, TError2 &err) = 0;
    virtual void MNT_ReName(TObject *item, const QString &name) = 0;
    // An empty code makes the quick code automatic again.
    virtual void MNT_ReKJMSpecified(TObject *item, const QString &code) = 0;
    virtual void MNT_ImportanceChange(TObject *item, const DGType &grade) = 0;
    virtual bool MNTCheckBefore_Del(TObject *item, TError2 &err) = 0;
    // Tells the open studio tab before the entity goes.
    virtual void MNTDoBefore_Del(TObject *item) = 0;
    virtual void MNT_Del(TObject *item) = 0;
    virtual void MNT_MoveForward(TObject *item) = 0;
    virtual void MNT_MoveBackward(TObject *item) = 0;
};

// A column showing a text of the entity, with its menu; filtered: the filter
// looks at it.
TListColumn TextColumn(const QString &field, const QString &title, std::function<QString(TObject *)> text,
                       const QString &menu, bool filtered = false);
// The frame's common columns and menus; an editor puts them in its tables.
TListColumn NameColumn(TListKind &kind, const QString &field = QStringLiteral("Name"),
                       const QString &menu = QStringLiteral("pm名称"));
TListColumn KJMColumn(TListKind &kind, const QString &menu = QStringLiteral("pm快捷码"));
TListColumn ImportanceColumn(TListKind &kind, const QString &menu = QStringLiteral("pmImportance"));
// A text an entity holds (its name, a course's short name), changed through
// the checked text dialog; an unchanged text changes nothing.
struct TTextSetting {
    std::function<QString(TListEditor &editor)> prompt;
    std::function<QString(TListEditor &editor, TObject *item)> get;
    std::function<bool(TListEditor &editor, TObject *item, const QString &text, TError2 &err)> check;
    std::function<void(TListEditor &editor, TObject *item, const QString &text)> set;
};
TListMenuEntry TextSettingEntry(const QString &caption, const TTextSetting &setting);
// "请输入" + the kind's word + "名称": the prompt of new and rename.
QString NamePrompt(const TListKind &kind);
// "重命名": "请输入" + the kind's word + "名称", the model's rename check.
TListMenu RenameMenu(const QString &name = QStringLiteral("pm名称"));
// "重设快捷码" (the course editor says "设置快捷码").
TListMenu KJMMenu(const QString &name = QStringLiteral("pm快捷码"),
                  const QString &caption = QStringLiteral("重设快捷码"));
// A grade an entity holds (its importance, a course's degree of a nature).
struct TGradeSetting {
    std::function<DGType(TListEditor &editor, TObject *item)> get;
    std::function<void(TListEditor &editor, TObject *item, const DGType &grade)> set;
};
// "无此特性" (withZero only), "低", "中", "高", "设置.." (the grade dialog with
// the topic); each acts on the current row and only when the grade's weight
// differs.
TListMenu GradeMenu(const QString &name, const QString &dialogTopic, bool withZero, const TGradeSetting &setting);
// "低", "中", "高", "设置..", "-", then extra; they act on the current row.
TListMenu ImportanceMenu(const QString &name = QStringLiteral("pmImportance"),
                         const QList<TListMenuEntry> &extra = {});

// The level icons of rule menus: 1 a soft-level entry, 2 a hard one; none
// for anything else.
QIcon LevelIcon(int image);
// The list grids' look: read-only rows, grouped "common|sub" titles, the
// focused cell white on orange, alternate rows tinted, rows 22 pixels high.
void SetUpListGrid(QTableView *gd, QAbstractItemModel *model);
// Widens the columns of a list grid whose titles do not fit, once their
// widths are set: a title or sub-title fits its own column, a common title
// the run of columns under it.
void FitColumnsToTitles(QTableView *gd);

// The display table: one row per shown entity, texts read from the entity
// each time a cell is drawn, so a row never shows a stale value.
class TListTableModel : public QAbstractTableModel {
public:
    explicit TListTableModel(QList<TListColumn> columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QList<TListColumn> &Columns() const { return FColumns; }
    TObject *ItemAt(int row) const { return FRows.value(row, nullptr); }
    int RowOf(TObject *item) const { return static_cast<int>(FRows.indexOf(item)); }
    const QList<TObject *> &Rows() const { return FRows; }

    void Fill(const QList<TObject *> &items);
    void Append(TObject *item);
    void Remove(TObject *item);
    void Move(int from, int to);
    // Every cell is drawn anew from its entity.
    void RefreshAll();

private:
    QList<TListColumn> FColumns;
    QList<TObject *> FRows;
};

// The filter: a row passes when the filter occurs in the text of one of its
// filtered columns, case ignored.
class TListFilterModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetFilter(const QString &filter);
    const QString &Filter() const { return FFilter; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString FFilter;
};

class TListEditor : public QDialog {
public:
    TListEditor(QWidget *owner, std::unique_ptr<TListKind> kind);
    ~TListEditor() override;

    TListKind &Kind() { return *FKind; }
    // The entity of the current row, or nullptr.
    TObject *CurItem() const;
    // The entities of the shown rows, top to bottom.
    QList<TObject *> ShownItems() const;
    TObject *Group() const { return FGroup; }
    QString FilterStr() const { return FFilterStr; }
    // The menu of that name, or nullptr.
    QMenu *Menu(const QString &name) const;
    // Makes the entity's row current; false when it is not shown.
    bool SetCurrent(TObject *item);
    int ColumnOf(const QString &field) const;

    // The buttons' actions.
    void btnNewClick();
    void btnDelClick();
    void btnUpClick();
    void btnDownClick();
    // The common menus' actions on the current row.
    void ReKJMCurrent();

    // Opens the menu of a data cell or of a column title, as a left click does.
    void CellClick(const QModelIndex &proxyIndex);
    // A right click in a cell: the menu of a column that has it as its context menu.
    void CellContextClick(const QPoint &viewportPos);
    void TitleClick(int column);

    QLabel *lbTitle;
    QTableView *gd;
    QComboBox *cbGroups = nullptr;
    TFilterEdit *edFilter;
    QPushButton *btnNew;
    QPushButton *btnDel;
    QPushButton *btnUp;
    QPushButton *btnDown;
    QPushButton *btnClose;

protected:
    void showEvent(QShowEvent *e) override;

private:
    struct BuiltMenu;
    void BuildMenus();
    void FillMenu(QMenu *menu, const QList<TListMenuEntry> &entries, std::list<TListMenuEntry> &keep);
    void Apply(const TListMenuEntry &entry);
    void ShowGroup(TObject *group);
    void cbGroupsChange();
    void edFilterChange(const QString &filter);
    void UpdateButtons();
    void EnsureCurrent();
    bool WholeListShown() const;
    QModelIndex ProxyIndexOf(TObject *item, int column = 0) const;
    void PopUnder(QMenu *menu, const QModelIndex &proxyIndex);

    std::unique_ptr<TListKind> FKind;
    TListTableModel *FModel;
    TListFilterModel *FProxy;
    QList<TListMenu> FMenus;
    std::list<BuiltMenu> FBuilt;
    // The groups in the chooser's order, one per entry.
    QList<TObject *> FGroupEntries;
    TObject *FGroup = nullptr;
    QString FFilterStr;
    // The menu last opened acts on every shown row (a column title) or on the
    // current one.
    bool FTargetAll = false;
};

// Creates the editor of the kind, shows it modally and frees it.
void ShowListEditor(QWidget *owner, std::unique_ptr<TListKind> kind);

} // namespace pk
