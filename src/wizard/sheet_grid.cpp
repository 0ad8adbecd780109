/*
 * Implements the grid that shows one new-task sheet. The constructor sizes it to the sheet kind's
 * set-up size. ImportSheet refuses a sheet that does not fit; otherwise it resizes the grid and
 * fills it with items from the sheet's shown cells. Cells copies those items back into a one-based
 * cell table. CheckNTK hands that table to the sheet check and, on a refusal, focuses the reported
 * cell and shows the message through the notifier. Grid rows and columns are zero-based while the
 * check and its messages are one-based, so every crossing between them adds or subtracts one.
 */
#include "wizard/sheet_grid.h"

#include "core/fault.h"
#include "core/notifier.h"
#include "xls/workbook_reader.h"

#include <QHeaderView>

namespace pk::wizard {

TNTKGrid::TNTKGrid(TNTKSheetKind kind, QWidget *parent) : QTableWidget(parent), FKind(kind)
{
    // A click selects (ranges too); a double click edits the cell.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    verticalHeader()->setMinimumWidth(30);
    // Info() gives sizes one larger than the grid, the same offset that SizeFor() subtracts and
    // Cells() adds back for its one-based table.
    resizeTo(Info().Cols - 1, Info().Rows - 1);
}

void TNTKGrid::resizeTo(int cols, int rows)
{
    setColumnCount(cols);
    setRowCount(rows);
    QStringList letters;
    // Column titles come from one-based numbers, matching the one-based coordinates that Cells()
    // and FocusCell() use.
    for (int c = 1; c <= cols; ++c)
        letters.append(SSGColToXLSColTitle(c));
    setHorizontalHeaderLabels(letters);
}

QSize TNTKGrid::SizeFor(TNTKSheetKind kind, const xls::Sheet &sheet)
{
    const TNTKSheetInfo &info = NTKSheetInfoOf(kind);
    const xls::CellRange shown = sheet.shownRange();
    // Worked case: the last shown text at zero-based column 40 and row 10, with set-up Cols 30 and
    // Rows 50, gives max(41, 29) = 41 columns and max(11, 49) = 49 rows.
    return QSize(std::max(shown.lastCol + 1, info.Cols - 1), std::max(shown.lastRow + 1, info.Rows - 1));
}

bool TNTKGrid::Fits(TNTKSheetKind kind, const xls::Sheet &sheet)
{
    // A sheet with cells or ranges outside the format is refused before its size is computed.
    if (!sheet.insideFormat())
        return false;
    const QSize size = SizeFor(kind, sheet);
    // Multiplying in qsizetype keeps two large int sides from overflowing before the compare; 1024
    // by 1024 is exactly the limit and passes.
    return qsizetype(size.width()) * size.height() <= kMaxGridCells;
}

void TNTKGrid::ImportSheet(const xls::Sheet &sheet)
{
    // A sheet that fails Fits() raises a fault here instead of being cut down to size.
    if (!Fits(FKind, sheet))
        pk::raise("TNTKGrid.ImportSheet");
    // Clearing before the resize keeps texts from an earlier import out of cells that keep their
    // position.
    clearContents();
    const QSize size = SizeFor(FKind, sheet);
    resizeTo(size.width(), size.height());
    // Only the cells that show a text get an item, each one.
    sheet.forEachShownCell(size.height(), size.width(),
                           [this](int r, int c, const QString &text) { setItem(r, c, new QTableWidgetItem(text)); });
    verticalHeader()->setFixedWidth(std::max(22, verticalHeader()->sizeHint().width()));
}

TNTKSheetCells TNTKGrid::Cells() const
{
    // Grid cell (r, c) lands at column c + 1 and row r + 1, so index 0 is left unused; cells
    // without an item stay unset.
    TNTKSheetCells cells(columnCount() + 1, rowCount() + 1);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (const QTableWidgetItem *it = item(r, c))
                cells.SetCell(c + 1, r + 1, it->text());
    return cells;
}

void TNTKGrid::FocusCell(int col, int row)
{
    if (col < 1 || row < 1 || col > columnCount() || row > rowCount())
        return;
    setCurrentCell(row - 1, col - 1);
    scrollTo(model()->index(row - 1, col - 1));
    setFocus();
}

bool TNTKGrid::CheckNTK(TNTKO &model)
{
    TNTKSheetMsg msg;
    if (CheckNTKSheet(FKind, Cells(), model, msg))
        return true;
    // The cell is focused before the message is shown, so it is current and scrolled into view
    // while the user reads the message.
    if (msg.HasFocusCell())
        FocusCell(msg.Col, msg.Row);
    if (msg.ErrorIcon)
        notifier().error(msg.Caption, msg.Text);
    else
        notifier().information(msg.Caption, msg.Text);
    return false;
}

} // namespace pk::wizard
