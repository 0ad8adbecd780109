#pragma once

#include "core/enums.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;
class QTableView;

namespace pk {

class TBan;
class TCourse;
class TElem;
class TListTableModel;
class TObject;

// The teaching plan of one class at a time: a row per course of the class
// with its element's weekly counts, blocks, combined classes, teachers,
// rooms, exclusions and the one-lesson-a-half-day setting. Every change
// goes straight into the model through its operations; the rows only show
// it. The class navigator steps through the task's classes.
class TFMBanCourses : public QDialog {
public:
    TFMBanCourses(QWidget *owner, int banIndex);
    ~TFMBanCourses() override;

    // Shows the class at that position of the task's class list.
    void ShowBan(int index);
    TBan *Ban() const;
    TElem *ElemOf(TCourse *course) const;
    // The courses of the shown rows, top to bottom.
    QList<TCourse *> RowCourses() const;
    int ColumnOf(const QString &field) const;
    // The text of a row's cell.
    QString CellText(int row, const QString &field) const;
    QMenu *Menu(const QString &name) const;

    // What a left click on a cell or a column title does.
    void CellClick(const QModelIndex &index);
    void TitleClick(int column);
    void CellDblClick(const QModelIndex &index);
    void btnLeftClick();
    void btnRightClick();
    void btnDelClick();
    void edBanDblClick();

    int FBanIndex = -1;
    // The element index the open menu acts on; -1: every row (a column title).
    int FpmTaget = -1;

    QLabel *lbBan;
    QPushButton *btnLeft;
    QComboBox *edBan;
    QPushButton *btnRight;
    QPushButton *btnNew;
    QMenu *pmNew;
    QPushButton *RzButton3;
    QPushButton *RzButton5;
    QPushButton *btnClose;
    QTableView *gd;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Menus;
    void BuildColumns();
    void BuildMenus();
    void pmNewPopup();
    void AddCourse(TCourse *course);
    void PopUnder(QMenu *menu, const QModelIndex &index);
    TCourse *RowCourse(int row) const;
    // The element the menu targets (the clicked row's).
    TElem *Target() const;
    TCourse *TargetCourse() const;
    void Refresh();

    // The count menus: the kind and length of the clicked column.
    void CountMenuPopup(QMenu *menu);
    // The largest count of a kind (lll 1) or of its blocks of lll periods
    // that one week of the calendar can hold.
    int MostPerWeek(QType q, int lll) const;
    void CountChange(TElem *elem, QType q, int lll, bool askValue, int value);
    void pmCoursubPopup();
    void pm合班Set();
    void pm合班Del();
    void pmTeachersPopup();
    void pmResNeedsPopup();
    void pm互斥科目Popup();
    void SetGate(EType level, QChar mode);

    TListTableModel *FModel;
    Menus *FMenus;
    QString FClickedField;
};

// Creates the window on the class at banIndex, shows it modally, frees it.
void ShowBanCourses(QWidget *owner, int banIndex);

} // namespace pk
