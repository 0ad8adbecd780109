/*
 * Builds an Excel 97-2003 workbook in memory and writes it out. SheetWriter gathers one sheet's
 * cells, formats, merges, column widths and row heights, keyed by row and column, and keeps only
 * the first error a call runs into; check() reports that error later. WorkbookWriter first checks
 * the sheets, then gathers the formats and shared strings of all sheets (Contents). It writes the
 * globals (fonts, XFs, BOUNDSHEETs, SST), then each sheet's records, patching each BOUNDSHEET with
 * its sheet's offset just before that sheet starts. The finished stream goes into a compound file
 * as "Workbook".
 */
#include "xls/workbook_writer.h"

#include "core/ascii.h"
#include "core/save_file.h"
#include "xls/biff_records.h"
#include "xls/byte_order.h"
#include "xls/compound_file.h"

#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace pk::xls {

namespace {

// Cell XFs follow the style XFs, so FormatTable's i-th format becomes XF 15 + i, and the default
// format, added first, is XF 15.
constexpr int kStyleXfCount = 15; // XF 0-14 are style XFs; 15 is the default cell XF
constexpr int kDefaultXf = 15;
// setText reports texts longer than this.
constexpr int kMaxTextLength = 32767;
// A MERGEDCELLS body holds a 2-byte count plus 8 bytes per range, so 1026 ranges take 2 + 1026 * 8
// = 8210 bytes.
constexpr int kMaxMergesPerRecord = 1026;
// Rows are written in blocks of 32 (writeRowBlocks), each block's ROW records ahead of its cells.
constexpr int kRowsPerBlock = 32;

// Row-major key: sorting by it orders cells by row, then by column. The row is key / kMaxColumns
// and the column is key % kMaxColumns, which relies on place() having kept col below kMaxColumns.
uint32_t key(int row, int col) { return uint32_t(row) * kMaxColumns + uint32_t(col); }

// True for an empty string, so an empty text is written as narrow.
bool fitsLatin1(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Count, option byte and characters, one byte each when they all fit.
void putString(QByteArray &b, const QString &s, bool wideCount)
{
    // The count is in UTF-16 code units (QString size), one byte when wideCount is false, so
    // callers must keep the string below 256 units in that case.
    wideCount ? put16(b, unsigned(s.size())) : put8(b, unsigned(s.size()));
    const bool narrow = fitsLatin1(s);
    put8(b, narrow ? 0 : 1);
    for (QChar c : s)
        narrow ? put8(b, c.unicode()) : put16(b, c.unicode());
}

// Appends records as a 4-byte header (id, body length) followed by the body. record() returns the
// header's offset, so offset + 4 is where the body starts; writeSst and writeGlobals rely on this.
class StreamBuilder {
public:
    qsizetype record(uint16_t id, const QByteArray &body)
    {
        const qsizetype at = m_s.size();
        put16(m_s, id);
        put16(m_s, unsigned(body.size()));
        m_s.append(body);
        return at;
    }
    qsizetype size() const { return m_s.size(); }
    QByteArray &bytes() { return m_s; }

private:
    QByteArray m_s;
};

QByteArray bof(unsigned type)
{
    QByteArray b;
    put16(b, rec::BiffVersion8);
    put16(b, type);
    put16(b, 0x0DBB); // build
    put16(b, 0x07CC); // year
    put32(b, 0);      // file history
    put32(b, 0x06);   // lowest version that reads every record
    return b;
}

// f.twips is the font height in twips, and the weight field repeats the bold flag as 700 or 400.
QByteArray fontRecord(const Font &f)
{
    QByteArray b;
    put16(b, unsigned(f.twips));
    put16(b, (f.bold ? 0x01 : 0) | (f.italic ? 0x02 : 0)); // older readers look at the bold bit
    put16(b, 0x7FFF); // automatic colour
    put16(b, f.bold ? 700 : 400);
    put16(b, 0); // no super/subscript
    put8(b, 0);  // no underline
    put8(b, 0);  // family
    put8(b, 1);  // default character set
    put8(b, 0);
    putString(b, f.name, false);
    return b;
}

// All 15 style XFs are the same: font 0 and the General number format.
QByteArray styleXf()
{
    QByteArray b;
    put16(b, 0);      // font
    put16(b, 0);      // number format: General
    put16(b, 0xFFF5); // locked, style XF, no parent
    put8(b, 0x20);    // bottom aligned
    put8(b, 0);
    put8(b, 0);
    put8(b, 0);
    put16(b, 0);
    put16(b, 0);
    put32(b, 0);
    put16(b, 0x20C0); // automatic pattern colours
    return b;
}

// Packs the format into a cell XF: the alignment byte holds hAlign in its low bits, the wrap flag
// as 0x08 and vAlign from bit 4 up. The border styles take four bits per side (left, right, top,
// bottom). A side that has a border gets colour index 0x40, and a side without one gets 0.
QByteArray cellXf(const CellFormat &f, int fontIndex)
{
    QByteArray b;
    put16(b, unsigned(fontIndex));
    put16(b, 0);      // General
    put16(b, 0x0001); // locked, cell XF, parent style XF 0
    put8(b, unsigned(f.hAlign) | (f.wrap ? 0x08 : 0) | (unsigned(f.vAlign) << 4));
    put8(b, 0);    // rotation
    put8(b, 0);    // indent, shrink, reading order
    put8(b, 0xFC); // every attribute group is this XF's own
    put16(b, unsigned(f.left) | (unsigned(f.right) << 4) | (unsigned(f.top) << 8) | (unsigned(f.bottom) << 12));
    const auto colour = [](Border b) { return b == Border::None ? 0u : 0x40u; };
    put16(b, colour(f.left) | (colour(f.right) << 7));
    put32(b, colour(f.top) | (colour(f.bottom) << 7));
    put16(b, 0x20C0);
    return b;
}

// The table of fonts and cell XFs the workbook needs, built from every
// distinct format of every sheet.
class FormatTable {
public:
    // The defaults go in first, so they get kDefaultXf, the XF that xf() gives a cell without a
    // format.
    explicit FormatTable(const CellFormat &defaults) { xfFor(defaults); }

    // Linear search: equal formats share one XF, even across sheets, so the cost grows with the
    // number of distinct formats times the number of lookups.
    int xfFor(const CellFormat &f)
    {
        for (int i = 0; i < int(m_formats.size()); ++i)
            if (m_formats[size_t(i)] == f)
                return kDefaultXf + i;
        m_formats.push_back(f);
        return kDefaultXf + int(m_formats.size()) - 1;
    }

    // Fonts 0 to 3 are four copies of the default format's font; each other distinct font is
    // appended after them. Because a reader skips font index 4, a font at vector position 4 or
    // later is referenced one higher. For example, a bold font appended at position 4 is stored in
    // the XF as 5. The style XFs are written before the cell XFs so that cell XF i lands at 15 +
    // i.
    void write(StreamBuilder &s) const
    {
        std::vector<Font> fonts;
        const auto fontIndex = [&fonts](const Font &f) {
            const auto it = std::find(fonts.begin(), fonts.end(), f);
            const int i = it != fonts.end() ? int(it - fonts.begin()) : (fonts.push_back(f), int(fonts.size()) - 1);
            return i < 4 ? i : i + 1; // font index 4 is never used
        };
        for (int i = 0; i < 4; ++i)
            fonts.push_back(m_formats.front().font);
        std::vector<int> xfFonts;
        for (const CellFormat &f : m_formats)
            xfFonts.push_back(fontIndex(f.font));
        for (const Font &f : fonts)
            s.record(rec::Font, fontRecord(f));
        for (int i = 0; i < kStyleXfCount; ++i)
            s.record(rec::Xf, styleXf());
        for (size_t i = 0; i < m_formats.size(); ++i)
            s.record(rec::Xf, cellXf(m_formats[i], xfFonts[i]));
    }

private:
    std::vector<CellFormat> m_formats;
};

// The shared string table, split into CONTINUE records; a string that is
// cut repeats its option byte at the start of the next record. Every eighth
// string (or more when there are many) is indexed in EXTSST.
void writeSst(StreamBuilder &s, const QVector<QString> &strings, uint32_t total)
{
    // At least every eighth string gets an EXTSST entry, and more strings share one entry when
    // there are many: 2000 strings give (2000 + 127) / 128 = 16, so every 16th string is marked.
    const int bucket = std::max(8, int((strings.size() + 127) / 128));
    struct Mark {
        qsizetype recordStart;
        qsizetype offset;
    };
    std::vector<Mark> marks;
    QByteArray cur;
    // total counts every text cell and the next field counts the distinct strings; both sit in the
    // first record's body, ahead of the strings.
    put32(cur, total);
    put32(cur, uint32_t(strings.size()));
    uint16_t id = rec::Sst;
    std::vector<qsizetype> starts;
    // Emits the pending body, first as SST and after that as CONTINUE, and records where each
    // record starts for the EXTSST offsets.
    auto flush = [&]() {
        starts.push_back(s.record(id, cur));
        id = rec::Continue;
        cur.clear();
    };
    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QString &str = strings[i];
        const bool narrow = fitsLatin1(str);
        const int width = narrow ? 1 : 2;
        // A string's 2-byte count, its option byte and its first character must share one record,
        // so the string moves whole to a new record when they do not fit. An empty string needs
        // only the 3 header bytes.
        if (cur.size() + 3 + (str.isEmpty() ? 0 : width) > rec::MaxRecordData)
            flush();
        // The mark is taken after any flush, so it points at where the string's header actually
        // lands: the record number in starts plus the offset within that record's body.
        if (i % bucket == 0)
            marks.push_back(Mark{qsizetype(starts.size()), cur.size()});
        put16(cur, unsigned(str.size()));
        put8(cur, narrow ? 0 : 1);
        qsizetype done = 0;
        while (done < str.size()) {
            // Room is counted in whole characters, so with two-byte characters an odd byte left at
            // the end of a record stays unused.
            qsizetype room = (rec::MaxRecordData - cur.size()) / width;
            if (room == 0) {
                flush();
                // A CONTINUE that carries on a cut string opens with the string's option byte
                // again.
                put8(cur, narrow ? 0 : 1);
                room = (rec::MaxRecordData - cur.size()) / width;
            }
            const qsizetype n = std::min(room, str.size() - done);
            for (qsizetype k = done; k < done + n; ++k)
                narrow ? put8(cur, str[k].unicode()) : put16(cur, str[k].unicode());
            done += n;
        }
    }
    // Always writes the last body; with no strings that is an SST holding just the two counts.
    flush();

    QByteArray ext;
    put16(ext, unsigned(bucket));
    for (const Mark &m : marks) {
        // Absolute position of the marked string in the stream (record start + 4-byte header +
        // offset in body), then its offset within the record counting the header, then a reserved
        // zero.
        put32(ext, uint32_t(starts[size_t(m.recordStart)] + 4 + m.offset));
        put16(ext, unsigned(4 + m.offset));
        put16(ext, 0);
    }
    s.record(rec::ExtSst, ext);
}

// The workbook globals. Returns where each BOUNDSHEET holds its sheet's
// offset: it is known only once the sheets before it are written.
std::vector<qsizetype> writeGlobals(StreamBuilder &s, const FormatTable &table,
                                    const std::vector<std::unique_ptr<SheetWriter>> &sheets,
                                    const QVector<QString> &strings, uint32_t textCells)
{
    // Record order: BOF, CODEPAGE, WINDOW1, DATEMODE 0 (the 1900 date system), fonts and XFs,
    // STYLE, one BOUNDSHEET per sheet, SST with EXTSST, and EOF.
    s.record(rec::Bof, bof(rec::BofGlobals));
    QByteArray b;
    put16(b, 1200); // UTF-16
    s.record(rec::CodePage, b);
    b.resize(0);
    put16(b, 0x0168);
    put16(b, 0x001E);
    put16(b, 0x3A5C);
    put16(b, 0x23BE);
    put16(b, 0x0038); // scroll bars and sheet tabs shown
    put16(b, 0);      // active sheet
    put16(b, 0);      // first visible tab
    put16(b, 1);      // selected tabs
    put16(b, 600);    // tab bar width ratio
    s.record(rec::Window1, b);
    b.resize(0);
    put16(b, 0);
    s.record(rec::DateMode, b);
    table.write(s);
    b.resize(0);
    put16(b, 0x8000); // built-in style on XF 0
    put8(b, 0);       // "Normal"
    put8(b, 0xFF);
    s.record(rec::Style, b);
    std::vector<qsizetype> sheetPositions;
    for (const auto &sheet : sheets) {
        b.resize(0);
        // The body's first four bytes are the sheet's offset; the returned position (header + 4)
        // points at them so workbookStream can fill them in with set32.
        put32(b, 0); // patched once the sheet's offset is known
        put8(b, 0);  // visible
        put8(b, 0);  // worksheet
        // The name uses a one-byte count; check() keeps names to 31 characters.
        putString(b, sheet->name(), false);
        sheetPositions.push_back(s.record(rec::BoundSheet, b) + 4);
    }
    writeSst(s, strings, textCells);
    s.record(rec::Eof, QByteArray());
    return sheetPositions;
}

// 0xFF twips is 12.75 points; fittedHeights records only rows taller than this.
constexpr int kDefaultRowTwips = 0xFF; // what readers assume for a row without a height
constexpr int kDefaultColumnUnits = 2340; // the usual 8.43 characters

// Width of a text in digit widths of the font: an ideograph or a full-width
// form takes two, anything else one.
int textUnits(QStringView s)
{
    int units = 0;
    for (QChar c : s)
        units += c.unicode() >= 0x1100 && !(c.unicode() >= 0xFF61 && c.unicode() <= 0xFFDC) ? 2 : 1;
    return units;
}

// Height a cell's content needs. Readers keep a row at the height it is
// written with, so a larger font, a line break or a text that wraps in its
// width would otherwise be cut off, and the usual 12.75 points clip an
// 11-point CJK line. widthUnits is the width the text may use in 1/256 digit
// widths of the default font; the wrap count is an estimate. A line takes
// 1.45 times the font size: CJK fonts need that much.
int neededTwips(const QString &text, const CellFormat &f, int defaultTwips, int widthUnits)
{
    // The max() calls guard against dividing by a zero or negative default height.
    defaultTwips = std::max(defaultTwips, 1);
    const qint64 fontTwips = std::max(f.font.twips, 1);
    int lines = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        qint64 n = 1;
        if (f.wrap && widthUnits > 0) {
            const qint64 need = qint64(textUnits(line)) * 256 * fontTwips / defaultTwips;
            n = std::max<qint64>(1, (need + widthUnits - 1) / widthUnits);
        }
        lines = int(std::min<qint64>(lines + n, 0x7FFF));
    }
    return int(std::min<qint64>(lines * ((fontTwips * 29 + 19) / 20), 0x7FFF));
}

} // namespace

