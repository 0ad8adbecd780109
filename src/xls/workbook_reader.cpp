/*
 * Turns a BIFF8 workbook file into a Workbook of sheets holding text cells, merged ranges and
 * declared ranges. readWorkbook rejects oversized, bare-BIFF and encrypted files, opens the
 * compound container and takes its Workbook or Book stream. readGlobals then collects the shared
 * strings, number formats, cell formats and sheet directory into Globals, and readSheet starts at
 * each worksheet's offset, feeding its top-level records to SheetContent and its SheetBuilder.
 * RecordStream splits the stream into records with their CONTINUE parts, and Reader decodes one
 * body with bounds checks. The Sheet queries expect cells sorted by row, then column, with one
 * cell per position, as SheetBuilder::finish leaves them.
 */
#include "xls/workbook_reader.h"

#include "core/ascii.h"
#include "core/numeric.h"
#include "xls/biff_records.h"
#include "xls/byte_order.h"
#include "xls/compound_file.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <vector>

namespace pk::xls {

namespace {

// One record with the bodies of the CONTINUE records that follow it. The
// body is only copied when continued; segment starts mark where each
// CONTINUE began, since a string split there restarts with an option byte.
struct Record {
    uint16_t id = 0;
    QByteArray data;
    // These offsets ascend, which Reader's binary searches rely on.
    std::vector<qsizetype> segmentStarts;
};

// Walks records from a start offset; each record is a 4-byte header (id, body length) followed by
// the body. The stream is held by reference and an uncontinued Record's data points into it, so
// the stream must outlive both.
class RecordStream {
public:
    RecordStream(const QByteArray &s, qsizetype pos) : m_s(s), m_pos(pos) {}

    // False at the end of the stream or at a record cut short.
    bool next(Record &r)
    {
        if (!header(m_pos, r.id, m_len))
            return false;
        const char *body = m_s.constData() + m_pos + 4;
        m_pos += 4 + m_len;
        r.segmentStarts.clear();
        uint16_t nextId;
        int nextLen;
        // Peeks at the following header. Only when it is a CONTINUE is the body copied, so that it
        // can be extended.
        if (!header(m_pos, nextId, nextLen) || nextId != rec::Continue) {
            r.data = QByteArray::fromRawData(body, m_len);
            return true;
        }
        r.data = QByteArray(body, m_len);
        // All consecutive CONTINUE records are joined to the record. A cut-short one ends the loop
        // and stays at m_pos, where truncated() sees it.
        while (header(m_pos, nextId, nextLen) && nextId == rec::Continue) {
            r.segmentStarts.push_back(r.data.size());
            r.data.append(m_s.constData() + m_pos + 4, nextLen);
            m_pos += 4 + nextLen;
        }
        return true;
    }

    // True when bytes remain but they do not form a whole record, for example 3 bytes, or a header
    // whose length runs past the end.
    bool truncated() const { return m_pos < m_s.size() && !fits(m_pos); }
    qsizetype position() const { return m_pos; }

private:
    bool fits(qsizetype pos) const
    {
        return pos + 4 <= m_s.size() && pos + 4 + le16(m_s.constData() + pos + 2) <= m_s.size();
    }
    bool header(qsizetype pos, uint16_t &id, int &len) const
    {
        if (!fits(pos))
            return false;
        id = le16(m_s.constData() + pos);
        len = le16(m_s.constData() + pos + 2);
        return true;
    }

    const QByteArray &m_s;
    qsizetype m_pos;
    int m_len = 0;
};

// Bounds-checked reading of a record body; every read fails cleanly past the end.
class Reader {
public:
    // The Reader keeps references into the Record, so the Record must outlive it.
    explicit Reader(const Record &r) : m_d(r.data), m_starts(r.segmentStarts) {}

    qsizetype left() const { return m_d.size() - m_pos; }
    // Each read advances only when all its bytes are present; on failure v is left unchanged.
    bool u8(unsigned &v) { return take(1) && (v = uint8_t(m_d[m_pos - 1]), true); }
    bool u16(unsigned &v) { return take(2) && (v = le16(m_d.constData() + m_pos - 2), true); }
    bool u32(uint32_t &v) { return take(4) && (v = le32(m_d.constData() + m_pos - 4), true); }
    bool f64(double &v) { return take(8) && (v = leDouble(m_d.constData() + m_pos - 8), true); }
    // A negative count fails instead of moving the position back.
    bool skip(qsizetype n) { return n >= 0 && take(n); }

