#pragma once

// Writes Excel 97-2003 workbooks: texts and numbers with fonts, alignment,
// borders, merged ranges, column widths and row heights.

#include "xls/cell_range.h"
#include "xls/xls_error.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class QIODevice;

namespace pk::xls {

enum class Border : unsigned char { None = 0, Thin = 1, Medium = 2, Thick = 5 };
enum class HAlign : unsigned char { General = 0, Left = 1, Center = 2, Right = 3 };
enum class VAlign : unsigned char { Top = 0, Center = 1, Bottom = 2 };

struct Font {
    QString name = QStringLiteral("宋体");
    int twips = 220; // 1/20 point: 220 is 11 points
    bool bold = false;
    bool italic = false;

    void setPoints(double points) { twips = int(points * 20 + 0.5); }
    bool operator==(const Font &) const = default;
};

struct CellFormat {
    Font font;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    Border left = Border::None;
    Border right = Border::None;
    Border top = Border::None;
    Border bottom = Border::None;

    void centre()
    {
        hAlign = HAlign::Center;
        vAlign = VAlign::Center;
    }
    bool operator==(const CellFormat &) const = default;
};

class SheetWriter {
public:
    SheetWriter(const QString &name, std::shared_ptr<const CellFormat> defaults);

    const QString &name() const { return m_name; }

    void setText(int row, int col, const QString &text);
    void setNumber(int row, int col, double value);

    // A cell's format is its own when it has one, else its column's, else the default.
    CellFormat format(int row, int col) const;
    void setFormat(int row, int col, const CellFormat &format);
    // Changes the format of every cell of the range, starting from format().
    void formatRange(const CellRange &range, const std::function<void(CellFormat &)> &change);
    // Draws a border around the range: the outer side of each edge cell.
    void outline(const CellRange &range, Border border);
    void merge(const CellRange &range);

    // Width in characters of the default font's digit width.
    void setColumnWidth(int col, double characters);
    void setColumnFormat(int col, const CellFormat &format);
    CellFormat columnFormat(int col) const;
    void setRowHeight(int row, double points);

private:
    friend class WorkbookWriter;

    struct CellData {
        enum Kind : unsigned char { Blank, Text, Number } kind = Blank;
        int format = -1; // index into m_formats; -1: the column's or the default
        QString text;
        double number = 0;
    };
    struct Column {
        int widthUnits = -1; // 1/256 character; -1: default
        int format = -1;
    };

    bool place(int row, int col);
    int formatIndex(const CellFormat &format);
    int effectiveFormat(int row, int col, const CellData *cell) const;

    QString m_name;
    std::shared_ptr<const CellFormat> m_defaults;
    // Key row * 256 + col; sorted into row-major order when written.
    std::unordered_map<uint32_t, CellData> m_cells;
    std::vector<std::pair<uint32_t, const CellData *>> sortedCells() const;
    std::map<int, Column> m_columns;
    std::map<int, int> m_rowHeights; // twips
    QVector<CellRange> m_merged;
    QVector<CellFormat> m_formats;
    QString m_firstError;
};

class WorkbookWriter {
public:
    WorkbookWriter();

    // The format cells have when nothing else is said of them.
    const CellFormat &defaultFormat() const { return *m_default; }
    void setDefaultFont(const Font &font) { m_default->font = font; }

    SheetWriter &addSheet(const QString &name);
    int sheetCount() const { return int(m_sheets.size()); }
    SheetWriter &sheet(int index) { return *m_sheets.at(size_t(index)); }

    // The whole file; false with an error when a sheet or cell exceeds the format.
    bool toBytes(QByteArray &out, Error &error) const;
    bool write(QIODevice &device, Error &error) const;
    // Written through QSaveFile: a failed save leaves an existing file as it was.
    bool save(const QString &path, Error &error) const;

private:
    // The steps of workbookStream(), defined with it.
    struct Contents;
    class SheetRecords;

    bool check(Error &error) const;
    QByteArray workbookStream() const;

    std::shared_ptr<CellFormat> m_default;
    std::vector<std::unique_ptr<SheetWriter>> m_sheets;
};

} // namespace pk::xls
