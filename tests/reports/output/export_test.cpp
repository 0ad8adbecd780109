/*
 * Exports a placed sample school with TExporter into a temporary folder and checks the workbook
 * read back through pk::xls, and through an xlrd dump for fonts, borders and widths. The Export
 * fixture builds the user settings, exports and reads, and keeps the written path so later checks
 * and external tools can open the same file. Tests first open a one- or two-week task through the
 * ReportSchool helpers (openPlaced, openSchool, taskObject) and may replace inst before exporting.
 * Cell positions are zero-based (row, column), and overview columns follow col(d, h).
 */
#include "../report_fixture.h"

#include "../../xls/test_support.h"

#include "reports/output/timetable_export.h"
#include "xls/workbook_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

namespace pktest {
namespace {

using pk::reports::TChangeBlock;
using pk::reports::TExporter;

// Two-line cells put the subject and the bracketed class or teacher on separate lines joined by CR
// LF, so expected texts are built with it.
const QString CRLF = QStringLiteral("\r\n");

// Each test gets its own fixture, so dir, path and the change blocks start fresh every time.
class Export : public ReportSchool {
protected:
    // Exports the task into the temporary folder and reads it back.
    pk::xls::Workbook exportAndRead(const pk::TClientUser &user, const QString &name = QStringLiteral("t.xls"))
    {
        // path is kept after the call so xlrdDump can reopen the same file.
        path = dir.filePath(name);
        TExporter ex(*inst, user);
        // Only when a test sets givenBlocks are its record blocks handed over; otherwise the
        // exporter works them out itself.
        if (givenBlocks)
            ex.SetChangeBlocks(banBlocks, teacherBlocks);
        QString error;
        // A failed write is reported but reading still runs, so a bad export shows both messages.
        EXPECT_TRUE(ex.WriteFile(path, error)) << error.toStdString();
        pk::xls::Workbook wb;
        pk::xls::Error e;
        EXPECT_TRUE(pk::xls::readWorkbookFile(path, wb, e)) << e.message.toStdString();
        return wb;
    }

    // overviewTeachers and blockTeachers set whether the bracketed teacher line is written on the
    // overview sheets and on the per-class block sheets.
    static pk::TClientUser user(bool overviewTeachers = true, bool blockTeachers = false)
    {
        pk::TClientUser u;
        u.BrandInfo.NameCH = T("青禾");
        u.BrandInfo.NameEN = T("qinghe");
        u.输出班级总表含教师 = overviewTeachers;
        u.输出班级分表含教师 = blockTeachers;
        return u;
    }

    // Overview column of day d, period h (eight periods a day).
    static int col(int d, int h) { return d * 8 + 2 + h; }

