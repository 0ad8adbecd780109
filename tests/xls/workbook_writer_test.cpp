/*
 * Checks the BIFF workbook writer by building workbooks, saving them and reading them back in
 * several ways: with the project's own reader, through an xlrd JSON dump, through a LibreOffice
 * CSV conversion, and by reading compound-file header fields and the Workbook stream's records
 * directly. fillTimetable builds a shared two-sheet fixture that several tests reuse. sheetNamed
 * and formatAt pick a sheet and a cell's format out of the xlrd dump. The remaining tests push the
 * writer's limits: long shared strings, thousands of merges, streams large enough to need DIFAT
 * sectors, tiny streams kept in the mini stream, refused inputs, failing disks that must leave the
 * old file untouched, and automatically grown row heights.
 */
#include "failing_save_file.h"
#include "file_size_limit.h"
#include "test_support.h"
#include "xls/biff_records.h"
#include "xls/byte_order.h"
#include "xls/compound_file.h"
#include "xls/workbook_reader.h"
#include "xls/workbook_writer.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

using namespace pk::xls;
using namespace xlstest;

namespace {

// Builds a deterministic CJK string of length characters by cycling through 2000 code points from
// U+4E00. For example, seed 1 gives U+4E01 and then U+4E08, because (i*7+seed)%2000 is 1 and then
// 8. Different seeds give different strings, so each row's text is distinct.
QString chineseText(int length, int seed)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s.append(QChar(0x4E00 + (i * 7 + seed) % 2000));
    return s;
}

// A timetable-shaped workbook: merged titles, day headers, formatted columns,
// blocks outlined with borders.
void fillTimetable(WorkbookWriter &book)
{
    SheetWriter &all = book.addSheet(QStringLiteral("班级总课表"));
    const int days = 5, periods = 3;
    all.setText(0, 1, QStringLiteral("PK排课班级总课表"));
    // The title spans column 1 through days*periods+1. Here that is 5*3+1 = 16, which is the last
    // column of the fifth day.
    const CellRange title{0, 1, 0, days * periods + 1};
    all.merge(title);
    all.formatRange(title, [](CellFormat &f) {
        f.font.name = QStringLiteral("楷体");
        f.font.setPoints(20);
        f.font.bold = true;
        f.centre();
        f.top = Border::Medium;
        f.bottom = Border::Thin;
    });
    for (int d = 0; d < days; ++d) {
        // Day d covers its three period columns: d=0 gives columns 2..4, and d=4 gives columns
        // 14..16. Together with the title this makes the six merges the first test expects.
        const CellRange day{1, d * periods + 2, 1, (d + 1) * periods + 1};
        all.setText(1, day.firstCol, QStringLiteral("星期%1").arg(d + 1));
        all.merge(day);
        all.formatRange(day, [](CellFormat &f) { f.centre(); });
        for (int h = 0; h < periods; ++h) {
            const int col = d * periods + 2 + h;
            // The column format starts from the workbook default, so only centring and wrapping
            // differ. xlrd later reports the default font at height 220 in these columns.
            CellFormat f = book.defaultFormat();
            f.centre();
            f.wrap = true;
            all.setColumnFormat(col, f);
            all.setColumnWidth(col, 7);
            all.setText(2, col, QStringLiteral("第%1节").arg(h + 1));
        }
    }
    all.setText(3, 1, QStringLiteral("初一(1)班"));
    all.setText(3, 2, QStringLiteral("语文\r\n(张三)"));
    all.setNumber(3, 3, 42);
    all.setNumber(3, 4, -2.5);
    // The test reads this height back as 600 in xlrd's rowheights, which are twentieths of a
    // point.
    all.setRowHeight(3, 30);

    SheetWriter &blocks = book.addSheet(QStringLiteral("班级调课记录"));
    CellFormat bold = book.defaultFormat();
    bold.font.bold = true;
    // Column 1 is bold by default, so any cell written there without its own format comes out
    // bold.
    blocks.setColumnFormat(1, bold);
    blocks.setColumnWidth(1, 20);
    blocks.setText(0, 1, QStringLiteral("初一(1)班调课记录"));
    blocks.merge({0, 1, 0, 3});
    blocks.setText(1, 1, QStringLiteral("调课时间"));
    blocks.setText(1, 2, QStringLiteral("原上课(调整前)"));
    blocks.setText(1, 3, QStringLiteral("改上课(调整后)"));
    blocks.setText(2, 1, QStringLiteral("星期一第1节"));
    // Only the edge cells of rows 1..3 and columns 1..3 get thick sides. Corner cells get two
    // thick sides, and the centre cell (2,2) gets none, as the border table in the first test
    // checks.
    blocks.outline({1, 1, 3, 3}, Border::Thick);
    CellFormat small = book.defaultFormat();
    small.font.setPoints(7);
    small.font.italic = true;
    // This format is set on the cell itself and replaces the bold column format rather than adding
    // to it. That is why (2,2) reads back 7-point, italic and not bold.
    blocks.setFormat(2, 2, small);
    blocks.setText(2, 2, QStringLiteral("数学(李四)"));
}