SheetWriter::SheetWriter(const QString &name, std::shared_ptr<const CellFormat> defaults)
    : m_name(name), m_defaults(std::move(defaults))
{
}

// Every setter calls this first and drops its action when the position is outside the format's
// sheet. Only the first error message is kept (it shows 1-based row and column), and check()
// reports it when the workbook is written.
bool SheetWriter::place(int row, int col)
{
    if (row >= 0 && row < kMaxRows && col >= 0 && col < kMaxColumns)
        return true;
    if (m_firstError.isEmpty())
        m_firstError = QStringLiteral("工作表“%1”的第%2行第%3列超出Excel 97-2003的范围(最多%4行、%5列)")
                           .arg(m_name)
                           .arg(row + 1)
                           .arg(col + 1)
                           .arg(kMaxRows)
                           .arg(kMaxColumns);
    return false;
}

void SheetWriter::setText(int row, int col, const QString &text)
{
    if (!place(row, col))
        return;
    if (text.size() > kMaxTextLength && m_firstError.isEmpty())
        m_firstError = QStringLiteral("工作表“%1”的第%2行第%3列文字过长(最多%4个字符)")
                           .arg(m_name)
                           .arg(row + 1)
                           .arg(col + 1)
                           .arg(kMaxTextLength);
    // An empty text is no value: the cell stays only when it carries a format.
    if (text.isEmpty()) {
        // A cell with its own format stays as a Blank so the format is still written; an
        // unformatted cell is removed. An empty text at a position without a cell changes nothing.
        const auto it = m_cells.find(key(row, col));
        if (it != m_cells.end() && it->second.format >= 0) {
            it->second.kind = CellData::Blank;
            it->second.text.clear();
        } else if (it != m_cells.end()) {
            m_cells.erase(it);
        }
        return;
    }
    CellData &c = m_cells[key(row, col)];
    c.kind = CellData::Text;
    c.text = text;
}

