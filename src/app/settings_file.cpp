/*
 * Keeps the sign-in settings in an INI-style file beside the executable, with the remembered
 * values enciphered. IniText holds the file as lines, so a read-modify-write keeps comments, order
 * and unknown entries. readCuli and writeCuli move that text to and from disk as Latin-1 bytes.
 * EncryptString and DecryptString wrap AES-128 ECB with a 16-byte key built from the configured
 * key text. The Load and Save routines combine these and turn every caught failure into a false
 * result and an optional message.
 */
#include "app/settings_file.h"

#include "core/ascii.h"
#include "core/codepage.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "core/numeric.h"
#include "core/save_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <openssl/evp.h>
#include <optional>

namespace pk {

namespace {

const QString kErrorCaption = QStringLiteral("错误");
const QString kSectionBrand = QStringLiteral("Brand");
const QString kSectionRemember = QStringLiteral("Remember");
// What EncryptString gives for empty text: a zero byte count and no blocks. DecryptString maps it
// straight back to an empty string, and SaveCuliRemember writes it for a value not remembered.
const QString kEmptyCipher = QStringLiteral("00000000");
// Upper bound of 1 MiB (1048576 bytes) on the file readCuli accepts; a larger file fails the read.
constexpr qint64 kMaxCuliBytes = 1 << 20;

// Empty until culiConfig first runs or setCuliConfig stores a value.
std::optional<CuliConfig> &configSlot()
{
    static std::optional<CuliConfig> config;
    return config;
}

// Takes the configured key in the ANSI code page, cut to its first 16 bytes and zero-filled to 16.
// A 10-byte key gets 6 zero bytes, and a longer key loses every byte past the 16th.
QByteArray aesKey(const QString &key)
{
    QByteArray k = toAnsi(key).left(16);
    k.append(QByteArray(16 - k.size(), '\0'));
    return k;
}

// One AES-128 ECB pass in either direction with padding turned off, so in must already be a whole
// number of 16-byte blocks. The output buffer has room for one extra block and then shrinks to
// what the cipher wrote. Any failing OpenSSL step raises the name of the public routine that uses
// it.
QByteArray aes(const QByteArray &keyBytes, const QByteArray &in, bool encrypt)
{
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX *)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    int n1 = 0;
    int n2 = 0;
    const auto *key = reinterpret_cast<const unsigned char *>(keyBytes.constData());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1
        || EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &n1,
                            reinterpret_cast<const unsigned char *>(in.constData()), int(in.size()))
            != 1
        || EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + n1, &n2) != 1)
        raise(encrypt ? "EncryptString" : "DecryptString");
    out.resize(n1 + n2);
    return out;
}

// The settings file as lines, so that writing keeps everything else in it.
// Sections and keys compare without ASCII case, as the INI format does.
class IniText {
public:
    // Chooses the line ending to write back: CR LF when the text has any CR LF or is empty, LF
    // otherwise. Lines split on LF with a trailing CR dropped, and the empty piece after a final
    // line ending is removed. So "a CR LF b CR LF" becomes [a, b], and text() rebuilds the same
    // bytes.
    explicit IniText(const QString &text)
    {
        m_eol = text.contains(QLatin1String("\r\n")) || text.isEmpty() ? QStringLiteral("\r\n")
                                                                        : QStringLiteral("\n");
        m_lines = text.split(u'\n');
        for (QString &l : m_lines)
            if (l.endsWith(u'\r'))
                l.chop(1);
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
    }

    // Returns the text after the first '=' of the key's line, trimmed, or nullopt when the section
    // or the key is absent.
    std::optional<QString> value(const QString &section, const QString &key) const
    {
        const qsizetype at = find(section, key);
        if (at < 0)
            return std::nullopt;
        const QString &line = m_lines[at];
        return line.mid(line.indexOf(u'=') + 1).trimmed();
    }

    // An existing key keeps its own spelling, and only the part after '=' changes. A missing
    // section is appended at the end, after a blank separator line when the last line has text.
    void setValue(const QString &section, const QString &key, const QString &value)
    {
        const qsizetype at = find(section, key);
        if (at >= 0) {
            const QString &line = m_lines[at];
            m_lines[at] = line.left(line.indexOf(u'=')).trimmed() + u'=' + value;
            return;
        }
        qsizetype start = sectionStart(section);
        if (start < 0) {
            if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
                m_lines.append(QString());
            m_lines.append(u'[' + section + u']');
            m_lines.append(key + u'=' + value);
            return;
        }
        // After the section's last non-empty line.
        qsizetype insertAt = start + 1;
        // Scans up to the next section header, so a new key lands before the blank lines that
        // separate sections. With [S], k=1, a blank line and [T], it goes in right after k=1.
        for (qsizetype i = start + 1; i < m_lines.size() && !isSection(m_lines[i]); ++i)
            if (!m_lines[i].trimmed().isEmpty())
                insertAt = i + 1;
        m_lines.insert(insertAt, key + u'=' + value);
    }

