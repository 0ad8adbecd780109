/*
 * Checks the code page 936 string cipher and the settings file that stores a brand name and
 * remembered sign-in values. EncryptString and DecryptString are tested directly with fixed
 * vectors, round trips and malformed hex, and DecryptString is shown to report bad input by
 * throwing pk::Fault. The CuliFile fixture gives each test a fresh temporary folder, points the
 * scoped settings configuration at a file in it under kKey, and captures notices in a
 * RecordingNotifier. CheckCuliFile, SaveCuliRemember, LoadCuliRemember and LoadCuliBrand are then
 * checked for the bytes they write and for the single message they show on failure. Save failures
 * are injected by parameter or by a file size limit to show the previous file survives as it was.
 */
#include "app/settings_file.h"

#include "core/codepage.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "failing_save_file.h"
#include "file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Key shared by the fixture's configuration and the direct cipher calls, so values written here
// with EncryptString read back through the Load functions.
const QString kKey = QStringLiteral("Morvexalin");

// Computed with: openssl enc -aes-128-ecb -nopad -K 4d6f72766578616c696e000000000000
// over the code page 936 bytes of the text, zero-filled to whole blocks.
TEST(SettingsFile, KnownCipherTextsUnderTheDefaultKey)
{
    // Each vector is checked in both directions. The empty text gives the 8-digit head alone, and
    // both non-empty texts fit one 16-byte block, so each gives 8 + 32 = 40 digits.
    const struct {
        const char *plain;
        const char *hex;
    } vectors[] = {
        {"", "00000000"},
        {"teacher01", "09000000FA2D1FFFBD867E334F4B4E9ED5379DBD"},
        {"青禾排课", "08000000AC8844C9D59F3478B2CAEE4AA61D0A1B"},
    };
    for (const auto &v : vectors) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(pk::EncryptString(QString::fromUtf8(v.plain), kKey), QString::fromLatin1(v.hex));
        EXPECT_EQ(pk::DecryptString(QString::fromLatin1(v.hex), kKey), QString::fromUtf8(v.plain));
    }
}

TEST(SettingsFile, EncipherDecipherRoundTrip)
{
    // The texts straddle the block size: 1, 16 and 17 ASCII bytes give 1, 1 and 2 blocks. The
    // Chinese and punctuation texts are measured in code page 936 bytes, not in characters.
    const char *texts[] = {"a", "sixteen byte txt", "seventeen byte tx", "帐号 密码 ，。", "x\ty", "pw!@#$%^&*()"};
    // The keys are exactly kKey, another short key, and one longer than 16 bytes.
    const QString keys[] = {kKey, QStringLiteral("OtherKey12"), QStringLiteral("a key longer than sixteen bytes")};
    for (const QString &key : keys) {
        for (const char *t : texts) {
            SCOPED_TRACE(t);
            const QString text = QString::fromUtf8(t);
            const QString hex = pk::EncryptString(text, key);
            const qsizetype bytes = pk::toAnsi(text).size();
            // Each started block of 16 bytes adds 32 hex digits after an 8-digit head, and (bytes
            // + 15) / 16 rounds up. For example, 17 bytes give 2 blocks and 8 + 64 = 72 digits.
            EXPECT_EQ(hex.size(), 8 + ((bytes + 15) / 16) * 32);
            // Hex digits always come out in upper case.
            EXPECT_EQ(hex, hex.toUpper());
            EXPECT_EQ(pk::DecryptString(hex, key), text);
        }
    }
    // Only the first 16 bytes of a key count.
    EXPECT_EQ(pk::EncryptString(QStringLiteral("x"), QStringLiteral("0123456789abcdefXYZ")),
              pk::EncryptString(QStringLiteral("x"), QStringLiteral("0123456789abcdef")));
}

TEST(SettingsFile, DecipheredTextEndsAtLineBreakOrZero)
{
    // A CR LF pair ends the deciphered text, so everything after it is lost.
    EXPECT_EQ(pk::DecryptString(pk::EncryptString(QStringLiteral("abc\r\ndef"), kKey), kKey), QStringLiteral("abc"));
    // A lone LF does not end the text and is kept.
    EXPECT_EQ(pk::DecryptString(pk::EncryptString(QStringLiteral("ab\ncd"), kKey), kKey), QStringLiteral("ab\ncd"));
    // A NUL character ends the text as well. fromUtf16 with an explicit length of 5 keeps the NUL
    // and the two characters after it in the input.
    EXPECT_EQ(pk::DecryptString(pk::EncryptString(QString::fromUtf16(u"ab\0cd", 5), kKey), kKey),
              QStringLiteral("ab"));
}