void SheetWriter::setNumber(int row, int col, double value)
{
    if (!place(row, col))
        return;
    CellData &c = m_cells[key(row, col)];
    c.kind = CellData::Number;
    c.number = value;
    // Clears any earlier text, so a cell that was Text leaves no string for Contents to collect.
    c.text.clear();
}

// Formats are per-sheet indexes into m_formats, and equal formats share an index. The search runs
// from the newest entry, which finds repeated recent formats fastest. Contents later maps each
// index to a workbook XF.
int SheetWriter::formatIndex(const CellFormat &format)
{
    for (qsizetype i = m_formats.size() - 1; i >= 0; --i)
        if (m_formats[i] == format)
            return int(i);
    m_formats.append(format);
    return int(m_formats.size() - 1);
}

// The cell's own format wins, then its column's, and -1 means the workbook default.
int SheetWriter::effectiveFormat(int row, int col, const CellData *cell) const
{
    Q_UNUSED(row);
    if (cell && cell->format >= 0)
        return cell->format;
    const auto it = m_columns.find(col);
    return it != m_columns.end() ? it->second.format : -1;
}

CellFormat SheetWriter::format(int row, int col) const
{
    const auto it = m_cells.find(key(row, col));
    const int f = effectiveFormat(row, col, it != m_cells.end() ? &it->second : nullptr);
    return f >= 0 ? m_formats[f] : *m_defaults;
}

