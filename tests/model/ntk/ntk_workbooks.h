#pragma once

// The fixture workbooks and grids of cell texts the sheets read, and reading
// a whole workbook into a model as the wizard does.

#include "model/ntk/ntk.h"
#include "model/ntk/ntk_sheets.h"
#include "xls/workbook_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace pktest {

inline QString ntkFixture(const char *name)
{
    return QStringLiteral(PAIKE_SOURCE_DIR "/tests/model/ntk/fixtures/") + QString::fromUtf8(name);
}

// Each fixture workbook read once.
inline const pk::xls::Workbook &workbook(const char *name)
{
    static std::map<std::string, pk::xls::Workbook> books;
    auto it = books.find(name);
    if (it == books.end()) {
        pk::xls::Workbook wb;
        pk::xls::Error error;
        EXPECT_TRUE(pk::xls::readWorkbookFile(ntkFixture(name), wb, error)) << error.message.toStdString();
        it = books.emplace(name, wb).first;
    }
    return it->second;
}

// A sheet's texts in a grid of the kind's set-up size or larger.
inline pk::TNTKSheetCells cellsOf(const pk::xls::Workbook &wb, const QString &sheet, pk::TNTKSheetKind kind)
{
    const pk::xls::Sheet *s = wb.sheet(sheet);
    EXPECT_NE(s, nullptr) << sheet.toStdString();
    if (!s)
        return pk::TNTKSheetCells();
    const pk::xls::CellRange used = s->usedRange();
    const pk::TNTKSheetInfo &info = pk::NTKSheetInfoOf(kind);
    pk::TNTKSheetCells cells(std::max(info.Cols, used.lastCol + 2), std::max(info.Rows, used.lastRow + 2));
    s->forEachShownCell(used.lastRow + 1, used.lastCol + 1,
                        [&cells](int r, int c, const QString &t) { cells.SetCell(c + 1, r + 1, t); });
    return cells;
}

inline pk::TNTKSheetCells grid(const QList<QStringList> &rows)
{
    return pk::TNTKSheetCells::FromSheetRows(rows.toVector(), 30, 60);
}

// Reads every sheet of the workbook the wizard would read, in its order.
inline void readAll(const pk::xls::Workbook &wb, const QString &planSheet, pk::TNTKO &m)
{
    for (const pk::TNTKSheetInfo &info : pk::NTKSheetInfos()) {
        const QString name = info.WorkbookName.isEmpty() ? planSheet : info.WorkbookName;
        if (!wb.sheet(name))
            continue;
        pk::TNTKSheetMsg msg;
        ASSERT_TRUE(pk::CheckNTKSheet(info.Kind, cellsOf(wb, name, info.Kind), m, msg))
            << name.toStdString() << ": " << msg.Text.toStdString();
    }
}

} // namespace pktest
