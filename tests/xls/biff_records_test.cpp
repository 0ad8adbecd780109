// Records that the fixture writers do not produce, in a stream built by hand.
#include "xls/biff_records.h"
#include "xls/byte_order.h"
#include "xls/compound_file.h"
#include "xls/workbook_reader.h"

#include <gtest/gtest.h>

using namespace pk::xls;

namespace {

// Builds a BIFF record stream by hand: each record is a 16-bit id, a 16-bit body length and the
// body, appended in call order.
class StreamMaker {
public:
    void record(uint16_t id, const QByteArray &body)
    {
        put16(m_s, id);
        put16(m_s, unsigned(body.size()));
        m_s.append(body);
    }
    // The size before a record plus 4 is where its body starts, which the tests keep so they can
    // patch BOUNDSHEET offsets once the sheet's position is known.
    qsizetype size() const { return m_s.size(); }
    QByteArray &bytes() { return m_s; }

private:
    QByteArray m_s;
};

// A BOF body: the BIFF8 version word, the substream type, then twelve zero bytes for the remaining
// fields.
QByteArray bof(unsigned type)
{
    QByteArray b;
    put16(b, 0x0600);
    put16(b, type);
    b.append(12, '\0');
    return b;
}

// Row, column and XF index, the prefix that every cell record here starts with.
QByteArray cellHead(unsigned row, unsigned col, unsigned xf)
{
    QByteArray b;
    put16(b, row);
    put16(b, col);
    put16(b, xf);
    return b;
}

QByteArray wide(const QString &s)
{
    QByteArray b;
    for (QChar c : s)
        put16(b, c.unicode());
    return b;
}

// An XF whose only set field is the format index at offset 2; a cell's XF index picks this format,
// which decides whether its number reads as a date.
QByteArray xf(unsigned format)
{
    QByteArray b;
    put16(b, 0);
    put16(b, format);
    b.append(16, '\0');
    return b;
}

// A FORMAT record whose code is stored two bytes per character, as the option byte 1 says.
QByteArray formatRecord(unsigned id, const QString &code)
{
    QByteArray b;
    put16(b, id);
    put16(b, unsigned(code.size()));
    put8(b, 1);
    b.append(wide(code));
    return b;
}

QByteArray numberResultFormula(unsigned row, unsigned col, unsigned xf, double v)
{
    QByteArray b = cellHead(row, col, xf);
    putDouble(b, v);
    b.append(8, '\0'); // flags, chain
    put16(b, 0);       // empty formula expression
    return b;
}

// A cached result whose first byte is 0 and whose last two bytes are 0xFFFF marks a string result,
// with the text in the STRING record that follows.
QByteArray stringResultFormula(unsigned row, unsigned col)
{
    QByteArray b = cellHead(row, col, 0);
    put16(b, 0x0000);
    put16(b, 0);
    put16(b, 0);
    put16(b, 0xFFFF);
    b.append(8, '\0');
    put16(b, 0);
    return b;
}

Workbook read(const QByteArray &stream)
{
    Workbook book;
    Error error;
    // EXPECT rather than ASSERT because the helper returns a value; on failure the test goes on
    // with whatever the book holds.
    EXPECT_TRUE(readWorkbook(buildCompoundFile(QStringLiteral("Workbook"), stream), book, error))
        << error.message.toStdString();
    return book;
}

} // namespace

