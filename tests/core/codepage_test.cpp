#include "core/codepage.h"

#include <gtest/gtest.h>

using namespace pk;

TEST(Codepage, EncodeWithEachReplacement)
{
    const struct {
        const char16_t *in;
        QByteArray ansi;   // toAnsi: '?' for what the code page lacks
        QByteArray strict; // an empty replacement
    } cases[] = {
        {u"", "", ""},
        {u"ab1", "ab1", "ab1"},
        {u"初", "\xB3\xF5", "\xB3\xF5"},
        {u"é", "\xA8\xA6", "\xA8\xA6"},
        {u"a한b", "a?b", "ab"},
        {u"\U0001F600", "??", ""}, // one replacement for each UTF-16 unit
        {u"\xD800x", "?x", "x"},   // a lone surrogate
    };
    Cp936Encoder enc;
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.in);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(toAnsi(text), c.ansi);
        EXPECT_EQ(enc.encode(text, {}), c.strict);
    }
}

TEST(Codepage, DecodeReplacesWhatDoesNotDecode)
{
    EXPECT_EQ(fromAnsi(QByteArray("ab\xB3\xF5")), QStringLiteral("ab初"));
    EXPECT_EQ(fromAnsi(QByteArray("a\xFF" "b")), QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(fromAnsi(QByteArray("a\xB3")), QStringLiteral("a\uFFFD")); // cut short at the end
    const QString text = QStringLiteral("帐号 密码 ，。x");
    EXPECT_EQ(fromAnsi(toAnsi(text)), text);
}
