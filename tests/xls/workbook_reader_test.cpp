/*
 * Checks the xls reader on fixture workbooks and on copies damaged byte by byte: sheet names, cell
 * types and texts, merged ranges and the walk over shown positions, shared strings across CONTINUE
 * records, cached formula results, a version 4 compound file, and broken inputs that must each
 * fail with a given ErrorKind. Damage comes from withMergedRange, from patching header, FAT,
 * directory and mini FAT fields at offsets Layout computes, or from rewrapping an extracted
 * Workbook stream with buildCompoundFile. The helpers check only listed cells, compare range lists
 * as sets, and record each walked position so repeats and out-of-bounds calls fail.
 */
#include "merged_patch.h"
#include "test_support.h"
#include "xls/byte_order.h"
#include "xls/compound_file.h"
#include "xls/workbook_reader.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

#include <iostream>

using namespace pk::xls;
using namespace xlstest;

namespace {

// Reads a fixture by name; a failed read is recorded and the book comes back as the reader left
// it.
Workbook load(const char *name)
{
    Workbook book;
    Error error;
    EXPECT_TRUE(readWorkbookFile(fixture(name), book, error)) << error.message.toStdString();
    return book;
}

struct Expected {
    int row, col;
    CellType type;
    const char *text;
};

// Only the listed positions are checked; other cells may exist.
void expectCells(const Sheet &sheet, const std::vector<Expected> &cells)
{
    for (const Expected &e : cells) {
        const Cell *c = sheet.cell(e.row, e.col);
        ASSERT_NE(c, nullptr) << sheet.name.toStdString() << " " << e.row << "," << e.col;
        EXPECT_EQ(c->text, QString::fromUtf8(e.text)) << e.row << "," << e.col;
        EXPECT_EQ(int(c->type), int(e.type)) << e.row << "," << e.col;
    }
}

// Each range becomes a firstRow,firstCol,lastRow,lastCol key, so order and repeats do not matter;
// tests that count ranges check merged directly.
QSet<QString> rangeSet(const QVector<CellRange> &ranges)
{
    QSet<QString> s;
    for (const CellRange &r : ranges)
        s.insert(QStringLiteral("%1,%2,%3,%4").arg(r.firstRow).arg(r.firstCol).arg(r.lastRow).arg(r.lastCol));
    return s;
}

// The ranges in any order, readable in a failure.
std::string rangesText(const QVector<CellRange> &ranges)
{
    // Sorting makes equal sets give equal text, so a failure prints both lists in a comparable
    // order.
    QStringList l = rangeSet(ranges).values();
    l.sort();
    return l.join(u' ').toStdString();
}

// The texts a sheet shows within rowCount x colCount, as the walk gives
// them; a position given twice or outside the bounds fails the test.
QVector<QStringList> walkedGrid(const Sheet &sheet, int rowCount, int colCount)
{
    // Positions the walk never gives stay empty strings.
    QVector<QStringList> grid(rowCount, QStringList(colCount, QString()));
    QVector<QVector<bool>> seen(rowCount, QVector<bool>(colCount, false));
    sheet.forEachShownCell(rowCount, colCount, [&](int r, int c, const QString &t) {
        if (r < 0 || r >= rowCount || c < 0 || c >= colCount) {
            ADD_FAILURE() << "outside the bounds: " << r << "," << c;
            // An out-of-bounds position is reported and skipped so the grid is never indexed
            // outside its size.
            return;
        }
        EXPECT_FALSE(seen[r][c]) << "given twice: " << r << "," << c;
        // The walk must not call back with empty text; a position with nothing to show is simply
        // not given.
        EXPECT_FALSE(t.isEmpty()) << r << "," << c;
        seen[r][c] = true;
        grid[r][c] = t;
    });
    return grid;
}

} // namespace

