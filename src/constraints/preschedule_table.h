#pragma once

#include "app/widgets/day_period_picker.h"
#include "core/enums.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace pk {

class TCalen;
class TCourse;
class TMasterBar;
class TObject;
class TRG预排表;
class TRG预排例外表;

// The pre-scheduling grid: the fitted day × period layout in which a
// day-period of a two-week cycle may be shown split into an odd-week half
// and an even-week half. A cell is a day-period with its week kind: wkO for
// a plain cell, wk单 and wk双 for the halves of a split one.
class TPrescheduleGrid : public QWidget {
public:
    struct TCell {
        int d = -1;
        int h = -1;
        TWeekKind wk = TWeekKind::wkO;
        bool operator==(const TCell &) const = default;
        bool valid() const { return d >= 0; }
    };
    // What one area of a cell shows: a filled area with a course name and a
    // sub text, or nothing.
    struct TPart {
        bool having = false;
        QString main;
        QString sub;
    };

    explicit TPrescheduleGrid(QWidget *parent);

    void Setup(const TCalen &calen);
    int Days() const { return FDays; }
    int Hours() const { return FHours; }
    int Weeks() const { return FWeeks; }
    const QList<TLeftWidth> &Columns() const { return FColumns; }
    const QList<TTopHeight> &Rows() const { return FRows; }

    // Every cell now laid out, by day, then period, odd half before even.
    QList<TCell> Cells() const;
    bool HasCell(const TCell &cell) const;
    QRect CellRect(const TCell &cell) const;
    QRect DayHeadRect(int d) const;
    QRect HourHeadRect(int h) const;
    // The main (upper three quarters) and sub areas of a cell.
    QRect MainArea(const QRect &cell) const;
    QRect SubArea(const QRect &cell) const;

    bool Split(int d, int h) const;
    // Splits or merges a working day-period of a two-week cycle; the cells
    // it replaces leave the selection.
    void SetSplit(int d, int h, bool split);

    const QList<TCell> &Selection() const { return FSelection; }
    bool IsSelected(const TCell &cell) const { return FSelection.contains(cell); }
    void UpdateCell(const TCell &cell);

    // What a cell shows: one part, or two (odd week first) for a plain cell
    // whose weeks differ. Read at every paint.
    std::function<QList<TPart>(const TCell &)> Content;
    // A left press on a cell, after its selection changed, with the cell's
    // lower left corner on the screen.
    std::function<void(const TCell &, QPoint globalBottomLeft)> OnCellPress;

    static const QColor kHaving;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // A double click adds nothing to the press that began it.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    enum class Part { None, DayHead, HourHead, Cell };
    struct Hit {
        Part part = Part::None;
        TCell cell;
        int index = -1;
        bool operator==(const Hit &) const = default;
    };
    void rebuild();
    Hit hitAt(QPoint p) const;
    QRect rectOf(const Hit &hit) const;
    void paintText(QPainter &p, const QRect &r, const QString &text, const QFont &font);

    const TCalen *FCalen = nullptr;
    int FDays = 0;
    int FHours = 0;
    int FWeeks = 1;
    QList<TLeftWidth> FColumns;
    QList<TTopHeight> FRows;
    std::vector<bool> FSplited; // by day and period
    QList<TCell> FSelection;
    Hit FHover;
};

// 指定时间预排: for one class, class group, teacher or teacher group at a
// time, the course (and for a single class or teacher the teachers or
// classes) fixed at each working day-period before scheduling, for odd and
// even weeks apart in a two-week cycle; a group excepts members
// day-period by day-period. Every change goes to the model at once.
class TFM预排表 : public QDialog {
public:
    using TCell = TPrescheduleGrid::TCell;

    // A value the cell menu offers: a course, a set of teachers or classes,
    // or both. The menu item carries its index among the popup's values.
    struct TValue {
        enum Kind { Course, Obj, CourseObj } kind = Course;
        TCourse *course = nullptr;
        QList<TObject *> objs;
        QString caption;
    };

    TFM预排表(QWidget *owner, TBT bt);

    static QString CalcNameOfMasterObject(TObject *master);
    void SetMaster(TObject *value);

    TBT BT() const { return FBT; }
    TObject *Master() const { return FMasterObject; }
    int MasterIndex() const { return int(FMasterObjects.indexOf(FMasterObject)); }
    const QList<TObject *> &MasterObjects() const { return FMasterObjects; }
    bool IsGroup() const { return FMasterObject && F组个 == T组个::组; }
    TRG预排表 *预排表() const { return F预排表; }
    TRG预排例外表 *例外表() const { return F例外表; }
    int 预排操作内容() const;
    void Set预排操作内容(int index);

    // Per week of the cycle the course and the objects (a group's exceptions,
    // a single master's teachers or classes) of a day-period.
    struct TWeekContent {
        TCourse *course = nullptr;
        QList<TObject *> objs;
    };
    // What a cell shows: one part per week it keeps (see TPrescheduleGrid).
    QList<TWeekContent> ContentGet(const TCell &cell) const;
    // The weeks a cell's commands change.
    QList<int> CoveredWeeks(const TCell &cell) const;
    // The value items the cell menu offers now.
    QList<TValue> ValueItems() const;

    // The cell menu: prepared for the cell and shown without blocking.
    void PopupCellMenu(const TCell &cell, const QPoint &globalPos);
    void PreparePopup(const TCell &cell);
    void ApplyValue(const TCell &cell, const TValue &value);
    void Clear(const TCell &cell);
    void SetExceptions(const TCell &cell);
    void ClearExceptions(const TCell &cell);
    void SplitCell(const TCell &cell);
    void MergeCell(const TCell &cell);

    QLabel *lbTopic;
    TMasterBar *masterBar;
    QGroupBox *rdgroup操作内容;
    QList<QRadioButton *> rd操作内容;
    QPushButton *btnClose;
    QWidget *plScrb;
    TPrescheduleGrid *FScrb;
    QMenu *pm;
    QAction *mi单双周合并;
    QAction *mi单双周拆分;
    QAction *mi清除;
    QAction *mi例外设置;
    QAction *mi例外清空;
    // The value items of the current popup, after the separator.
    QList<QAction *> FPopupDynamicMIs;

private:
    QList<TPrescheduleGrid::TPart> PartsOf(const TCell &cell) const;
    QString ObjNames(const QList<TObject *> &objs) const;

    TBT FBT;
    QList<TObject *> FMasterObjects;
    TObject *FMasterObject = nullptr;
    T组个 F组个 = T组个::个;
    TRG预排表 *F预排表 = nullptr;
    TRG预排例外表 *F例外表 = nullptr;
    QButtonGroup *FContentGroup = nullptr;
    TCell FPopupCell;
    QList<TValue> FPopupValues;
};

// Opens the pre-scheduling table of the classes (班) or teachers (师).
void ShowPreschedule(QWidget *owner, TBT bt);

} // namespace pk
