#pragma once

// Reads the cells of an Excel 97-2003 workbook as the user sees them.

#include "xls/cell_range.h"
#include "xls/xls_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace pk::xls {

enum class CellType { Text, Number, Date, Boolean, Error };

struct Cell {
    int row = 0;
    int col = 0;
    CellType type = CellType::Text;
    // The text as shown: integers without ".0", other numbers in their
    // shortest round-trip form, dates as yyyy-MM-dd[ hh:mm[:ss]], booleans
    // TRUE/FALSE, errors as #DIV/0! and the like.
    QString text;
    double number = 0; // numbers and dates (date serial); booleans 0/1
};

class Sheet {
public:
    QString name;
    bool hidden = false;
    // Cells with a non-empty text, in row-major order, one per position.
    // Cells and merged ranges lie within kMaxRows x kMaxColumns: a damaged
    // file's merged range reaching past the last column is cut back to it.
    QVector<Cell> cells;
    QVector<CellRange> merged;
    // What the sheet's DIMENSIONS record claims; usedRange() is what the cells hold.
    CellRange declaredRange;

    CellRange usedRange() const;
    const Cell *cell(int row, int col) const;
    QString text(int row, int col) const;
    // The merged range holding the cell, or nullptr. Linear in the merged
    // ranges: for a whole sheet use forEachShownCell().
    const CellRange *mergedRangeAt(int row, int col) const;
    // The text the cell shows on screen: inside a merged range every cell
    // reads the range's (top-left) text.
    QString shownText(int row, int col) const;
    // The smallest range holding every cell that shows a text, merged texts
    // spread (a range whose first cell is empty shows nothing); empty when
    // nothing shows. Linear in the cells and ranges, whatever they cover.
    CellRange shownRange() const;
    // Every cell and merged range lies inside the format's sheet, as the
    // reader leaves them.
    bool insideFormat() const;
    // f(row, col, text) once for each position within rowCount x colCount
    // that shows a text, in row-major order: a cell shows its own text, a
    // merged range its first cell's text over the whole range, the cells
    // under it hidden (nothing when that first cell is empty). Where a
    // damaged file's ranges overlap, the later one shows. Costs the cells,
    // the ranges and the positions they cover within the bounds, each
    // position once however many ranges lie over it; never the area up to
    // the bounds.
    void forEachShownCell(int rowCount, int colCount, const std::function<void(int, int, const QString &)> &f) const;
};

class Workbook {
public:
    QVector<Sheet> sheets; // worksheets in workbook order
    bool dates1904 = false;
    int codePage = 1200;

    QStringList sheetNames() const;
    // Exact, case-sensitive name; nullptr when the workbook lacks it.
    const Sheet *sheet(const QString &name) const;
};

// Files above this size are refused before they are read: a school's plan
// is far smaller, and reading keeps several copies of the cells in memory.
constexpr qsizetype kMaxWorkbookFileSize = 64 * 1024 * 1024;

bool readWorkbook(const QByteArray &file, Workbook &out, Error &error);
bool readWorkbookFile(const QString &path, Workbook &out, Error &error);

} // namespace pk::xls
