#pragma once

// Reading the new-task workbook's sheets into the new-task model. The sheets
// are read from the texts the wizard's grids hold (the user may have
// corrected cells there); nothing here shows a window: a refusal comes back
// as a message with the cell to focus.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace pk {

class TNTKO;

// The sheets the wizard understands, in the order they are read.
enum class TNTKSheetKind : quint8 {
    总体规划,
    班级设置,
    教师设置,
    班级指定时间预排课,
    科目指定时间不排课,
    班级指定时间不排课,
    教师指定时间不排课,
};

struct TNTKSheetInfo {
    TNTKSheetKind Kind;
    // The exact name an optional sheet has in the workbook; the overall plan
    // is whichever sheet the user chose (empty here).
    QString WorkbookName;
    QString TabCaption;
    QString SheetTitle;
    // The grid's size when set up, fixed row and column included; a larger
    // sheet gets a larger grid.
    int Cols;
    int Rows;
    // Shown when the sheet is checked without a grid.
    QString MissingText;
};

const QList<TNTKSheetInfo> &NTKSheetInfos();
const TNTKSheetInfo &NTKSheetInfoOf(TNTKSheetKind kind);

// The texts of one sheet in grid coordinates: column 0 and row 0 are the
// grid's fixed heads, so sheet cell A1 is (1, 1). Reading outside the grid
// gives an empty text.
class TNTKSheetCells {
public:
    TNTKSheetCells() = default;
    TNTKSheetCells(int cols, int rows);
    // From rows of texts that start at A1; the grid is at
    // least minCols × minRows and large enough for every text given.
    static TNTKSheetCells FromSheetRows(const QVector<QStringList> &rows, int minCols, int minRows);

    int Cols() const { return FCols; }
    int Rows() const { return FRows; }
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString &text);
    // The text normalised as every sheet compares it: upper case, blanks,
    // CR and LF dropped, full-width signs made ASCII.
    QString Norm(int col, int row) const;

private:
    int FCols = 0;
    int FRows = 0;
    QVector<QString> FTexts;
};

// A refusal: the text, its box's caption and icon, and the cell to focus
// (-1 when none).
struct TNTKSheetMsg {
    QString Caption;
    QString Text;
    bool ErrorIcon = true;
    int Col = -1;
    int Row = -1;

    bool IsEmpty() const { return Text.isEmpty(); }
    bool HasFocusCell() const { return Col >= 0 && Row >= 0; }
};

// Column letters of a grid column (A..Z, AA..ZZ); column 0 raises
// "TNTKGrid.SSGColToXLSColTitle".
QString SSGColToXLSColTitle(int col);
// "[C,5]" for grid column 3, row 5.
QString GetXLS单元格指示(int col, int row);
// Scans the row from column 1 up to its first empty cell for a cell equal to
// byText (ASCII case ignored); its column in aCol.
bool FindCellAtRow(const TNTKSheetCells &cells, int row, const QString &byText, int &aCol);

// Reads one sheet into the model, which holds the overall plan already when
// an optional sheet is read. False with the message of the first thing that
// is wrong; the cells are never changed.
bool CheckNTKSheet(TNTKSheetKind kind, const TNTKSheetCells &cells, TNTKO &model, TNTKSheetMsg &msg);

} // namespace pk
