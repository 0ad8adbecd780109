#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

namespace pk {

// The fixed part of a version block: thirteen 32-bit words.
struct TVsFixedFileInfo {
    quint32 signature = 0;
    quint32 strucVersion = 0;
    quint32 fileVersionMS = 0;
    quint32 fileVersionLS = 0;
    quint32 productVersionMS = 0;
    quint32 productVersionLS = 0;
    quint32 fileFlagsMask = 0;
    quint32 fileFlags = 0;
    quint32 fileOS = 0;
    quint32 fileType = 0;
    quint32 fileSubtype = 0;
    quint32 fileDateMS = 0;
    quint32 fileDateLS = 0;
};

struct TFileInfo {
    QString CommpanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    TVsFixedFileInfo VsFixedFileInfo;
    QString UserDefineValue;
};

// ---- File times and version ------------------------------------------------

// A file time (100 ns units since 1601-01-01) as a date-time with the same
// clock reading, no time-zone conversion; raises "FileTimeToDateTime" for a
// value the platform cannot convert (2^63 and above).
QDateTime FileTimeToDateTime(quint64 fileTime);
// The file's creation (birth) time in local time, or its last modification
// where the file system keeps no birth time; invalid when the file is missing.
QDateTime GetFileCreationTime(const QString &path);
// Only the program itself carries a version block here: for its own
// executable the fields answer the build's version ("a.b.c.d"); any other
// file gives false.
bool GetFileVersionRecord(const QString &path, TFileInfo &info, const QString &userKey = QString());
// The running program's executable.
QString OwnExecutablePath();

// ---- Cutting at a character ------------------------------------------------

// Both cut at the first c into the text before and after it; false, with
// before and after untouched, when c is absent.
bool SplitAtChar(const QString &text, QChar c, QString &before, QString &after);
bool SplitAtCharPos(const QString &text, QChar c, QString &before, QString &after);
// 1-based position of the first c; false when absent.
bool FindCharPos(const QString &text, QChar c, int &pos);
// before = characters 1 .. pos-1, after = characters pos+1 .. end.
void CutAtPos(const QString &text, int pos, QString &before, QString &after);

// ---- Pinyin initials ---------------------------------------------------------

// The character's two-byte code in code page 936 (first byte * 256 +
// second), or 0 when it has no two-byte code.
quint16 Cp936Code(QChar c);
// Letter of the pinyin-ordered GB2312 level-1 range holding the code, or "".
QString GetPinyinInitial(quint16 code);
// Letter of the rarer-character table holding the character, or "".
QString GetPinyinInitialRare(QChar c);
QString GetPinyinInitialOrDefault(QChar c, const QString &defaultText);
// Each two-byte character of the text's code page 936 form becomes its
// initial (or defaultText); one-byte characters stay; a character the code
// page lacks becomes '?', as the platform's conversion gives.
QString ToPinyinInitials(const QString &text, const QString &defaultText);

// ---- Platform stand-ins ------------------------------------------------------

// Kinds above 4 are the NT family; this platform answers 7.
int GetWinVersionKind();
// Nothing here needs a process privilege: reports success, changes nothing.
bool EnablePrivilege(const QString &privilegeName, bool enable);

} // namespace pk