    // A BIFF8 string: character count (8 or 16 bits), option byte, optional
    // run count and extension size, the characters, then runs and extension.
    bool string(bool wideCount, QString &out)
    {
        // Option bit 0 selects 16-bit characters. Bit 3 adds a run count, whose 4-byte runs are
        // skipped after the text. Bit 2 adds a 32-bit extension length, also skipped.
        unsigned cch, flags, runs = 0;
        uint32_t ext = 0;
        if (!(wideCount ? u16(cch) : u8(cch)) || !u8(flags))
            return false;
        if ((flags & 0x08) && !u16(runs))
            return false;
        if ((flags & 0x04) && !u32(ext))
            return false;
        return chars(int(cch), flags & 1, out) && skip(qsizetype(runs) * 4) && skip(qsizetype(ext));
    }

private:
    bool take(qsizetype n)
    {
        if (n > left())
            return false;
        m_pos += n;
        return true;
    }
    // Both lookups are binary searches over the ascending m_starts.
    bool atSegmentStart() const { return std::binary_search(m_starts.begin(), m_starts.end(), m_pos); }
    // Returns the end of the segment holding m_pos: the next CONTINUE start after it, or the end
    // of the data.
    qsizetype segmentEnd() const
    {
        const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), m_pos);
        return it == m_starts.end() ? m_d.size() : *it;
    }

    // Fills out in place, taking at each step as many characters as fit before the next segment
    // boundary. For 10 narrow characters with a boundary after 4, it reads 4, then the new option
    // byte, and if that byte says wide, reads the other 6 at two bytes each.
    bool chars(int n, bool wide, QString &out)
    {
        out.resize(n);
        char16_t *dst = reinterpret_cast<char16_t *>(out.data());
        int got = 0;
        while (got < n) {
            // Characters that cross into a CONTINUE record restart with an option byte.
            if (atSegmentStart()) {
                unsigned f;
                if (!u8(f))
                    return false;
                wide = f & 1;
            }
            const int width = wide ? 2 : 1;
            // Zero means the segment or the data ends before the next character, as with one byte
            // left for a 16-bit character, and the string fails.
            const qsizetype avail = (segmentEnd() - m_pos) / width;
            if (avail <= 0)
                return false;
            const int k = int(std::min<qsizetype>(avail, n - got));
            const char *p = m_d.constData() + m_pos;
            for (int i = 0; i < k; ++i)
                dst[got + i] = wide ? le16(p + 2 * i) : char16_t(uint8_t(p[i]));
            m_pos += qsizetype(k) * width;
            got += k;
        }
        return true;
    }

    const QByteArray &m_d;
    const std::vector<qsizetype> &m_starts;
    qsizetype m_pos = 0;
};

QString numberText(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    return doubleToText(v).replace(u'e', u'E'); // 1E+20, as the sheet shows it
}

// Only the listed codes have texts; any other code becomes "#ERR!".
QString errorText(unsigned code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#ERR!");
    }
}

// This is consulted only when no FORMAT record defines the id; see Globals::isDateXf.
bool isBuiltinDateFormat(unsigned id)
{
    // 14-22 and 45-47 everywhere; 27-36 and 50-58 are date formats in East Asian locales.
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// A number format shows a date or time when it has a date or time letter
// outside quoted text, escapes and bracketed colours or conditions.
bool isDateFormatCode(const QString &code)
{
    // For example, "yyyy-mm-dd" and "[h]:mm" count as dates, while "0.00", "[Red]0" and "\d0" do
    // not.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = code[i].unicode();
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // An unclosed quote or bracket ends the scan with "not a date".
            if (end < 0)
                return false;
            i = end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                return false;
            const QString inner = asciiLower(code.mid(i + 1, end - i - 1));
            // Elapsed-time brackets such as [h] or [mm] count as time; other bracketed text, such
            // as a colour, is skipped.
            if (inner == u"h" || inner == u"hh" || inner == u"m" || inner == u"mm" || inner == u"s" || inner == u"ss")
                return true;
            i = end;
        } else {
            switch (c) {
            case u'y': case u'Y': case u'm': case u'M': case u'd': case u'D':
            case u'h': case u'H': case u's': case u'S':
                return true;
            default:
                break;
            }
        }
    }
    return false;
}

QString timeText(long long secs)
{
    // Hours are not wrapped at 24, and seconds appear only when non-zero: 3723 gives "01:02:03"
    // and 3720 gives "01:02".
    const int h = int(secs / 3600), m = int(secs / 60 % 60), s = int(secs % 60);
    QString t = QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    if (s)
        t += QStringLiteral(":%1").arg(s, 2, 10, QLatin1Char('0'));
    return t;
}

