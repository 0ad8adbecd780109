/*
 * Converts file times and reads a file's creation time, gives version records only for the running
 * executable (built from build constants), cuts strings at the first occurrence of a character,
 * and turns Chinese text into pinyin initials. Initials come from a character's two-byte code page
 * 936 code. GetPinyinInitial checks that code against the level-1 range table. When nothing
 * matches, the character itself is looked up in a rare-character hash built once from the
 * generated rows. ToPinyinInitials applies this to each character with one shared encoder.
 * SplitAtCharPos passes FindCharPos's 1-based position to CutAtPos, which expects that base.
 */
#include "core/os_utils.h"

#include "core/codepage.h"
#include "core/fault.h"
#include "core/pinyin_rare_table.h"
#include "paike_version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

namespace pk {

// ---- File times and version ------------------------------------------------

QDateTime FileTimeToDateTime(quint64 fileTime)
{
    // Values of 2^63 and above raise; below that, dividing by 10000 keeps the millisecond count
    // inside qint64.
    if (fileTime >= (quint64(1) << 63))
        raise("FileTimeToDateTime");
    const QDateTime epoch(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    // Turns 100 ns units into milliseconds and drops the sub-millisecond remainder: 10,000,000
    // units give 1000 ms, so the result is 1601-01-01 00:00:01.
    const QDateTime utc = epoch.addMSecs(qint64(fileTime / 10000));
    // Same clock reading, read as local time: the caller converts zones.
    return QDateTime(utc.date(), utc.time());
}

QDateTime GetFileCreationTime(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // Birth time is invalid where the file system does not record it, and then the last
    // modification time is used.
    QDateTime t = info.birthTime();
    if (!t.isValid())
        t = info.lastModified();
    return t.toLocalTime();
}

QString OwnExecutablePath()
{
    // applicationFilePath needs a QCoreApplication; without one the /proc/self/exe link is
    // resolved, and that gives empty where the link cannot be resolved.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

bool GetFileVersionRecord(const QString &path, TFileInfo &info, const QString &userKey)
{
    // Both paths are canonicalised, so links and relative forms that name the executable still
    // match; an empty own path refuses every file, even an empty asked path.
    const QString own = QFileInfo(OwnExecutablePath()).canonicalFilePath();
    const QString asked = QFileInfo(path).canonicalFilePath();
    if (own.isEmpty() || asked != own)
        return false;

    const QString version = QStringLiteral(PAIKE_VERSION_TEXT);
    // Reset first, so fields not set below, such as CommpanyName and UserDefineValue, come back
    // empty instead of keeping the caller's old values.
    info = TFileInfo();
    info.FileDescription = QStringLiteral("paike");
    info.FileVersion = version;
    info.InternalName = QFileInfo(own).completeBaseName();
    info.OriginalFileName = QFileInfo(own).fileName();
    info.ProductName = QStringLiteral("paike");
    info.ProductVersion = version;

    TVsFixedFileInfo &fixed = info.VsFixedFileInfo;
    fixed.signature = 0xFEEF04BD;
    fixed.strucVersion = 0x00010000;
    fixed.fileVersionMS = quint32(PAIKE_VERSION_MAJOR) << 16 | quint32(PAIKE_VERSION_MINOR);
    fixed.fileVersionLS = quint32(PAIKE_VERSION_PATCH) << 16 | quint32(PAIKE_VERSION_TWEAK);
    fixed.productVersionMS = fixed.fileVersionMS;
    fixed.productVersionLS = fixed.fileVersionLS;
    fixed.fileFlagsMask = 0x3F;
    fixed.fileType = 1; // an application
    // The block has no user-defined values, so UserDefineValue stays empty.
    Q_UNUSED(userKey);
    return true;
}

// ---- Cutting at a character ------------------------------------------------

bool SplitAtChar(const QString &text, QChar c, QString &before, QString &after)
{
    return SplitAtCharPos(text, c, before, after);
}

bool FindCharPos(const QString &text, QChar c, int &pos)
{
    const qsizetype p = text.indexOf(c);
    if (p < 0)
        return false;
    // Converted to 1-based: a c at index 0 gives pos 1.
    pos = int(p) + 1;
    return true;
}

void CutAtPos(const QString &text, int pos, QString &before, QString &after)
{
    // With a 1-based pos, left(pos - 1) is everything before c and mid(pos) everything after it:
    // "ab=cd" with pos 3 gives "ab" and "cd".
    before = text.left(pos - 1);
    after = text.mid(pos);
}

bool SplitAtCharPos(const QString &text, QChar c, QString &before, QString &after)
{
    int pos = 0;
    if (!FindCharPos(text, c, pos))
        return false;
    CutAtPos(text, pos, before, after);
    return true;
}

// ---- Pinyin initials ---------------------------------------------------------

namespace {

// Only a two-byte encoding with a lead byte in 0x81..0xFE counts; one-byte output, longer output
// and any other lead byte give 0, which callers read as no two-byte code.
quint16 twoByteCode(const QByteArray &bytes)
{
    if (bytes.size() != 2)
        return 0;
    const auto lead = quint8(bytes[0]);
    if (lead < 0x81 || lead > 0xFE)
        return 0;
    return quint16(lead << 8 | quint8(bytes[1]));
}

struct Level1Row {
    quint16 first;
    quint16 last;
    char letter;
};

// Rows are ascending and contiguous; GetPinyinInitial returns the letter of the row whose
// inclusive first..last range holds the code.
constexpr Level1Row kLevel1[] = {
    {0xB0A1, 0xB0C4, 'A'}, {0xB0C5, 0xB2C0, 'B'}, {0xB2C1, 0xB4ED, 'C'}, {0xB4EE, 0xB6E9, 'D'},
    {0xB6EA, 0xB7A1, 'E'}, {0xB7A2, 0xB8C0, 'F'}, {0xB8C1, 0xB9FD, 'G'}, {0xB9FE, 0xBBF6, 'H'},
    {0xBBF7, 0xBFA5, 'J'}, {0xBFA6, 0xC0AB, 'K'}, {0xC0AC, 0xC2E7, 'L'}, {0xC2E8, 0xC4C2, 'M'},
    {0xC4C3, 0xC5B5, 'N'}, {0xC5B6, 0xC5BD, 'O'}, {0xC5BE, 0xC6D9, 'P'}, {0xC6DA, 0xC8BA, 'Q'},
    {0xC8BB, 0xC8F5, 'R'}, {0xC8F6, 0xCBF9, 'S'}, {0xCBFA, 0xCDD9, 'T'}, {0xCDDA, 0xCEF3, 'W'},
    {0xCEF4, 0xD1B8, 'X'}, {0xD1B9, 0xD4D0, 'Y'}, {0xD4D1, 0xD7F9, 'Z'},
};

const QHash<char16_t, char> &rareInitials()
{
    // Built on the first call as a function-local static; each row is a null-terminated string
    // whose characters map to kPinyinRareLetters at the same row index, with spaces skipped.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int row = 0; row < detail::kPinyinRareRowCount; ++row)
            for (const char16_t *p = detail::kPinyinRareRows[row]; *p; ++p)
                if (*p != u' ' && !t.contains(*p)) // the first row holding a character wins
                    t.insert(*p, detail::kPinyinRareLetters[row]);
        return t;
    }();
    return table;
}

// Tries the level-1 table by code first, then the rare table by character, then falls back to
// defaultText.
QString initialOrDefault(QChar c, quint16 code, const QString &defaultText)
{
    QString r = GetPinyinInitial(code);
    if (r.isEmpty())
        r = GetPinyinInitialRare(c);
    return r.isEmpty() ? defaultText : r;
}

} // namespace

quint16 Cp936Code(QChar c)
{
    // Encodes a one-character view; a character the code page cannot encode, or encodes in one
    // byte, gives 0.
    return twoByteCode(Cp936Encoder().encode(QStringView(&c, 1), {}));
}

QString GetPinyinInitial(quint16 code)
{
    // Level 1 uses second bytes A1..FE only; the extension characters that
    // share its first bytes (second byte 40..A0) are not in pinyin order.
    if ((code & 0xFF) < 0xA1)
        return {};
    for (const Level1Row &row : kLevel1)
        if (code >= row.first && code <= row.last)
            return QString(QChar(row.letter));
    return {};
}

QString GetPinyinInitialRare(QChar c)
{
    const auto &t = rareInitials();
    const auto it = t.constFind(c.unicode());
    return it == t.constEnd() ? QString() : QString(QChar(*it));
}

QString GetPinyinInitialOrDefault(QChar c, const QString &defaultText)
{
    return initialOrDefault(c, Cp936Code(c), defaultText);
}

QString ToPinyinInitials(const QString &text, const QString &defaultText)
{
    Cp936Encoder enc;
    QString r;
    r.reserve(text.size());
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const char16_t u = units[i];
        // ASCII units are copied as they are, without encoding.
        if (u < 0x80) {
            r += QChar(u);
            continue;
        }
        int count = 1;
        // A valid surrogate pair is encoded as one character; a lone surrogate is encoded alone.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1]))
            count = 2;
        // Empty when the code page lacks the character.
        const QByteArray bytes = enc.encode(QStringView(units + i, count), {});
        // Steps over the low surrogate, so the loop's ++i lands just after the pair.
        i += count - 1;
        if (bytes.isEmpty()) {
            r += u'?';
            continue;
        }
        const quint16 code = twoByteCode(bytes);
        // Code 0 here means a non-empty encoding that is not two bytes with a valid lead byte;
        // those units are copied back unchanged.
        if (code != 0)
            r += initialOrDefault(QChar(u), code, defaultText);
        else
            r += QString::fromUtf16(units + i - (count - 1), count); // one-byte character stays
    }
    return r;
}

// ---- Platform stand-ins ------------------------------------------------------

int GetWinVersionKind() { return 7; }

bool EnablePrivilege(const QString &privilegeName, bool enable)
{
    Q_UNUSED(privilegeName);
    Q_UNUSED(enable);
    return true;
}

} // namespace pk