TEST(XlsReader, XlwtWorkbookSheetsMergesAndTexts)
{
    const Workbook book = load("xlwt_plan.xls");
    // Hidden sheets are still listed in order; lookup needs the whole name, so 总体 finds nothing.
    EXPECT_EQ(book.sheetNames(), (QStringList{"总体规划", "班级设置", "数字", "隐藏"}));
    EXPECT_TRUE(book.sheet("隐藏")->hidden);
    EXPECT_FALSE(book.sheet("数字")->hidden);
    EXPECT_EQ(book.sheet("总体"), nullptr);

    const Sheet &plan = *book.sheet("总体规划");
    expectCells(plan, {{0, 0, CellType::Text, "班级"},
                       {0, 1, CellType::Text, "语文(语)"},
                       {1, 2, CellType::Text, "教师"},
                       {2, 0, CellType::Text, "初一(1)班"},
                       {2, 1, CellType::Number, "5"},
                       {3, 2, CellType::Text, "李四，王五"},
                       {3, 3, CellType::Text, "3|2"},
                       {3, 4, CellType::Number, "0"}});
    // (1,0) has no cell of its own; it lies under the merged range 0,0..1,0.
    EXPECT_EQ(plan.cell(1, 0), nullptr);
    EXPECT_EQ(rangeSet(plan.merged), (QSet<QString>{"0,0,1,0", "0,1,0,2", "0,3,0,4", "0,5,1,5"}));
    EXPECT_EQ(plan.usedRange(), (CellRange{0, 0, 3, 5}));

    // Inside a merged range every cell reads the range's text.
    EXPECT_EQ(plan.text(1, 0), QString());
    // shownText looks up the covering range and gives its first cell's text, where text gave only
    // the cell's own.
    EXPECT_EQ(plan.shownText(1, 0), QStringLiteral("班级"));
    EXPECT_EQ(plan.shownText(0, 2), QStringLiteral("语文(语)"));
    EXPECT_EQ(plan.shownText(1, 2), QStringLiteral("教师"));
    // The bounds reach one row and one column past the used range, and those positions must stay
    // empty.
    const QVector<QStringList> grid = walkedGrid(plan, 5, 7);
    ASSERT_EQ(grid.size(), 5);
    EXPECT_EQ(grid[0], (QStringList{"班级", "语文(语)", "语文(语)", "数学", "数学", "年级", ""}));
    // Row 1 takes columns 0 and 5 from the ranges above and the rest from its own cells.
    EXPECT_EQ(grid[1], (QStringList{"班级", "正", "教师", "正", "补", "年级", ""}));
    EXPECT_EQ(grid[4], QStringList(7, QString()));
}