// Searches the dump's sheets by name. On a miss it records a non-fatal failure and returns an
// empty object, so later lookups just yield empty values and fail their own checks instead of
// crashing.
QJsonObject sheetNamed(const QJsonObject &dump, const QString &name)
{
    for (const QJsonValue &v : dump.value("sheets").toArray())
        if (v.toObject().value("name").toString() == name)
            return v.toObject();
    ADD_FAILURE() << "xlrd sees no sheet " << name.toStdString();
    return {};
}

// Formats are keyed by "row,col", for example "0,16". A cell with no entry gives an empty object.
QJsonObject formatAt(const QJsonObject &sheet, int row, int col)
{
    return sheet.value("formats").toObject().value(QStringLiteral("%1,%2").arg(row).arg(col)).toObject();
}

} // namespace

TEST(XlsWriter, TimetableReadBackByOwnReaderAndXlrd)
{
    WorkbookWriter book;
    fillTimetable(book);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("结果输出.xls"));
    Error error;
    ASSERT_TRUE(book.save(path, error)) << error.message.toStdString();

    Workbook back;
    ASSERT_TRUE(readWorkbookFile(path, back, error)) << error.message.toStdString();
    EXPECT_EQ(back.sheetNames(), (QStringList{"班级总课表", "班级调课记录"}));
    const Sheet &all = *back.sheet("班级总课表");
    EXPECT_EQ(all.text(0, 1), QStringLiteral("PK排课班级总课表"));
    // shownText of a cell inside a merge gives the text of the merge's top-left cell. Cell (0,9)
    // lies inside the title, and (1,4) lies inside day 1's columns 2..4.
    EXPECT_EQ(all.shownText(0, 9), QStringLiteral("PK排课班级总课表"));
    EXPECT_EQ(all.shownText(1, 4), QStringLiteral("星期1"));
    EXPECT_EQ(all.text(3, 2), QStringLiteral("语文\r\n(张三)"));
    // Numbers read back as their shortest text, so 42 gives "42" and -2.5 gives "-2.5".
    EXPECT_EQ(all.text(3, 3), QStringLiteral("42"));
    EXPECT_EQ(all.text(3, 4), QStringLiteral("-2.5"));
    EXPECT_EQ(all.merged.size(), 6);
    EXPECT_EQ(all.usedRange(), (CellRange{0, 1, 3, 16}));
    // Formatted empty cells under merges are written but are no cells of the reader.
    EXPECT_EQ(all.cell(0, 5), nullptr);

    const QJsonObject dump = xlrdDump(path);
    const QJsonObject x = sheetNamed(dump, "班级总课表");
    EXPECT_EQ(x.value("merged").toArray().first().toArray(), (QJsonArray{0, 1, 0, 16}));
    const QJsonObject t = formatAt(x, 0, 1);
    EXPECT_EQ(t.value("font").toString(), QStringLiteral("楷体"));
    // Heights are in twentieths of a point, so the 20-point title gives 400 and the default
    // 11-point font gives 220.
    EXPECT_EQ(t.value("height").toInt(), 400);
    EXPECT_TRUE(t.value("bold").toBool());
    EXPECT_EQ(t.value("hor").toString(), "center");
    EXPECT_EQ(t.value("vert").toString(), "center");
    EXPECT_EQ(t.value("top").toString(), "medium");
    EXPECT_EQ(t.value("bottom").toString(), "thin");
    EXPECT_EQ(t.value("left").toString(), "none");
    // The blank cells of the merged title carry the same format.
    EXPECT_EQ(formatAt(x, 0, 16), t);
    // Cells in a formatted column take the column's format.
    const QJsonObject p = formatAt(x, 2, 2);
    EXPECT_EQ(p.value("hor").toString(), "center");
    EXPECT_TRUE(p.value("wrap").toBool());
    EXPECT_EQ(p.value("font").toString(), QStringLiteral("宋体"));
    EXPECT_EQ(p.value("height").toInt(), 220);
    // Column 1 of the first sheet has no column format, so its cells keep general horizontal
    // alignment.
    EXPECT_EQ(formatAt(x, 3, 1).value("hor").toString(), "general");
    EXPECT_EQ(x.value("colwidths").toObject().value("2").toInt(), 7 * 256);
    EXPECT_EQ(x.value("rowheights").toObject().value("3").toInt(), 600);
    bool found42 = false;
    for (const QJsonValue &c : x.value("cells").toArray())
        found42 = found42 || c.toArray() == QJsonArray{3, 3, "42.0", 2};
    EXPECT_TRUE(found42);

    const QJsonObject b = sheetNamed(dump, "班级调课记录");
    EXPECT_TRUE(formatAt(b, 0, 1).value("bold").toBool());
    EXPECT_EQ(b.value("colwidths").toObject().value("1").toInt(), 20 * 256);
    const struct {
        int row, col;
        const char *top, *bottom, *left, *right;
    } borders[] = {
        {1, 1, "thick", "none", "thick", "none"},
        {1, 3, "thick", "none", "none", "thick"},
        {2, 2, "none", "none", "none", "none"},
        {3, 1, "none", "thick", "thick", "none"},
        {3, 3, "none", "thick", "none", "thick"},
    };
    for (const auto &e : borders) {
        const QJsonObject f = formatAt(b, e.row, e.col);
        EXPECT_EQ(f.value("top").toString(), e.top) << e.row << "," << e.col;
        EXPECT_EQ(f.value("bottom").toString(), e.bottom) << e.row << "," << e.col;
        EXPECT_EQ(f.value("left").toString(), e.left) << e.row << "," << e.col;
        EXPECT_EQ(f.value("right").toString(), e.right) << e.row << "," << e.col;
    }
    const QJsonObject smallFont = formatAt(b, 2, 2);
    EXPECT_EQ(smallFont.value("height").toInt(), 140);
    EXPECT_FALSE(smallFont.value("bold").toBool()); // an explicit format wins over the column's
}

