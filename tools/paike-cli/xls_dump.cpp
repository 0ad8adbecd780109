#include "commands.h"
#include "options.h"
#include "xls/workbook_reader.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace pkcli {

// Prints a workbook as one JSON object, for looking into a user's file.
int runXlsDump(const QStringList &args, Io &io)
{
    Options o;
    if (!o.read(args, {}) || o.positional.size() != 1)
        return usageError(io, "xls-dump");
    pk::xls::Workbook book;
    pk::xls::Error error;
    if (!pk::xls::readWorkbookFile(o.positional.first(), book, error)) {
        io.err << error.message << "\n";
        return 1;
    }
    // Written by hand to keep the keys in the order readers of the dump expect.
    QString json = QStringLiteral("{\"sheets\":[");
    for (qsizetype i = 0; i < book.sheets.size(); ++i) {
        const pk::xls::Sheet &s = book.sheets[i];
        QJsonArray cells;
        for (const pk::xls::Cell &c : s.cells)
            cells.append(QJsonArray{c.row, c.col, c.text});
        QJsonArray merged;
        for (const pk::xls::CellRange &m : s.merged)
            merged.append(QJsonArray{m.firstRow, m.firstCol, m.lastRow, m.lastCol});
        const QString name = QString::fromUtf8(QJsonDocument(QJsonArray{s.name}).toJson(QJsonDocument::Compact));
        json += (i ? QStringLiteral(",") : QString()) + QStringLiteral("{\"name\":") + name.mid(1, name.size() - 2)
            + QStringLiteral(",\"cells\":") + QString::fromUtf8(QJsonDocument(cells).toJson(QJsonDocument::Compact))
            + QStringLiteral(",\"merged\":") + QString::fromUtf8(QJsonDocument(merged).toJson(QJsonDocument::Compact))
            + QStringLiteral("}");
    }
    io.out << json << "]}\n";
    return 0;
}

} // namespace pkcli