// Date serials: days since 1899-12-31 with the fictitious 1900-02-29 as day
// 60, or days since 1904-01-01; the fraction is the time of day.
QString dateText(double serial, bool dates1904)
{
    // Negative, NaN and too-large serials print as plain numbers.
    if (!(serial >= 0 && serial < 2958466))
        return numberText(serial);
    long long days = static_cast<long long>(std::floor(serial));
    // The fraction is rounded to whole seconds, and one that rounds to 86400 rolls over into the
    // next day.
    long long secs = roundHalfEvenToInt((serial - double(days)) * 86400.0);
    if (secs >= 86400) {
        ++days;
        secs -= 86400;
    }
    // Day 0 in the 1900 system is a bare time of day.
    if (days == 0 && !dates1904)
        return timeText(secs);
    QString d;
    // In the 1900 system, days before 60 count from 1899-12-31 and later days from 1899-12-30,
    // which skips the fictitious day: 59 gives 1900-02-28 and 61 gives 1900-03-01.
    if (dates1904)
        d = QDate(1904, 1, 1).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    else if (days == 60)
        d = QStringLiteral("1900-02-29");
    else
        d = (days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30)).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    return secs ? d + u' ' + timeText(secs) : d;
}

// Bit 1 marks a signed integer held in the upper 30 bits; otherwise the upper 30 bits are the top
// of a double. Bit 0 divides the value by 100. For example, 0x00000C8B has both bits set: 3211 >>
// 2 is 802, giving 8.02.
double rkValue(uint32_t rk)
{
    double v;
    if (rk & 0x02) {
        v = double(int32_t(rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100.0 : v;
}

struct BoundSheet {
    // Offset of the sheet's BOF record within the workbook stream.
    uint32_t pos = 0;
    unsigned visibility = 0;
    unsigned type = 0;
    QString name;
};

struct Globals {
    // Shared strings, indexed by LABELSST records; an index past the strings read gives no cell.
    QVector<QString> sst;
    // The number format id of each XF, in the order the XF records appear, so the vector index is
    // the XF index that cells refer to.
    std::vector<unsigned> xfFormat;
    // Format ids defined by FORMAT records, each with whether it shows a date; these take
    // precedence over the built-in ids.
    QHash<unsigned, bool> customDate;
    QVector<BoundSheet> sheets;
    bool dates1904 = false;
    // Stays 1200 when no CODEPAGE record is read.
    int codePage = 1200;

    // An XF index past the known ones is never a date.
    bool isDateXf(unsigned xf) const
    {
        if (xf >= xfFormat.size())
            return false;
        const unsigned f = xfFormat[xf];
        const auto it = customDate.constFind(f);
        return it != customDate.constEnd() ? it.value() : isBuiltinDateFormat(f);
    }
};

Error corrupt(const char *what) { return Error::make(ErrorKind::Corrupt, QString::fromUtf8(what)); }

// Older BOF record ids and older BIFF versions report Biff5. An expectedType of 0 accepts any
// substream type.
bool readBof(const Record &r, unsigned expectedType, Error &error)
{
    if (r.id == rec::Bof2 || r.id == rec::Bof3 || r.id == rec::Bof4) {
        error = Error::make(ErrorKind::Biff5);
        return false;
    }
    if (r.id != rec::Bof || r.data.size() < 4) {
        error = Error::make(ErrorKind::NotWorkbook);
        return false;
    }
    const unsigned version = le16(r.data.constData());
    if (version != rec::BiffVersion8) {
        error = Error::make(version < rec::BiffVersion8 ? ErrorKind::Biff5 : ErrorKind::NotWorkbook);
        return false;
    }
    if (expectedType && le16(r.data.constData() + 2) != expectedType) {
        error = Error::make(ErrorKind::NotWorkbook);
        return false;
    }
    return true;
}

// Reads up to the claimed count of strings, which may run across CONTINUE records; the record's
// segment starts let Reader pick up each restarted option byte.
void readSst(const Record &r, Globals &g)
{
    Reader in(r);
    uint32_t total, unique;
    if (!in.u32(total) || !in.u32(unique))
        return;
    // Each string takes at least three bytes, whatever the count claims.
    g.sst.reserve(qsizetype(std::min<uint64_t>(unique, uint64_t(r.data.size() / 3))));
    for (uint32_t i = 0; i < unique; ++i) {
        QString s;
        if (!in.string(true, s))
            return; // what was read stays; later indexes read as empty
        g.sst.append(s);
    }
}

// Reads from the start of the stream to the first EOF and ignores record types not handled here. A
// FILEPASS anywhere stops the read as encrypted, and a missing EOF counts as corruption.
bool readGlobals(const QByteArray &stream, Globals &g, Error &error)
{
    RecordStream rs(stream, 0);
    Record r;
    if (!rs.next(r)) {
        error = Error::make(ErrorKind::NotWorkbook);
        return false;
    }
    if (!readBof(r, rec::BofGlobals, error))
        return false;
    while (rs.next(r)) {
        Reader in(r);
        switch (r.id) {
        case rec::Eof:
            return true;
        case rec::FilePass:
            error = Error::make(ErrorKind::Encrypted);
            return false;
        case rec::CodePage: {
            unsigned cp;
            if (in.u16(cp))
                g.codePage = int(cp);
            break;
        }
        case rec::DateMode: {
            unsigned m;
            if (in.u16(m))
                g.dates1904 = m == 1;
            break;
        }
        case rec::Format: {
            unsigned id;
            QString code;
            if (in.u16(id) && in.string(true, code))
                g.customDate.insert(id, isDateFormatCode(code));
            break;
        }
        case rec::Xf: {
            unsigned font, fmt;
            // Only the format id, the second field, is kept.
            if (in.u16(font) && in.u16(fmt))
                g.xfFormat.push_back(fmt);
            break;
        }
        case rec::BoundSheet: {
            BoundSheet b;
            // A short BOUNDSHEET fails the whole read instead of being skipped.
            if (in.u32(b.pos) && in.u8(b.visibility) && in.u8(b.type) && in.string(false, b.name))
                g.sheets.append(b);
            else {
                error = corrupt("工作表目录记录不完整");
                return false;
            }
            break;
        }
        case rec::Sst:
            readSst(r, g);
            break;
        default:
            break;
        }
    }
    error = corrupt("工作簿全局数据缺少结束记录");
    return false;
}

// Collects cells in arrival order through add, and finish then sorts and deduplicates them. A
// number becomes date text when its XF uses a date format.
class SheetBuilder {
public:
    SheetBuilder(const Globals &g, Sheet &s) : m_g(g), m_s(s) {}

    void text(unsigned row, unsigned col, const QString &t) { add(row, col, CellType::Text, t, 0); }
    void number(unsigned row, unsigned col, unsigned xf, double v)
    {
        if (m_g.isDateXf(xf))
            add(row, col, CellType::Date, dateText(v, m_g.dates1904), v);
        else
            add(row, col, CellType::Number, numberText(v), v);
    }
    void boolErr(unsigned row, unsigned col, unsigned value, bool isError)
    {
        if (isError)
            add(row, col, CellType::Error, errorText(value), 0);
        else
            add(row, col, CellType::Boolean, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), value ? 1 : 0);
    }

    void finish()
    {
        auto &cells = m_s.cells;
        // The stable sort keeps writes to one position in arrival order, so the last write is the
        // one kept. If that last write is empty text, the position ends up with no cell at all,
        // even when an earlier write had text.
        std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
            return a.row != b.row ? a.row < b.row : a.col < b.col;
        });
        // A position written twice keeps its last value; empty texts are no cells.
        QVector<Cell> kept;
        kept.reserve(cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i + 1 < cells.size() && cells[i + 1].row == cells[i].row && cells[i + 1].col == cells[i].col)
                continue;
            if (!cells[i].text.isEmpty())
                kept.append(cells[i]);
        }
        cells = kept;
    }