TEST(XlsWriter, LongStringsAndManyMergesSplitAcrossRecords)
{
    WorkbookWriter book;
    SheetWriter &s = book.addSheet(QStringLiteral("长表"));
    QStringList texts;
    for (int i = 0; i < 3000; ++i)
        texts << (i % 3 == 0 ? QStringLiteral("教师%1").arg(i) : QStringLiteral("t%1").arg(i));
    // At 20000 UTF-16 characters this text needs more than 40000 bytes, far beyond one 8224-byte
    // record, so it must continue across records. Row 11 is pure Latin text, and row 13 is sized
    // to cross a record boundary.
    texts[10] = chineseText(20000, 1);
    texts[11] = QString(9000, QLatin1Char('x'));
    texts[12] = QString(); // an empty text is no cell
    texts[13] = chineseText(4111, 2); // a string that straddles a record end
    for (int i = 0; i < texts.size(); ++i)
        s.setText(i, 0, texts[i]);
    s.setText(3000, 0, QStringLiteral("教师0")); // shared with row 0
    // 2100 ranges exceed the 1026 ranges one MERGEDCELLS record may hold, so they are written as
    // several records.
    for (int i = 0; i < 2100; ++i)
        s.merge({i, 1, i, 2});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xls"));
    Error error;
    ASSERT_TRUE(book.save(path, error)) << error.message.toStdString();
    Workbook back;
    ASSERT_TRUE(readWorkbookFile(path, back, error)) << error.message.toStdString();
    const Sheet &r = back.sheets.first();
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_EQ(r.text(i, 0), texts[i]) << i;
    EXPECT_EQ(r.text(3000, 0), QStringLiteral("教师0"));
    EXPECT_EQ(r.merged.size(), 2100);

    const QJsonObject x = xlrdDump(path).value("sheets").toArray().first().toObject();
    EXPECT_EQ(x.value("merged").toArray().size(), 2100);
    const QJsonArray cells = x.value("cells").toArray();
    // 3001 rows are written, but row 12 has an empty text and is therefore no cell, which leaves
    // 3000.
    EXPECT_EQ(cells.size(), 3000);
    for (const QJsonValue &v : cells) {
        const QJsonArray c = v.toArray();
        // Row 3000 is past the end of texts, so value() falls back to its default, "教师0".
        ASSERT_EQ(c[2].toString(), texts.value(c[0].toInt(), QStringLiteral("教师0"))) << c[0].toInt();
    }
}