void SheetWriter::setFormat(int row, int col, const CellFormat &format)
{
    if (!place(row, col))
        return;
    // Creates a cell entry when none exists, so a formatted position is kept even without a value.
    m_cells[key(row, col)].format = formatIndex(format);
}

// Copies each cell's effective format (its own or its column's), applies change and stores the
// result as the cell's own. Iteration is row-major and stops at the first position outside the
// format; the cells before it stay changed.
void SheetWriter::formatRange(const CellRange &range, const std::function<void(CellFormat &)> &change)
{
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstCol; c <= range.lastCol; ++c) {
            if (!place(r, c))
                return;
            CellFormat f = format(r, c);
            change(f);
            setFormat(r, c, f);
        }
}

void SheetWriter::outline(const CellRange &range, Border border)
{
    // The no-op pass gives every cell of the range, the interior too, its effective format as its
    // own, and records an error at the first position outside the format.
    formatRange(range, [&](CellFormat &) {});
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstCol; c <= range.lastCol; ++c) {
            // Only edge cells change. A corner gets two sides, and a range one row high gets both
            // top and bottom on each cell.
            if (r != range.firstRow && r != range.lastRow && c != range.firstCol && c != range.lastCol)
                continue;
            CellFormat f = format(r, c);
            if (r == range.firstRow)
                f.top = border;
            if (r == range.lastRow)
                f.bottom = border;
            if (c == range.firstCol)
                f.left = border;
            if (c == range.lastCol)
                f.right = border;
            setFormat(r, c, f);
        }
}

