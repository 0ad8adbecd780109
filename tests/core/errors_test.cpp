/*
 * Checks how TError2 and TErrors build their error text and show it through the notifier. TError2
 * writes the keynote, then a colon and each detail on its own CR LF line. TErrors joins its
 * item:comment lines with CR LF. The Dialog tests install a RecordingNotifier for their scope so
 * the caption and text that were shown can be read back.
 */
#include "core/errors.h"
#include "core/notifier.h"

#include <gtest/gtest.h>

using namespace pk;

namespace {
QString s(const char *t) { return QString::fromUtf8(t); }
} // namespace

TEST(TError2, TextForms)
{
    // Any detail adds the ":\r\n" separator even when the keynote is empty. With neither keynote
    // nor details, the text is empty.
    const struct { const char *keynote; std::vector<const char *> details; const char *text; } cases[] = {
        {"", {}, ""},
        {"科目名称重复！", {}, "科目名称重复！"},
        {"以下班级没有课：", {"初一1班", "初一2班"}, "以下班级没有课：:\r\n初一1班\r\n初一2班"},
        {"", {"A"}, ":\r\nA"},
    };
    for (const auto &c : cases) {
        TError2 e;
        e.SetKeynote(s(c.keynote));
        for (const char *d : c.details)
            e.AddDetail(s(d));
        EXPECT_EQ(e.Text(), s(c.text)) << c.text;
        EXPECT_EQ(e.IsEmpty(), c.text[0] == 0);
        // Checked is the reverse of IsEmpty in every case.
        EXPECT_EQ(e.Checked(), !e.IsEmpty());
        EXPECT_EQ(e.DetailCount(), int(c.details.size()));
    }
}

TEST(TError2, AddJoinsItemAndCommentWithColon)
{
    TError2 e;
    // Add joins item and comment with a colon, and keeps the colon when the comment is empty.
    e.Add(s("A"), s("B"));
    e.Add(s("C"), QString());
    EXPECT_EQ(e.Details, (QStringList{s("A:B"), s("C:")}));
    EXPECT_TRUE(e.Checked()); // details without a keynote still count
}

TEST(TError2, DialogShowsTextThroughNotifier)
{
    RecordingNotifier rec;
    ScopedNotifier scope(&rec);
    TError2 e;
    e.AddDetail(s("张三"));
    e.SetKeynote(s("教师无课："));
    e.Dialog(s("请检查修正有关设置："));
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].kind, RecordingNotifier::Kind::Error);
    EXPECT_EQ(rec.messages[0].caption, s("请检查修正有关设置："));
    EXPECT_EQ(rec.messages[0].text, s("教师无课：:\r\n张三"));
}

TEST(TErrors, LinesAndDialog)
{
    TErrors errs;
    EXPECT_TRUE(errs.IsEmpty());
    errs.Add(s("语文"), s("课时数不是整数"));
    EXPECT_EQ(errs.ToText(), s("语文:课时数不是整数")); // one line, no CR LF
    errs.Add(s("数学"), QString());
    EXPECT_EQ(errs.Count(), 2);
    EXPECT_EQ(errs.ToText(), s("语文:课时数不是整数\r\n数学:"));
    EXPECT_EQ(TError::Create(s("a"), s("b")).ToString(), s("a:b"));

    RecordingNotifier rec;
    ScopedNotifier scope(&rec);
    errs.Dialog(s("错误"));
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].caption, s("错误"));
    EXPECT_EQ(rec.messages[0].text, errs.ToText());
}
