#pragma once

#include "constraints/level_table_editor.h"

class QComboBox;
class QLabel;
class QListWidget;
class QToolButton;

namespace pk {

class TCourse;
class TRG日节警戒表Ext;

// 指定时间不排节连: for a class or class group, per run length (single
// lessons, runs of 2, runs of 3) the day-periods at which such a run should
// or must not be placed: a general table for all courses and a course's own
// levels over it; a group excepts single classes day-period by day-period.
// Every change goes to the model at once.
class TFM指定时间不排节连 : public TLevelTableEditor {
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
    QColor CellColour(int d, int h) const override;
    QString CellCaption(int d, int h) const override;

    void SetLLL(LLLType lll);
    void SetCourse(TCourse *course);
    bool SelectMaster(TObject *banOrGroup);

    QListWidget *lvMasts;
    QComboBox *edCourse;
    QRadioButton *rdG;
    QLabel *swatchG;
    QToolButton *btnLLL;
    QAction *mi单节课;
    QAction *mi2节连课;
    QAction *mi3节连课;
    QAction *mi取消 = nullptr;
    QAction *mi设置例外班级;
    QAction *mi清除例外班级;

protected:
    bool HasTable() const override { return RG日节警戒表Ext() != nullptr; }
    void Toggle(int d, int h) override;
    void Write(int d, int h, EType level) override;
    void BeforeCellMenu() override;
    TRG日节警戒例外表 *ExceptionTable() const override { return RG日节例外表(); }
    TExceptionPick ExceptionPick() const override;
    void AddException(int d, int h, TObject *member) override;
    void RemoveException(int d, int h, TObject *member) override;

private:
    bool IsGroup() const;
    void MasterChanged();

    LLLType Flll = 2;
    TCourse *FCourse = nullptr;
};

void Show指定时间不排节连(QWidget *owner, TObject *banOrGroup);

} // namespace pk