void SheetWriter::merge(const CellRange &range)
{
    // Both corners are checked; overlaps with other ranges are left to check().
    if (!place(range.firstRow, range.firstCol) || !place(range.lastRow, range.lastCol))
        return;
    if (range.isEmpty()) {
        if (m_firstError.isEmpty())
            m_firstError = QStringLiteral("工作表“%1”的合并区域无效").arg(m_name);
        return;
    }
    m_merged.append(range);
}

void SheetWriter::setColumnWidth(int col, double characters)
{
    if (!place(0, col))
        return;
    // Stored in 1/256 characters: 10 characters gives 2560. Negative values become 0 and large
    // ones 0xFFFF.
    m_columns[col].widthUnits = std::clamp(int(std::lround(characters * 256)), 0, 0xFFFF);
}

void SheetWriter::setColumnFormat(int col, const CellFormat &format)
{
    if (!place(0, col))
        return;
    m_columns[col].format = formatIndex(format);
}

CellFormat SheetWriter::columnFormat(int col) const
{
    const auto it = m_columns.find(col);
    return it != m_columns.end() && it->second.format >= 0 ? m_formats[it->second.format] : *m_defaults;
}

void SheetWriter::setRowHeight(int row, double points)
{
    if (!place(row, 0))
        return;
    // Stored in twips: 15 points gives 300, clamped to 0 to 0x7FFF. An explicit height also stops
    // fittedHeights from changing the row.
    m_rowHeights[row] = std::clamp(int(std::lround(points * 20)), 0, 0x7FFF);
}

// Orders the cells by key, that is in row-major order, which the row blocks and MULBLANK runs
// depend on. The pointers point into m_cells and stay valid only while the sheet is left
// unchanged.
std::vector<std::pair<uint32_t, const SheetWriter::CellData *>> SheetWriter::sortedCells() const
{
    std::vector<std::pair<uint32_t, const CellData *>> cells;
    cells.reserve(m_cells.size());
    for (const auto &[k, c] : m_cells)
        cells.emplace_back(k, &c);
    std::sort(cells.begin(), cells.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return cells;
}

// Every sheet gets this same default object, so all of them resolve unformatted cells alike.
WorkbookWriter::WorkbookWriter() : m_default(std::make_shared<CellFormat>()) {}

SheetWriter &WorkbookWriter::addSheet(const QString &name)
{
    // The unique_ptr keeps each SheetWriter at a fixed address, so the returned reference survives
    // later addSheet calls.
    m_sheets.push_back(std::make_unique<SheetWriter>(name, m_default));
    return *m_sheets.back();
}

bool WorkbookWriter::check(Error &error) const
{
    if (m_sheets.empty()) {
        error = Error::make(ErrorKind::Invalid, QStringLiteral("工作簿中没有工作表"));
        return false;
    }
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        const SheetWriter &s = *m_sheets[i];
        if (!s.m_firstError.isEmpty()) {
            error = Error::make(ErrorKind::TooLarge, s.m_firstError);
            return false;
        }
        const QString &n = s.name();
        if (n.isEmpty() || n.size() > 31 || n.contains(QRegularExpression(QStringLiteral("[:\\\\/?*\\[\\]]")))) {
            error = Error::make(ErrorKind::Invalid, QStringLiteral("工作表名称“%1”不合规(最多31个字符,不能含有 : \\ / ? * [ ])").arg(n));
            return false;
        }
        for (size_t k = 0; k < i; ++k)
            if (asciiEqualsIgnoreCase(m_sheets[k]->name(), n)) {
                error = Error::make(ErrorKind::Invalid, QStringLiteral("工作表名称“%1”重复").arg(n));
                return false;
            }
        for (qsizetype a = 0; a < s.m_merged.size(); ++a)
            for (qsizetype b = 0; b < a; ++b)
                if (s.m_merged[a].intersects(s.m_merged[b])) {
                    error = Error::make(ErrorKind::Invalid, QStringLiteral("工作表“%1”的合并区域互相重叠").arg(n));
                    return false;
                }
    }
    return true;
}

// What the globals list for every sheet, gathered before anything is written:
// the formats as XF indexes and the shared strings. Each sheet's cells are
// kept in the row-major order they are written in.
struct WorkbookWriter::Contents {
    using Cells = std::vector<std::pair<uint32_t, const SheetWriter::CellData *>>;

