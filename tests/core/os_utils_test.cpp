/*
 * Exercises the OS and text helpers: pinyin initials over the CP936 code page, splitting a string
 * at a character, file-time conversion and file creation time, the executable's version record,
 * and two platform calls. Each test stands alone. Only FileTimes touches the disk, and it does so
 * inside a QTemporaryDir that is removed when it goes out of scope.
 */
#include "core/fault.h"
#include "core/os_utils.h"
#include "core/text_utils.h"
#include "paike_version.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pk;

TEST(Pinyin, InitialsOfTexts)
{
    // Each case gives the text, the default used for a character that has a code but no initial,
    // and the expected initials. ASCII passes through unchanged, and each character outside the
    // code page becomes one "?" whatever the default. A surrogate pair counts as a single
    // character, so the emoji case yields "?x".
    const struct {
        const char16_t *in;
        const char16_t *defaultText;
        const char16_t *out;
    } cases[] = {
        {u"初一1班", u"", u"CY1B"},
        {u"高二(3)", u"", u"GE(3)"},
        {u"数学", u"", u"SX"},
        {u"", u"", u""},
        {u"钯", u"", u"B"},   // level 2, in the rarer table (its usual reading first)
        {u"锕", u"", u"A"},   // level 2
        {u"咂", u"", u"Z"},
        {u"瓯讴", u"", u"OO"},
        {u"癅", u"", u"L"},   // an extension character sharing level 1's first bytes
        {u"（", u"*", u"*"},  // a two-byte sign: in neither table
        {u"（", u"", u""},
        {u"a-Z_9", u"", u"a-Z_9"},
        {u"é", u"", u""},     // a two-byte pinyin letter: no initial
        {u"한ő", u"", u"??"},  // outside the code page
        {u"\U0001F600x", u"", u"?x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToPinyinInitials(QString::fromUtf16(c.in), QString::fromUtf16(c.defaultText)),
                  QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    // The full-width brackets leave nothing in the result, so eight characters give six letters.
    EXPECT_EQ(MakeKJM(QStringLiteral("信息技术（高一）")), QStringLiteral("XXJSGY"));
}

TEST(Pinyin, FirstAndLastCharacterOfEveryLevel1Row)
{
    // The first and last level-1 character of each letter, with the one just
    // before the row's first character read under the previous letter.
    const struct {
        char16_t first;
        char16_t last;
        char letter;
    } rows[] = {
        {u'啊', u'澳', 'A'}, {u'芭', u'怖', 'B'}, {u'擦', u'错', 'C'}, {u'搭', u'堕', 'D'},
        {u'蛾', u'贰', 'E'}, {u'发', u'咐', 'F'}, {u'噶', u'过', 'G'}, {u'哈', u'祸', 'H'},
        {u'击', u'骏', 'J'}, {u'喀', u'阔', 'K'}, {u'垃', u'络', 'L'}, {u'妈', u'穆', 'M'},
        {u'拿', u'诺', 'N'}, {u'哦', u'沤', 'O'}, {u'啪', u'瀑', 'P'}, {u'期', u'群', 'Q'},
        {u'然', u'弱', 'R'}, {u'撒', u'所', 'S'}, {u'塌', u'唾', 'T'}, {u'挖', u'误', 'W'},
        {u'昔', u'迅', 'X'}, {u'压', u'孕', 'Y'}, {u'匝', u'座', 'Z'},
    };
    for (const auto &r : rows) {
        const QString letter(QChar(r.letter));
        // Both ends of a row must map to the row's letter, whether looked up by code or converted
        // as text.
        EXPECT_EQ(GetPinyinInitial(Cp936Code(r.first)), letter) << r.letter;
        EXPECT_EQ(GetPinyinInitial(Cp936Code(r.last)), letter) << r.letter;
        EXPECT_EQ(ToPinyinInitials(QString(QChar(r.first)) + QChar(r.last), QString()), letter + letter);
    }
    // Example: if a row's first code is 0xB0C5, its trail byte is C5, so before is 0xB0C4, which
    // must be the previous row's last code. A first code of 0xB2A1 instead gives 0xB2A1 − 0x100 +
    // 0xFE − 0xA1 = 0xB1FE, the last code of the previous lead byte.
    for (size_t i = 1; i < std::size(rows); ++i) {
        const quint16 first = Cp936Code(rows[i].first);
        // Rows that start a new lead byte follow the previous lead's last code (xxFE).
        const quint16 before = (first & 0xFF) == 0xA1 ? quint16(first - 0x100 + 0xFE - 0xA1) : quint16(first - 1);
        EXPECT_EQ(before, Cp936Code(rows[i - 1].last)) << rows[i].letter;
    }
}

TEST(Pinyin, TableBoundariesAndLookups)
{
    // Cp936Code returns 0 both for single-byte ASCII and for characters outside the code page. é
    // does have a two-byte code, yet GetPinyinInitial gives it no letter.
    EXPECT_EQ(Cp936Code(u'初'), 0xB3F5);
    EXPECT_EQ(Cp936Code(u'a'), 0);
    EXPECT_EQ(Cp936Code(u'é'), 0xA8A6);
    EXPECT_EQ(Cp936Code(u'한'), 0);
    // Level-1 codes run from 0xB0A1 to 0xD7F9 and change letter at row boundaries, such as
    // 0xB0C4/0xB0C5 between A and B and 0xB9FD/0xB9FE between G and H. Codes just past either end,
    // a trail byte below 0xA1, and a symbol code all give an empty string.
    const struct {
        quint16 code;
        const char *letter;
    } cases[] = {
        {0xB0A1, "A"}, {0xB0C4, "A"}, {0xB0C5, "B"}, {0xB9FD, "G"}, {0xB9FE, "H"},
        {0xC5B6, "O"}, {0xD7F9, "Z"}, {0xD7FA, ""},  {0xB0A0, ""},  {0xB140, ""},
        {0xD8A1, ""},  {0xA3A8, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPinyinInitial(c.code), QString::fromUtf8(c.letter)) << std::hex << c.code;
    // The rarer table answers by character rather than by code.
    EXPECT_EQ(GetPinyinInitialRare(u'嗳'), QStringLiteral("A"));
    EXPECT_EQ(GetPinyinInitialRare(u'茇'), QStringLiteral("B"));
    EXPECT_EQ(GetPinyinInitialRare(u'初'), QString()); // level 1 is not repeated there
    // OrDefault tries the level-1 code first, then the rarer table, and only then returns the
    // default.
    EXPECT_EQ(GetPinyinInitialOrDefault(u'初', QStringLiteral("#")), QStringLiteral("C"));
    EXPECT_EQ(GetPinyinInitialOrDefault(u'嗳', QStringLiteral("#")), QStringLiteral("A"));
    EXPECT_EQ(GetPinyinInitialOrDefault(u'（', QStringLiteral("#")), QStringLiteral("#"));
}

TEST(CutAtChar, SplitAtCharAndPos)
{
    // Both split functions cut at the first '=' only. When there is no '=', they return false and
    // leave both outputs holding their prior "u".
    const struct {
        const char *text;
        bool found;
        const char *before;
        const char *after;
    } cases[] = {
        {"a=b=c", true, "a", "b=c"}, {"=x", true, "", "x"}, {"x=", true, "x", ""},
        {"abc", false, "u", "u"},    {"", false, "u", "u"},
    };
    for (const auto &c : cases) {
        // Every case runs through both splitters, so the two must agree.
        for (auto split : {&SplitAtChar, &SplitAtCharPos}) {
            QString before = "u", after = "u";
            EXPECT_EQ(split(QString::fromUtf8(c.text), u'=', before, after), c.found) << c.text;
            EXPECT_EQ(before, QString::fromUtf8(c.before)) << c.text;
            EXPECT_EQ(after, QString::fromUtf8(c.after)) << c.text;
        }
    }
    // FindCharPos reports a 1-based position: '=' sits at index 2 of "ab=c", so pos is 3.
    int pos = 0;
    EXPECT_TRUE(FindCharPos(QStringLiteral("ab=c"), u'=', pos));
    EXPECT_EQ(pos, 3);
}

TEST(FileTimes, FileTimeAndCreationTime)
{
    // 1601-01-01 plus 400 years of 100 ns ticks plus one second.
    const quint64 y2001 = 126227808000000000ull;
    EXPECT_EQ(FileTimeToDateTime(y2001 + 10000000ull),
              QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1)));
    // Tick zero is the 1601 epoch itself.
    EXPECT_EQ(FileTimeToDateTime(0), QDateTime(QDate(1601, 1, 1), QTime(0, 0)));
    // A value with the top bit set is refused with a Fault naming FileTimeToDateTime; FAIL()
    // catches a call that returned instead.
    try {
        FileTimeToDateTime(quint64(1) << 63);
        FAIL();
    } catch (const Fault &f) {
        EXPECT_EQ(f.where(), QStringLiteral("FileTimeToDateTime"));
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.jsz"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The creation time of a file just written must lie within two minutes of now. A missing file
    // yields an invalid QDateTime rather than a fault.
    const QDateTime created = GetFileCreationTime(path);
    ASSERT_TRUE(created.isValid());
    EXPECT_LE(qAbs(created.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_FALSE(GetFileCreationTime(dir.filePath(QStringLiteral("missing"))).isValid());
}

TEST(FileVersion, OnlyTheProgramItselfHasABlock)
{
    // Looking up key "Build" on the running test executable must succeed. Its text version equals
    // the build's version macro and has four dot-separated parts. The high 16 bits of
    // fileVersionMS hold the major number, the low 16 bits of fileVersionLS hold the tweak number,
    // and UserDefineValue stays empty.
    TFileInfo info;
    ASSERT_TRUE(GetFileVersionRecord(OwnExecutablePath(), info, QStringLiteral("Build")));
    EXPECT_EQ(info.FileVersion, QStringLiteral(PAIKE_VERSION_TEXT));
    EXPECT_EQ(info.FileVersion.split(u'.').size(), 4);
    EXPECT_EQ(info.VsFixedFileInfo.signature, 0xFEEF04BDu);
    EXPECT_EQ(info.VsFixedFileInfo.fileVersionMS >> 16, quint32(PAIKE_VERSION_MAJOR));
    EXPECT_EQ(info.VsFixedFileInfo.fileVersionLS & 0xFFFF, quint32(PAIKE_VERSION_TWEAK));
    EXPECT_TRUE(info.UserDefineValue.isEmpty());

    // A binary without a version block and a missing path both return false, leaving the record's
    // text empty.
    TFileInfo other;
    EXPECT_FALSE(GetFileVersionRecord(QStringLiteral("/bin/sh"), other));
    EXPECT_FALSE(GetFileVersionRecord(QStringLiteral("/nonexistent/x.exe"), other));
    EXPECT_TRUE(other.FileVersion.isEmpty());
}

TEST(PlatformStandIns, ReportSuccess)
{
    // Only success is checked: a version kind above 4, and a true result from enabling the
    // shutdown privilege.
    EXPECT_GT(GetWinVersionKind(), 4);
    EXPECT_TRUE(EnablePrivilege(QStringLiteral("SeShutdownPrivilege"), true));
}
