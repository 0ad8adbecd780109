#pragma once

// A sheet of the new-task workbook shown in a grid on its tab of the wizard.
// The user may correct cells in place (a double click edits); the sheet is
// read from what the grid holds, never from the file again.

#include "model/ntk/ntk_sheets.h"

#include <QSize>
#include <QTableWidget>

namespace pk {
class TNTKO;
namespace xls {
class Sheet;
}
} // namespace pk

namespace pk::wizard {

// The most cells a sheet's grid may have. The grid keeps a slot for every
// cell and an item for every cell that shows a text, and the check copies its
// texts, so a grid costs in proportion to its area; a million cells stay
// within a few hundred MB and a couple of seconds even when every one shows a
// text. No school's sheet comes near it: a grid starts at its set-up size, so
// an overall plan as wide as the format allows (256 columns over its 1,999
// set-up rows) has 511,744 cells, and the longest time sheet (a block of at
// most 19 rows for each of a thousand teachers, 29 columns) 551,000.
constexpr qsizetype kMaxGridCells = qsizetype(1) << 20;

class TNTKGrid : public QTableWidget {
public:
    TNTKGrid(TNTKSheetKind kind, QWidget *parent);

    // The grid's columns and rows for the sheet: the set-up size, or larger
    // to hold every text the sheet shows (cells right of and below the last
    // text stay out, however far the sheet's merged ranges reach).
    static QSize SizeFor(TNTKSheetKind kind, const xls::Sheet &sheet);
    // At most kMaxGridCells; the sheet's cells and ranges inside the format.
    static bool Fits(TNTKSheetKind kind, const xls::Sheet &sheet);

    TNTKSheetKind Kind() const { return FKind; }
    const TNTKSheetInfo &Info() const { return NTKSheetInfoOf(FKind); }
    // The sheet's shown texts, merged ranges filled, in a grid of SizeFor();
    // a sheet that does not fit (the wizard refuses it first) is a fault.
    void ImportSheet(const xls::Sheet &sheet);
    // The texts in grid coordinates (sheet cell A1 at column 1, row 1).
    TNTKSheetCells Cells() const;
    // Reads the sheet into the model; a refusal focuses its cell and is shown.
    bool CheckNTK(TNTKO &model);
    // Grid coordinates, as the messages give them.
    void FocusCell(int col, int row);

private:
    void resizeTo(int cols, int rows);

    TNTKSheetKind FKind;
};

} // namespace pk::wizard