TEST(XlsRecords, HandBuiltSheetReadsEveryCellKind)
{
    StreamMaker s;
    s.record(rec::Bof, bof(rec::BofGlobals));
    QByteArray mode;
    put16(mode, 1);
    s.record(rec::DateMode, mode); // the 1904 date system
    s.record(rec::Format, formatRecord(164, QStringLiteral("\"天数\"0")));
    s.record(rec::Format, formatRecord(165, QStringLiteral("[h]:mm")));
    s.record(rec::Xf, xf(0));   // 0
    s.record(rec::Xf, xf(14));  // 1: built-in date
    s.record(rec::Xf, xf(164)); // 2: quoted letters only
    s.record(rec::Xf, xf(165)); // 3: elapsed hours
    QByteArray chart, sheet;
    // Offset 0 is patched below; then come visibility, sheet type, name length 1 and option 0 for
    // one byte per character.
    put32(chart, 0);
    put8(chart, 0);
    put8(chart, 2); // a chart sheet: not listed
    put8(chart, 1);
    put8(chart, 0);
    chart.append('C');
    // The sheet offset is the first four bytes of the body, four bytes after the record's start.
    const qsizetype chartPos = s.size() + 4;
    s.record(rec::BoundSheet, chart);
    // Type 0 is a worksheet; its two-character name is stored two bytes per character.
    put32(sheet, 0);
    put8(sheet, 0);
    put8(sheet, 0);
    put8(sheet, 2);
    put8(sheet, 1);
    sheet.append(wide(QStringLiteral("课表")));
    const qsizetype sheetPos = s.size() + 4;
    s.record(rec::BoundSheet, sheet);
    s.record(rec::Eof, {});

    // The chart's substream starts at the current end, so its offset is known only now.
    set32(s.bytes(), chartPos, uint32_t(s.size()));
    s.record(rec::Bof, bof(0x0020));
    s.record(rec::Eof, {});

    set32(s.bytes(), sheetPos, uint32_t(s.size()));
    s.record(rec::Bof, bof(rec::BofWorksheet));
    // DIMENSIONS holds first row, last row plus one, first column, last column plus one, then a
    // reserved word; 9 and 4 read back as the inclusive range 0..8 by 0..3.
    QByteArray dim;
    put32(dim, 0);
    put32(dim, 9);
    put16(dim, 0);
    put16(dim, 4);
    put16(dim, 0);
    s.record(rec::Dimensions, dim);

    QByteArray label = cellHead(0, 0, 0);
    put16(label, 3);
    put8(label, 0); // one byte per character
    label.append("abc");
    s.record(rec::Label, label);
    QByteArray rich = cellHead(0, 1, 0);
    put16(rich, 2);
    put8(rich, 1);
    rich.append(wide(QStringLiteral("语文")));
    put16(rich, 1); // one formatting run, ignored
    put32(rich, 0);
    s.record(rec::RString, rich);

    QByteArray rk = cellHead(1, 0, 0);
    put32(rk, (uint32_t(1234) << 2) | 0x03); // integer, divided by 100
    s.record(rec::Rk, rk);
    // XF 1 uses built-in format 14, so the integer reads as a date; 1904 is a leap year, so 366
    // days land on 1905-01-01.
    QByteArray rkDate = cellHead(1, 1, 1);
    put32(rkDate, (uint32_t(366) << 2) | 0x02); // 366 days after 1904-01-01
    s.record(rec::Rk, rkDate);
    // MULRK: row 2, first column 1, an XF and RK value for each cell, then last column 2, so the
    // cells land at (2,1) and (2,2).
    QByteArray mulrk;
    put16(mulrk, 2);
    put16(mulrk, 1);
    put16(mulrk, 2);
    // XF 2 carries the quoted-text format, which is not read as a date, so 7 stays a Number.
    put32(mulrk, (uint32_t(7) << 2) | 0x02);
    // XF 3 carries the elapsed-hours format, so 1.5 reads as a date a day and a half after
    // 1904-01-01.
    put16(mulrk, 3);
    put32(mulrk, 0x3FF80000u); // 1.5 as the top of a double: 36 hours
    put16(mulrk, 2);
    s.record(rec::MulRk, mulrk);

    s.record(rec::Formula, stringResultFormula(3, 0));
    s.record(0x04BC, QByteArray(10, '\0')); // a shared formula between the cell and its text
    QByteArray str;
    // STRING announces 6 characters but holds only ab; each CONTINUE opens with its own option
    // byte, so three two-byte and one one-byte characters complete ab班级课!.
    put16(str, 6);
    put8(str, 0);
    str.append("ab");
    s.record(rec::String, str);
    QByteArray cont;
    put8(cont, 1); // the rest is two bytes per character
    cont.append(wide(QStringLiteral("班级课")));
    s.record(rec::Continue, cont);
    QByteArray cont2;
    put8(cont2, 0);
    cont2.append("!");
    s.record(rec::Continue, cont2);

    s.record(rec::Formula, numberResultFormula(4, 0, 1, 0.5)); // noon on the first day of 1904
    // BOOLERR value 0x2A with flag 1 marks an error, read as #N/A.
    QByteArray err = cellHead(4, 1, 0);
    put8(err, 0x2A);
    put8(err, 1);
    s.record(rec::BoolErr, err);

    // An embedded chart's records are skipped as a whole.
    s.record(rec::Bof, bof(0x0020));
    s.record(rec::Label, label);
    s.record(rec::Eof, {});

    QByteArray first = cellHead(5, 0, 0);
    putDouble(first, 1);
    s.record(rec::Number, first);
    QByteArray again = cellHead(5, 0, 0);
    putDouble(again, 2);
    s.record(rec::Number, again); // written twice: the last one counts
    // Column 300 lies past the 256 columns of a BIFF8 sheet, so this cell is not kept.
    QByteArray farOut = cellHead(6, 300, 0);
    putDouble(farOut, 3);
    s.record(rec::Number, farOut);
    QByteArray sst = cellHead(7, 0, 0);
    put32(sst, 99); // no shared strings at all
    s.record(rec::LabelSst, sst);
    s.record(rec::Eof, {});

    const Workbook book = read(s.bytes());
    EXPECT_TRUE(book.dates1904);
    ASSERT_EQ(book.sheetNames(), QStringList{QStringLiteral("课表")});
    const Sheet &sh = book.sheets.first();
    const struct {
        int row, col;
        CellType type;
        const char *text;
    } expected[] = {
        {0, 0, CellType::Text, "abc"},
        {0, 1, CellType::Text, "语文"},
        {1, 0, CellType::Number, "12.34"},
        {1, 1, CellType::Date, "1905-01-01"},
        {2, 1, CellType::Number, "7"},
        {2, 2, CellType::Date, "1904-01-02 12:00"},
        {3, 0, CellType::Text, "ab班级课!"},
        {4, 0, CellType::Date, "1904-01-01 12:00"},
        {4, 1, CellType::Error, "#N/A"},
        {5, 0, CellType::Number, "2"},
    };
    for (const auto &e : expected) {
        const Cell *c = sh.cell(e.row, e.col);
        ASSERT_NE(c, nullptr) << e.row << "," << e.col;
        EXPECT_EQ(c->text, QString::fromUtf8(e.text)) << e.row << "," << e.col;
        EXPECT_EQ(int(c->type), int(e.type)) << e.row << "," << e.col;
    }
    // The count shows that the chart's LABEL, the far-out number, the bad string index and the
    // repeated cell added no cells.
    EXPECT_EQ(sh.cells.size(), qsizetype(std::size(expected)));
    // The declared range comes from DIMENSIONS, not from the cells read, which stop at row 7.
    EXPECT_EQ(sh.declaredRange, (CellRange{0, 0, 8, 3}));
}

