// The change records of a temporary adjustment: when a cell counts as
// changed and the texts the change-record sheets show.

#include "model/lessons/cells.h"

#include <gtest/gtest.h>

using namespace pk;

namespace {

QStringList L(std::initializer_list<const char *> texts)
{
    QStringList r;
    for (const char *t : texts)
        r.append(QString::fromUtf8(t));
    return r;
}

TEST(LSTZReport, ChangeRecordTexts)
{
    struct Case {
        const char *what;
        QList<QStringList> removed;
        bool same;
        const char *text;
    };
    const Case cases[] = {
        {"one week", {L({"语文(张)", "数学(王)"})}, true, "语文(张),数学(王)"},
        {"both weeks alike", {L({"语文(张)"}), L({"语文(张)"})}, true, "语文(张)"},
        {"only the odd week", {L({"语文(张)"}), {}}, false, "语文(张)|"},
        {"only the even week", {{}, L({"语文(张)"})}, false, "|语文(张)"},
        // The same lessons in another order count as the same; week 0's
        // order is shown.
        {"swapped order", {L({"语文(张)", "数学(王)"}), L({"数学(王)", "语文(张)"})}, true, "语文(张),数学(王)"},
        {"a repeated text is not a set", {L({"语文(张)", "语文(张)"}), L({"语文(张)", "数学(王)"})}, false,
         "语文(张),语文(张)|语文(张),数学(王)"},
        {"nothing", {{}, {}}, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TLSTZReportBanDH r;
        r.WArray_课减 = c.removed;
        r.WArray_课加 = QList<QStringList>(c.removed.size());
        EXPECT_EQ(r.Check课减WArraySame(), c.same);
        EXPECT_TRUE(r.Check课加WArraySame());
        EXPECT_EQ(r.Calc课减ExportText(), QString::fromUtf8(c.text));
        EXPECT_EQ(r.Calc课加ExportText(), QString());
        const bool changed = *c.text != 0;
        EXPECT_EQ(r.Check课减(), changed);
        EXPECT_FALSE(r.Check课加());
        EXPECT_EQ(r.Adjusted(), changed);
        // The added side reads the same way.
        TLSTZReportTeacherDH t;
        t.WArray_课加 = c.removed;
        EXPECT_EQ(t.Calc课加ExportText(), QString::fromUtf8(c.text));
        EXPECT_EQ(t.Adjusted(), changed);
    }
    TLSTZReportBan ban;
    EXPECT_FALSE(ban.Adjusted());
}

} // namespace