    QString text() const { return m_lines.join(m_eol) + m_eol; }

private:
    // A header is any line whose trimmed text starts with '[' and contains ']'; text after the ']'
    // is allowed.
    static bool isSection(const QString &line)
    {
        const QString t = line.trimmed();
        return t.startsWith(u'[') && t.contains(u']');
    }

    // Returns the index of the first header whose name, taken between '[' and the first ']' and
    // trimmed, matches. A repeated section later in the file is never seen.
    qsizetype sectionStart(const QString &section) const
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const QString t = m_lines[i].trimmed();
            if (isSection(t) && asciiEqualsIgnoreCase(t.mid(1, t.indexOf(u']') - 1).trimmed(), section))
                return i;
        }
        return -1;
    }

    // Looks only between the header and the next one. Lines starting with ';' are comments, and a
    // line whose '=' comes first (eq is 0) has no key and is skipped.
    qsizetype find(const QString &section, const QString &key) const
    {
        const qsizetype start = sectionStart(section);
        if (start < 0)
            return -1;
        for (qsizetype i = start + 1; i < m_lines.size() && !isSection(m_lines[i]); ++i) {
            const QString t = m_lines[i].trimmed();
            if (t.startsWith(u';'))
                continue;
            const qsizetype eq = t.indexOf(u'=');
            if (eq > 0 && asciiEqualsIgnoreCase(t.left(eq).trimmed(), key))
                return i;
        }
        return -1;
    }

    QStringList m_lines;
    QString m_eol;
};

// A missing file reads as an empty one.
IniText readCuli()
{
    // A file that does not exist is the only case that reads as empty. One that exists but cannot
    // be opened, or is over the size bound, raises.
    QFile f(culiConfig().path);
    if (!f.exists())
        return IniText(QString());
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxCuliBytes)
        raise("ReadCuli");
    // Byte for byte: what we touch is ASCII, and the rest is kept as it was.
    return IniText(QString::fromLatin1(f.readAll()));
}

