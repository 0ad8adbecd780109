#pragma once

// A sheet of the new-task workbook shown in a grid on its tab of the wizard.
// The user may correct cells in place (a double click edits); the sheet is
// read from what the grid holds, never from the file again.

#include "model/ntk/ntk_sheets.h"

#include <QTableWidget>

namespace pk {
class TNTKO;
namespace xls {
class Sheet;
}
} // namespace pk

namespace pk::wizard {

class TNTKGrid : public QTableWidget {
public:
    TNTKGrid(TNTKSheetKind kind, QWidget *parent);

    TNTKSheetKind Kind() const { return FKind; }
    const TNTKSheetInfo &Info() const { return NTKSheetInfoOf(FKind); }
    // The sheet's shown texts, merged ranges filled; the grid is at least the
    // set-up size and as large as the sheet.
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
