#pragma once

#include "core/enums.h"

#include <QDialog>
#include <QList>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace pk {

class TCourse;
class TDayPeriodPicker;
class TObject;
class TRG日节警戒表Ext;
class TRG日节警戒例外表;

// 指定时间不排节连: for a class or class group, per run length (single
// lessons, runs of 2, runs of 3) the day-periods at which such a run should
// or must not be placed: a general table for all courses and a course's own
// levels over it; a group excepts single classes day-period by day-period.
// Every change goes to the model at once.
class TFM指定时间不排节连 : public QDialog {
public:
    TFM指定时间不排节连(QWidget *owner, TObject *banOrGroup);

    LLLType lll() const { return Flll; }
    TCourse *Course() const { return FCourse; }
    // The selected class or class group; nullptr when none is selected.
    TObject *Masting() const;
    TRG日节警戒表Ext *RG日节警戒表Ext() const;
    TRG日节警戒例外表 *RG日节例外表() const;
    // 0 "允许排", 1 "不排(尽量)", 2 "!不排(…)" (0 when none is checked).
    EType GYR() const;

    // The level the cell shows: the general level, or the course's own
    // level (eNull: the course follows the general table there).
    EType LevelAt(int d, int h) const;
    QColor CellColour(int d, int h) const;
    QString CellCaption(int d, int h) const;

    void SetLLL(LLLType lll);
    void SetCourse(TCourse *course);
    bool SelectMaster(TObject *banOrGroup);

    void CellClick(int d, int h);
    void DayHeadDoubleClick(int d);
    void HourHeadDoubleClick(int h);
    void PopupCellMenu(int d, int h, const QPoint &globalPos);
    void SetLevelAt(int d, int h, EType level);
    void SetExceptionsAt(int d, int h);
    void ClearExceptionsAt(int d, int h);

    QListWidget *lvMasts;
    QComboBox *edCourse;
    QRadioButton *rdG;
    QRadioButton *rdY;
    QRadioButton *rdR;
    QLabel *swatchG;
    QToolButton *btnLLL;
    QAction *mi单节课;
    QAction *mi2节连课;
    QAction *mi3节连课;
    TDayPeriodPicker *FScrb;
    QMenu *pmDHour;
    QAction *mi允许排;
    QAction *mi不排尽量;
    QAction *mi不排必须;
    QAction *mi取消;
    QAction *mi设置例外班级;
    QAction *mi清除例外班级;
    QPushButton *btnClose;

private:
    bool IsGroup() const;
    void Write(int d, int h, EType level);
    void Toggle(int d, int h);
    QList<TObject *> ExceptionsAt(int d, int h) const;
    void MasterChanged();

    LLLType Flll = 2;
    TCourse *FCourse = nullptr;
    int FPopupD = -1;
    int FPopupH = -1;
};

void Show指定时间不排节连(QWidget *owner, TObject *banOrGroup);

} // namespace pk