TEST(XlsWriter, LargeStreamListsAllocationTablesInDifatSectors)
{
    // About 8 MB of text: more allocation table sectors than the header holds.
    WorkbookWriter book;
    SheetWriter &s = book.addSheet(QStringLiteral("大"));
    // 130 texts of 30000 characters come to about 7.8 MB in UTF-16. Each 512-byte allocation table
    // sector maps 128 sectors, or 64 KB, so about 120 table sectors are needed.
    for (int i = 0; i < 130; ++i)
        s.setText(i, 0, chineseText(30000, i));
    QByteArray bytes;
    Error error;
    ASSERT_TRUE(book.toBytes(bytes, error));
    // Offset 0x2C of the compound file header holds the number of allocation table sectors. The
    // header itself lists only 109 of them, and the DIFAT sector count at 0x48 must cover the
    // rest.
    EXPECT_GT(le32(bytes.constData() + 0x2C), 109u);
    EXPECT_GT(le32(bytes.constData() + 0x48), 0u);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xls"));
    writeAll(path, bytes);

    Workbook back;
    ASSERT_TRUE(readWorkbook(bytes, back, error)) << error.message.toStdString();
    EXPECT_EQ(back.sheets.first().text(129, 0), chineseText(30000, 129));
    const QJsonArray cells = xlrdDump(path).value("sheets").toArray().first().toObject().value("cells").toArray();
    ASSERT_EQ(cells.size(), 130);
    EXPECT_EQ(cells.last().toArray()[2].toString(), chineseText(30000, 129));
}

TEST(XlsWriter, SmallWorkbookSitsInTheMiniStream)
{
    WorkbookWriter book;
    book.addSheet(QStringLiteral("小")).setText(0, 0, QStringLiteral("一"));
    QByteArray bytes;
    Error error;
    ASSERT_TRUE(book.toBytes(bytes, error));
    EXPECT_LT(bytes.size(), 4096 + 2048); // header, tables, directory and the stream in 64-byte pieces
    // Offset 0x3C is the first mini allocation table sector. 0xFFFFFFFE marks an end of chain,
    // meaning there is no mini table, so any other value shows the stream went into the mini
    // stream.
    EXPECT_NE(le32(bytes.constData() + 0x3C), 0xFFFFFFFEu);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.xls"));
    writeAll(path, bytes);
    const QJsonObject x = xlrdDump(path).value("sheets").toArray().first().toObject();
    EXPECT_EQ(x.value("cells").toArray(), (QJsonArray{QJsonArray{0, 0, "一", 1}}));
}

