#include "wizard/sheet_grid.h"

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
    resizeTo(Info().Cols - 1, Info().Rows - 1);
}

void TNTKGrid::resizeTo(int cols, int rows)
{
    setColumnCount(cols);
    setRowCount(rows);
    QStringList letters;
    for (int c = 1; c <= cols; ++c)
        letters.append(SSGColToXLSColTitle(c));
    setHorizontalHeaderLabels(letters);
}

void TNTKGrid::ImportSheet(const xls::Sheet &sheet)
{
    clearContents();
    int rows = 0, cols = 0;
    for (const xls::Cell &c : sheet.cells) {
        rows = std::max(rows, c.row + 1);
        cols = std::max(cols, c.col + 1);
    }
    for (const xls::CellRange &m : sheet.merged) {
        rows = std::max(rows, m.lastRow + 1);
        cols = std::max(cols, m.lastCol + 1);
    }
    resizeTo(std::max(cols, Info().Cols - 1), std::max(rows, Info().Rows - 1));
    const QVector<QStringList> texts = sheet.textGrid(rows, cols);
    for (int r = 0; r < texts.size(); ++r)
        for (int c = 0; c < texts[r].size(); ++c)
            if (!texts[r][c].isEmpty())
                setItem(r, c, new QTableWidgetItem(texts[r][c]));
    verticalHeader()->setFixedWidth(std::max(22, verticalHeader()->sizeHint().width()));
}

TNTKSheetCells TNTKGrid::Cells() const
{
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
    if (msg.HasFocusCell())
        FocusCell(msg.Col, msg.Row);
    if (msg.ErrorIcon)
        notifier().error(msg.Caption, msg.Text);
    else
        notifier().information(msg.Caption, msg.Text);
    return false;
}

} // namespace pk::wizard