    Contents(const CellFormat &defaults, const std::vector<std::unique_ptr<SheetWriter>> &sheets)
        : table(defaults), xfOfFormat(sheets.size())
    {
        for (size_t i = 0; i < sheets.size(); ++i) {
            const SheetWriter &s = *sheets[i];
            for (const CellFormat &f : s.m_formats)
                xfOfFormat[i].push_back(table.xfFor(f));
            cellsOf.push_back(s.sortedCells());
            for (const auto &[k, c] : cellsOf.back()) {
                if (c->kind != SheetWriter::CellData::Text)
                    continue;
                // textCells counts every text cell, repeats included, while strings holds each
                // distinct text once in order of first appearance: texts "A", "B", "A" give
                // strings [A, B] and textCells 3.
                ++textCells;
                if (stringIndex.constFind(c->text) == stringIndex.constEnd()) {
                    stringIndex.insert(c->text, uint32_t(strings.size()));
                    strings.append(c->text);
                }
            }
        }
    }

    FormatTable table;
    std::vector<std::vector<int>> xfOfFormat; // per sheet: its format index -> XF
    std::vector<Cells> cellsOf;
    QVector<QString> strings;
    QHash<QString, uint32_t> stringIndex;
    uint32_t textCells = 0;
};

// One sheet's records, from its BOF to its EOF.
class WorkbookWriter::SheetRecords {
public:
    SheetRecords(StreamBuilder &s, const Contents &contents, size_t index, const SheetWriter &sheet,
                 const CellFormat &defaults)
        : m_s(s), m_strings(contents.stringIndex), m_xfOfFormat(contents.xfOfFormat[index]),
          m_cells(contents.cellsOf[index]), m_sh(sheet), m_default(defaults), m_first(index == 0)
    {
    }

    void write()
    {
        m_s.record(rec::Bof, bof(rec::BofWorksheet));
        writeColumns();
        const Rows rows = usedRows();
        writeDimensions(rows);
        writeRowBlocks(rows, fittedHeights());
        writeWindow();
        writeMerged();
        m_s.record(rec::Eof, QByteArray());
    }

private:
    using Cells = Contents::Cells;
    using Rows = std::map<int, std::pair<int, int>>; // row -> first, last column; -1 for none

    // A cell or column without a format (-1) gets the default cell XF.
    int xf(int format) const { return format >= 0 ? m_xfOfFormat[size_t(format)] : kDefaultXf; }

    int columnUnits(int col) const
    {
        const auto it = m_sh.m_columns.find(col);
        return it != m_sh.m_columns.end() && it->second.widthUnits >= 0 ? it->second.widthUnits : kDefaultColumnUnits;
    }

    // Writes one COLINFO per column entry, covering just that column. The 0x0002 flag marks an
    // explicit width; a column that has only a format gets the default width without it.
    void writeColumns()
    {
        for (const auto &[col, c] : m_sh.m_columns) {
            QByteArray b;
            put16(b, unsigned(col));
            put16(b, unsigned(col));
            put16(b, unsigned(c.widthUnits >= 0 ? c.widthUnits : kDefaultColumnUnits));
            put16(b, unsigned(xf(c.format)));
            put16(b, c.widthUnits >= 0 ? 0x0002 : 0);
            put16(b, 0);
            m_s.record(rec::ColInfo, b);
        }
    }

    // Rows that carry cells or a height, with the columns they use.
    Rows usedRows() const
    {
        Rows rows;
        for (const auto &[k, c] : m_cells) {
            const int r = int(k / kMaxColumns), col = int(k % kMaxColumns);
            // Cells come sorted, so the first cell seen sets the row's first column. Rows that
            // have only a height get -1, -1, which DIMENSIONS skips and writeRow writes as an
            // empty span.
            auto it = rows.try_emplace(r, col, col).first;
            it->second.first = std::min(it->second.first, col);
            it->second.second = std::max(it->second.second, col);
        }
        for (const auto &[r, h] : m_sh.m_rowHeights)
            rows.try_emplace(r, -1, -1);
        return rows;
    }