TEST(XlsRecords, SharedStringsSplitAtRecordEnds)
{
    // Three strings: one whose characters start exactly in a CONTINUE (so
    // they open with an option byte), one split mid-way that changes from
    // one to two bytes per character, and one with runs and an extension.
    StreamMaker s;
    s.record(rec::Bof, bof(rec::BofGlobals));
    QByteArray sheet;
    put32(sheet, 0);
    put8(sheet, 0);
    put8(sheet, 0);
    put8(sheet, 1);
    put8(sheet, 0);
    sheet.append('S');
    const qsizetype sheetPos = s.size() + 4;
    s.record(rec::BoundSheet, sheet);
    QByteArray sst;
    // SST total and unique counts of 3, then the first string's count 2 and option 0; the record
    // ends before any of its characters.
    put32(sst, 3);
    put32(sst, 3);
    put16(sst, 2);
    put8(sst, 0);
    s.record(rec::Sst, sst);
    QByteArray c1;
    put8(c1, 1);
    c1.append(wide(QStringLiteral("班级")));
    // The second string: 4 characters, ab one byte each before this record ends, then in the next
    // CONTINUE an option byte 1 and 语文 two bytes each.
    put16(c1, 4);
    put8(c1, 0);
    c1.append("ab");
    s.record(rec::Continue, c1);
    QByteArray c2;
    put8(c2, 1);
    c2.append(wide(QStringLiteral("语文")));
    put16(c2, 1);
    // Option 0x0C: run count 1, extension size 3, the character z, four bytes of run data, then
    // three extension bytes, none of which reach the text.
    put8(c2, 0x0C); // runs and extension
    put16(c2, 1);
    put32(c2, 3);
    c2.append("z");
    put32(c2, 0);
    c2.append("xyz");
    s.record(rec::Continue, c2);
    s.record(rec::Eof, {});
    set32(s.bytes(), sheetPos, uint32_t(s.size()));
    s.record(rec::Bof, bof(rec::BofWorksheet));
    // Row i refers to shared string i.
    for (unsigned i = 0; i < 3; ++i) {
        QByteArray l = cellHead(i, 0, 0);
        put32(l, i);
        s.record(rec::LabelSst, l);
    }
    s.record(rec::Eof, {});

    // value(0) gives an empty Sheet when nothing was read, so the text checks fail instead of
    // reading past the list.
    const Sheet sh = read(s.bytes()).sheets.value(0);
    EXPECT_EQ(sh.text(0, 0), QStringLiteral("班级"));
    EXPECT_EQ(sh.text(1, 0), QStringLiteral("ab语文"));
    EXPECT_EQ(sh.text(2, 0), QStringLiteral("z"));
}