TEST(XlsWriter, LimitsAndNamesAreRefusedWithAClearError)
{
    const struct {
        const char *name;
        std::function<void(WorkbookWriter &)> fill;
        ErrorKind kind;
    } cases[] = {
        {"row 65536", [](WorkbookWriter &b) { b.addSheet("a").setText(65536, 0, "x"); }, ErrorKind::TooLarge},
        {"column 256", [](WorkbookWriter &b) { b.addSheet("a").setNumber(0, 256, 1); }, ErrorKind::TooLarge},
        {"negative row", [](WorkbookWriter &b) { b.addSheet("a").setText(-1, 0, "x"); }, ErrorKind::TooLarge},
        {"merge past the end", [](WorkbookWriter &b) { b.addSheet("a").merge({0, 250, 0, 300}); }, ErrorKind::TooLarge},
        {"column width past the end", [](WorkbookWriter &b) { b.addSheet("a").setColumnWidth(256, 3); }, ErrorKind::TooLarge},
        {"text too long", [](WorkbookWriter &b) { b.addSheet("a").setText(0, 0, QString(32768, 'x')); }, ErrorKind::TooLarge},
        {"no sheet", [](WorkbookWriter &) {}, ErrorKind::Invalid},
        {"empty name", [](WorkbookWriter &b) { b.addSheet(""); }, ErrorKind::Invalid},
        {"32 characters", [](WorkbookWriter &b) { b.addSheet(QString(32, u'课')); }, ErrorKind::Invalid},
        {"slash", [](WorkbookWriter &b) { b.addSheet("班/级"); }, ErrorKind::Invalid},
        {"same name", [](WorkbookWriter &b) { b.addSheet("Sheet"); b.addSheet("SHEET"); }, ErrorKind::Invalid},
        {"overlapping merges", [](WorkbookWriter &b) { auto &s = b.addSheet("a"); s.merge({0, 0, 1, 1}); s.merge({1, 1, 2, 2}); },
         ErrorKind::Invalid},
    };
    // Each case fills a fresh writer. Every bad value is accepted by the setter and only refused
    // when toBytes runs, with the expected kind and a non-empty message.
    for (const auto &c : cases) {
        WorkbookWriter book;
        c.fill(book);
        QByteArray bytes;
        Error error;
        EXPECT_FALSE(book.toBytes(bytes, error)) << c.name;
        EXPECT_EQ(int(error.kind), int(c.kind)) << c.name << ": " << error.message.toStdString();
        EXPECT_FALSE(error.message.isEmpty()) << c.name;
    }
    WorkbookWriter ok;
    // The largest accepted values: a 31-character sheet name and the cell at row 65535, column
    // 255.
    ok.addSheet(QString(31, u'课')).setText(65535, 255, "x");
    QByteArray bytes;
    Error error;
    EXPECT_TRUE(ok.toBytes(bytes, error)) << error.message.toStdString();
}

TEST(XlsWriter, FailedWritesLeaveTheOldFileAndSayWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.xls"));
    writeAll(path, "old contents");

    WorkbookWriter bad;
    // Row 70000 is refused while the bytes are being built, so the existing file is never touched.
    bad.addSheet(QStringLiteral("a")).setText(70000, 0, QStringLiteral("x"));
    Error error;
    EXPECT_FALSE(bad.save(path, error));
    EXPECT_EQ(readAll(path), QByteArray("old contents"));

    WorkbookWriter good;
    good.addSheet(QStringLiteral("a")).setText(0, 0, QStringLiteral("x"));
    pktest::FailingSaveFile full(dir.filePath(QStringLiteral("full.xls")), {pktest::FailAt::Write, 100});
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    // The message carries the device's own error text, not just a generic failure.
    EXPECT_FALSE(good.write(full, error));
    EXPECT_EQ(error.kind, ErrorKind::Io);
    EXPECT_TRUE(error.message.contains(QStringLiteral("No space left on device"))) << error.message.toStdString();

    EXPECT_FALSE(good.save(dir.filePath(QStringLiteral("no/such/folder/x.xls")), error));
    EXPECT_EQ(error.kind, ErrorKind::Io);

    // A good save after the failures still replaces the old file.
    ASSERT_TRUE(good.save(path, error));
    Workbook back;
    ASSERT_TRUE(readWorkbookFile(path, back, error));
    EXPECT_EQ(back.sheets.first().text(0, 0), QStringLiteral("x"));
}