TEST(SettingsFile, MalformedCipherTextIsAFault)
{
    // The bad inputs cover several forms. The empty string, and inputs too short for the 8-digit
    // head, come first. Then a non-hex digit, and a body that is not whole 32-digit blocks. Last
    // come a valid vector with two extra digits and a full-width digit that is not ASCII hex.
    const char *bad[] = {"", "0", "000000", "0000000G", "09000000FA2D", "09000000FA2D1FFFBD867E334F4B4E9ED5379DBD00",
                         "0９000000"};
    for (const char *hex : bad) {
        SCOPED_TRACE(hex);
        try {
            pk::DecryptString(QString::fromUtf8(hex), kKey);
            ADD_FAILURE() << "no fault";
        } catch (const pk::Fault &f) {
            // Each fault names DecryptString as where it arose.
            EXPECT_EQ(f.where(), QStringLiteral("DecryptString"));
        }
    }
}

class CuliFile : public ::testing::Test {
protected:
    // A folder that could not be created stops the test before any file call.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(QStringLiteral("paike.culi")); }
    // Replaces the whole file with the given raw bytes. The QFile closes and flushes when it
    // leaves scope.
    void write(const QByteArray &bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read() const
    {
        QFile f(path());
        // An absent or unreadable file reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    // Declared after m_dir because members initialise in declaration order, so the folder exists
    // when its path is taken.
    pk::ScopedCuliConfig m_config{pk::CuliConfig{m_dir.filePath(QStringLiteral("paike.culi")), kKey}};
    pk::RecordingNotifier m_notes;
    // Declared after m_notes so that, on teardown, the registration ends before the recorder is
    // destroyed.
    pk::ScopedNotifier m_notifier{&m_notes};
};

TEST_F(CuliFile, MissingFileIsReported)
{
    // With no file the check fails and shows one error. Any existing file, even one holding only a
    // section header, passes.
    EXPECT_FALSE(pk::CheckCuliFile());
    ASSERT_EQ(m_notes.messages.size(), 1u);
    EXPECT_EQ(m_notes.messages[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(m_notes.messages[0].text, QStringLiteral("CULI丢失！！ Error!"));
    write("[Brand]\r\n");
    EXPECT_TRUE(pk::CheckCuliFile());
}

TEST_F(CuliFile, RememberedValuesRoundTripAndTheRestOfTheFileStays)
{
    // A delivered file: brand, a comment in code page 936, CR LF lines.
    const QByteArray comment = "; " + pk::toAnsi(QStringLiteral("品牌设置")) + "\r\n";
    // The brand is stored as cipher text. The comment and the CR LF lines must survive the save
    // that follows.
    write("[Brand]\r\nBrand=" + pk::EncryptString(QStringLiteral("青禾"), kKey).toLatin1() + "\r\n" + comment);
    ASSERT_TRUE(pk::SaveCuliRemember(true, true, true, QStringLiteral("密码pw"), QStringLiteral("teacher01")));

    pk::TLocalInfoRemember r;
    ASSERT_TRUE(pk::LoadCuliRemember(r, true));
    EXPECT_TRUE(r.RememberUserCode);
    EXPECT_EQ(r.RememberedUserCode, QStringLiteral("teacher01"));
    EXPECT_TRUE(r.RememberPassword);
    EXPECT_EQ(r.RememberedPassword, QStringLiteral("密码pw"));
    QString brand;
    ASSERT_TRUE(pk::LoadCuliBrand(brand, true));
    EXPECT_EQ(brand, QStringLiteral("青禾"));

    const QByteArray bytes = read();
    // The save must keep the comment line, write its own section in CR LF lines, and add no empty
    // line.
    EXPECT_TRUE(bytes.contains(comment));
    EXPECT_TRUE(bytes.contains("[Remember]\r\nRememberUserCode=1\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n")) << bytes.toStdString();
    EXPECT_TRUE(m_notes.messages.empty());
}

TEST_F(CuliFile, ValuesNotToRememberAreNotStored)
{
    ASSERT_TRUE(pk::SaveCuliRemember(true, true, true, QStringLiteral("secret"), QStringLiteral("teacher01")));
    // The second save turns password remembering off while leaving the other flags on.
    ASSERT_TRUE(pk::SaveCuliRemember(true, true, false, QStringLiteral("secret"), QStringLiteral("teacher01")));
    const QByteArray bytes = read();
    EXPECT_TRUE(bytes.contains("RememberPassword=0"));
    // The forgotten password is overwritten with 00000000, the cipher text of the empty string
    // from the known vectors. The key must appear once, not be duplicated.
    EXPECT_TRUE(bytes.contains("RememberedPassword=00000000"));
    EXPECT_EQ(bytes.count("RememberedPassword"), 1);
    pk::TLocalInfoRemember r;
    ASSERT_TRUE(pk::LoadCuliRemember(r, true));
    EXPECT_FALSE(r.RememberPassword);
    EXPECT_TRUE(r.RememberedPassword.isEmpty());
    EXPECT_EQ(r.RememberedUserCode, QStringLiteral("teacher01"));
    // A file the program creates is readable by its owner only.
    EXPECT_EQ(QFile::permissions(path()) & 0x0077, QFileDevice::Permissions());
}

// The delivered file is readable by everyone; once it remembers anything it
// must not be, and a password no longer remembered must be gone from it.
TEST_F(CuliFile, AnExistingReadableFileBecomesOwnerOnlyWhenWritten)
{
    const QString password = QStringLiteral("秘密pw");
    const QByteArray cipher = pk::EncryptString(password, kKey).toLatin1();
    const struct {
        const char *name;
        bool rememberUserCode;
        bool rememberPassword;
    } cases[] = {
        {"both remembered", true, true},
        {"user code only", true, false},
        {"nothing remembered", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // As left by an earlier run that remembered the password.
        write("[Brand]\r\nBrand=00000000\r\n[Remember]\r\nRememberPassword=1\r\nRememberedPassword=" + cipher + "\r\n");
        // Owner read and write plus group and other read, so the save has to take permissions
        // away.
        ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                      | QFileDevice::ReadOther));
        ASSERT_TRUE(pk::SaveCuliRemember(true, c.rememberUserCode, c.rememberPassword, password,
                                         QStringLiteral("teacher01")));
        // Owner, group and others; Qt's "user" bits repeat whichever applies to us.
        EXPECT_EQ(QFileInfo(path()).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The password's cipher text stays in the raw file only in the case that still remembers
        // it.
        EXPECT_EQ(read().contains(cipher), c.rememberPassword);
        pk::TLocalInfoRemember r;
        ASSERT_TRUE(pk::LoadCuliRemember(r, true));
        // Loading agrees with the file: a forgotten password reads back empty.
        EXPECT_EQ(r.RememberedPassword, c.rememberPassword ? password : QString());
    }
    EXPECT_TRUE(m_notes.messages.empty());
}

TEST_F(CuliFile, ReadingTable)
{
    // Each case writes a whole file and loads it with reporting on. Successful cases must match
    // every field and show nothing; failing cases must show one culi Error! message.
    const struct {
        const char *name;
        QByteArray file;
        bool ok;
        pk::TLocalInfoRemember expected;
    } cases[] = {
        {"values absent", "[Remember]\r\nRememberUserCode=1\r\n", true, {true, {}, false, {}}},
        {"no section", "[Brand]\r\n", true, {}},
        {"flags as integers", "[remember]\nrememberusercode=2\nRememberPassword=abc\n", true, {true, {}, false, {}}},
        {"key case and blanks",
         "[ Remember ]\r\n RememberedUserCode = " + pk::EncryptString(QStringLiteral("u1"), kKey).toLatin1() + "\r\n",
         true,
         {false, QStringLiteral("u1"), false, {}}},
        {"malformed value", "[Remember]\r\nRememberedPassword=XYZ\r\n", false, {}},
        {"empty value", "[Remember]\r\nRememberedUserCode=\r\n", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages from the previous case are dropped so each count starts at zero.
        m_notes.messages.clear();
        write(c.file);
        pk::TLocalInfoRemember r;
        // The cases show several reading rules. A missing value loads empty without being
        // deciphered. Section and key names match in any case, LF-only lines work, and blanks
        // around names and '=' are dropped. A flag is read as an integer, so 2 is true and abc is
        // false. A value that is not valid cipher text, including an empty one, fails the whole
        // load.
        EXPECT_EQ(pk::LoadCuliRemember(r, true), c.ok);
        if (c.ok) {
            EXPECT_EQ(r.RememberUserCode, c.expected.RememberUserCode);
            EXPECT_EQ(r.RememberedUserCode, c.expected.RememberedUserCode);
            EXPECT_EQ(r.RememberPassword, c.expected.RememberPassword);
            EXPECT_EQ(r.RememberedPassword, c.expected.RememberedPassword);
            EXPECT_TRUE(m_notes.messages.empty());
        } else {
            ASSERT_EQ(m_notes.messages.size(), 1u);
            EXPECT_EQ(m_notes.messages[0].text, QStringLiteral("culi Error!"));
        }
    }
}

TEST_F(CuliFile, BrandReadsEmptyWhenAbsentAndFailsWhenMalformed)
{
    write("[Remember]\r\n");
    // Preset so the test sees an absent brand clear the string rather than leave it.
    QString brand = QStringLiteral("stale");
    EXPECT_TRUE(pk::LoadCuliBrand(brand, true));
    EXPECT_TRUE(brand.isEmpty());
    // 0102 is shorter than the 8-digit head, so deciphering it fails.
    write("[Brand]\r\nBrand=0102\r\n");
    EXPECT_FALSE(pk::LoadCuliBrand(brand, true));
    ASSERT_EQ(m_notes.messages.size(), 1u);
    EXPECT_EQ(m_notes.messages[0].text, QStringLiteral("LoadCULI_BrandNameCH预期 Error!"));
    // With the second argument false, the failure returns false without a new message.
    EXPECT_FALSE(pk::LoadCuliBrand(brand, false));
    EXPECT_EQ(m_notes.messages.size(), 1u);
}

TEST_F(CuliFile, FailedSaveReportsAndKeepsNothingHalfWritten)
{
    // A folder in the file's place leaves the save unable to write the file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("paike.culi")));
    EXPECT_FALSE(pk::SaveCuliRemember(true, true, true, QStringLiteral("p"), QStringLiteral("u")));
    ASSERT_EQ(m_notes.messages.size(), 1u);
    EXPECT_EQ(m_notes.messages[0].text, QStringLiteral("culi Error!"));
    // No file of any name is left in the folder, so nothing partly written remains.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
}

// Runs the same test once for each failure point in pktest::kSaveFailures.
class CuliSaveFailure : public CuliFile, public testing::WithParamInterface<pktest::SaveFailure> {};

// However the disk fails, the remembered sign-in stays as it was, nothing is
// left beside the file, and the user is told.
TEST_P(CuliSaveFailure, KeepsTheOldFileAndSaysSo)
{
    write("[Brand]\r\nBrand=" + pk::EncryptString(QStringLiteral("青禾"), kKey).toLatin1() + "\r\n");
    // A first, working save sets the state that the failing saves must not disturb.
    ASSERT_TRUE(pk::SaveCuliRemember(true, true, true, QStringLiteral("旧密码"), QStringLiteral("teacher01")));
    const QByteArray before = read();
    const QStringList entries = pktest::folderEntries(m_dir.path());
    {
        // Saves inside this scope fail at the point given by the parameter.
        pktest::ScopedFailingSaves failing(GetParam());
        EXPECT_FALSE(pk::SaveCuliRemember(true, true, false, QString(), QStringLiteral("teacher02")));
        EXPECT_FALSE(pk::SaveCuliRemember(false, false, false, QString(), QString()));
    }
    // Neither the file's bytes nor the folder's entry list may change.
    EXPECT_EQ(read(), before);
    EXPECT_EQ(pktest::folderEntries(m_dir.path()), entries);
    // Told once: the second save was asked to keep quiet.
    ASSERT_EQ(m_notes.messages.size(), 1u);
    EXPECT_EQ(m_notes.messages[0].kind, pk::RecordingNotifier::Kind::Error);
    EXPECT_EQ(m_notes.messages[0].caption, QStringLiteral("错误"));
    EXPECT_EQ(m_notes.messages[0].text, QStringLiteral("culi Error!"));
    pk::TLocalInfoRemember r;
    ASSERT_TRUE(pk::LoadCuliRemember(r, true));
    EXPECT_EQ(r.RememberedPassword, QStringLiteral("旧密码"));
}

// saveFailureName turns each parameter into the generated test's name suffix.
INSTANTIATE_TEST_SUITE_P(Points, CuliSaveFailure, testing::ValuesIn(pktest::kSaveFailures), pktest::saveFailureName);

// A disk that fills up while the remembered sign-in is saved: the file is
// small, so the disk refuses it only when the save is finished.
TEST_F(CuliFile, ADiskThatFillsUpKeepsTheOldFile)
{
    // A short first file; its size sets the limit below.
    ASSERT_TRUE(pk::SaveCuliRemember(true, false, false, QString(), QStringLiteral("t")));
    const QByteArray before = read();
    const QStringList entries = pktest::folderEntries(m_dir.path());
    // True only when the save fails and reports exactly one culi Error! message.
    const auto refused = [this] {
        return !pk::SaveCuliRemember(true, true, true, QStringLiteral("一个较长的密码"), QStringLiteral("teacher02"))
            && m_notes.messages.size() == 1 && m_notes.messages[0].text == QStringLiteral("culi Error!");
    };
    // The limit is half the current file's size in bytes. The new file, holding a password and a
    // longer user code, is bigger than the old one, so it cannot be written whole. The helper must
    // therefore report the save as Refused.
    EXPECT_EQ(pktest::saveUnderFileSizeLimit(rlim_t(before.size() / 2), refused), pktest::ChildSave::Refused);
    EXPECT_EQ(read(), before);
    EXPECT_EQ(pktest::folderEntries(m_dir.path()), entries);
}

} // namespace
