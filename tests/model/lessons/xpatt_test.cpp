// Combinations: the definitions refused with their messages (leaving the
// task as it was), and lessons moving between the elements' simple patterns
// and a combination as it grows, shrinks and is deleted.

#include "lesson_fixture.h"

using namespace pk;
using namespace pktest;

namespace {

class XPatt : public LessonTest {
protected:
    // 一班 语文 ×4 with one double a week, 一班 数学 ×3, 二班 语文 ×4 with
    // a double in the odd week only.
    void SetUp() override
    {
        LessonTest::SetUp();
        open(twoWeekCalen(), {QStringLiteral("语文"), QStringLiteral("数学")}, {QStringLiteral("一班"), QStringLiteral("二班")});
        yu1 = elem("语文", ban("一班"), weekly({4}), {}, weekly({1}));
        shu1 = elem("数学", ban("一班"), weekly({3}));
        yu2 = elem("语文", ban("二班"), weekly({4}), {}, weekly({1, 0}));
    }

    // The element's week-hours at these offsets, in both weeks.
    static QList<TElean *> both(TElem *e, std::initializer_list<int> offsets)
    {
        QList<TElean *> r;
        for (int h : offsets)
            for (int w = 0; w < 2; ++w)
                r.append(e->Elean(w, h));
        return r;
    }

    // Per element the simple lessons of lengths 1 and 2 in each week.
    QStringList supply() const
    {
        QStringList r;
        for (TElem *e : {yu1, shu1, yu2})
            for (int lll = 1; lll <= 2; ++lll)
                r.append(QStringLiteral("%1 %2: %3|%4")
                             .arg(e->Title())
                             .arg(lll)
                             .arg(e->GetMatCountW(QType::正, lll, 0))
                             .arg(e->GetMatCountW(QType::正, lll, 1)));
        return r;
    }

    TElem *yu1 = nullptr;
    TElem *shu1 = nullptr;
    TElem *yu2 = nullptr;
};

} // namespace

TEST_F(XPatt, RefusedDefinitionsLeaveTheTaskAsItWas)
{
    TError2 err;
    TPatt *existing = nullptr;
    ASSERT_TRUE(TPatt::MNT_XPattNew(QType::正, both(yu1, {0}) + both(shu1, {1}), err, existing, 1)) << err.Text().toStdString();
    struct Case {
        const char *name;
        QList<TElean *> eleans;
        int number;
        QString keynote;
        QStringList details;
    };
    const QString short_ = QStringLiteral("所涉及教学计划的节连数限制，无法进一步增加组合关联的份数");
    const Case cases[] = {
        {"the same week-hours in another order", both(shu1, {1}) + both(yu1, {0}), 0,
         QStringLiteral("与其它组合关联课的定义重复！"), {}},
        {"one element's run in every week", both(shu1, {0, 1}), 0, QStringLiteral("定义过于简单！"), {}},
        {"four periods in a row", both(yu1, {0, 1, 2, 3}) + both(yu2, {0}), 0,
         QStringLiteral("检测到某些课节连长度非法:"), {QStringLiteral("一班 语文")}},
        {"one class twice at one time", both(yu1, {2}) + both(shu1, {2}), 0,
         QStringLiteral("同一班级在同一周的同一节次只能有一节课！"), {}},
        {"more lessons than the plan has", both(shu1, {0}) + both(yu2, {0}), 3, short_,
         {QStringLiteral("一班 数学 单节课"), QStringLiteral("二班 语文 单节课 单周")}},
        {"a double the even week lacks", both(yu2, {0, 1}) + both(shu1, {0}), 1, short_,
         {QStringLiteral("二班 语文 2节连课 双周")}},
    };
    const QJsonObject before = inst->SaveToJosn();
    for (const Case &c : cases) {
        TError2 refused;
        TPatt *x = existing;
        EXPECT_FALSE(TPatt::MNT_XPattNew(QType::正, c.eleans, refused, x, c.number)) << c.name;
        EXPECT_EQ(x, nullptr) << c.name;
        EXPECT_EQ(refused.Keynote, c.keynote) << c.name;
        EXPECT_EQ(refused.Details, c.details) << c.name;
        EXPECT_EQ(jsonDiff(inst->SaveToJosn(), before), QStringList()) << c.name;
        EXPECT_EQ(allFaults(*inst), QStringList()) << c.name;
    }
    EXPECT_EQ(inst->FXPatts.size(), 1);
}

TEST_F(XPatt, LessonsMoveBetweenSimplePatternsAndTheCombination)
{
    const QStringList plan = supply();
    TError2 err;
    TPatt *x = nullptr;
    // 一班 语文 then 数学 as one run, both weeks.
    ASSERT_TRUE(TPatt::MNT_XPattNew(QType::正, both(yu1, {0}) + both(shu1, {1}), err, x, 1));
    EXPECT_EQ(supply(), QStringList({"一班 语文 1: 1|1", "一班 语文 2: 1|1", "一班 数学 1: 2|2", "一班 数学 2: 0|0",
                                     "二班 语文 1: 2|4", "二班 语文 2: 1|0"}));
    ASSERT_TRUE(x->MNT_XPattInc(1, err));
    EXPECT_EQ(x->FParkets.size(), 2);
    EXPECT_EQ(yu1->GetMatCountW(QType::正, 1, 0), 0);
    expectConsistent("grown to 2");

    // 一班 has no single 语文 left for a third.
    EXPECT_FALSE(x->MNT_XPattInc(1, err));
    EXPECT_EQ(err.Details, QStringList{QStringLiteral("一班 语文 单节课")});
    TError2 tooMany;
    EXPECT_FALSE(x->MNT_XPattDec(3, tooMany));
    EXPECT_EQ(tooMany.Keynote, QStringLiteral("至多只能缩减2份！"));
    EXPECT_EQ(x->FParkets.size(), 2);

    // Deleting it takes its placed lesson off first and gives every lesson back.
    x->FParkets.first()->PutOn(dh(0, 0));
    x->FParkets.first()->Fix();
    TPatt::MNT_XPattDel(x);
    EXPECT_TRUE(inst->FXPatts.isEmpty());
    EXPECT_TRUE(inst->FSettledParkets.isEmpty());
    EXPECT_EQ(supply(), plan);
    expectConsistent("deleted");
}