class XlsSaveFailure : public testing::TestWithParam<pktest::SaveFailure> {};

// However the disk fails, the old workbook stays whole, nothing is left
// beside it, and the message names the file.
TEST_P(XlsSaveFailure, KeepsTheOldFileAndNamesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("课表.xls"));
    WorkbookWriter old;
    fillTimetable(old);
    Error error;
    ASSERT_TRUE(old.save(path, error)) << error.message.toStdString();
    const QByteArray before = readAll(path);
    const QStringList entries = pktest::folderEntries(dir.path());

    WorkbookWriter book;
    book.addSheet(QStringLiteral("新")).setText(0, 0, QStringLiteral("x"));
    {
        // The failure is active only inside this scope, so the following reads and folder listing
        // run on a working disk.
        pktest::ScopedFailingSaves failing(GetParam());
        EXPECT_FALSE(book.save(path, error));
    }
    EXPECT_EQ(readAll(path), before);
    // An unchanged folder listing shows that no temporary file is left beside the workbook.
    EXPECT_EQ(pktest::folderEntries(dir.path()), entries);
    EXPECT_EQ(error.kind, ErrorKind::Io);
    EXPECT_TRUE(pktest::isRefusal(error.message, QStringLiteral("文件读写失败:") + path)) << error.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Points, XlsSaveFailure, testing::ValuesIn(pktest::kSaveFailures),
                         pktest::saveFailureName);

// A disk that fills up under a small workbook, which Qt still holds in its
// buffer when the save is finished.
TEST(XlsWriter, ADiskThatFillsUpKeepsTheOldWorkbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("课表.xls"));
    writeAll(path, "old contents");
    const QStringList entries = pktest::folderEntries(dir.path());
    WorkbookWriter book;
    fillTimetable(book);
    QByteArray bytes;
    Error error;
    ASSERT_TRUE(book.toBytes(bytes, error));
    // The workbook must be this small for the whole file to stay in Qt's buffer until the save
    // completes, as the comment above describes.
    ASSERT_LT(bytes.size(), 16 * 1024);
    const auto refused = [&] {
        Error e;
        return !book.save(path, e) && e.kind == ErrorKind::Io && e.message == QStringLiteral("文件读写失败:") + path + QStringLiteral("（超出文件大小限制）");
    };
    // Runs the save with a file size limit of half the workbook's size, so the write cannot
    // complete. It expects the Io error whose message carries the size-limit suffix.
    EXPECT_EQ(pktest::saveUnderFileSizeLimit(rlim_t(bytes.size() / 2), refused), pktest::ChildSave::Refused);
    EXPECT_EQ(readAll(path), QByteArray("old contents"));
    EXPECT_EQ(pktest::folderEntries(dir.path()), entries);
}

TEST(XlsWriter, LibreOfficeOpensTheWorkbook)
{
    WorkbookWriter book;
    fillTimetable(book);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("timetable.xls"));
    Error error;
    ASSERT_TRUE(book.save(path, error)) << error.message.toStdString();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The start line and arguments below convert the saved workbook to CSV in dir, and the test
    // waits up to 180000 ms, or three minutes, for the conversion.
    env.insert(QStringLiteral("HOME"), dir.path()); // a fresh profile, no clash with a running office
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("soffice"), {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                        QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                                        QStringLiteral("--outdir"), dir.path(), path});
    ASSERT_TRUE(p.waitForStarted()) << "soffice missing (libreoffice-calc-nogui comes with scripts/setup)";
    ASSERT_TRUE(p.waitForFinished(180000));
    const QString csv = QString::fromUtf8(readAll(dir.filePath(QStringLiteral("timetable.csv"))));
    const QStringList lines = csv.split(u'\n');
    ASSERT_GE(lines.size(), 4) << csv.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(",\"PK排课班级总课表\","))) << lines[0].toStdString();
    // Cells covered by a merge appear as empty fields. Day 1 sits in column 2, columns 3 and 4 are
    // empty, and day 2 follows in column 5.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(",,\"星期1\",,,\"星期2\""))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral(",,\"第1节\",\"第2节\",\"第3节\",\"第1节\""))) << lines[2].toStdString();
    // The \r\n inside the lesson cell appears in the CSV as a bare newline within the quotes.
    EXPECT_TRUE(csv.contains(QStringLiteral(",\"初一(1)班\",\"语文\n(张三)\",42,-2.5,"))) << csv.toStdString();
}

