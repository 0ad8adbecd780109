#pragma once

#include "constraints/tile_list.h"
#include "core/enums.h"

#include <QDialog>

#include <functional>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace pk {

class TDayPeriodPicker;
class TTmx;

// 互斥组设置: the teachers of one exclusion group and, per day-period, how
// strongly they must not teach at the same time (G no matter, Y 互斥, R
// !互斥). Every change goes to the group at once and redraws its tile.
class TfmTmx : public QDialog {
public:
    TfmTmx(QWidget *owner, TTmx *tmx, std::function<void()> repaintTile);

    TTmx *Tmx() const { return FTmx; }
    int DayWidth = 0;

    QColor CellColour(int d, int h) const;
    QString CellCaption(int d, int h) const;

    void edTeachersDblClick();
    void btnClearTeachersClick();
    void CellClick(int d, int h);
    void CellDoubleClick(int d, int h);
    void PopupCellMenu(int d, int h, const QPoint &globalPos);
    void SetLevelAt(int d, int h, EType level);
    void DayHeadDoubleClick(int d);
    void HourHeadDoubleClick(int h);
    void btnSelectAllClick();
    void btnClearAllClick();

    QGroupBox *RzGroupBox1;
    QLineEdit *edTeachers;
    QToolButton *btnTeachers;
    QPushButton *btnClearTeachers;
    QGroupBox *RzGroupBox3;
    QWidget *plScrb;
    TDayPeriodPicker *FScrb;
    QPushButton *btnSelectAll;
    QPushButton *btnClearAll;
    QPushButton *btnClose;
    QMenu *pm;
    QAction *mi尽量;
    QAction *mi必须;
    QAction *mi无所谓;

private:
    EType LevelAt(int d, int h) const;
    bool Work(int d, int h) const;
    // Sets the level when it differs; true when it did.
    bool Write(int d, int h, EType level);
    void Toggle(int d, int h);
    void ShowTeachers();
    void RepaintTile();

    TTmx *FTmx;
    std::function<void()> FRepaintTile;
    int FPopupD = -1;
    int FPopupH = -1;
};

void ShowTmx(QWidget *owner, TTmx *tmx, const std::function<void()> &repaintTile);

// 互斥教师: the task's exclusion groups as tiles.
class TfmTmxs : public TTileListWindow {
public:
    explicit TfmTmxs(QWidget *owner);
};

void ShowTmxs(QWidget *owner);

} // namespace pk
