/*
 * Writes the current task's timetables to a workbook through xls::SheetWriter. TExporter creates
 * four sheets: class overview, per-class, teacher overview and per-teacher. A temporary-adjustment
 * task gets two more change-record sheets. Fill checks the sheet limits first, then writes sheets
 * 0 to 3, and for such a task sheets 4 and 5. Those last two use change blocks given through
 * SetChangeBlocks or else derived from the task's adjustment reports. The cell-text helpers turn
 * one class or teacher cell into a single string, with '|' between weeks.
 */
#include "reports/output/timetable_export.h"

#include "core/calendar.h"
#include "core/current_task.h"
#include "core/fault.h"
#include "model/lessons/cells.h"
#include "model/entities/ban.h"
#include "model/entities/teacher.h"
#include "model/inst.h"

#include <functional>

namespace pk::reports {

namespace {

using xls::Border;
using xls::CellFormat;
using xls::CellRange;
using xls::SheetWriter;

// Separates a teacher entry's main text from its bracketed sub text inside one cell.
const QString kCRLF = QStringLiteral("\r\n");

// The sheet names of a permanent task; a temporary adjustment adds its mark.
const char *const kSheetNames[4] = {"班级总课表", "各班级分课表", "教师总课表", "各教师分课表"};

// Works on a copy and returns it, so the caller writes the result back with setFormat.
CellFormat boldCentred(CellFormat f)
{
    f.font.bold = true;
    f.centre();
    return f;
}

// A title over a merged range: every cell of the range carries the format,
// so that borders show across the whole range.
void mergedTitle(SheetWriter &sheet, const CellRange &range, const QString &text,
                 const std::function<void(CellFormat &)> &change)
{
    // The text goes only into the top-left cell; the other cells carry just the format.
    sheet.setText(range.firstRow, range.firstCol, text);
    sheet.formatRange(range, change);
    // A single-cell range is formatted but not merged.
    if (range.lastCol > range.firstCol || range.lastRow > range.firstRow)
        sheet.merge(range);
}

void titleFont(CellFormat &f, int points)
{
    f.font.name = QStringLiteral("楷体");
    f.font.setPoints(points);
    f.font.bold = true;
}

} // namespace

QString ClassCellText(const TBanDHour *cell, bool withTeachers)
{
    if (!cell)
        return QString();
    QStringList texts;
    bool agree = true;
    // withTeachers selects GetVMTexts, and otherwise the GetVMTexts城关 variant is used; both fill
    // texts and report whether the weeks agree.
    if (withTeachers)
        cell->GetVMTexts(texts, agree);
    else
        cell->GetVMTexts城关(texts, agree);
    if (texts.isEmpty())
        return QString();
    QString r = texts.first();
    // When the weeks agree, the first text is shown once; otherwise all texts are joined, so {"A",
    // "B"} gives "A|B".
    if (!agree)
        for (qsizetype w = 1; w < texts.size(); ++w)
            r += u'|' + texts[w];
    return r;
}

QString TeacherCellText(const TTeacherDHour *cell)
{
    if (!cell)
        return QString();
    QStringList entries;
    for (const TMainSub<QString> &e : cell->GetPicText())
        entries.append(e.Main.isEmpty() ? QString() : e.Main + kCRLF + u'(' + e.Sub + u')');
    return entries.join(u'|');
}

QString ChangeExportText(const QList<QStringList> &weeks) { return TLSTZReportDH::ExportText(weeks); }

QString OverviewTitle(const TClientUser &user, bool teachers)
{
    const QString what = teachers ? QStringLiteral("教师总课表") : QStringLiteral("班级总课表");
    // When both the user kind and the school contain particular markers, the title has no prefix.
    if (user.UserKind.contains(QStringLiteral("OEM")) && user.School.contains(QStringLiteral("Tolvane")))
        return what;
    const QString en = user.BrandInfo.NameEN;
    // Otherwise the prefix is the first letter of the English brand name (none when that name is
    // empty), then PK, the Chinese brand name and 排课.
    return (en.isEmpty() ? QString() : en.left(1)) + QStringLiteral("PK") + user.BrandInfo.NameCH +
           QStringLiteral("排课") + what;
}

namespace {

template <typename Entity, typename Report>
QList<TChangeBlock> changeBlocks(const QList<Entity *> &entities, const QList<Report> &reports)
{
    QList<TChangeBlock> blocks;
    // Entities and reports are paired by index, stopping at the shorter list; the same holds for
    // each report's day-periods and changes.
    for (qsizetype i = 0; i < entities.size() && i < reports.size(); ++i) {
        TChangeBlock b;
        b.Name = entities[i]->Name();
        const Report &r = reports[i];
        for (qsizetype j = 0; j < r.DHours.size() && j < r.DHChanges.size(); ++j) {
            const TDHour *dh = r.DHours[j];
            // The when column is the day title followed by the rich period label.
            b.Rows.append({dh->Day->Title + dh->Hour->IDRich(), r.DHChanges[j].Calc课减ExportText(),
                           r.DHChanges[j].Calc课加ExportText()});
        }
        blocks.append(b);
    }
    return blocks;
}

} // namespace

QList<TChangeBlock> ClassChangeBlocks(const TInst &inst)
{
    QList<TBan *> bans;
    QList<TLSTZReportBan> reports;
    inst.LSTZ_CheckBansAdjusted(bans, reports);
    return changeBlocks(bans, reports);
}

QList<TChangeBlock> TeacherChangeBlocks(const TInst &inst)
{
    QList<TTeacher *> teachers;
    QList<TLSTZReportTeacher> reports;
    inst.LSTZ_CheckTeachersAdjusted(teachers, reports);
    return changeBlocks(teachers, reports);
}

TExporter::TExporter(const TInst &inst, const TClientUser &user) : m_inst(inst), m_user(user)
{
    m_lstz = inst.IsLSTZ();
    // Sheet indexes follow kSheetNames, and Fill relies on this order. The change-record sheets
    // exist only for a temporary-adjustment task, as indexes 4 and 5.
    for (const char *name : kSheetNames)
        m_book.addSheet(QString::fromUtf8(name) + (m_lstz ? QStringLiteral("(调整后)") : QString()));
    if (m_lstz) {
        m_book.addSheet(QStringLiteral("班级调课记录"));
        m_book.addSheet(QStringLiteral("教师调课记录"));
    }
}

void TExporter::SetChangeBlocks(QList<TChangeBlock> bans, QList<TChangeBlock> teachers)
{
    m_banBlocks = std::move(bans);
    m_teacherBlocks = std::move(teachers);
    // Once set, these blocks are used by Fill in place of the ones derived from the task.
    m_blocksGiven = true;
}

bool TExporter::CheckSize(QString &error) const
{
    const TCalen *calen = m_inst.FCalen;
    // A task without a calendar cannot be laid out, so nothing is written.
    if (!calen) {
        error = QStringLiteral("当前任务没有作息时间，无法导出课表。");
        return false;
    }
    const qint64 d = calen->NUM_D(), h = calen->NUM_H();
    // Column 0 stays empty and column 1 holds the names.
    if (d * h + 2 > xls::kMaxColumns) {
        error = QStringLiteral("每周共%1个节次（%2天×%3节），总课表需要%4列，超出Excel 97-2003工作表的%5列，无法导出。")
                    .arg(d * h)
                    .arg(d)
                    .arg(h)
                    .arg(d * h + 2)
                    .arg(xls::kMaxColumns);
        return false;
    }
    // A per-entity sheet uses H + 3 rows per entity, and an overview sheet uses entities + 3 rows.
    // For example, 40 classes with 8 periods need max(440, 43) = 440 rows.
    const auto rowsNeeded = [&](qint64 entities) { return std::max(entities * (h + 3), entities + 3); };
    const qint64 bans = m_inst.FBans.size(), teachers = m_inst.FTeachers.size();
    const qint64 most = std::max(rowsNeeded(bans), rowsNeeded(teachers));
    if (most > xls::kMaxRows) {
        error = QStringLiteral("%1个班级、%2位教师的分课表需要%3行，超出Excel 97-2003工作表的%4行，无法导出。")
                    .arg(bans)
                    .arg(teachers)
                    .arg(most)
                    .arg(xls::kMaxRows);
        return false;
    }
    return true;
}

namespace {

// The overview layout shared by classes and teachers: title, day titles,
// period labels, then one row per entity.
void overviewSheet(SheetWriter &sheet, const TCalen &calen, const QString &title, double columnWidth,
                   const QStringList &names, const std::function<QString(int row, int d, int h)> &text)
{
    const int D = calen.NUM_D(), H = calen.NUM_H();
    for (int d = 0; d < D; ++d)
        for (int h = 0; h < H; ++h) {
            // Each day-period has its own column: with H = 8, day 1 period 3 lands in column 8 + 2
            // + 3 = 13.
            const int col = d * H + 2 + h;
            CellFormat f = sheet.columnFormat(col);
            f.centre();
            f.wrap = true;
            sheet.setColumnFormat(col, f);
            sheet.setColumnWidth(col, columnWidth);
        }
    // Row 0 holds the title over every day-period column. Row 1 holds the day titles, each merged
    // over its H columns. Row 2 holds the period IDs, and the entities follow from row 3.
    mergedTitle(sheet, {0, 1, 0, D * H + 1}, title, [](CellFormat &f) {
        titleFont(f, 20);
        f.centre();
        f.top = Border::Medium;
        f.bottom = Border::Thin;
    });
    for (int d = 0; d < D; ++d)
        mergedTitle(sheet, {1, d * H + 2, 1, (d + 1) * H + 1}, calen.ArrayDays()[d]->Title,
                    [](CellFormat &f) { f.centre(); });
    for (int d = 0; d < D; ++d)
        for (int h = 0; h < H; ++h)
            sheet.setText(2, d * H + 2 + h, calen.ArrayHours()[h]->ID());
    for (int i = 0; i < names.size(); ++i) {
        sheet.setText(3 + i, 1, names[i]);
        for (int d = 0; d < D; ++d)
            for (int h = 0; h < H; ++h)
                if (calen.ArrayDHours()(d, h)->Work())
                    sheet.setText(3 + i, d * H + 2 + h, text(i, d, h));
    }
}

// One entity's block on the per-class or per-teacher sheet.
void entityBlock(SheetWriter &sheet, const TCalen &calen, const QStringList &timeLabels, int position,
                 const QString &name, const std::function<QString(int d, int h)> &text)
{
    const int D = calen.NUM_D(), H = calen.NUM_H();
    const bool timed = !timeLabels.isEmpty();
    // A non-empty time-label list inserts column 2 for the labels and moves the day columns one to
    // the right.
    const int firstDayCol = timed ? 3 : 2;
    // Each block takes H + 3 rows: title, day header, H periods and one blank row. With H = 8, the
    // block at position 2 starts at row 22.
    const int r = position * (H + 3);

    // Column formats are set again for every block with the same values, so the outcome does not
    // depend on which block runs first.
    CellFormat first = sheet.columnFormat(1);
    first.font.bold = true;
    sheet.setColumnFormat(1, first);
    sheet.setColumnWidth(1, 4);
    if (timed) {
        CellFormat t = sheet.columnFormat(2);
        t.font.setPoints(7);
        sheet.setColumnFormat(2, t);
        sheet.setColumnWidth(2, 8);
    }
    for (int d = 0; d < D; ++d) {
        CellFormat f = sheet.columnFormat(firstDayCol + d);
        f.centre();
        f.wrap = true;
        sheet.setColumnFormat(firstDayCol + d, f);
        sheet.setColumnWidth(firstDayCol + d, 12);
    }

    mergedTitle(sheet, {r, 1, r, D + (timed ? 2 : 1)}, name + QStringLiteral("课表"), [](CellFormat &f) {
        titleFont(f, 16);
        f.centre();
    });
    for (int d = 0; d < D; ++d) {
        sheet.setText(r + 1, firstDayCol + d, calen.ArrayDays()[d]->Title);
        sheet.setFormat(r + 1, firstDayCol + d, boldCentred(sheet.format(r + 1, firstDayCol + d)));
    }
    for (int h = 0; h < H; ++h) {
        sheet.setText(r + 2 + h, 1, calen.ArrayHours()[h]->ID());
        // Periods beyond the end of the label list get no time label.
        if (timed && h < timeLabels.size())
            sheet.setText(r + 2 + h, 2, timeLabels[h]);
        for (int d = 0; d < D; ++d)
            if (calen.ArrayDHours()(d, h)->Work())
                sheet.setText(r + 2 + h, firstDayCol + d, text(d, h));
    }
}

} // namespace

void TExporter::doCells班总(SheetWriter &sheet)
{
    const bool withTeachers = m_user.输出班级总表含教师;
    QStringList names;
    for (const TBan *b : m_inst.FBans)
        names.append(b->Name());
    // The text lambda indexes FBans by row, matching the order of names.
    overviewSheet(sheet, *m_inst.FCalen, OverviewTitle(m_user, false), 7, names, [&](int i, int d, int h) {
        return ClassCellText(m_inst.FBans[i]->FArrayDHours(d, h), withTeachers);
    });
}

void TExporter::doCells师总(SheetWriter &sheet)
{
    QStringList names;
    for (const TTeacher *t : m_inst.FTeachers)
        names.append(t->Name());
    overviewSheet(sheet, *m_inst.FCalen, OverviewTitle(m_user, true), 6, names, [&](int i, int d, int h) {
        return TeacherCellText(m_inst.FTeachers[i]->FArrayDHours(d, h));
    });
}

void TExporter::doCells班分(SheetWriter &sheet, int position, const TBan *ban)
{
    const bool withTeachers = m_user.输出班级分表含教师;
    entityBlock(sheet, *m_inst.FCalen, m_inst.F节次起止时间标签Array, position, ban->Name(),
                [&](int d, int h) { return ClassCellText(ban->FArrayDHours(d, h), withTeachers); });
}

void TExporter::doCells师分(SheetWriter &sheet, int position, const TTeacher *teacher)
{
    entityBlock(sheet, *m_inst.FCalen, m_inst.F节次起止时间标签Array, position, teacher->Name(),
                [&](int d, int h) { return TeacherCellText(teacher->FArrayDHours(d, h)); });
}

void TExporter::doCells调(SheetWriter &sheet, const QList<TChangeBlock> &blocks)
{
    CellFormat first = sheet.columnFormat(1);
    first.centre();
    sheet.setColumnFormat(1, first);
    sheet.setColumnWidth(1, 20);
    // Columns 2 and 3 hold the removed and added lessons and wrap their text.
    for (int col : {2, 3}) {
        CellFormat f = sheet.columnFormat(col);
        f.centre();
        f.wrap = true;
        sheet.setColumnFormat(col, f);
        sheet.setColumnWidth(col, 40);
    }
    int r = 0;
    for (const TChangeBlock &b : blocks) {
        const int n = int(b.Rows.size());
        mergedTitle(sheet, {r, 1, r, 3}, b.Name + QStringLiteral("调课记录"), [](CellFormat &f) { titleFont(f, 16); });
        const QString heads[3] = {QStringLiteral("调课时间"), QStringLiteral("原上课(调整前)"),
                                  QStringLiteral("改上课(调整后)")};
        for (int c = 0; c < 3; ++c) {
            sheet.setText(r + 1, 1 + c, heads[c]);
            CellFormat f = sheet.format(r + 1, 1 + c);
            f.font.bold = true;
            sheet.setFormat(r + 1, 1 + c, f);
        }
        for (int j = 0; j < n; ++j) {
            sheet.setText(r + 2 + j, 1, b.Rows[j].When);
            sheet.setText(r + 2 + j, 2, b.Rows[j].Removed);
            sheet.setText(r + 2 + j, 3, b.Rows[j].Added);
        }
        // The thick outline frames the header row and the n change rows, but not the title.
        sheet.outline({r + 1, 1, r + 1 + n, 3}, Border::Thick);
        // Blocks stack downward, each taking its title, its header, n rows and one blank row.
        r += n + 3;
    }
}

bool TExporter::Fill(QString &error)
{
    // The size check runs before any cell is written, so an oversize task leaves the workbook
    // untouched.
    if (!CheckSize(error))
        return false;
    doCells班总(m_book.sheet(0));
    for (int i = 0; i < m_inst.FBans.size(); ++i)
        doCells班分(m_book.sheet(1), i, m_inst.FBans[i]);
    doCells师总(m_book.sheet(2));
    for (int i = 0; i < m_inst.FTeachers.size(); ++i)
        doCells师分(m_book.sheet(3), i, m_inst.FTeachers[i]);
    if (m_lstz) {
        // Blocks are derived only when SetChangeBlocks was not called.
        if (!m_blocksGiven) {
            m_banBlocks = ClassChangeBlocks(m_inst);
            m_teacherBlocks = TeacherChangeBlocks(m_inst);
        }
        doCells调(m_book.sheet(4), m_banBlocks);
        doCells调(m_book.sheet(5), m_teacherBlocks);
    }
    return true;
}

bool TExporter::WriteFile(const QString &fileName, QString &error)
{
    try {
        if (!Fill(error))
            return false;
        xls::Error e;
        // A save failure reports the writer's own message.
        if (!m_book.save(fileName, e)) {
            error = e.message;
            return false;
        }
        return true;
    } catch (const Fault &f) {
        error = QStringLiteral("导出课表时出现意外错误（%1），文件未写入。").arg(f.where());
        return false;
    }
}

bool ExportTimetablesToXls(const QString &fileName, QString &error)
{
    const TInst *inst = currentInst();
    if (!inst) {
        error = QStringLiteral("当前没有任务实例！");
        return false;
    }
    // The export uses the signed-in client user for the overview titles and the class-text
    // options.
    TExporter exporter(*inst, signInState().ClientUser);
    return exporter.WriteFile(fileName, error);
}

} // namespace pk::reports