// A damaged file's merged range reaching past the format's sheet: the
// header range D1:E1 of the plan rewritten. Rows are 16-bit in the record,
// so no row can pass the last one (65,536); the table holds the last row itself.
TEST(XlsReader, MergedRangesAreKeptInsideTheSheet)
{
    const QByteArray plan = readAll(fixture("xlwt_plan.xls"));
    const CellRange header{0, 3, 0, 4};
    const std::optional<CellRange> dropped;
    // Each written range is in the record's order, rows before columns. A last column past 255,
    // even with its high bit set, is cut to 255; a range whose first column or row lies past its
    // last, that starts past column 255, or that is one cell once cut is dropped; a last row of
    // 65535 is kept.
    const struct {
        const char *name;
        RawRange written;
        std::optional<CellRange> read;
    } cases[] = {
        {"at the last column", {0, 0, 3, 255}, CellRange{0, 3, 0, 255}},
        {"one past the last column", {0, 0, 3, 256}, CellRange{0, 3, 0, 255}},
        {"to column 700", {0, 0, 3, 699}, CellRange{0, 3, 0, 255}},
        {"high bit of the last column flipped", {0, 0, 3, 0x8004}, CellRange{0, 3, 0, 255}},
        {"starting past the last column", {0, 0, 256, 300}, dropped},
        {"one cell once cut back", {0, 0, 255, 700}, dropped},
        {"first column after the last", {0, 0, 4, 3}, dropped},
        {"first row after the last", {1, 0, 3, 4}, dropped},
        {"to the last row", {0, 65535, 3, 4}, CellRange{0, 3, 65535, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Workbook book;
        Error error;
        // withMergedRange changes only the header range, leaving the other three as they were.
        ASSERT_TRUE(readWorkbook(withMergedRange(plan, header, c.written), book, error)) << error.message.toStdString();
        const Sheet &sheet = *book.sheet("总体规划");
        QVector<CellRange> expected{{0, 0, 1, 0}, {0, 1, 0, 2}, {0, 5, 1, 5}};
        if (c.read)
            expected.append(*c.read);
        EXPECT_EQ(rangesText(sheet.merged), rangesText(expected));
        // The cells stay as they were; a kept range shows its text to its last cell.
        EXPECT_EQ(sheet.cells.size(), load("xlwt_plan.xls").sheet("总体规划")->cells.size());
        EXPECT_EQ(sheet.text(0, 3), QStringLiteral("数学"));
        if (c.read)
            EXPECT_EQ(sheet.shownText(c.read->lastRow, c.read->lastCol), QStringLiteral("数学"));
    }
}

// What a sheet shows: its texts, merged texts spread over their ranges. A
// range whose first cell is empty shows nothing, however far it reaches; a
// range hides the cells under it.
TEST(XlsReader, TheShownRangeAndCellsAreWhatShowsNotTheSheetsExtent)
{
    // _ is an empty text, what a position with nothing shown holds.
    const QString A = QStringLiteral("班级"), F = QStringLiteral("5"), _;
    const Cell a1{0, 0, CellType::Text, A, 0};
    const Cell c3{2, 2, CellType::Text, F, 0};
    const QVector<QStringList> cellsAlone{{A, _, _, _}, {_, _, _, _}, {_, _, F, _}, {_, _, _, _}};
    const QVector<QStringList> allA(4, QStringList(4, A));
    // shown is what shownRange returns: a range widens it only when its first cell has text, so
    // 1,1..2,3, starting on an empty cell, also hides 5 at (2,2). inside turns false once a cell
    // or range passes row 65535 or column 255, yet the walk still shows what lies in the 4 x 4
    // grid.
    const struct {
        const char *name;
        QVector<Cell> cells;
        QVector<CellRange> merged;
        CellRange shown;
        bool inside;
        QVector<QStringList> grid; // the first 4 x 4 positions
    } cases[] = {
        {"cells alone", {a1, c3}, {}, CellRange{0, 0, 2, 2}, true, cellsAlone},
        {"nothing", {}, {}, CellRange{}, true, QVector<QStringList>(4, QStringList(4, _))},
        {"a text merged over the whole sheet", {a1, c3}, {{0, 0, 65535, 255}}, CellRange{0, 0, 65535, 255}, true, allA},
        {"an empty range over the rest of the sheet", {a1, c3}, {{3, 0, 65535, 255}}, CellRange{0, 0, 2, 2}, true,
         cellsAlone},
        {"an empty range over a text", {a1, c3}, {{1, 1, 2, 3}}, CellRange{0, 0, 2, 2}, true,
         {{A, _, _, _}, {_, _, _, _}, {_, _, _, _}, {_, _, _, _}}},
        {"a cell past the last row", {a1, Cell{65536, 0, CellType::Text, QStringLiteral("x"), 0}}, {},
         CellRange{0, 0, 65536, 0}, false, {{A, _, _, _}, {_, _, _, _}, {_, _, _, _}, {_, _, _, _}}},
        {"a range past the last column", {a1}, {{0, 0, 0, 699}}, CellRange{0, 0, 0, 699}, false,
         {{A, A, A, A}, {_, _, _, _}, {_, _, _, _}, {_, _, _, _}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        sheet.cells = c.cells;
        sheet.merged = c.merged;
        EXPECT_EQ(sheet.shownRange(), c.shown);
        EXPECT_EQ(sheet.insideFormat(), c.inside);
        EXPECT_EQ(walkedGrid(sheet, 4, 4), c.grid);
    }
}

// Sound workbooks never overlap their merged ranges; a damaged one that does
// shows, at each position, the text of the last range covering it, and the
// walk gives each position once, however many ranges lie over it.
TEST(XlsReader, OverlappingRangesShowTheLastRangesTextOncePerPosition)
{
    const QString A = QStringLiteral("班级"), Y = QStringLiteral("语文"), H = QStringLiteral("横"),
                  V = QStringLiteral("竖"), _;
    const auto cell = [](int r, int c, const QString &t) { return Cell{r, c, CellType::Text, t, 0}; };
    // A position under two ranges takes the later range's text, even an empty one: in the last
    // case 1,0..2,1 starts on an empty cell and blanks (1,0) and (2,1), the first cell of
    // 2,1..3,2, which still spreads 语文 over its other three cells; where the row and column cross,
    // the later column shows 竖.
    const struct {
        const char *name;
        QVector<Cell> cells;
        QVector<CellRange> merged;
        QVector<QStringList> grid;
    } cases[] = {
        {"the same range twice", {cell(0, 0, A)}, {{0, 0, 1, 1}, {0, 0, 1, 1}},
         {{A, A, _, _}, {A, A, _, _}, {_, _, _, _}, {_, _, _, _}}},
        {"a later range over part of an earlier one", {cell(0, 0, A), cell(1, 1, Y)}, {{0, 0, 2, 2}, {1, 1, 3, 3}},
         {{A, A, A, _}, {A, Y, Y, Y}, {A, Y, Y, Y}, {_, Y, Y, Y}}},
        {"an earlier range inside a later one", {cell(0, 0, A), cell(1, 1, Y)}, {{1, 1, 2, 2}, {0, 0, 3, 3}},
         {{A, A, A, A}, {A, A, A, A}, {A, A, A, A}, {A, A, A, A}}},
        {"an empty later range inside a text", {cell(0, 0, A), cell(3, 3, Y)}, {{0, 0, 3, 3}, {1, 1, 2, 2}},
         {{A, A, A, A}, {A, _, _, A}, {A, _, _, A}, {A, A, A, A}}},
        {"a row and a column crossing", {cell(0, 2, V), cell(1, 0, H), cell(3, 0, Y)}, {{1, 0, 1, 3}, {0, 2, 3, 2}},
         {{_, _, V, _}, {H, H, V, H}, {_, _, V, _}, {Y, _, V, _}}},
        {"ranges starting and ending on different rows", {cell(0, 0, A), cell(2, 1, Y)},
         {{0, 0, 1, 0}, {2, 1, 3, 2}, {1, 0, 2, 1}},
         {{A, _, _, _}, {_, _, _, _}, {_, _, Y, _}, {_, Y, Y, _}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        sheet.cells = c.cells;
        sheet.merged = c.merged;
        EXPECT_EQ(walkedGrid(sheet, 4, 4), c.grid);
    }
}

// The damaged workbook that stalled the wizard: each of the 18-class
// school's 16 merged ranges on its plan rewritten as A1:BL16384 (their
// summed area at the reader's bound). The walk gives each of the 1,048,576
// positions once, where spreading each range gave 16 times as many.
TEST(XlsReader, SixteenRangesOverTheSamePositionsAreWalkedOnce)
{
    // The fixture is read from the model tests' directory.
    const QByteArray school = readAll(QStringLiteral(PAIKE_XLS_TEST_DIR "/../model/ntk/fixtures/school_18.xls"));
    Workbook book;
    Error error;
    // The written range is in record order: rows 0..16383, columns 0..63.
    ASSERT_TRUE(readWorkbook(withEveryMergedRange(school, {0, 16383, 0, 63}), book, error)) << error.message.toStdString();
    const Sheet &plan = *book.sheet("总体规划");
    ASSERT_EQ(plan.merged.size(), 16);
    for (const CellRange &m : plan.merged)
        ASSERT_EQ(m, (CellRange{0, 0, 16383, 63}));
    constexpr int rows = 16384, cols = 64;
    std::vector<int> visits(std::size_t(rows) * cols, 0);
    qsizetype calls = 0;
    // The bounds reach 10 past the range, so a position outside it would also be counted.
    plan.forEachShownCell(rows + 10, cols + 10, [&](int r, int c, const QString &t) {
        ++calls;
        if (r < rows && c < cols && t == QStringLiteral("班级"))
            ++visits[std::size_t(r) * cols + c];
    });
    // Exactly one call per position: nothing outside the ranges shows and no position repeats.
    EXPECT_EQ(calls, qsizetype(rows) * cols);
    // Every position shows 班级, the text of the ranges' shared first cell (0,0).
    EXPECT_EQ(std::count(visits.begin(), visits.end(), 1), qsizetype(rows) * cols);
}

TEST(XlsReader, NumbersDatesAndBooleansReadAsShown)
{
    const Workbook book = load("xlwt_plan.xls");
    const Sheet &s = *book.sheet("数字");
    // Numbers print in a general style: integers without a point, exponents for 1E+20 and 2.5E-07,
    // but 123456789012 in full; a date with a time of day adds hours and minutes, and 0.25 at
    // (4,1) stays a Number.
    expectCells(s, {{0, 0, CellType::Number, "0"},
                    {1, 0, CellType::Number, "-7"},
                    {2, 0, CellType::Number, "42"},
                    {3, 0, CellType::Number, "0.1"},
                    {4, 0, CellType::Number, "3.14159"},
                    {5, 0, CellType::Number, "1E+20"},
                    {6, 0, CellType::Number, "123456789012"},
                    {7, 0, CellType::Number, "-0.5"},
                    {8, 0, CellType::Number, "2.5E-07"},
                    {9, 0, CellType::Number, "65536"},
                    {10, 0, CellType::Number, "-123456.75"},
                    {0, 1, CellType::Date, "2024-09-01"},
                    {1, 1, CellType::Date, "2024-09-01 08:30"},
                    {2, 1, CellType::Boolean, "TRUE"},
                    {3, 1, CellType::Boolean, "FALSE"},
                    {4, 1, CellType::Number, "0.25"}});
    // The cell keeps its numeric value beside the text.
    EXPECT_DOUBLE_EQ(s.cell(10, 0)->number, -123456.75);
}

TEST(XlsReader, LongSharedStringTableAcrossContinueRecords)
{
    const Workbook book = load("xlwt_long_sst.xls");
    const Sheet &s = *book.sheet("长表");
    EXPECT_EQ(s.usedRange(), (CellRange{0, 0, 1499, 2}));
    for (int r : {0, 1, 700, 1499}) {
        // Row numbers pad to four digits, so row 700 gives 学生0700.
        EXPECT_EQ(s.text(r, 0), QStringLiteral("学生%1").arg(r, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(s.text(r, 1), QStringLiteral("teacher-%1").arg(r));
    }
    QString cjk, latin;
    // At two bytes each, 6000 CJK characters take 12000 bytes, more than one BIFF8 record body of
    // 8224 bytes holds, so the strings must join across CONTINUE records.
    for (int i = 0; i < 6000; ++i)
        cjk.append(QChar(0x4E00 + i % 500));
    for (int i = 0; i < 9000; ++i)
        latin.append(QChar('a' + i % 26));
    EXPECT_EQ(s.text(0, 2), cjk);
    EXPECT_EQ(s.text(1, 2), latin);
    // 1500 rows of two cells plus the two long strings give 3002 cells.
    EXPECT_EQ(s.cells.size(), 3002);
}

TEST(XlsReader, LibreOfficeFormulasWithCachedResultsInMiniStream)
{
    // A small workbook whose stream lies in the compound file's mini stream, with formulas whose
    // cached results are read as the cell values.
    const Workbook book = load("lo_formulas.xls");
    EXPECT_EQ(book.sheetNames(), (QStringList{"公式", "第二页"}));
    const Sheet &s = *book.sheet("公式");
    expectCells(s, {{0, 0, CellType::Number, "2"},
                    {0, 1, CellType::Number, "42"},
                    {0, 2, CellType::Text, "合并"},
                    {1, 1, CellType::Text, "语文课"},
                    {2, 0, CellType::Number, "0.25"},
                    {2, 1, CellType::Boolean, "TRUE"},
                    {2, 2, CellType::Error, "#DIV/0!"}});
    EXPECT_EQ(s.merged, (QVector<CellRange>{{0, 2, 1, 3}}));
    EXPECT_EQ(s.shownText(1, 3), QStringLiteral("合并"));
    expectCells(*book.sheet("第二页"), {{0, 0, CellType::Text, "B"}});
}

namespace {

// Layout of a version 3 file as far as the corruption cases need it.
struct Layout {
    QByteArray file;
    // The header field at 0x30 is the first directory sector; sector n starts at (n + 1) * 512
    // because the 512-byte header comes first.
    int dirOffset() const { return (int(le32(file.constData() + 0x30)) + 1) * 512; }
    int entryOffset(const QString &name) const
    {
        // Looks through the first four 128-byte entries of that sector; the name length at 0x40
        // counts bytes including the terminating zero, so len / 2 - 1 characters are compared.
        for (int i = 0; i < 4; ++i) {
            const int at = dirOffset() + 128 * i;
            const int len = le16(file.constData() + at + 0x40);
            if (len >= 2 && QString::fromUtf16(reinterpret_cast<const char16_t *>(file.constData() + at), len / 2 - 1) == name)
                return at;
        }
        ADD_FAILURE() << "no entry " << name.toStdString();
        return 0;
    }
    // The first header DIFAT entry, at 0x4C, names the first FAT sector.
    int fatOffset() const { return (int(le32(file.constData() + 0x4C)) + 1) * 512; }
};

// Pulls out the Workbook stream so tests can patch BIFF bytes and rewrap them.
QByteArray streamOf(const QByteArray &file)
{
    CompoundFileReader cf;
    Error e;
    QByteArray s;
    EXPECT_TRUE(cf.open(file, e));
    EXPECT_TRUE(cf.readStream(QStringLiteral("Workbook"), s, e));
    return s;
}

// The same stream in a version 4 file: 4096-byte sectors, the header padded
// to a whole sector, one FAT sector.
QByteArray asVersion4(const QByteArray &stream)
{
    const int ss = 4096;
    const uint32_t dataSectors = uint32_t((stream.size() + ss - 1) / ss);
    QByteArray header(ss, '\0');
    const QByteArray v3 = buildCompoundFile(QStringLiteral("Workbook"), stream);
    // Keeps the signature and fields before 0x4C from the version 3 file, then sets major version
    // 4 and sector shift 12 for 4096-byte sectors.
    header.replace(0, 0x4C, v3.left(0x4C));
    set16(header, 0x1A, 4);
    set16(header, 0x1E, 12);
    set32(header, 0x2C, 1); // one FAT sector: sector 0
    set32(header, 0x30, 1); // directory: sector 1
    // No mini FAT and no DIFAT sectors: their start sectors are end of chain and their counts 0.
    set32(header, 0x3C, 0xFFFFFFFE);
    set32(header, 0x40, 0);
    set32(header, 0x44, 0xFFFFFFFE);
    set32(header, 0x48, 0);
    // Of the 109 header DIFAT entries only the first is used, naming sector 0; the rest are free.
    for (int i = 0; i < 109; ++i)
        set32(header, 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    QByteArray fat;
    // Sector 0 is marked as a FAT sector and sector 1, the directory, ends its own chain; data
    // sectors start at 2, each entry pointing to the next.
    put32(fat, 0xFFFFFFFD);
    put32(fat, 0xFFFFFFFE);
    for (uint32_t i = 0; i < dataSectors; ++i)
        put32(fat, i + 1 < dataSectors ? 3 + i : 0xFFFFFFFE);
    // The unused FAT entries are filled as free.
    fat.append(ss - fat.size(), '\xFF');
    // Takes the first 512 bytes of the version 3 directory, its first four entries.
    QByteArray dir = v3.mid((int(le32(v3.constData() + 0x30)) + 1) * 512, 512);
    set32(dir, 0x74, 0xFFFFFFFE); // root: no mini stream
    set32(dir, 0x78, 0);
    // The second entry's stream now starts at sector 2; its size field is kept from the version 3
    // file.
    set32(dir, 128 + 0x74, 2);
    dir.append(ss - dir.size(), '\0');
    QByteArray data = stream;
    data.append(int(dataSectors) * ss - data.size(), '\0');
    return header + fat + dir + data;
}

QByteArray withRecordAfterBof(const QByteArray &stream, uint16_t id, const QByteArray &body)
{
    QByteArray rec;
    put16(rec, id);
    put16(rec, unsigned(body.size()));
    rec.append(body);
    // The first BOF ends after its 4-byte header and its body length.
    const int bofEnd = 4 + le16(stream.constData() + 2);
    QByteArray out = stream;
    out.insert(bofEnd, rec);
    // Sheet offsets in BOUNDSHEET records move with the insertion.
    for (int pos = bofEnd + rec.size(); pos + 4 <= out.size();) {
        const uint16_t rid = le16(out.constData() + pos);
        const int len = le16(out.constData() + pos + 2);
        if (rid == 0x0085)
            set32(out, pos + 4, le32(out.constData() + pos + 4) + uint32_t(rec.size()));
        // Offsets are moved only up to the globals' EOF, after which no BOUNDSHEET record comes.
        if (rid == 0x000A)
            break;
        pos += 4 + len;
    }
    return out;
}

} // namespace

TEST(XlsReader, Version4CompoundFile)
{
    const QByteArray stream = streamOf(readAll(fixture("xlwt_plan.xls")));
    Workbook book;
    Error error;
    ASSERT_TRUE(readWorkbook(asVersion4(stream), book, error)) << error.message.toStdString();
    EXPECT_EQ(book.sheet("总体规划")->text(2, 2), QStringLiteral("张三"));
}

TEST(XlsReader, BrokenFilesGiveAClearErrorAndNoHang)
{
    const QByteArray plan = readAll(fixture("xlwt_plan.xls"));
    const QByteArray formulas = readAll(fixture("lo_formulas.xls"));
    const QByteArray stream = streamOf(plan);
    Layout l{plan};

    QByteArray biff5 = stream;
    // Offset 4 is the BOF body's version word; 0x0500 marks BIFF5.
    set16(biff5, 4, 0x0500);
    QByteArray notGlobals = stream;
    // Offset 6 is the substream type, set to one that is not globals.
    set16(notGlobals, 6, 0x0010);

    // The Workbook entry's start sector, at 0x74 in its directory entry.
    const uint32_t start = le32(plan.constData() + l.entryOffset("Workbook") + 0x74);
    QByteArray fatCycle = plan;
    set32(fatCycle, l.fatOffset() + 4 * int(start) + 4, start); // second sector points back to the first
    QByteArray fatOutOfRange = plan;
    // The first sector's FAT entry points far past the file's sectors.
    set32(fatOutOfRange, l.fatOffset() + 4 * int(start), 0x00FFFFF0);
    QByteArray fatCountTooBig = plan;
    // A FAT sector count no file of this size could hold.
    set32(fatCountTooBig, 0x2C, 0x7FFFFFFF);
    // More FAT sectors than the header lists, and a DIFAT sector that names itself as the next.
    QByteArray difatLoop = buildCompoundFile(QStringLiteral("Workbook"), QByteArray(160 * 1024, 'x'));
    // 240 FAT sectors exceed the 109 the header lists, so the DIFAT chain from sector 5, at offset
    // 6 * 512, is followed; its 127 entries name sector 0 and its next-pointer names 5 again.
    set32(difatLoop, 0x2C, 240);
    set32(difatLoop, 0x44, 5);
    for (int i = 0; i < 127; ++i)
        set32(difatLoop, 6 * 512 + 4 * i, 0);
    set32(difatLoop, 6 * 512 + 4 * 127, 5);
    QByteArray sizeTooBig = plan;
    // A stream size far past the file's end.
    set32(sizeTooBig, l.entryOffset("Workbook") + 0x78, 0x7FFFFFFF);
    QByteArray noWorkbook = plan;
    // Changing the name's first character leaves no entry called Workbook.
    noWorkbook[l.entryOffset("Workbook")] = 'X';
    QByteArray badSector = plan;
    // A sector shift of 10 gives 1024-byte sectors, which version 3 does not allow.
    set16(badSector, 0x1E, 10);
    Layout lf{formulas};
    QByteArray miniCycle = formulas;
    {
        const int miniFat = (int(le32(formulas.constData() + 0x3C)) + 1) * 512;
        // The first mini FAT entry points to mini sector 0, itself.
        set32(miniCycle, miniFat, 0);
    }
    QByteArray sheetOffsetPastEnd = stream;
    // Only the first BOUNDSHEET offset is moved past the stream's end.
    for (int pos = 0; pos + 4 <= sheetOffsetPastEnd.size();) {
        if (le16(sheetOffsetPastEnd.constData() + pos) == 0x0085) {
            set32(sheetOffsetPastEnd, pos + 4, 0x00FFFFFF);
            break;
        }
        pos += 4 + le16(sheetOffsetPastEnd.constData() + pos + 2);
    }
    QByteArray filePass;
    // A FILEPASS body: a first word of 1, then 52 zero bytes.
    put16(filePass, 1);
    filePass.append(52, '\0');

    // Each broken input maps to one ErrorKind: a zip header reads as Xlsx, BIFF5 streams and a
    // bare old BOF outside a compound file as Biff5, a FILEPASS record or an EncryptedPackage
    // stream as Encrypted, inputs without a usable Workbook stream or globals as NotWorkbook, and
    // structural damage as Corrupt.
    const struct {
        const char *name;
        QByteArray file;
        ErrorKind kind;
    } cases[] = {
        {"empty", QByteArray(), ErrorKind::NotWorkbook},
        {"text", QByteArray("班级,年级\n初一,1\n"), ErrorKind::NotWorkbook},
        {"xlsx", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(600, '\0'), ErrorKind::Xlsx},
        {"header only", plan.left(512), ErrorKind::Corrupt},
        {"truncated", plan.left(plan.size() / 2), ErrorKind::Corrupt},
        {"sector size", badSector, ErrorKind::Corrupt},
        {"FAT cycle", fatCycle, ErrorKind::Corrupt},
        {"FAT out of range", fatOutOfRange, ErrorKind::Corrupt},
        {"FAT count", fatCountTooBig, ErrorKind::Corrupt},
        {"DIFAT loop", difatLoop, ErrorKind::Corrupt},
        {"stream size", sizeTooBig, ErrorKind::Corrupt},
        {"mini FAT cycle", miniCycle, ErrorKind::Corrupt},
        {"no Workbook stream", noWorkbook, ErrorKind::NotWorkbook},
        {"Excel 5 Book stream", buildCompoundFile(QStringLiteral("Book"), biff5), ErrorKind::Biff5},
        {"BIFF5 BOF", buildCompoundFile(QStringLiteral("Workbook"), biff5), ErrorKind::Biff5},
        {"Excel 4 file", QByteArray("\x09\x04\x06\x00\x00\x00\x10\x00\x00\x00", 10) + QByteArray(600, '\0'),
         ErrorKind::Biff5},
        {"no globals", buildCompoundFile(QStringLiteral("Workbook"), notGlobals), ErrorKind::NotWorkbook},
        {"stream cut", buildCompoundFile(QStringLiteral("Workbook"), stream.left(300)), ErrorKind::Corrupt},
        {"sheet offset", buildCompoundFile(QStringLiteral("Workbook"), sheetOffsetPastEnd), ErrorKind::Corrupt},
        {"password", buildCompoundFile(QStringLiteral("Workbook"), withRecordAfterBof(stream, 0x002F, filePass)),
         ErrorKind::Encrypted},
        {"encrypted package", buildCompoundFile(QStringLiteral("EncryptedPackage"), stream), ErrorKind::Encrypted},
    };
    for (const auto &c : cases) {
        Workbook book;
        Error error;
        EXPECT_FALSE(readWorkbook(c.file, book, error)) << c.name;
        EXPECT_EQ(int(error.kind), int(c.kind)) << c.name << ": " << error.message.toStdString();
        // Every failure must carry a message and leave the book without sheets.
        EXPECT_FALSE(error.message.isEmpty()) << c.name;
        EXPECT_TRUE(book.sheets.isEmpty()) << c.name;
        // Setting XLS_SHOW_ERRORS prints each message.
        if (qEnvironmentVariableIsSet("XLS_SHOW_ERRORS"))
            std::cout << c.name << ": " << error.message.toStdString() << "\n";
    }
}

TEST(XlsReader, LoopingDirectoryTreeStillFindsTheStream)
{
    QByteArray plan = readAll(fixture("xlwt_plan.xls"));
    Layout l{plan};
    const int entry = l.entryOffset("Workbook");
    // The entry's index is its distance from the directory start in 128-byte steps.
    const uint32_t self = uint32_t((entry - l.dirOffset()) / 128);
    // The left sibling points at the entry itself and the right one back at the root, so a walk
    // that revisits entries would loop; the stream must still be found.
    set32(plan, entry + 0x44, self);
    set32(plan, entry + 0x48, 0); // back to the root
    Workbook book;
    Error error;
    ASSERT_TRUE(readWorkbook(plan, book, error)) << error.message.toStdString();
    EXPECT_EQ(book.sheets.size(), 4);
}

TEST(XlsReader, BiffEightUnderTheOldStreamNameIsRead)
{
    const QByteArray plan = readAll(fixture("xlwt_plan.xls"));
    CompoundFileReader cf;
    Error error;
    ASSERT_TRUE(cf.open(plan, error));
    QByteArray stream;
    ASSERT_TRUE(cf.readStream(QStringLiteral("Workbook"), stream, error));
    Workbook book;
    // Under the name Book a BIFF8 stream is still read, while BIFF5 under Book fails in the
    // broken-file cases.
    ASSERT_TRUE(readWorkbook(buildCompoundFile(QStringLiteral("Book"), stream), book, error))
        << error.message.toStdString();
    EXPECT_EQ(book.sheets.size(), 4);
}

TEST(XlsReader, MissingFileIsAnIoError)
{
    Workbook book;
    Error error;
    EXPECT_FALSE(readWorkbookFile(QStringLiteral("/nonexistent/计划.xls"), book, error));
    EXPECT_EQ(error.kind, ErrorKind::Io);
    // The message names the file that could not be opened.
    EXPECT_TRUE(error.message.contains(QStringLiteral("计划.xls")));
}