// The text goes back through Latin-1, which undoes readCuli's decoding byte for byte. A save that
// fails raises.
void writeCuli(const IniText &ini)
{
    // The file remembers a password: nobody else may read it. The new file
    // would take the mode of the one it replaces, which may be the readable
    // mode the file came with, so the mode is given each time.
    if (!saveFileBytes(culiConfig().path, ini.text().toLatin1(), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        raise("WriteCuli");
}

// True only when the value exists, parseDecimal accepts it within the int range, and it is not
// zero. A missing value or one parseDecimal rejects reads as false.
bool readBool(const IniText &ini, const QString &section, const QString &key)
{
    long long v = 0;
    const std::optional<QString> text = ini.value(section, key);
    return text && parseDecimal(*text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v) && v != 0;
}

// Shows text under kErrorCaption only when show is set; text is read as UTF-8.
void showError(bool show, const char *text)
{
    if (show)
        notifier().error(kErrorCaption, QString::fromUtf8(text));
}

} // namespace

// Computed at the first call from the running executable. For /opt/pk/app.bin the path is
// /opt/pk/app.culi, since completeBaseName drops only the last suffix.
const CuliConfig &culiConfig()
{
    std::optional<CuliConfig> &slot = configSlot();
    if (!slot) {
        const QFileInfo exe(QCoreApplication::applicationFilePath());
        slot = CuliConfig{exe.absolutePath() + u'/' + exe.completeBaseName() + QStringLiteral(".culi"),
                          QStringLiteral(PAIKE_CULI_KEY)};
    }
    return *slot;
}

// Calls culiConfig first, so on the first change the returned value is the computed default, and a
// ScopedCuliConfig restores it.
CuliConfig setCuliConfig(const CuliConfig &config)
{
    const CuliConfig previous = culiConfig();
    configSlot() = config;
    return previous;
}

// For a 5-byte text: the length bytes 05 00 00 00, then one block of the text plus 11 zero bytes,
// giving 8 + 32 = 40 hex digits. Empty text enciphers nothing and yields kEmptyCipher.
QString EncryptString(const QString &text, const QString &key)
{
    const QByteArray plain = toAnsi(text);
    const quint32 n = quint32(plain.size());
    QByteArray out;
    // Little-endian: the lowest byte of the count goes first.
    for (int i = 0; i < 4; ++i)
        out.append(char((n >> (8 * i)) & 0xFF));
    if (n > 0) {
        QByteArray blocks = plain;
        // (16 - size % 16) % 16 adds 11 zeros for 5 bytes and none for 16, so aes always gets
        // whole blocks.
        blocks.append(QByteArray((16 - blocks.size() % 16) % 16, '\0'));
        out += aes(aesKey(key), blocks, true);
    }
    return QString::fromLatin1(out.toHex().toUpper());
}

QString DecryptString(const QString &hex, const QString &key)
{
    if (hex == kEmptyCipher)
        return QString();
    if (hex.size() % 2 != 0)
        raise("DecryptString");
    // Every character must be an ASCII hex digit, so fromHex below never meets a character it
    // would skip.
    for (QChar c : hex)
        if (c.unicode() > 0x7F || !isxdigit(c.unicode()))
            raise("DecryptString");
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // The first 4 bytes are the length, dropped by mid(4). The rest must be whole 16-byte blocks:
    // 20 bytes pass, 21 fail.
    if (bytes.size() < 4 || (bytes.size() - 4) % 16 != 0)
        raise("DecryptString");
    QByteArray plain = aes(aesKey(key), bytes.mid(4), false);
    // The end of the text is found in the plaintext itself: at the first CR LF if there is one,
    // otherwise at the first zero byte, where EncryptString's fill begins.
    const qsizetype crlf = plain.indexOf("\r\n");
    if (crlf >= 0) {
        plain.truncate(crlf);
    } else {
        const qsizetype zero = plain.indexOf('\0');
        if (zero >= 0)
            plain.truncate(zero);
    }
    return fromAnsi(plain);
}

// Only a regular file counts, so a directory at the path fails too. The message is always shown;
// there is no flag.
bool CheckCuliFile()
{
    if (QFileInfo(culiConfig().path).isFile())
        return true;
    notifier().error(kErrorCaption, QStringLiteral("CULI丢失！！ Error!"));
    return false;
}

// A missing file or a missing Brand entry gives an empty brand and true. A read or decryption
// failure leaves brand as it was, returns false and shows the message when showErrors is set.
bool LoadCuliBrand(QString &brand, bool showErrors)
{
    try {
        const IniText ini = readCuli();
        const std::optional<QString> value = ini.value(kSectionBrand, QStringLiteral("Brand"));
        brand = value ? DecryptString(*value, culiConfig().key) : QString();
        return true;
    } catch (const std::exception &) {
        showError(showErrors, "LoadCULI_BrandNameCH预期 Error!");
        return false;
    }
}

bool LoadCuliRemember(TLocalInfoRemember &remember, bool showErrors)
{
    try {
        const IniText ini = readCuli();
        const QString key = culiConfig().key;
        // A value that is absent reads as empty; only a malformed one fails.
        const auto text = [&](const char *name) {
            const std::optional<QString> v = ini.value(kSectionRemember, QString::fromLatin1(name));
            return v ? DecryptString(*v, key) : QString();
        };
        // Filled as a local first, so remember changes only when every value was read and
        // deciphered.
        TLocalInfoRemember r;
        r.RememberUserCode = readBool(ini, kSectionRemember, QStringLiteral("RememberUserCode"));
        r.RememberedUserCode = text("RememberedUserCode");
        r.RememberPassword = readBool(ini, kSectionRemember, QStringLiteral("RememberPassword"));
        r.RememberedPassword = text("RememberedPassword");
        remember = r;
        return true;
    } catch (const std::exception &) {
        showError(showErrors, "culi Error!");
        return false;
    }
}

bool SaveCuliRemember(bool showErrors, bool rememberUserCode, bool rememberPassword, const QString &password,
                      const QString &userCode)
{
    try {
        // Read-modify-write: other sections and lines of the file survive, and a missing file
        // starts empty.
        IniText ini = readCuli();
        const QString key = culiConfig().key;
        // A value the user chose not to remember is not stored at all.
        ini.setValue(kSectionRemember, QStringLiteral("RememberUserCode"),
                     rememberUserCode ? QStringLiteral("1") : QStringLiteral("0"));
        ini.setValue(kSectionRemember, QStringLiteral("RememberedUserCode"),
                     rememberUserCode ? EncryptString(userCode, key) : kEmptyCipher);
        ini.setValue(kSectionRemember, QStringLiteral("RememberPassword"),
                     rememberPassword ? QStringLiteral("1") : QStringLiteral("0"));
        ini.setValue(kSectionRemember, QStringLiteral("RememberedPassword"),
                     rememberPassword ? EncryptString(password, key) : kEmptyCipher);
        // The only write. A failure before it leaves the file unwritten.
        writeCuli(ini);
        return true;
    } catch (const std::exception &) {
        showError(showErrors, "culi Error!");
        return false;
    }
}

} // namespace pk