    // Rows without a height of their own get one that shows their texts whole:
    // row -> twips, only for rows taller than the default.
    std::map<int, int> fittedHeights() const
    {
        // Only the first cell of each merged range is indexed. A cell under a range is measured
        // with its own column's width.
        QHash<uint32_t, CellRange> mergedAt;
        for (const CellRange &m : m_sh.m_merged)
            mergedAt.insert(key(m.firstRow, m.firstCol), m);
        std::map<int, int> fitted;
        for (const auto &[k, c] : m_cells) {
            if (c->kind == SheetWriter::CellData::Blank)
                continue;
            const int r = int(k / kMaxColumns), col = int(k % kMaxColumns);
            if (m_sh.m_rowHeights.count(r))
                continue;
            int width = columnUnits(col);
            const auto m = mergedAt.constFind(k);
            if (m != mergedAt.constEnd()) {
                // A single-row range gives its text the widths of all its columns. A range
                // spanning rows is left out, and so is a Blank cell or a row with an explicit
                // height.
                if (m->lastRow > m->firstRow)
                    continue; // the text has the rows of the range
                for (int mc = m->firstCol + 1; mc <= m->lastCol; ++mc)
                    width += columnUnits(mc);
            }
            const int f = m_sh.effectiveFormat(r, col, c);
            const CellFormat &format = f >= 0 ? m_sh.m_formats[f] : m_default;
            const int twips = c->kind == SheetWriter::CellData::Text
                ? neededTwips(c->text, format, m_default.font.twips, width)
                : neededTwips(QString(), format, m_default.font.twips, 0);
            // The row keeps the tallest need among its cells, and only needs above the default are
            // kept.
            if (twips > kDefaultRowTwips)
                fitted[r] = std::max(fitted[r], twips);
        }
        return fitted;
    }

    void writeDimensions(const Rows &rows)
    {
        // The map iterates rows in ascending order, so the first row with cells is the lowest.
        // Last row and last column are written one past the end. A sheet without cells writes 0,
        // 0, 0, 0.
        int firstRow = 0, lastRow = -1, firstCol = 0, lastCol = -1;
        bool any = false;
        for (const auto &[r, span] : rows) {
            if (span.first < 0)
                continue;
            if (!any) {
                firstRow = r;
                firstCol = span.first;
                lastCol = span.second;
                any = true;
            }
            lastRow = r;
            firstCol = std::min(firstCol, span.first);
            lastCol = std::max(lastCol, span.second);
        }
        QByteArray b;
        put32(b, uint32_t(firstRow));
        put32(b, uint32_t(lastRow + 1));
        put16(b, unsigned(firstCol));
        put16(b, unsigned(lastCol + 1));
        put16(b, 0);
        m_s.record(rec::Dimensions, b);
    }

    // Rows in blocks of 32: the block's ROW records, then its cells.
    void writeRowBlocks(const Rows &rows, const std::map<int, int> &fitted)
    {
        auto rowIt = rows.begin();
        auto cellIt = m_cells.begin();
        while (rowIt != rows.end()) {
            // The block ends at the next multiple of 32: a first row of 70 gives 96, so rows 70 to
            // 95 are written, then their cells. Gaps between used rows are skipped, never written
            // as empty blocks.
            const int blockEnd = (rowIt->first / kRowsPerBlock + 1) * kRowsPerBlock;
            for (; rowIt != rows.end() && rowIt->first < blockEnd; ++rowIt)
                writeRow(rowIt->first, rowIt->second, fitted);
            // Every cell's row is in rows, so this loop takes exactly the cells of the rows just
            // written.
            while (cellIt != m_cells.end() && int(cellIt->first / kMaxColumns) < blockEnd)
                cellIt = writeCell(cellIt);
        }
    }

    void writeRow(int row, std::pair<int, int> span, const std::map<int, int> &fitted)
    {
        const auto h = m_sh.m_rowHeights.find(row);
        const auto fit = fitted.find(row);
        // The height is the explicit one, else the fitted one, else the default. The 0x40 flag is
        // set only when one of the first two applies.
        const bool custom = h != m_sh.m_rowHeights.end() || fit != fitted.end();
        QByteArray b;
        put16(b, unsigned(row));
        put16(b, unsigned(std::max(span.first, 0)));
        put16(b, unsigned(span.second + 1));
        put16(b, unsigned(h != m_sh.m_rowHeights.end() ? h->second
                          : fit != fitted.end()       ? fit->second
                                                      : kDefaultRowTwips));
        put16(b, 0);
        put16(b, 0);
        put32(b, 0x000F0100u | (custom ? 0x40u : 0u));
        m_s.record(rec::Row, b);
    }

    // Writes the cell at it, or the run of blank cells it starts; returns the
    // first cell not written.
    Cells::const_iterator writeCell(Cells::const_iterator it)
    {
        const int r = int(it->first / kMaxColumns), col = int(it->first % kMaxColumns);
        const SheetWriter::CellData &c = *it->second;
        const int x = xf(m_sh.effectiveFormat(r, col, &c));
        QByteArray b;
        put16(b, unsigned(r));
        put16(b, unsigned(col));
        if (c.kind == SheetWriter::CellData::Text) {
            put16(b, unsigned(x));
            // Contents put every text into the index, so this lookup always finds the text's SST
            // position.
            put32(b, m_strings.value(c.text));
            m_s.record(rec::LabelSst, b);
            return std::next(it);
        }
        if (c.kind == SheetWriter::CellData::Number) {
            put16(b, unsigned(x));
            putDouble(b, c.number);
            m_s.record(rec::Number, b);
            return std::next(it);
        }
        // b already holds the row and the first column, which BLANK and MULBLANK both start with.
        return writeBlanks(it, r, col, b);
    }