TEST(XlsWriter, RowsWithoutAHeightGrowToShowTheirTexts)
{
    // Readers keep rows at the written height: two-line lesson texts, wrapped
    // names and large titles must not be cut off, nor one CJK line. A row
    // that holds only the top of a range merged downwards keeps the default.
    WorkbookWriter book;
    SheetWriter &s = book.addSheet(QStringLiteral("课表"));
    CellFormat wrapped = book.defaultFormat();
    wrapped.centre();
    wrapped.wrap = true;
    s.setColumnFormat(2, wrapped);
    s.setColumnWidth(2, 7);
    CellFormat title = book.defaultFormat();
    title.font.setPoints(20);
    // Heights are in twentieths of a point: 11 * 1.45 * 20 = 319. The 20-point title likewise
    // gives 20 * 1.45 * 20 = 580.
    const int line = 319; // 11 points times 1.45
    const struct {
        const char *what;
        std::function<void(int row)> fill;
        int height;
    } cases[] = {
        {"one line", [&](int r) { s.setText(r, 1, QStringLiteral("初一(1)班")); }, line},
        {"number", [&](int r) { s.setNumber(r, 1, 3); }, line},
        {"line break", [&](int r) { s.setText(r, 2, QStringLiteral("语文\r\n(张三)")); }, 2 * line},
        {"line break, not wrapped", [&](int r) { s.setText(r, 1, QStringLiteral("语文\n数学\n英语")); }, 3 * line},
        {"wraps in its width", [&](int r) { s.setText(r, 2, QStringLiteral("一二三四五六七八")); }, 3 * line},
        {"unwrapped long text", [&](int r) { s.setText(r, 1, QStringLiteral("一二三四五六七八九十")); }, line},
        {"large font", [&](int r) { s.setText(r, 1, QStringLiteral("总课表")); s.setFormat(r, 1, title); }, 580},
        {"merged across the width", [&](int r) {
             s.setText(r, 2, QStringLiteral("一二三四五六七八九十")); // three lines in column 2 alone
             s.merge({r, 2, r, 3});
         }, 2 * line},
        {"merged down two rows", [&](int r) {
             // The text sits at the top of a range merged downwards, so its row keeps the default
             // height of 255.
             s.setText(r, 2, QStringLiteral("一二三四五六七八"));
             s.merge({r, 2, r + 1, 2});
         }, 255},
        {"own height", [&](int r) { s.setText(r, 2, QStringLiteral("语文\r\n(张三)")); s.setRowHeight(r, 15); }, 300},
    };
    // Each case uses row 3*i. The empty rows in between keep the cases apart and leave room for
    // the two-row merge.
    for (int i = 0; i < int(std::size(cases)); ++i)
        cases[i].fill(3 * i);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("heights.xls"));
    Error error;
    ASSERT_TRUE(book.save(path, error)) << error.message.toStdString();
    const QJsonObject heights =
        xlrdDump(path).value("sheets").toArray().first().toObject().value("rowheights").toObject();
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(heights.value(QString::number(3 * i)).toInt(), cases[i].height) << cases[i].what;
}

