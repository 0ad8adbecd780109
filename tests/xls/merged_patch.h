#pragma once

// Rewrites one merged range of a workbook in place, the way a flipped byte
// in a user's file would: the record keeps its size, so nothing else moves.

#include "xls/byte_order.h"
#include "xls/cell_range.h"
#include "xls/compound_file.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace xlstest {

struct RawRange {
    unsigned firstRow, lastRow, firstCol, lastCol; // in the record's order
};

// The file with the first merged range equal to `from` (in the first sheet
// that has it) written as `to`, or with every merged range written as `to`
// when `from` is empty; an empty array when the file has no such range.
inline QByteArray withMergedRange(const QByteArray &file, const pk::xls::CellRange &from, const RawRange &to)
{
    pk::xls::CompoundFileReader cf;
    pk::xls::Error error;
    QByteArray stream;
    if (!cf.open(file, error) || !cf.readStream(QStringLiteral("Workbook"), stream, error)) {
        ADD_FAILURE() << error.message.toStdString();
        return {};
    }
    const bool every = from.isEmpty();
    int rewritten = 0;
    for (qsizetype pos = 0; pos + 4 <= stream.size();) {
        const unsigned id = pk::xls::le16(stream.constData() + pos);
        const qsizetype len = pk::xls::le16(stream.constData() + pos + 2);
        if (id == 0x00E5 && len >= 2) {
            const qsizetype count = pk::xls::le16(stream.constData() + pos + 4);
            for (qsizetype i = 0; i < count && 2 + 8 * (i + 1) <= len; ++i) {
                const qsizetype at = pos + 6 + 8 * i;
                auto field = [&](int k) { return int(pk::xls::le16(stream.constData() + at + 2 * k)); };
                if (!every && pk::xls::CellRange{field(0), field(2), field(1), field(3)} != from)
                    continue;
                pk::xls::set16(stream, at, to.firstRow);
                pk::xls::set16(stream, at + 2, to.lastRow);
                pk::xls::set16(stream, at + 4, to.firstCol);
                pk::xls::set16(stream, at + 6, to.lastCol);
                if (!every)
                    return pk::xls::buildCompoundFile(QStringLiteral("Workbook"), stream);
                ++rewritten;
            }
        }
        pos += 4 + len;
    }
    if (rewritten > 0)
        return pk::xls::buildCompoundFile(QStringLiteral("Workbook"), stream);
    ADD_FAILURE() << "no merged range " << from.firstRow << "," << from.firstCol << "," << from.lastRow << ","
                  << from.lastCol;
    return {};
}

inline QByteArray withEveryMergedRange(const QByteArray &file, const RawRange &to)
{
    return withMergedRange(file, pk::xls::CellRange{}, to);
}

} // namespace xlstest
