#include "commands.h"
#include "xls/workbook_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pkcli {

// Prints a workbook as one JSON object, for looking into a user's file.
int runXlsDump(const QStringList &args, Io &io)
{
    if (args.size() != 1) {
        io.err << "usage: paike-cli xls-dump FILE\n";
        return 2;
    }
    pk::xls::Workbook book;
    pk::xls::Error error;
    if (!pk::xls::readWorkbookFile(args.first(), book, error)) {
        io.err << error.message << "\n";
        return 1;
    }
    QJsonArray sheets;
    for (const pk::xls::Sheet &s : book.sheets) {
        QJsonArray cells;
        for (const pk::xls::Cell &c : s.cells)
            cells.append(QJsonArray{c.row, c.col, c.text});
        QJsonArray merged;
        for (const pk::xls::CellRange &m : s.merged)
            merged.append(QJsonArray{m.firstRow, m.firstCol, m.lastRow, m.lastCol});
        sheets.append(QJsonObject{{QStringLiteral("name"), s.name},
                                  {QStringLiteral("cells"), cells},
                                  {QStringLiteral("merged"), merged}});
    }
    io.out << QJsonDocument(QJsonObject{{QStringLiteral("sheets"), sheets}}).toJson(QJsonDocument::Compact) << "\n";
    return 0;
}

} // namespace pkcli