    // Removed with the fixture, taking every exported file with it.
    QTemporaryDir dir;
    QString path;
    bool givenBlocks = false;
    // Class and teacher record blocks handed to SetChangeBlocks when givenBlocks is set.
    QList<TChangeBlock> banBlocks, teacherBlocks;
};

// Works through all four sheets of a two-week cycle, where "|" separates the first week's text
// from the second's.
TEST_F(Export, TwoWeekCycleCellsOfEverySheet)
{
    openPlaced(2);
    const pk::xls::Workbook wb = exportAndRead(user());
    // The four sheets always come in this order, so later lines index them by position.
    ASSERT_EQ(wb.sheetNames(), QStringList({T("班级总课表"), T("各班级分课表"), T("教师总课表"), T("各教师分课表")}));

    // Overview layout: row 0 title, row 1 day titles, row 2 period labels, then one row per class
    // from row 3.
    const pk::xls::Sheet &bo = wb.sheets[0];
    EXPECT_EQ(bo.text(0, 1), T("qPK青禾排课班级总课表"));
    EXPECT_EQ(bo.text(1, col(0, 0)), T("第⑴天"));
    EXPECT_EQ(bo.text(1, col(4, 0)), T("第⑸天"));
    const QStringList labels{T("早"), T("1"), T("2"), T("3"), T("4"), T("5"), T("6"), T("晚")};
    for (int d = 0; d < 5; ++d)
        for (int h = 0; h < 8; ++h)
            EXPECT_EQ(bo.text(2, col(d, h)), labels[h]) << d << "," << h;
    EXPECT_EQ(bo.text(3, 1), T("A1"));
    EXPECT_EQ(bo.text(4, 1), T("B1"));
    // The class row holds exactly its lessons; column 0 stays empty.
    QStringList a1, b1;
    for (const pk::xls::Cell &c : bo.cells) {
        // Holds for every written cell, so a stray write into column 0 fails here.
        EXPECT_NE(c.col, 0);
        if (c.row == 3 && c.col > 1)
            a1 << QStringLiteral("%1:%2").arg(c.col).arg(c.text);
        if (c.row == 4 && c.col > 1)
            b1 << QStringLiteral("%1:%2").arg(c.col).arg(c.text);
    }
    // Only lessons placed in both weeks appear here, so no cell of A1 carries a "|".
    EXPECT_EQ(a1, QStringList({QStringLiteral("%1:").arg(col(0, 1)) + T("语文") + CRLF + T("(张)"),
                               QStringLiteral("%1:").arg(col(0, 2)) + T("数学") + CRLF + T("(李)"),
                               QStringLiteral("%1:").arg(col(1, 0)) + T("语文") + CRLF + T("(张)"),
                               QStringLiteral("%1:").arg(col(1, 1)) + T("音乐") + CRLF + T("(李)"),
                               QStringLiteral("%1:").arg(col(2, 2)) + T("语文") + CRLF + T("(张)")}));
    // At day 3, period 3 B1 has 语文 in the first week and 数学 in the second, joined as "语文(张)|数学(李)"
    // with each part on two lines.
    EXPECT_EQ(b1, QStringList({QStringLiteral("%1:").arg(col(1, 1)) + T("音乐") + CRLF + T("(李)"),
                               QStringLiteral("%1:").arg(col(3, 3)) + T("语文") + CRLF + T("(张)|数学") + CRLF + T("(李)"),
                               QStringLiteral("%1:").arg(col(3, 7)) + T("数学") + CRLF + T("(李)")}));

    // Per-class blocks of H + 3 rows; the block cells without teachers.
    const pk::xls::Sheet &bf = wb.sheets[1];
    // Blocks are 8 + 3 = 11 rows: title, day titles, eight periods and an empty row, so B1's title
    // is at row 11.
    EXPECT_EQ(bf.text(0, 1), T("A1课表"));
    EXPECT_EQ(bf.text(11, 1), T("B1课表"));
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(bf.text(12, 2 + d), bo.text(1, col(d, 0)));
    for (int h = 0; h < 8; ++h)
        EXPECT_EQ(bf.text(13 + h, 1), labels[h]);
    // Row 3 is period 1 of A1 (rows 2 to 9 are periods 0 to 7), column 2 is day 0, matching col(0,
    // 1) on the overview.
    EXPECT_EQ(bf.text(3, 2), T("语文"));
    EXPECT_EQ(bf.text(2, 3), T("语文"));
    // Row 16 = 13 + 3 is B1's period 3, column 5 is day 3: the two-week cell without teachers,
    // since user() turns them off for blocks.
    EXPECT_EQ(bf.text(16, 5), T("语文|数学"));
    EXPECT_EQ(bf.text(20, 5), T("数学"));
    EXPECT_EQ(bf.text(10, 1), QString()) << "the row between blocks stays empty";

    // Teachers: a lesson of one week only reads "text|" or "|text".
    const pk::xls::Sheet &to = wb.sheets[2];
    EXPECT_EQ(to.text(0, 1), T("qPK青禾排课教师总课表"));
    // Rows hold teachers from row 3 on: 张 at 3, 李 at 4.
    EXPECT_EQ(to.text(3, 1), T("张"));
    // 张 teaches only in the first week there, so the text ends in "|"; 李's second-week lesson
    // starts with it.
    EXPECT_EQ(to.text(3, col(3, 3)), T("语文") + CRLF + T("(B1)|"));
    EXPECT_EQ(to.text(4, col(3, 3)), T("|数学") + CRLF + T("(B1)"));
    // A lesson taught to several classes at once lists them all in brackets, separated by commas.
    EXPECT_EQ(to.text(4, col(1, 1)), T("音乐") + CRLF + T("(A1,B1)"));
    const pk::xls::Sheet &tf = wb.sheets[3];
    // Teacher blocks use the same 11-row step as the class blocks, so 李's block starts at row 11.
    EXPECT_EQ(tf.text(11, 1), T("李课表"));
    EXPECT_EQ(tf.text(13 + 1, 3), T("音乐") + CRLF + T("(A1,B1)"));

    // The rest day-period (day 5, last period) is empty on every sheet.
    for (int row : {3, 4}) {
        // col(4, 7) = 41 is the last column of the overview, kept as the rest period.
        EXPECT_EQ(bo.text(row, col(4, 7)), QString());
        EXPECT_EQ(to.text(row, col(4, 7)), QString());
    }

    // Title over columns 1 to 41 (the class-name column plus 5 × 8 day-periods), then one merged
    // day title of eight columns per day, e.g. day 0 over col(0, 0) = 2 to col(0, 7) = 9.
    const QList<pk::xls::CellRange> merged{{0, 1, 0, 41}, {1, 2, 1, 9},   {1, 10, 1, 17}, {1, 18, 1, 25},
                                           {1, 26, 1, 33}, {1, 34, 1, 41}};
    EXPECT_EQ(bo.merged, merged);
    EXPECT_EQ(to.merged, merged);
    // Block titles span column 1 plus the five day columns, 1 to 6.
    EXPECT_EQ(bf.merged, QList<pk::xls::CellRange>({{0, 1, 0, 6}, {11, 1, 11, 6}}));
}

TEST_F(Export, OneWeekCycleHasNoWeekSeparatorAndSettingsChooseTeachers)
{
    openPlaced(1);
    // Overview without teachers, blocks with them.
    const pk::xls::Workbook wb = exportAndRead(user(false, true));
    for (const pk::xls::Sheet &s : wb.sheets)
        for (const pk::xls::Cell &c : s.cells)
            EXPECT_FALSE(c.text.contains(u'|')) << s.name.toStdString() << " " << c.text.toStdString();
    EXPECT_EQ(wb.sheets[0].text(4, col(3, 3)), T("语文"));
    EXPECT_EQ(wb.sheets[1].text(16, 5), T("语文") + CRLF + T("(张)"));
    EXPECT_EQ(wb.sheets[2].text(3, col(3, 3)), T("语文") + CRLF + T("(B1)"));
}

TEST_F(Export, TitleOfThePartnerBrandingAndOfAnEmptyEnglishName)
{
    // UserKind "OEM-2" makes OverviewTitle drop the branding, and the School set here does not
    // appear either.
    pk::TClientUser partner = user();
    partner.UserKind = T("OEM-2");
    partner.School = T("Tolvane中学");
    EXPECT_EQ(pk::reports::OverviewTitle(partner, false), T("班级总课表"));
    EXPECT_EQ(pk::reports::OverviewTitle(partner, true), T("教师总课表"));
    pk::TClientUser plain = user();
    plain.BrandInfo.NameEN.clear();
    EXPECT_EQ(pk::reports::OverviewTitle(plain, true), T("PK青禾排课教师总课表"));
}

TEST_F(Export, FormatsAsAnIndependentReaderSeesThem)
{
    openPlaced(2);
    exportAndRead(user());
    // xlrdDump reads the file with a reader outside this code, so formats are checked as another
    // program sees them.
    const QJsonObject dump = xlstest::xlrdDump(path);
    const QJsonArray sheets = dump.value("sheets").toArray();
    ASSERT_EQ(sheets.size(), 4);
    const auto fmt = [&](int sheet, int r, int c) {
        return sheets[sheet].toObject().value("formats").toObject().value(QStringLiteral("%1,%2").arg(r).arg(c)).toObject();
    };
    const auto width = [&](int sheet, int c) {
        return sheets[sheet].toObject().value("colwidths").toObject().value(QString::number(c)).toInt();
    };
    // The overview title: 楷体 20 bold, centred, medium above and thin below
    // on every cell of its range (blank cells carry it too).
    for (int c : {1, 20, 41}) {
        const QJsonObject f = fmt(0, 0, c);
        EXPECT_EQ(f.value("font").toString(), T("楷体")) << c;
        EXPECT_EQ(f.value("height").toInt(), 400);
        EXPECT_TRUE(f.value("bold").toBool());
        EXPECT_EQ(f.value("hor").toString(), "center");
        EXPECT_EQ(f.value("vert").toString(), "center");
        EXPECT_EQ(f.value("top").toString(), "medium");
        EXPECT_EQ(f.value("bottom").toString(), "thin");
    }
    // Day-period columns: 7 (classes) and 6 (teachers) characters, every
    // written cell centred with wrapped text.
    EXPECT_EQ(width(0, col(2, 3)), 7 * 256);
    EXPECT_EQ(width(2, col(2, 3)), 6 * 256);
    for (int sheet : {0, 2}) {
        const QJsonObject f = fmt(sheet, 3, col(0, 1));
        EXPECT_EQ(f.value("hor").toString(), "center");
        EXPECT_EQ(f.value("vert").toString(), "center");
        EXPECT_TRUE(f.value("wrap").toBool());
    }
    // Two-line cells get rows tall enough for both lines.
    const QJsonObject heights = sheets[0].toObject().value("rowheights").toObject();
    // 220 twentieths of a point per line; A1's two-line cells need at least twice that.
    EXPECT_GE(heights.value("3").toInt(), 2 * 220) << "row of A1";
    // Blocks: 楷体 16 bold titles, bold day titles, widths 4 and 12.
    for (int sheet : {1, 3}) {
        const QJsonObject t = fmt(sheet, 11, 1);
        EXPECT_EQ(t.value("font").toString(), T("楷体"));
        EXPECT_EQ(t.value("height").toInt(), 320);
        EXPECT_TRUE(t.value("bold").toBool());
        EXPECT_TRUE(fmt(sheet, 12, 3).value("bold").toBool());
        EXPECT_EQ(width(sheet, 1), 4 * 256);
        EXPECT_EQ(width(sheet, 2), 12 * 256);
        EXPECT_EQ(width(sheet, 6), 12 * 256);
        EXPECT_TRUE(fmt(sheet, 13, 1).value("bold").toBool()) << "period labels are in the bold first column";
    }
}

TEST_F(Export, PeriodTimeLabelsAddAColumnFilledAsFarAsTheLabelsGo)
{
    openPlaced(1);
    // Three labels for eight periods: rows for periods 0 to 2 get a label and period 3 at row 5
    // stays empty.
    inst->F节次起止时间标签Array = QStringList{T("07:30"), T("08:00-08:45"), T("08:55-09:40")};
    const pk::xls::Workbook wb = exportAndRead(user());
    const pk::xls::Sheet &bf = wb.sheets[1];
    // The extra label column widens the block title merge from column 6 to 7.
    EXPECT_EQ(bf.merged.first(), pk::xls::CellRange({0, 1, 0, 7}));
    EXPECT_EQ(bf.text(2, 2), T("07:30"));
    EXPECT_EQ(bf.text(4, 2), T("08:55-09:40"));
    EXPECT_EQ(bf.text(5, 2), QString());
    EXPECT_EQ(bf.text(1, 3), wb.sheets[0].text(1, col(0, 0)));
    // Days now start at column 3, so the cell of day 0, period 1 moves from column 2 to 3.
    EXPECT_EQ(bf.text(3, 3), T("语文")) << "day columns move right by one";
    const QJsonObject dump = xlstest::xlrdDump(path);
    const QJsonObject s1 = dump.value("sheets").toArray()[1].toObject();
    EXPECT_EQ(s1.value("colwidths").toObject().value("2").toInt(), 8 * 256);
    // The labels are written in 7 pt (7 * 20), with the column eight characters wide.
    EXPECT_EQ(s1.value("formats").toObject().value("2,2").toObject().value("height").toInt(), 7 * 20);
}

TEST_F(Export, TemporaryAdjustmentListsWhatChangedWithOutlinedRecords)
{
    openPlaced(2);
    // The copy moves A1's 数学 from the first day's third period to its fourth.
    const QJsonObject original = inst->SaveToJosn();
    // Every Patts entry with Parkets "~002" is rewritten to "~003"; moved proves at least one
    // matched, so the comparison below is not empty.
    QJsonArray patts = original.value("Patts").toArray();
    bool moved = false;
    for (int i = 0; i < patts.size(); ++i) {
        QJsonObject p = patts[i].toObject();
        if (p.value("Parkets").toString() == u"~002") {
            p.insert("Parkets", "~003");
            patts[i] = p;
            moved = true;
        }
    }
    ASSERT_TRUE(moved);
    QJsonObject adjusted = original;
    adjusted.insert("Patts", patts);
    inst.reset();
    // The adjusted copy is built on top of the unchanged task, which is what makes IsLSTZ true and
    // adds the two record sheets.
    std::unique_ptr<pk::TInst> perm = pk::TInst::CreateFromJosn(original);
    inst = pk::TInst::CreateFromJosn调整(adjusted, std::move(perm));
    ASSERT_TRUE(inst->IsLSTZ());

    const pk::xls::Workbook wb = exportAndRead(user());
    // An adjusted task marks all four timetable sheets "(调整后)" and appends class and teacher
    // record sheets as sheets 4 and 5.
    ASSERT_EQ(wb.sheetNames(), QStringList({T("班级总课表(调整后)"), T("各班级分课表(调整后)"), T("教师总课表(调整后)"),
                                            T("各教师分课表(调整后)"), T("班级调课记录"), T("教师调课记录")}));
    const pk::xls::Sheet &bt = wb.sheets[4];
    EXPECT_EQ(bt.text(0, 1), T("A1调课记录"));
    EXPECT_EQ(bt.text(1, 1), T("调课时间"));
    EXPECT_EQ(bt.text(1, 2), T("原上课(调整前)"));
    EXPECT_EQ(bt.text(1, 3), T("改上课(调整后)"));
    // Records name periods by their labels, and label index 2 is "2", so the third period reads
    // 第2节 and the fourth 第3节.
    EXPECT_EQ(bt.text(2, 1), T("第⑴天第2节"));
    EXPECT_EQ(bt.text(2, 2), T("数学(李)"));
    EXPECT_EQ(bt.text(2, 3), QString());
    EXPECT_EQ(bt.text(3, 1), T("第⑴天第3节"));
    EXPECT_EQ(bt.text(3, 3), T("数学(李)"));
    const pk::xls::Sheet &tt = wb.sheets[5];
    EXPECT_EQ(tt.text(0, 1), T("李调课记录"));
    EXPECT_EQ(tt.text(2, 2), T("数学(A1)"));
    // The overview already shows 数学 at its new place, col(0, 3).
    EXPECT_EQ(wb.sheets[0].text(3, col(0, 3)), T("数学") + CRLF + T("(李)"));
}

TEST_F(Export, ChangeRecordBlocksFromPlainRecords)
{
    openPlaced(2);
    givenBlocks = true;
    // Each block is a name and rows of (time, before, after); empty strings stand for no lesson.
    banBlocks = {{T("A1"), {{T("第⑴天第1节"), T("语文(张)"), T("数学(李)")}, {T("第⑵天第2节"), T("数学(李)|"), QString()}}},
                 {T("B1"), {{T("第⑷天第3节"), QString(), T("音乐(李)")}}}};
    teacherBlocks = {};
    // Only a temporary-adjustment copy has the record sheets.
    QJsonObject saved = inst->SaveToJosn();
    inst.reset();
    // The same saved task serves as both the permanent and the adjusted copy; the record sheets
    // still come from the given blocks.
    inst = pk::TInst::CreateFromJosn调整(saved, pk::TInst::CreateFromJosn(saved));
    const pk::xls::Workbook wb = exportAndRead(user());
    const pk::xls::Sheet &bt = wb.sheets[4];
    EXPECT_EQ(bt.text(0, 1), T("A1调课记录"));
    EXPECT_EQ(bt.text(3, 2), T("数学(李)|"));
    // A1's block uses rows 0 to 3 (title, header, two records), row 4 is the gap and B1 starts at
    // row 5.
    EXPECT_EQ(bt.text(4, 1), QString()) << "one empty row between blocks";
    EXPECT_EQ(bt.text(5, 1), T("B1调课记录"));
    EXPECT_EQ(bt.text(7, 3), T("音乐(李)"));
    EXPECT_EQ(bt.merged, QList<pk::xls::CellRange>({{0, 1, 0, 3}, {5, 1, 5, 3}}));
    // With teacherBlocks empty the teacher record sheet is still written, only with no cells.
    EXPECT_TRUE(wb.sheets[5].cells.isEmpty()) << "nothing changed for the teachers";

    const QJsonArray sheets = xlstest::xlrdDump(path).value("sheets").toArray();
    const QJsonObject s4 = sheets[4].toObject();
    const auto f = [&](int r, int c) { return s4.value("formats").toObject().value(QStringLiteral("%1,%2").arg(r).arg(c)).toObject(); };
    EXPECT_EQ(f(0, 1).value("font").toString(), T("楷体"));
    EXPECT_EQ(f(0, 1).value("height").toInt(), 320);
    EXPECT_TRUE(f(1, 2).value("bold").toBool());
    // The thick outline of the header and the changed rows.
    EXPECT_EQ(f(1, 1).value("top").toString(), "thick");
    EXPECT_EQ(f(1, 1).value("left").toString(), "thick");
    EXPECT_EQ(f(3, 3).value("bottom").toString(), "thick");
    EXPECT_EQ(f(3, 3).value("right").toString(), "thick");
    // Only the outer edge of the outlined area is thick; the inner cell (2, 2) has no top border.
    EXPECT_EQ(f(2, 2).value("top").toString(), "none");
    EXPECT_EQ(f(7, 1).value("bottom").toString(), "thick");
    const QJsonObject widths = s4.value("colwidths").toObject();
    EXPECT_EQ(widths.value("1").toInt(), 20 * 256);
    EXPECT_EQ(widths.value("2").toInt(), 40 * 256);
    EXPECT_EQ(widths.value("3").toInt(), 40 * 256);
}

TEST_F(Export, ChangeTextsJoinWeeksOnlyWhenTheyDiffer)
{
    // Texts within one week are joined with commas; two equal weeks collapse to one text; a
    // missing second week gives "text|"; nothing at all gives an empty string.
    EXPECT_EQ(pk::reports::ChangeExportText({{T("语文(张)"), T("语文(王)")}}), T("语文(张),语文(王)"));
    EXPECT_EQ(pk::reports::ChangeExportText({{T("语文(张)")}, {T("语文(张)")}}), T("语文(张)"));
    EXPECT_EQ(pk::reports::ChangeExportText({{T("语文(张)")}, {}}), T("语文(张)|"));
    EXPECT_EQ(pk::reports::ChangeExportText({{}, {}}), QString());
}

TEST_F(Export, TaskWithoutClassesOrTeachersHasHeadersOnly)
{
    openSchool(1);
    // A copy of the list is iterated because MNT_Del removes entries from FBans.
    for (pk::TBan *b : QList<pk::TBan *>(inst->FBans))
        pk::TBan::MNT_Del(b);
    for (pk::TTeacher *t : QList<pk::TTeacher *>(inst->FTeachers))
        pk::TTeacher::MNT_Del(t);
    const pk::xls::Workbook wb = exportAndRead(user());
    // Only the title, day and period rows 0 to 2 stay, while the block sheets get no cell at all.
    EXPECT_EQ(wb.sheets[0].usedRange().lastRow, 2);
    EXPECT_TRUE(wb.sheets[1].cells.isEmpty());
    EXPECT_EQ(wb.sheets[2].usedRange().lastRow, 2);
    EXPECT_TRUE(wb.sheets[3].cells.isEmpty());
}

TEST_F(Export, CalendarWiderThanASheetIsRefusedAndTheOldFileKept)
{
    // 17 days of 15 periods need 257 columns.
    QJsonObject jo = taskObject(calenObject(1, 17, 0, 8, 7, 0));
    addKindGroups(jo);
    inst = pk::TInst::CreateFromJosn(jo);
    path = dir.filePath("old.xls");
    // "keep" in the file before the export shows that a refused export leaves it untouched.
    xlstest::writeAll(path, "keep");
    TExporter ex(*inst, user());
    QString error;
    // 17 × 15 day-periods plus the two leading columns make 257, more than the 256 columns an .xls
    // sheet holds.
    EXPECT_FALSE(ex.WriteFile(path, error));
    EXPECT_TRUE(error.contains(T("256列"))) << error.toStdString();
    EXPECT_EQ(xlstest::readAll(path), QByteArray("keep"));
}

TEST_F(Export, UnwritableTargetFailsWithAReason)
{
    openPlaced(1);
    // A plain file named "file" makes "file/t.xls" a path no folder can hold.
    xlstest::writeAll(dir.filePath("file"), "x");
    TExporter ex(*inst, user());
    QString error;
    EXPECT_FALSE(ex.WriteFile(dir.filePath("file/t.xls"), error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(Export, OfficeSuiteConvertsTheWorkbook)
{
    openPlaced(2);
    exportAndRead(user());
    QProcess p;
    p.setWorkingDirectory(dir.path());
    QStringList env = QProcess::systemEnvironment();
    // HOME points at the temporary folder so the office suite keeps its profile there rather than
    // in the user's home.
    env << QStringLiteral("HOME=") + dir.path();
    p.setEnvironment(env);
    p.start(QStringLiteral("soffice"), {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                                         QStringLiteral("--outdir"), dir.filePath("out"), path});
    ASSERT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile csv(dir.filePath("out/t.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << "LibreOffice wrote nothing (libreoffice-calc-nogui comes with scripts/setup)";
    // The converted t.csv takes its name from t.xls, and finding the overview title shows the
    // suite read the workbook.
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(T("qPK青禾排课班级总课表")));
}

} // namespace
} // namespace pktest
