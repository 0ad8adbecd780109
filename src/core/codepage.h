#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <iconv.h>

namespace pk {

// Code page 936 ("ANSI"): the code page of the settings file's values and
// of the pinyin tables.

// One converter to the code page, kept for a run of conversions (opening one
// costs more than converting a name); not to be shared between threads.
// Raises "iconv_open" when the platform lacks the code page.
class Cp936Encoder {
public:
    Cp936Encoder();
    ~Cp936Encoder();
    Cp936Encoder(const Cp936Encoder &) = delete;
    Cp936Encoder &operator=(const Cp936Encoder &) = delete;

    // The code page bytes of the text; a character the code page lacks
    // becomes `bad` once for each of its UTF-16 units.
    QByteArray encode(QStringView text, const QByteArray &bad);

private:
    iconv_t m_cd;
};

// Characters the code page lacks become '?', undecodable bytes U+FFFD.
QByteArray toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);

} // namespace pk