TEST(XlsWriter, RecordsStayWithinWhatExcelAccepts)
{
    // Lenient readers take oversized records; Excel refuses them. Every record
    // fits 8224 bytes, a MERGEDCELLS record lists at most 1026 ranges, and the
    // container is version 3 with 512-byte sectors.
    WorkbookWriter book;
    fillTimetable(book);
    SheetWriter &s = book.addSheet(QStringLiteral("合并"));
    for (int i = 0; i < 3000; ++i) {
        s.setText(i, 0, QStringLiteral("第%1行").arg(i) + chineseText(i % 50, i));
        s.merge({i, 1, i, 2});
    }
    s.setText(0, 5, chineseText(20000, 3));
    QByteArray bytes;
    Error error;
    ASSERT_TRUE(book.toBytes(bytes, error)) << error.message.toStdString();
    // Offset 0x1A is the container's major version, and 0x1E is the sector shift: 9 means 2^9 =
    // 512-byte sectors.
    EXPECT_EQ(le16(bytes.constData() + 0x1A), 3u);
    EXPECT_EQ(le16(bytes.constData() + 0x1E), 9u);

    CompoundFileReader cf;
    QByteArray stream;
    ASSERT_TRUE(cf.open(bytes, error));
    ASSERT_TRUE(cf.readStream(QStringLiteral("Workbook"), stream, error));
    int merged = 0, mergeRecords = 0, continues = 0, fonts = 0;
    // Walks the stream record by record. Each record is a 16-bit id, a 16-bit length, then that
    // many data bytes.
    for (qsizetype pos = 0; pos + 4 <= stream.size();) {
        const unsigned id = le16(stream.constData() + pos), len = le16(stream.constData() + pos + 2);
        ASSERT_LE(len, unsigned(rec::MaxRecordData)) << "record " << id << " at " << pos;
        ASSERT_LE(pos + 4 + len, stream.size());
        if (id == rec::MergedCells) {
            const unsigned n = le16(stream.constData() + pos + 4);
            EXPECT_LE(n, 1026u);
            // A MERGEDCELLS record holds a 16-bit count followed by 8 bytes per range, one 16-bit
            // value each for first row, last row, first column and last column.
            EXPECT_EQ(len, 2 + 8 * n);
            merged += int(n);
            ++mergeRecords;
        }
        continues += id == rec::Continue;
        fonts += id == rec::Font;
        if (id == rec::CodePage) {
            // Code page 1200 marks the workbook's text as UTF-16.
            EXPECT_EQ(le16(stream.constData() + pos + 4), 1200u);
        }
        pos += 4 + len;
    }
    // 3000 merges come from the new sheet, 6 from the timetable's title and days, and 1 from the
    // record sheet's heading. 3000 ranges at 1026 per record need at least 3 records.
    EXPECT_EQ(merged, 3000 + 6 + 1);
    EXPECT_GE(mergeRecords, 3);
    // The 20000-character text needs well over one record, so CONTINUE records must appear.
    EXPECT_GE(continues, 2);
    EXPECT_GE(fonts, 6); // four copies of the default, then the title's and the small one from index 5
}

TEST(XlsWriter, ExportSheetNamesReadBackInOrder)
{
    const QStringList base{"班级总课表", "各班级分课表", "教师总课表", "各教师分课表"};
    QStringList names = base;
    for (const QString &n : base)
        names << n + QStringLiteral("(调整后)");
    names << QStringLiteral("班级调课记录") << QStringLiteral("教师调课记录");
    WorkbookWriter book;
    for (const QString &n : names)
        book.addSheet(n).setText(0, 1, n);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.xls"));
    Error error;
    ASSERT_TRUE(book.save(path, error)) << error.message.toStdString();
    Workbook back;
    ASSERT_TRUE(readWorkbookFile(path, back, error)) << error.message.toStdString();
    // The names mix CJK text with parentheses, and both readers must give them back in the order
    // they were added.
    EXPECT_EQ(back.sheetNames(), names);
    QStringList xlrdNames;
    for (const QJsonValue &s : xlrdDump(path).value("sheets").toArray())
        xlrdNames << s.toObject().value("name").toString();
    EXPECT_EQ(xlrdNames, names);
}
