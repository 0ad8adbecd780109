/*
 * Checks school-kind names and relay-mode ids in both directions, and how a kind's settings are
 * read from a JSON object. kindObject builds one valid object, and each refusal test changes or
 * removes one key. It then expects a PayloadError whose message carries the prefix passed to
 * CreateFromJosn, followed by that key.
 */
#include "core/payload_json.h"
#include "core/school_kind.h"
#include "expect_fault.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace pk;

namespace {

// Builds all fourteen keys with valid values. The mode is spliced into the JSON text as a string,
// so "12" yields "常规节连模式": "12".
QJsonObject kindObject(const char *mode = "12")
{
    return QJsonDocument::fromJson(QStringLiteral(R"({
        "常规节连模式": "%1", "班维权重": 1.0, "师维权重": 1.2, "资维权重": 0.8,
        "补课折算系数": 1.0, "补课折算计入班级课量": true, "补课折算计入教师课量": false,
        "早课折算系数": 0.5, "早课折算计入班级课量": false, "早课折算计入教师课量": true,
        "晚课折算系数": 0.75, "晚课折算计入班级课量": true, "晚课折算计入教师课量": true,
        "UcBook": "中小学"})").arg(QLatin1String(mode)).toUtf8()).object();
}

} // namespace

TEST(SchoolKind, NamesAndIdsRoundTrip)
{
    // Every kind in All() must survive name-to-kind-and-back unchanged.
    for (TSchoolKind k : TSchoolKindHelper::All())
        EXPECT_EQ(TSchoolKindHelper::NameTo(TSchoolKindHelper::ToName(k)), k);
    EXPECT_EQ(TSchoolKindHelper::NameTo(QStringLiteral("高中")), TSchoolKind::高中);
    EXPECT_EQ(TSchoolKindHelper::ToName(TSchoolKind::学前), QStringLiteral("学前"));
    // Matching is exact: a trailing space, the empty string, an unknown kind and a romanised
    // spelling each raise a fault named after the helper function.
    for (const char *bad : {"高中 ", "", "大学", "Gaozhong"})
        EXPECT_FAULT(TSchoolKindHelper::NameTo(QString::fromUtf8(bad)), "TSchoolKindHelper.NameTo");

    for (T常规节连模式 m : {T常规节连模式::jlnm11, T常规节连模式::jlnm12, T常规节连模式::jlnm22})
        EXPECT_EQ(TT常规节连模式Helper::IDTo(TT常规节连模式Helper::ToID(m)), m);
    EXPECT_EQ(TT常规节连模式Helper::ToID(T常规节连模式::jlnm12), QStringLiteral("12"));
    // Only 11, 12 and 22 exist, so "21" is refused even though it uses the same digits as 12.
    // Trimming and partial ids are refused as well.
    for (const char *bad : {"21", "", "11 ", "1"})
        EXPECT_FAULT(TT常规节连模式Helper::IDTo(QString::fromUtf8(bad)), "TT常规节连模式Helper.IDTo");
}

TEST(SchoolKind, AboutReadsTheFourteenKeys)
{
    const TSchoolKindAbout a = TSchoolKindAbout::CreateFromJosn(kindObject());
    EXPECT_EQ(a.常规节连模式, T常规节连模式::jlnm12);
    EXPECT_EQ(a.班维权重, 1.0f);
    EXPECT_EQ(a.师维权重, 1.2f);
    EXPECT_EQ(a.资维权重, 0.8f);
    // SetValue takes the rate, then counts-for-class, then counts-for-teacher. For example, 补 gets
    // 1.0, true, false, which mirrors the 补课 keys in kindObject.
    TQECSetting bu, zao, wan;
    bu.SetValue(1.0f, true, false);
    zao.SetValue(0.5f, false, true);
    wan.SetValue(0.75f, true, true);
    EXPECT_EQ(a.补QECSetting, bu);
    EXPECT_EQ(a.早QECSetting, zao);
    EXPECT_EQ(a.晚QECSetting, wan);
    EXPECT_EQ(a.UcBook, QStringLiteral("中小学"));
}