namespace {

// A workbook of `sheets` directory entries that all point at one sheet
// holding the given records.
QByteArray sharedSheetStream(int sheets, const std::vector<std::pair<uint16_t, QByteArray>> &records)
{
    StreamMaker s;
    s.record(rec::Bof, bof(rec::BofGlobals));
    std::vector<qsizetype> positions;
    for (int i = 0; i < sheets; ++i) {
        QByteArray b;
        put32(b, 0);
        put8(b, 0);
        put8(b, 0);
        put8(b, 1);
        put8(b, 0);
        b.append(char('A' + i % 26));
        positions.push_back(s.size() + 4);
        s.record(rec::BoundSheet, b);
    }
    s.record(rec::Eof, {});
    // Every BOUNDSHEET offset is set to the one worksheet, which starts right after the globals'
    // EOF.
    for (qsizetype p : positions)
        set32(s.bytes(), p, uint32_t(s.size()));
    s.record(rec::Bof, bof(rec::BofWorksheet));
    for (const auto &[id, body] : records)
        s.record(id, body);
    s.record(rec::Eof, {});
    return s.bytes();
}

QByteArray merges(const std::vector<CellRange> &ranges)
{
    QByteArray b;
    // MERGEDCELLS: a 16-bit count, then each range as first row, last row, first column, last
    // column; CellRange is built in the order first row, first column, last row, last column.
    put16(b, unsigned(ranges.size()));
    for (const CellRange &r : ranges) {
        put16(b, unsigned(r.firstRow));
        put16(b, unsigned(r.lastRow));
        put16(b, unsigned(r.firstCol));
        put16(b, unsigned(r.lastCol));
    }
    return b;
}

} // namespace

TEST(XlsRecords, OverlapsThatWouldMakeReadingSlowAreRefused)
{
    // Forty directory entries sharing one sheet's 6000-byte record, or two ranges each covering
    // the whole sheet, must be refused, while one sheet or non-overlapping ranges read.
    const QByteArray filler(6000, 'x');
    const CellRange whole{0, 0, 65535, 255};
    const struct {
        const char *name;
        QByteArray stream;
        bool readable;
    } cases[] = {
        {"one sheet", sharedSheetStream(1, {{0x00EF, filler}}), true},
        {"sheets sharing their records", sharedSheetStream(40, {{0x00EF, filler}}), false},
        {"merged ranges within the sheet", sharedSheetStream(1, {{rec::MergedCells, merges({{0, 0, 1, 1}, {2, 0, 65535, 255}})}}), true},
        {"merged ranges over the sheet twice", sharedSheetStream(1, {{rec::MergedCells, merges({whole, whole})}}), false},
    };
    for (const auto &c : cases) {
        Workbook book;
        Error error;
        EXPECT_EQ(readWorkbook(buildCompoundFile(QStringLiteral("Workbook"), c.stream), book, error), c.readable)
            << c.name;
        // Only refused cases check the error kind, and each must be Corrupt.
        if (!c.readable) {
            EXPECT_EQ(int(error.kind), int(ErrorKind::Corrupt)) << c.name;
        }
    }
    // A one-cell "merge" means nothing and is dropped.
    Workbook book;
    Error error;
    ASSERT_TRUE(readWorkbook(buildCompoundFile(QStringLiteral("Workbook"),
                                               sharedSheetStream(1, {{rec::MergedCells, merges({{2, 2, 2, 2}, {0, 0, 0, 1}})}})),
                             book, error));
    // The range 2,2..2,2 covers one cell and is dropped, leaving 0,0..0,1 alone.
    EXPECT_EQ(book.sheets.first().merged, (QVector<CellRange>{{0, 0, 0, 1}}));
}
