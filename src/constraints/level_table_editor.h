#pragma once

#include "core/enums.h"

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QBoxLayout;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QRadioButton;

namespace pk {

class TDayPeriodPicker;
class TObject;
class TRG日节警戒例外表;

// What the two not-scheduled editors share: the fitted picker whose cells
// toggle between allowed and the level chosen with the radio buttons, the
// cell menu of levels and exceptions, and the commands the mouse and that
// menu give. The window says what a cell holds and writes levels and
// exceptions through the model's operations.
class TLevelTableEditor : public QDialog {
public:
    virtual QColor CellColour(int d, int h) const = 0;
    virtual QString CellCaption(int d, int h) const = 0;

    // The commands, as the mouse and the cell menu give them.
    void CellClick(int d, int h);
    void DayHeadDoubleClick(int d);
    void HourHeadDoubleClick(int h);
    // Opens the cell menu for the cell without blocking.
    void PopupCellMenu(int d, int h, const QPoint &globalPos);
    void SetLevelAt(int d, int h, EType level);
    void SetExceptionsAt(int d, int h);
    void ClearExceptionsAt(int d, int h);

    QRadioButton *rdY = nullptr;
    QRadioButton *rdR = nullptr;
    TDayPeriodPicker *FScrb = nullptr;
    QMenu *pmDHour = nullptr;
    QAction *mi允许排 = nullptr;
    QAction *mi不排尽量 = nullptr;
    QAction *mi不排必须 = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    explicit TLevelTableEditor(QWidget *owner);

    // The avoid and forbidden buttons with their swatches, `gap` apart;
    // forbidden is checked.
    void AddLevelButtons(QHBoxLayout *row, const QString &forbiddenText, int gap);
    // The fitted picker, wired to the commands, stretching in the layout.
    void AddPicker(QBoxLayout *layout);
    // "关闭" at the row's end.
    void AddCloseButton(QHBoxLayout *row);
    // The cell menu: the three levels, "取消" (removing the cell's own level)
    // when `cancel` is given, then the two exception commands.
    void MakeCellMenu(QAction **cancel, const QString &setExceptions, QAction *&miSet, const QString &clearExceptions,
                      QAction *&miClear);

    bool Work(int d, int h) const;
    QList<TObject *> ExceptionsAt(int d, int h) const;

    // The table shown; without one nothing is edited and the cells are grey.
    virtual bool HasTable() const = 0;
    // G ↔ the chosen level, as a click and a head double click do.
    virtual void Toggle(int d, int h) = 0;
    // Writes the level when it differs: the operations refuse an unchanged one.
    virtual void Write(int d, int h, EType level) = 0;
    // Shows or hides the cell menu's entries before it opens.
    virtual void BeforeCellMenu() {}

    // The exceptions of the master shown (none: nullptr), the multi-choice
    // picker that chooses them, and the writes of one member.
    struct TExceptionPick {
        QString Title;
        TDim Dim;
        TFormKind Kind;
        TObject *Master;
    };
    virtual TRG日节警戒例外表 *ExceptionTable() const = 0;
    virtual TExceptionPick ExceptionPick() const = 0;
    virtual void AddException(int d, int h, TObject *member) = 0;
    virtual void RemoveException(int d, int h, TObject *member) = 0;

    int FPopupD = -1;
    int FPopupH = -1;
};

} // namespace pk
