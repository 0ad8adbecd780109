#include "core/codepage.h"

#include "core/fault.h"

#include <cerrno>
#include <memory>

namespace pk {

namespace {

iconv_t openConverter(const char *to, const char *from)
{
    const iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        raise("iconv_open");
    return cd;
}

// One run through the converter; on a sequence it cannot convert it writes
// `bad` and steps over `step` input bytes.
QByteArray convert(iconv_t cd, const QByteArray &in, const QByteArray &bad, int step)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    char *src = const_cast<char *>(in.constData());
    size_t left = size_t(in.size());
    char buffer[1024];
    while (left > 0) {
        char *dst = buffer;
        size_t room = sizeof buffer;
        const size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, qsizetype(dst - buffer));
        if (rc == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (cut short at the end): one replacement.
            out += bad;
            const size_t skip = qMin(size_t(step), left);
            src += skip;
            left -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace

Cp936Encoder::Cp936Encoder() : m_cd(openConverter("CP936", "UTF-16LE")) {}

Cp936Encoder::~Cp936Encoder() { iconv_close(m_cd); }

QByteArray Cp936Encoder::encode(QStringView text, const QByteArray &bad)
{
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    // Stepping two bytes at a time keeps to UTF-16 unit boundaries.
    return convert(m_cd, utf16, bad, 2);
}

QByteArray toAnsi(const QString &text) { return Cp936Encoder().encode(text, "?"); }

QString fromAnsi(const QByteArray &bytes)
{
    const std::unique_ptr<void, int (*)(iconv_t)> cd(openConverter("UTF-16LE", "CP936"), iconv_close);
    const QByteArray utf16 = convert(cd.get(), bytes, QByteArray("\xFD\xFF", 2), 1);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(utf16.constData()), utf16.size() / 2);
}

} // namespace pk