    // A run of formatted empty cells in one row: one MULBLANK.
    Cells::const_iterator writeBlanks(Cells::const_iterator first, int r, int col, QByteArray &b)
    {
        auto end = std::next(first);
        int lastBlank = col;
        // The run continues only while the next sorted entry is a Blank in the next column of the
        // same row. The column bound keeps key(r, lastBlank + 1) from wrapping into the next row.
        while (end != m_cells.end() && lastBlank + 1 < kMaxColumns && end->second->kind == SheetWriter::CellData::Blank
               && end->first == key(r, lastBlank + 1)) {
            ++lastBlank;
            ++end;
        }
        for (auto it = first; it != end; ++it) {
            const int ic = int(it->first % kMaxColumns);
            put16(b, unsigned(xf(m_sh.effectiveFormat(r, ic, it->second))));
        }
        // One blank writes BLANK (row, column, XF). A run writes MULBLANK: one XF per cell, then
        // the last column. For example, blanks in columns 2 to 4 give three XFs and then 4.
        if (lastBlank == col) {
            m_s.record(rec::Blank, b);
        } else {
            put16(b, unsigned(lastBlank));
            m_s.record(rec::MulBlank, b);
        }
        return end;
    }

    void writeWindow()
    {
        QByteArray b;
        // Only the first sheet is selected, which fits WINDOW1's active sheet 0 with one selected
        // tab.
        put16(b, m_first ? 0x06B6 : 0x00B6); // grid, headers, zeros; the first sheet selected
        put16(b, 0);
        put16(b, 0);
        put16(b, 0x40);
        put16(b, 0);
        put16(b, 0);
        put16(b, 0);
        put32(b, 0);
        m_s.record(rec::Window2, b);
    }

    void writeMerged()
    {
        // Splits the ranges at kMaxMergesPerRecord: 2500 ranges give records of 1026, 1026 and
        // 448.
        for (qsizetype first = 0; first < m_sh.m_merged.size(); first += kMaxMergesPerRecord) {
            const qsizetype n = std::min<qsizetype>(kMaxMergesPerRecord, m_sh.m_merged.size() - first);
            QByteArray b;
            put16(b, unsigned(n));
            for (qsizetype k = first; k < first + n; ++k) {
                const CellRange &m = m_sh.m_merged[k];
                put16(b, unsigned(m.firstRow));
                put16(b, unsigned(m.lastRow));
                put16(b, unsigned(m.firstCol));
                put16(b, unsigned(m.lastCol));
            }
            m_s.record(rec::MergedCells, b);
        }
    }

    StreamBuilder &m_s;
    const QHash<QString, uint32_t> &m_strings;
    const std::vector<int> &m_xfOfFormat;
    const Cells &m_cells;
    const SheetWriter &m_sh;
    const CellFormat &m_default;
    const bool m_first;
};

QByteArray WorkbookWriter::workbookStream() const
{
    // Formats and shared strings of all sheets first: the globals list them.
    const Contents contents(*m_default, m_sheets);
    StreamBuilder s;
    const std::vector<qsizetype> sheetPositions =
        writeGlobals(s, contents.table, m_sheets, contents.strings, contents.textCells);
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        // The current stream size is where this sheet's BOF is about to go, so the BOUNDSHEET must
        // be patched before the sheet is written.
        set32(s.bytes(), sheetPositions[i], uint32_t(s.size()));
        SheetRecords(s, contents, i, *m_sheets[i], *m_default).write();
    }
    return s.bytes();
}

bool WorkbookWriter::toBytes(QByteArray &out, Error &error) const
{
    // check() runs first, so no bytes are built for a workbook that would be refused.
    if (!check(error))
        return false;
    const QByteArray stream = workbookStream();
    // A version 3 compound file addresses at most 2^32 bytes; stay well clear.
    if (stream.size() > qsizetype(1) << 31) {
        error = Error::make(ErrorKind::TooLarge);
        return false;
    }
    out = buildCompoundFile(QStringLiteral("Workbook"), stream);
    return true;
}

bool WorkbookWriter::write(QIODevice &device, Error &error) const
{
    QByteArray bytes;
    if (!toBytes(bytes, error))
        return false;
    // A short write counts as a failure, and the device's error text is reported.
    if (device.write(bytes) != bytes.size()) {
        error = Error::make(ErrorKind::Io, device.errorString());
        return false;
    }
    return true;
}

bool WorkbookWriter::save(const QString &path, Error &error) const
{
    QByteArray bytes;
    if (!toBytes(bytes, error))
        return false;
    QString reason;
    // A failure reports the path together with the reason saveFileBytes gives.
    if (!saveFileBytes(path, bytes, {}, &reason)) {
        error = Error::make(ErrorKind::Io, withReason(path, reason));
        return false;
    }
    return true;
}

} // namespace pk::xls