TEST(SchoolKind, AboutRefusesBadObjects)
{
    // A missing or mistyped key, or a mode outside the three, names itself
    // in the message.
    const struct {
        const char *key;
        // Undefined marks a key to remove. An explicit Null is kept in the object, yet the 班维权重
        // case shows that it is reported as missing.
        QJsonValue value; // undefined: removed
        const char *message;
    } cases[] = {
        {"UcBook", QJsonValue(QJsonValue::Undefined), "登录数据有误：缺少“高中.UcBook”"},
        {"常规节连模式", QJsonValue(QStringLiteral("21")), "登录数据有误：“高中.常规节连模式”的值“21”不能接受（应为 11、12 或 22）"},
        {"常规节连模式", QJsonValue(12), "登录数据有误：“高中.常规节连模式”的值类型不对"},
        {"晚课折算系数", QJsonValue(QStringLiteral("0.5")), "登录数据有误：“高中.晚课折算系数”的值类型不对"},
        {"补课折算计入班级课量", QJsonValue(1), "登录数据有误：“高中.补课折算计入班级课量”的值类型不对"},
        {"班维权重", QJsonValue(QJsonValue::Null), "登录数据有误：缺少“高中.班维权重”"},
        // A number beyond the float range would become infinity.
        {"资维权重", QJsonValue(1e39), "登录数据有误：“高中.资维权重”的值超出范围（应在 0 到 3.4e38 之间）"},
        {"早课折算系数", QJsonValue(-1e39), "登录数据有误：“高中.早课折算系数”的值超出范围（应在 0 到 3.4e38 之间）"},
    };
    // Keys are read in their order: with several missing, the first is named.
    for (const char *kind : {"补课", "早课", "晚课"}) {
        // All three keys of one kind are removed, along with UcBook. The message names the rate
        // because the rate is read before both flags and before UcBook. Once the rate is restored,
        // the class flag is named next.
        QJsonObject o = kindObject();
        const QString p = QString::fromUtf8(kind);
        o.remove(p + QStringLiteral("折算计入教师课量"));
        o.remove(p + QStringLiteral("折算计入班级课量"));
        o.remove(p + QStringLiteral("折算系数"));
        o.remove(QStringLiteral("UcBook"));
        try {
            TSchoolKindAbout::CreateFromJosn(o, QStringLiteral("初中"));
            ADD_FAILURE() << kind;
        } catch (const PayloadError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("登录数据有误：缺少“初中.%1折算系数”").arg(p));
        }
        o.insert(p + QStringLiteral("折算系数"), 1.0);
        try {
            TSchoolKindAbout::CreateFromJosn(o, QStringLiteral("初中"));
            ADD_FAILURE() << kind;
        } catch (const PayloadError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("登录数据有误：缺少“初中.%1折算计入班级课量”").arg(p));
        }
    }

    for (const auto &c : cases) {
        QJsonObject o = kindObject();
        if (c.value.isUndefined())
            o.remove(QString::fromUtf8(c.key));
        else
            o.insert(QString::fromUtf8(c.key), c.value);
        try {
            TSchoolKindAbout::CreateFromJosn(o, QStringLiteral("高中"));
            ADD_FAILURE() << c.key;
        } catch (const PayloadError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

// Every weight and conversion rate refuses what a task's weight refuses: a
// negative one would turn penalties into rewards. Zero is a weight like any.
TEST(SchoolKind, WeightsAndRatesRefuseNegativeAndHugeValues)
{
    for (const char *key : {"班维权重", "师维权重", "资维权重", "补课折算系数", "早课折算系数", "晚课折算系数"}) {
        const QString k = QString::fromUtf8(key);
        // Even -1e-30 is refused rather than rounded to zero. 1e300 is refused because it lies
        // beyond the float range.
        for (double v : {-1.0, -1e-30, 1e300, -1e300}) {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(v));
            QJsonObject o = kindObject();
            o.insert(k, v);
            try {
                // The prefix is copied into the message as it stands, dots included.
                TSchoolKindAbout::CreateFromJosn(o, QStringLiteral("ClientUser.初中"));
                ADD_FAILURE() << "accepted";
            } catch (const PayloadError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("登录数据有误：“ClientUser.初中.%1”的值超出范围（应在 0 到 3.4e38 之间）").arg(k));
            }
        }
        QJsonObject o = kindObject();
        o.insert(k, 0.0);
        // Zero lies inside the accepted range of 0 to 3.4e38.
        EXPECT_NO_THROW(TSchoolKindAbout::CreateFromJosn(o, QStringLiteral("ClientUser.初中"))) << key;
    }
}