private:
    void add(unsigned row, unsigned col, CellType type, const QString &t, double v)
    {
        if (col >= unsigned(kMaxColumns))
            return; // beyond the format's columns: no valid writer puts a cell there
        m_s.cells.append(Cell{int(row), int(col), type, t, v});
    }

    const Globals &m_g;
    Sheet &m_s;
};

// The records of a sheet's own level, read into its cells, merged ranges
// and declared range.
class SheetContent {
public:
    SheetContent(const Globals &g, Sheet &sheet) : m_g(g), m_sheet(sheet), m_cells(g, sheet) {}

    // False with the error when the record shows the file is broken.
    bool read(const Record &r, Error &error)
    {
        Reader in(r);
        switch (r.id) {
        // A STRING carries the text result of the FORMULA before it; see formulaText.
        case rec::String:
            formulaText(in);
            return true;
        case rec::MergedCells:
            return mergedCells(in, error);
        case rec::Dimensions:
            dimensions(in);
            return true;
        default:
            if (isCell(r.id))
                cell(r, in);
            return true;
        }
    }

    void finish() { m_cells.finish(); }

private:
    static bool isCell(uint16_t id)
    {
        return id == rec::LabelSst || id == rec::Label || id == rec::RString || id == rec::Number || id == rec::Rk
            || id == rec::BoolErr || id == rec::Formula || id == rec::MulRk;
    }

