/*
 * Declares five modal dialogs for the wizard's calendar settings and one Show routine for each.
 * Each dialog is built from the values passed to its constructor and gives access to its widgets
 * through accessors. Value() returns the dialog's result in the caller's own type. The rest-time
 * dialog instead returns the rest cells of its table.
 */
#pragma once

// The wizard's calendar dialogs: rest time, make-up days, long breaks, good
// and best periods, periods all teachers dislike. No task exists yet: each
// works from the wizard's own settings. An entry routine shows its dialog
// modally and hands the new value back only when the user confirms.

#include "core/timaking.h"
#include "wizard/wizard_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QList>
#include <QStringList>

class QWidget;

namespace pk {
class TDayPeriodPicker;
}

namespace pk::wizard {

// Rest-time dialog. Its cells are held in DH作息表, and RestCells() reads them directly from that
// table, so the result always matches the table's current state.
class TfmNewTask公休时间 : public QDialog {
public:
    TfmNewTask公休时间(QWidget *owner, int days, const TDArray<QChar> &dayIDs, const QList<TDH> &restCells,
                       int hoursPerDay, const TStageCounts &stages);

    QList<TDH> RestCells() const { return DH作息表.Get息时DHArray(); }
    TDayPeriodPicker *Picker() const { return FScrb; }
    void ClearSelection(); // 清空选择: every cell works

    int ddnum;
    TStageCounts 一天节数SArray;
    int 一天节数Total;
    TDH作息表 DH作息表;
    TDArray<QChar> DayIDArray;
    int XDayWidth = 15;
    int YHourHeight = 15;

private:
    TDayPeriodPicker *FScrb;
};

// Make-up days dialog. It has one check box and one combo box per day, both indexed from 0 by day,
// as DayBox and HalfBox show.
class TfmNewTask补课日次 : public QDialog {
public:
    TfmNewTask补课日次(QWidget *owner, int days, const TDArray<QString> &dayTitles, const TMakeUpDays &value);

    TMakeUpDays Value() const;
    QCheckBox *DayBox(int d) const { return FDArray_ck[d]; }
    QComboBox *HalfBox(int d) const { return FDArray_cb[d]; }

private:
    int Fddnum;
    QList<QCheckBox *> FDArray_ck;
    QList<QComboBox *> FDArray_cb;
};

class TfmNewTask大课间 : public QDialog {
public:
    TfmNewTask大课间(QWidget *owner, const TStageCounts &stages, const QStringList &value);

    QStringList Value() const;
    const QList<QCheckBox *> &Boxes() const { return Fcklist; }

private:
    TStageCounts F一天节数SArray;
    QList<QCheckBox *> Fcklist;
};

// Good and best periods dialog. Row k has a check box and a grade combo box. RowCount() counts
// only the check boxes.
class TfmNewTask好及最好节次 : public QDialog {
public:
    TfmNewTask好及最好节次(QWidget *owner, int morning, int afternoon, const TGoodPeriods &value);

    TGoodPeriods Value() const;
    QCheckBox *RowBox(int k) const { return FCKList[k]; }
    QComboBox *GradeBox(int k) const { return FCBList[k]; }
    int RowCount() const { return int(FCKList.size()); }

private:
    int F上午节数;
    int F下午节数;
    QList<QCheckBox *> FCKList;
    QList<QComboBox *> FCBList;
};

class TfmNewTask同嫌节次 : public QDialog {
public:
    TfmNewTask同嫌节次(QWidget *owner, const TStageCounts &stages, const QStringList &value);

    QStringList Value() const;
    const QList<QCheckBox *> &Boxes() const { return FCKList; }

private:
    TStageCounts F一天节数SArray;
    QList<QCheckBox *> FCKList;
};

bool Show公休时间(QWidget *owner, int days, const TDArray<QChar> &dayIDs, QList<TDH> &restCells, int hoursPerDay,
                  const TStageCounts &stages);
bool Show补课日次(QWidget *owner, int days, const TDArray<QString> &dayTitles, TMakeUpDays &value);
bool Show大课间(QWidget *owner, const TStageCounts &stages, QStringList &value);
bool Show好及最好节次(QWidget *owner, int morning, int afternoon, TGoodPeriods &value);
bool Show同嫌节次(QWidget *owner, const TStageCounts &stages, QStringList &value);

} // namespace pk::wizard
