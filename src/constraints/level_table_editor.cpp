/*
 * Base dialog for editors of day-period level tables, building the level radio buttons, the fitted
 * picker wired to itself, a Close button and a cell menu. Clicks and head double clicks go through
 * Toggle. The menu's actions go through SetLevelAt, SetExceptionsAt and ClearExceptionsAt, using
 * the cell that PopupCellMenu last stored. Each handler runs inside Guarded and updates the model
 * a cell at a time.
 */
#include "constraints/level_table_editor.h"

#include "app/widgets/day_period_picker.h"
#include "constraints/constraint_common.h"
#include "constraints/editor_widgets.h"
#include "core/calendar.h"
#include "editors/guarded.h"
#include "model/tables/warning_table.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace pk {

// The constructor builds nothing; the Add* and MakeCellMenu calls create the widgets, so they must
// run before the picker or menu is used.
TLevelTableEditor::TLevelTableEditor(QWidget *owner) : QDialog(owner) {}

void TLevelTableEditor::AddLevelButtons(QHBoxLayout *row, const QString &forbiddenText, int gap)
{
    rdY = new QRadioButton(QStringLiteral("不排(尽量)"), this);
    rdR = new QRadioButton(forbiddenText, this);
    // The forbidding level is the one chosen at start.
    rdR->setChecked(true);
    row->addWidget(ColourSwatch(this, colours::kAvoid));
    row->addWidget(rdY);
    if (gap > 0)
        row->addSpacing(gap);
    row->addWidget(ColourSwatch(this, colours::kForbidden));
    row->addWidget(rdR);
    row->addStretch(1);
}

void TLevelTableEditor::AddPicker(QBoxLayout *layout)
{
    FScrb = new TDayPeriodPicker(this);
    FScrb->setMinimumSize(400, 260);
    layout->addWidget(FScrb, 1);
    // The calendar comes from the current task, and the picker is set up before ConnectPicker
    // installs the cell handlers.
    SetUpFittedPicker(*FScrb, editorCalen("TLevelTableEditor.AddPicker"));
    // This class has PopupCellMenu, so right-clicking a cell reaches it.
    ConnectPicker(*FScrb, this);
}

void TLevelTableEditor::AddCloseButton(QHBoxLayout *row)
{
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    row->addWidget(btnClose);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

// With a null cancel no cancel item is made; otherwise *cancel gets an action that sets the cell
// to eNull.
void TLevelTableEditor::MakeCellMenu(QAction **cancel, const QString &setExceptions, QAction *&miSet,
                                     const QString &clearExceptions, QAction *&miClear)
{
    pmDHour = new QMenu(this);
    mi允许排 = pmDHour->addAction(QStringLiteral("允许排"));
    mi不排尽量 = pmDHour->addAction(QStringLiteral("不排(尽量)"));
    mi不排必须 = pmDHour->addAction(QStringLiteral("!不排（必须）"));
    // Each action reads FPopupD and FPopupH when it fires, so it acts on the cell last
    // right-clicked.
    connect(mi允许排, &QAction::triggered, this, [this] { SetLevelAt(FPopupD, FPopupH, EType::G); });
    connect(mi不排尽量, &QAction::triggered, this, [this] { SetLevelAt(FPopupD, FPopupH, EType::Y); });
    connect(mi不排必须, &QAction::triggered, this, [this] { SetLevelAt(FPopupD, FPopupH, EType::R); });
    if (cancel) {
        *cancel = pmDHour->addAction(QStringLiteral("取消"));
        connect(*cancel, &QAction::triggered, this, [this] { SetLevelAt(FPopupD, FPopupH, EType::eNull); });
    }
    pmDHour->addSeparator();
    miSet = pmDHour->addAction(setExceptions);
    miClear = pmDHour->addAction(clearExceptions);
    connect(miSet, &QAction::triggered, this, [this] { SetExceptionsAt(FPopupD, FPopupH); });
    connect(miClear, &QAction::triggered, this, [this] { ClearExceptionsAt(FPopupD, FPopupH); });
}

bool TLevelTableEditor::Work(int d, int h) const
{
    return editorCalen("TLevelTableEditor.Work").CheckWork_DH(d, h);
}

// With no exception table the cell has no exceptions.
QList<TObject *> TLevelTableEditor::ExceptionsAt(int d, int h) const
{
    const TRG日节警戒例外表 *e = ExceptionTable();
    return e ? e->GetDHVAsArray(d, h) : QList<TObject *>();
}

void TLevelTableEditor::CellClick(int d, int h)
{
    Guarded([&] { Toggle(d, h); });
}

// Toggles each period of the day in turn, one cell at a time.
void TLevelTableEditor::DayHeadDoubleClick(int d)
{
    Guarded([&] {
        for (int h = 0; h < FScrb->Hours(); ++h)
            Toggle(d, h);
    });
}

void TLevelTableEditor::HourHeadDoubleClick(int h)
{
    Guarded([&] {
        for (int d = 0; d < FScrb->Days(); ++d)
            Toggle(d, h);
    });
}

void TLevelTableEditor::PopupCellMenu(int d, int h, const QPoint &globalPos)
{
    // Without a table no menu opens and the stored cell is left as it was.
    if (!HasTable())
        return;
    FPopupD = d;
    FPopupH = h;
    // BeforeCellMenu runs after the cell is stored, so it can consult FPopupD and FPopupH.
    BeforeCellMenu();
    // The menu does not block; the chosen action runs later from the event loop.
    PopupMenu(pmDHour, globalPos);
}

void TLevelTableEditor::SetLevelAt(int d, int h, EType level)
{
    Guarded([&] {
        // Negative indices and non-working cells are ignored.
        if (d >= 0 && h >= 0 && Work(d, h))
            Write(d, h, level);
    });
}

void TLevelTableEditor::SetExceptionsAt(int d, int h)
{
    Guarded([&] {
        TRG日节警戒例外表 *table = ExceptionTable();
        if (!table || d < 0 || h < 0 || !Work(d, h))
            return;
        const TExceptionPick pick = ExceptionPick();
        // The picker is modal, but the window must still show the same
        // exceptions when it returns.
        if (PickMembers<TObject>(
                this, pick.Title, pick.Dim, pick.Kind, pick.Master, 1, ExceptionsAt(d, h),
                [&](TObject *m) { RemoveException(d, h, m); }, [&](TObject *m) { AddException(d, h, m); },
                [&] { return ExceptionTable() == table; }))
            FScrb->UpdateCell(d, h);
    });
}

void TLevelTableEditor::ClearExceptionsAt(int d, int h)
{
    Guarded([&] {
        if (!ExceptionTable() || d < 0 || h < 0)
            return;
        const QList<TObject *> current = ExceptionsAt(d, h);
        // The list is copied first, then removed from its end backwards; for exceptions a, b, c
        // the order is c, b, a.
        for (auto it = current.crbegin(); it != current.crend(); ++it)
            RemoveException(d, h, *it);
        FScrb->UpdateCell(d, h);
    });
}

} // namespace pk