    void cell(const Record &r, Reader &in)
    {
        // Any cell record ends the wait for a STRING, so a STRING counts only when no other cell
        // record comes between it and its FORMULA.
        m_pendingString.active = false;
        unsigned row = 0, col = 0, xf = 0;
        if (!in.u16(row) || !in.u16(col))
            return;
        switch (r.id) {
        case rec::LabelSst: {
            uint32_t index;
            // An index past the shared strings read gives no cell.
            if (in.u16(xf) && in.u32(index) && index < uint32_t(m_g.sst.size()))
                m_cells.text(row, col, m_g.sst[qsizetype(index)]);
            break;
        }
        case rec::Label:
        case rec::RString: {
            QString t;
            if (in.u16(xf) && in.string(true, t))
                m_cells.text(row, col, t);
            break;
        }
        case rec::Number: {
            double v;
            if (in.u16(xf) && in.f64(v))
                m_cells.number(row, col, xf, v);
            break;
        }
        case rec::Rk: {
            uint32_t rk;
            if (in.u16(xf) && in.u32(rk))
                m_cells.number(row, col, xf, rkValue(rk));
            break;
        }
        case rec::MulRk: {
            // xf and rk pairs, then the last column.
            const qsizetype n = (in.left() - 2) / 6;
            for (qsizetype i = 0; i < n; ++i) {
                uint32_t rk;
                if (!in.u16(xf) || !in.u32(rk))
                    break;
                m_cells.number(row, unsigned(col + i), xf, rkValue(rk));
            }
            break;
        }
        case rec::BoolErr: {
            unsigned value, isError;
            if (in.u16(xf) && in.u8(value) && in.u8(isError))
                m_cells.boolErr(row, col, value, isError != 0);
            break;
        }
        case rec::Formula:
            formula(r, in, row, col);
            break;
        default:
            break;
        }
    }

    // A formula's cached result; a text result follows in a STRING record.
    void formula(const Record &r, Reader &in, unsigned row, unsigned col)
    {
        unsigned xf;
        if (!in.u16(xf) || in.left() < 8)
            return;
        // The result is the 8 bytes right after row, column and XF, at body offset 6.
        const char *res = r.data.constData() + 6;
        // When the top two bytes are 0xFFFF, the result is not a number: its kind is in the first
        // byte and a boolean or error value is in the third. Otherwise the 8 bytes are the double.
        if (le16(res + 6) != 0xFFFF) {
            m_cells.number(row, col, xf, leDouble(res));
            return;
        }
        switch (uint8_t(res[0])) {
        case 0:
            // The cell is added only if a STRING record arrives before the next cell record.
            m_pendingString = Pending{true, row, col};
            break;
        case 1:
            m_cells.boolErr(row, col, uint8_t(res[2]), false);
            break;
        case 2:
            m_cells.boolErr(row, col, uint8_t(res[2]), true);
            break;
        default: // an empty text
            break;
        }
    }

    // A STRING with no FORMULA waiting is ignored, and either way the wait ends.
    void formulaText(Reader &in)
    {
        QString t;
        if (m_pendingString.active && in.string(true, t))
            m_cells.text(m_pendingString.row, m_pendingString.col, t);
        m_pendingString.active = false;
    }

    // Each entry holds first row, last row, first column, last column. An unreadable count or a
    // short entry just ends the list; only an area past the bound fails the sheet.
    bool mergedCells(Reader &in, Error &error)
    {
        unsigned count;
        if (!in.u16(count))
            return true;
        for (unsigned i = 0; i < count; ++i) {
            unsigned r0, r1, c0, c1;
            if (!in.u16(r0) || !in.u16(r1) || !in.u16(c0) || !in.u16(c1))
                break;
            // Only a damaged file reaches past the format's columns, and the
            // cells there are dropped: such a range keeps the columns that
            // can hold cells, or goes when it starts beyond them. Rows are
            // 16 bits wide and cannot pass the last row.
            static_assert(kMaxRows == 0x10000);
            if (r0 > r1 || c0 > c1 || c0 >= unsigned(kMaxColumns))
                continue;
            c1 = std::min(c1, unsigned(kMaxColumns - 1));
            // Single-cell ranges are dropped here, as reversed ranges were above.
            if (r0 == r1 && c0 == c1)
                continue;
            // Sound merged ranges do not overlap, so together they cover
            // at most the whole sheet; more means a broken file, and the
            // bound keeps spreading texts over the ranges cheap.
            m_mergedArea += qsizetype(r1 - r0 + 1) * (c1 - c0 + 1);
            // The bound is 65536 × 256 = 16,777,216 cells, summed over all MERGEDCELLS records of
            // the sheet.
            if (m_mergedArea > qsizetype(kMaxRows) * kMaxColumns) {
                error = corrupt("合并区域互相重叠");
                return false;
            }
            m_sheet.merged.append(CellRange{int(r0), int(c0), int(r1), int(c1)});
        }
        return true;
    }

    // The stored last row and last column are one past the end, hence the - 1: rows 0 to 10 and
    // columns 0 to 3 declare rows 0–9 and columns 0–2. Empty or oversized dimensions leave
    // declaredRange unchanged.
    void dimensions(Reader &in)
    {
        uint32_t r0, r1;
        unsigned c0, c1;
        if (in.u32(r0) && in.u32(r1) && in.u16(c0) && in.u16(c1) && r1 > r0 && c1 > c0 && r1 <= unsigned(kMaxRows))
            m_sheet.declaredRange = CellRange{int(r0), int(c0), int(r1) - 1, int(c1) - 1};
    }

