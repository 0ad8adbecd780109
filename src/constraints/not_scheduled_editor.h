#pragma once

#include "constraints/level_table_editor.h"

class QLabel;

namespace pk {

class TMasterBar;
class TObject;
class TRG日节警戒表;
class TRG日节警戒例外表;

enum class TMasterKind : quint8 { mk科统, mk科分, mk班组, mk班个, mk师组, mk师个, mk资个 };

// 指定时间不排课: for one course, subdivision, class group, class, teacher
// group, teacher or room at a time, the day-periods at which it should
// (不排) or must (!不排) have no lesson; groups and courses except single
// members day-period by day-period. Every change goes to the model at once.
class TFM不排表 : public TLevelTableEditor {
public:
    TFM不排表(QWidget *owner, TDim dim, TObject *master);

    // The masters of a dimension in navigation order; 时 is a fault.
    static QList<TObject *> GetMasters(TDim dim);
    TMasterKind CalcKindOfMater(TObject *object) const;
    static QString CalcNameOfMasterObject(TObject *object);
    void SetMaster(TObject *object);

    TDim Dim() const { return FDim; }
    TObject *Master() const { return FMasterObject; }
    TMasterKind MasterKind() const { return FMasterKind; }
    const QList<TObject *> &MasterObjects() const { return FMasterObjects; }
    TRG日节警戒表 *不排表() const { return F不排表; }
    TRG日节警戒例外表 *例外表() const { return F例外表; }
    // 2 with "!不排" chosen, else 1.
    EType YR() const;

    // What a cell shows: its level's colour and caption, with the count of
    // excepted members; grey without a master.
    QColor CellColour(int d, int h) const override;
    QString CellCaption(int d, int h) const override;

    QLabel *lbMaster;
    TMasterBar *masterBar;
    QAction *mi设置例外;
    QAction *mi清空例外;

protected:
    bool HasTable() const override { return F不排表 != nullptr; }
    void Toggle(int d, int h) override;
    void Write(int d, int h, EType level) override;
    TRG日节警戒例外表 *ExceptionTable() const override { return F例外表; }
    TExceptionPick ExceptionPick() const override;
    void AddException(int d, int h, TObject *member) override;
    void RemoveException(int d, int h, TObject *member) override;

private:
    EType LevelAt(int d, int h) const;

    TDim FDim;
    QList<TObject *> FMasterObjects;
    TObject *FMasterObject = nullptr;
    TMasterKind FMasterKind = TMasterKind::mk科统;
    TRG日节警戒表 *F不排表 = nullptr;
    TRG日节警戒例外表 *F例外表 = nullptr;
};

// Opens the window on the dimension (科, 班, 师 or 资) and shows the master,
// or the first one when none is given. Returns when the user closes it.
void Show不排表(QWidget *owner, TDim dim, TObject *master);

} // namespace pk