    struct Pending {
        bool active = false;
        unsigned row = 0, col = 0;
    };

    const Globals &m_g;
    Sheet &m_sheet;
    SheetBuilder m_cells;
    Pending m_pendingString;
    // Total area of the merged ranges kept so far, across all the sheet's records.
    qsizetype m_mergedArea = 0;
};

// Sheets of a sound file do not overlap, so all of them together span the
// stream at most once; sheet directories that point into one another would
// have each sheet read again, so the bytes read are counted against a budget.
bool readSheet(const QByteArray &stream, const Globals &g, const BoundSheet &b, Sheet &sheet, qsizetype &budget,
               Error &error)
{
    // Either of the two low visibility bits makes the sheet hidden.
    sheet.name = b.name;
    sheet.hidden = (b.visibility & 3) != 0;
    RecordStream rs(stream, qsizetype(b.pos));
    Record r;
    // The BOF type is not checked here. On any failure, the BOF's own error is replaced by one
    // saying the sheet data was not found.
    if (!rs.next(r) || !readBof(r, 0, error)) {
        error = corrupt("找不到工作表数据");
        return false;
    }
    SheetContent content(g, sheet);
    // depth counts open BOF records, and only records at the sheet's own level (depth 1) reach
    // content.
    int depth = 1;
    while (rs.next(r)) {
        // Every record after the BOF counts against the budget, nested ones included, each with
        // its 4-byte header.
        budget -= r.data.size() + 4;
        if (budget < 0) {
            error = corrupt("工作表数据互相重叠");
            return false;
        }
        if (r.id == rec::Bof) {
            ++depth; // an embedded chart or object: skipped as a whole
            continue;
        }
        if (r.id == rec::Eof) {
            if (--depth == 0) {
                content.finish();
                return true;
            }
            continue;
        }
        if (depth == 1 && !content.read(r, error))
            return false;
    }
    // Running out of whole records means either a cut-off stream or a sheet without its EOF.
    error = corrupt(rs.truncated() ? "工作表数据被截断" : "工作表缺少结束记录");
    return false;
}

} // namespace

// Rows come from the first and last cells, which relies on cells being sorted by row; columns need
// a full scan. With no cells the result is the default, empty range.
CellRange Sheet::usedRange() const
{
    if (cells.isEmpty())
        return CellRange{};
    CellRange r{cells.first().row, cells.first().col, cells.last().row, cells.first().col};
    for (const Cell &c : cells) {
        r.firstCol = std::min(r.firstCol, c.col);
        r.lastCol = std::max(r.lastCol, c.col);
    }
    return r;
}

// Binary search over (row, col), which needs cells sorted and unique, as finish leaves them.
const Cell *Sheet::cell(int row, int col) const
{
    const auto it = std::lower_bound(cells.begin(), cells.end(), std::pair(row, col), [](const Cell &c, std::pair<int, int> p) {
        return c.row != p.first ? c.row < p.first : c.col < p.second;
    });
    return it != cells.end() && it->row == row && it->col == col ? &*it : nullptr;
}

QString Sheet::text(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c ? c->text : QString();
}

// Linear scan; where ranges overlap, the first range in the list wins.
const CellRange *Sheet::mergedRangeAt(int row, int col) const
{
    for (const CellRange &m : merged)
        if (m.contains(row, col))
            return &m;
    return nullptr;
}

// A cell inside a merged range shows the range's top-left text, whatever its own text is.
QString Sheet::shownText(int row, int col) const
{
    const CellRange *m = mergedRangeAt(row, col);
    return m ? text(m->firstRow, m->firstCol) : text(row, col);
}

// Calls f in row order, and by column within a row, for each own cell inside rowCount × colCount
// and for each position that a merged range with non-empty top-left text covers. Ranges are
// clipped to the bounds, own cells under a range are hidden, and where ranges overlap the later
// one in merged wins.
void Sheet::forEachShownCell(int rowCount, int colCount, const std::function<void(int, int, const QString &)> &f) const
{
    // The ranges within the bounds, cut to them, in the sheet's order.
    struct Range {
        CellRange area;
        QString text;
    };
    std::vector<Range> ranges;
    for (const CellRange &m : merged) {
        const CellRange a{std::max(m.firstRow, 0), std::max(m.firstCol, 0), std::min(m.lastRow, rowCount - 1),
                          std::min(m.lastCol, colCount - 1)};
        // The text comes from the top-left cell of the unclipped range, which may lie outside the
        // bounds.
        if (!m.isEmpty() && !a.isEmpty())
            ranges.push_back(Range{a, text(m.firstRow, m.firstCol)});
    }
    // Rows fall into bands over which the same ranges are open; a band's
    // columns are laid out once, each to the last open range covering it,
    // so overlapping ranges cost their count, not their area.
    std::vector<int> opening(ranges.size()), closing(ranges.size());
    std::vector<int> edges;
    edges.reserve(2 * ranges.size());
    // Each range opens at its first row and closes one past its last row. The deduplicated edges
    // split the rows into bands over which the set of open ranges stays fixed.
    for (int i = 0; i < int(ranges.size()); ++i) {
        opening[i] = closing[i] = i;
        edges.push_back(ranges[i].area.firstRow);
        edges.push_back(ranges[i].area.lastRow + 1);
    }
    // Stable sorts keep ranges with equal rows in list order.
    std::stable_sort(opening.begin(), opening.end(),
                     [&](int a, int b) { return ranges[a].area.firstRow < ranges[b].area.firstRow; });
    std::stable_sort(closing.begin(), closing.end(),
                     [&](int a, int b) { return ranges[a].area.lastRow < ranges[b].area.lastRow; });
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    struct Segment {
        int firstCol, lastCol;
        const QString *text;
    };
    // Indexes of the open ranges; as a set, its largest element is the latest range in merged
    // order.
    std::set<int> open;
    std::vector<Segment> segments;
    std::vector<std::pair<int, int>> ends; // (column, range), +1 past the range's last column
    std::set<int> covering;
    auto nextOpen = opening.begin();
    auto nextClosed = closing.begin();
    qsizetype ci = 0;
    // Emits own cells in rows before row that no band has handled, skipping those outside the
    // bounds. ci only moves forward, so each cell is visited once.
    const auto ownCellsBefore = [&](int row) {
        for (; ci < cells.size() && cells[ci].row < std::min(row, rowCount); ++ci)
            if (cells[ci].row >= 0 && cells[ci].col >= 0 && cells[ci].col < colCount)
                f(cells[ci].row, cells[ci].col, cells[ci].text);
    };
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const int bandFirst = edges[e], bandEnd = edges[e + 1];
        // Ranges whose last row lies above this band close, and those starting at it open. Every
        // first row is an edge, so each range opens exactly at its own band.
        for (; nextClosed != closing.end() && ranges[*nextClosed].area.lastRow < bandFirst; ++nextClosed)
            open.erase(*nextClosed);
        for (; nextOpen != opening.end() && ranges[*nextOpen].area.firstRow == bandFirst; ++nextOpen)
            open.insert(*nextOpen);
        // A band with no open range is skipped; the next ownCellsBefore call emits its cells.
        if (open.empty())
            continue;
        // The columns' last covering range: a sweep over the open ranges' ends.
        ends.clear();
        for (int i : open) {
            ends.emplace_back(ranges[i].area.firstCol, i);
            // Closing events are stored as -1 - i so that they stay negative even for range 0.
            ends.emplace_back(ranges[i].area.lastCol + 1, -1 - i);
        }
        std::sort(ends.begin(), ends.end());
        segments.clear();
        covering.clear();
        // Example: range 0 over columns 0–4 with text x and range 1 over columns 2–3 with text y
        // give the segments [0,1] x, [2,3] y and [4,4] x.
        for (std::size_t k = 0; k < ends.size();) {
            const int col = ends[k].first;
            for (; k < ends.size() && ends[k].first == col; ++k) {
                if (ends[k].second >= 0)
                    covering.insert(ends[k].second);
                else
                    covering.erase(-1 - ends[k].second);
            }
            // A segment needs a following event to mark its end, and neighbouring segments with
            // the same text are joined.
            if (!covering.empty() && k < ends.size()) {
                const QString *t = &ranges[*covering.rbegin()].text;
                if (!segments.empty() && segments.back().lastCol == col - 1 && segments.back().text == t)
                    segments.back().lastCol = ends[k].first - 1;
                else
                    segments.push_back(Segment{col, ends[k].first - 1, t});
            }
        }
        ownCellsBefore(bandFirst);
        for (int row = bandFirst; row < bandEnd; ++row) {
            // The row's own cells between the segments, in column order.
            auto s = segments.begin();
            for (;; ++ci) {
                const bool own = ci < cells.size() && cells[ci].row == row;
                const int ownCol = own ? cells[ci].col : colCount;
                // Segments starting at or before the next own cell are emitted first. When no own
                // cell is left, ownCol is colCount and the remaining segments are flushed.
                for (; s != segments.end() && s->firstCol <= ownCol; ++s)
                    if (!s->text->isEmpty())
                        for (int c = s->firstCol; c <= s->lastCol; ++c)
                            f(row, c, *s->text);
                if (!own)
                    break;
                // An own cell inside the last emitted segment stays hidden, even when that
                // segment's text is empty and nothing showed there.
                const bool covered = s != segments.begin() && std::prev(s)->lastCol >= ownCol;
                if (!covered && ownCol >= 0 && ownCol < colCount)
                    f(row, ownCol, cells[ci].text);
            }
        }
    }
    // Emits the cells below the last band, or every cell when there are no ranges.
    ownCellsBefore(rowCount);
}

// Builds the union of every cell and every merged range whose top-left text is non-empty; with
// neither, the result stays the default empty range.
CellRange Sheet::shownRange() const
{
    CellRange shown;
    bool any = false;
    const auto add = [&](const CellRange &r) {
        if (!any) {
            shown = r;
            any = true;
            return;
        }
        shown.firstRow = std::min(shown.firstRow, r.firstRow);
        shown.firstCol = std::min(shown.firstCol, r.firstCol);
        shown.lastRow = std::max(shown.lastRow, r.lastRow);
        shown.lastCol = std::max(shown.lastCol, r.lastCol);
    };
    for (const Cell &c : cells)
        add(CellRange{c.row, c.col, c.row, c.col});
    for (const CellRange &m : merged)
        if (!m.isEmpty() && !text(m.firstRow, m.firstCol).isEmpty())
            add(m);
    return shown;
}

// True when every cell and every non-empty merged range fits within kMaxRows × kMaxColumns,
// counting from 0.
bool Sheet::insideFormat() const
{
    const auto inside = [](int row, int col) { return row >= 0 && row < kMaxRows && col >= 0 && col < kMaxColumns; };
    for (const Cell &c : cells)
        if (!inside(c.row, c.col))
            return false;
    for (const CellRange &m : merged)
        if (!m.isEmpty() && !(inside(m.firstRow, m.firstCol) && inside(m.lastRow, m.lastCol)))
            return false;
    return true;
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const Sheet &s : sheets)
        names << s.name;
    return names;
}

// Exact, case-sensitive name match; the first sheet with that name wins.
const Sheet *Workbook::sheet(const QString &name) const
{
    for (const Sheet &s : sheets)
        if (s.name == name)
            return &s;
    return nullptr;
}

// out and error are reset first, and out is cleared again if a sheet fails, so a false return
// never leaves a partly filled workbook.
bool readWorkbook(const QByteArray &file, Workbook &out, Error &error)
{
    out = Workbook{};
    error = Error{};
    if (file.size() > kMaxWorkbookFileSize) {
        error = Error::make(ErrorKind::TooLarge);
        return false;
    }
    // Excel 2.x to 4.0 saved a bare BIFF stream, not a compound file.
    if (file.size() >= 4) {
        const unsigned id = le16(file.constData());
        // A file starting with an older BOF id and a short length is taken as a bare older BIFF
        // stream. Any other bytes go on to the compound-file check.
        if ((id == rec::Bof2 || id == rec::Bof3 || id == rec::Bof4) && le16(file.constData() + 2) <= 16) {
            error = Error::make(ErrorKind::Biff5);
            return false;
        }
    }
    CompoundFileReader cf;
    if (!cf.open(file, error))
        return false;
    const QStringList streams = cf.rootStreams();
    auto has = [&streams](const char *name) {
        for (const QString &s : streams)
            if (asciiEqualsIgnoreCase(s, QString::fromLatin1(name)))
                return true;
        return false;
    };
    // This stream marks an encrypted package, so the file is reported as encrypted, not as not a
    // workbook.
    if (has("EncryptedPackage")) {
        error = Error::make(ErrorKind::Encrypted);
        return false;
    }
    // Excel 5 names the stream "Book"; a few writers put BIFF8 under that
    // name too, so the BOF record tells the versions apart.
    const char *name = has("Workbook") ? "Workbook" : has("Book") ? "Book" : nullptr;
    if (!name) {
        error = Error::make(ErrorKind::NotWorkbook);
        return false;
    }
    QByteArray stream;
    if (!cf.readStream(QString::fromLatin1(name), stream, error))
        return false;
    Globals g;
    if (!readGlobals(stream, g, error))
        return false;
    out.dates1904 = g.dates1904;
    out.codePage = g.codePage;
    // The budget that readSheet draws down is the stream's size, shared by all sheets.
    qsizetype budget = stream.size();
    for (const BoundSheet &b : g.sheets) {
        if (b.type != 0)
            continue; // charts and macro modules hold no cells to read
        Sheet s;
        if (!readSheet(stream, g, b, s, budget, error)) {
            out = Workbook{};
            return false;
        }
        out.sheets.append(std::move(s));
    }
    return true;
}

// The size is checked before reading, so an oversized file is never loaded. A short read is
// reported as an I/O error carrying the path.
bool readWorkbookFile(const QString &path, Workbook &out, Error &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = Error::make(ErrorKind::Io, path);
        return false;
    }
    if (f.size() > kMaxWorkbookFileSize) {
        error = Error::make(ErrorKind::TooLarge);
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.size() != f.size()) {
        error = Error::make(ErrorKind::Io, path);
        return false;
    }
    return readWorkbook(bytes, out, error);
}

} // namespace pk::xls
