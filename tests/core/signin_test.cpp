/*
 * Tests reading the sign-in payload JSON into a TSignInPayload, and tests the process-wide sign-in
 * state built from it. The fixture tests load data/signin-payload.json and check three things: the
 * account record, the settings of each school kind, and how one subject book classifies names. The
 * error tests start from the fixture root and alter one key, either through the withUser and
 * withBook lambdas or through the replaced helper. They then compare the PayloadError message as a
 * whole string. The last tests check that ScopedSignIn and ScopedLoadCmxs put back what they
 * replaced when their block ends, including when scopes nest.
 */
#include "core/cmx_switch.h"
#include "core/course_books.h"
#include "core/payload_json.h"
#include "core/signin.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <vector>

using namespace pk;

namespace {

// The path is fixed when the test is compiled, by joining the PAIKE_SOURCE_DIR macro to a literal,
// so the fixture is read from the source tree's data folder.
QString fixturePath() { return QStringLiteral(PAIKE_SOURCE_DIR "/data/signin-payload.json"); }

// Uses EXPECT_TRUE rather than ASSERT_TRUE, because an ASSERT cannot be used in a function that
// returns a value. If the open fails, the failure is recorded and the empty read yields an empty
// object, which the later checks then report.
QJsonObject fixtureRoot()
{
    QFile f(fixturePath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Returns the message of the PayloadError that reading root throws, or an empty string when root
// reads without error, so a table of cases can compare messages directly. Any other exception
// leaves the function and fails the test.
QString payloadErrorOf(const QJsonObject &root)
{
    try {
        readSignInPayload(root);
    } catch (const PayloadError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(SignInPayload, FixtureAccountRecord)
{
    // Unlike the other fixture tests, this one goes through defaultSignInPayloadPath, which must
    // name a readable file holding the same data.
    EXPECT_EQ(defaultSignInPayloadPath().isEmpty(), false);
    const TSignInPayload p = readSignInPayloadFile(defaultSignInPayloadPath());
    const TClientUser &u = p.ClientUser;
    EXPECT_EQ(u.UserKind, QStringLiteral("school"));
    EXPECT_FALSE(u.IsAdministrator());
    EXPECT_EQ(u.School, QStringLiteral("青溪市第一中学"));
    EXPECT_EQ(u.BrandInfo.NameCH, QStringLiteral("青禾"));
    EXPECT_EQ(u.BrandInfo.ServiceQQ, QStringLiteral("100000001,100000002"));
    EXPECT_TRUE(u.ImmedAutoPKAfterNewTask);
    // 存储位置 and 默认存储位置 each hold one character. A later test shows that 存储位置 accepts 地, 网 or ☉,
    // while 默认存储位置 accepts only 地 or 网.
    EXPECT_EQ(u.存储位置, QChar(u'☉'));
    EXPECT_EQ(u.默认存储位置, QChar(u'地'));
    EXPECT_TRUE(u.输出班级总表含教师);
    EXPECT_FALSE(u.输出班级分表含教师);
    // All five school kinds are enabled; these are the five that FixtureSchoolKinds checks one by
    // one.
    EXPECT_EQ(u.QueryEnabledSchoolKinds().size(), 5);
    TSchoolKind only;
    EXPECT_FALSE(u.CheckSchoolKindNEO(only));
    EXPECT_TRUE(u.CheckSchoolKindEnabled(TSchoolKind::院校));
    // Three books, named 幼儿园, 中小学 and 高等院校, which are the names the school kinds refer to in the
    // next test.
    EXPECT_EQ(p.UcBooks->Count(), 3);
}

TEST(SignInPayload, FixtureSchoolKinds)
{
    const TSignInPayload p = readSignInPayloadFile(fixturePath());
    // One row per school kind. Each TQECSetting initializer lists a float and two flags in member
    // order, and book is the name the kind's UcBook must equal.
    const struct {
        TSchoolKind kind;
        T常规节连模式 mode;
        float classWeight, teacherWeight, roomWeight;
        TQECSetting bu, zao, wan;
        const char *book;
    } cases[] = {
        {TSchoolKind::学前, T常规节连模式::jlnm11, 1.0f, 0.5f, 0.5f, {1.0f, true, true}, {0.5f, false, true}, {0.5f, false, true}, "幼儿园"},
        {TSchoolKind::小学, T常规节连模式::jlnm11, 1.0f, 1.0f, 0.5f, {1.0f, true, true}, {0.5f, true, true}, {0.5f, true, true}, "中小学"},
        {TSchoolKind::初中, T常规节连模式::jlnm12, 1.0f, 1.0f, 0.5f, {1.0f, true, true}, {0.5f, true, true}, {0.5f, false, true}, "中小学"},
        {TSchoolKind::高中, T常规节连模式::jlnm22, 1.0f, 1.2f, 0.8f, {1.0f, true, true}, {0.8f, true, true}, {0.75f, false, true}, "中小学"},
        {TSchoolKind::院校, T常规节连模式::jlnm11, 0.8f, 1.0f, 1.0f, {1.0f, false, true}, {0.5f, false, false}, {0.5f, false, false}, "高等院校"},
    };
    for (const auto &c : cases) {
        const TSchoolKindAbout &a = p.ClientUser.SchoolKindAbout(c.kind);
        // The kind's name is streamed into every check, so a failure says which row it came from.
        const std::string name = TSchoolKindHelper::ToName(c.kind).toStdString();
        EXPECT_EQ(a.常规节连模式, c.mode) << name;
        EXPECT_EQ(a.班维权重, c.classWeight) << name;
        EXPECT_EQ(a.师维权重, c.teacherWeight) << name;
        EXPECT_EQ(a.资维权重, c.roomWeight) << name;
        EXPECT_EQ(a.补QECSetting, c.bu) << name;
        EXPECT_EQ(a.早QECSetting, c.zao) << name;
        EXPECT_EQ(a.晚QECSetting, c.wan) << name;
        EXPECT_EQ(a.UcBook, QString::fromUtf8(c.book)) << name;
        // Each kind's UcBook must resolve to a book in UcBooks. A payload that breaks this is
        // refused, as BadPayloadsAreClearErrors shows.
        EXPECT_NE(p.UcBooks->Find(a.UcBook), nullptr) << name;
    }
}

TEST(SignInPayload, FixtureBookClassifiesTheUsualSubjects)
{
    const TSignInPayload p = readSignInPayloadFile(fixturePath());
    const TUcBook *book = p.UcBooks->Find(QStringLiteral("中小学"));
    ASSERT_NE(book, nullptr);
    const struct {
        const char *name;
        const char *simplest;
        const char *uc;
    } cases[] = {
        {"语文", "语", "CHN"},   {"数学", "数", "MATH"},   {"英语", "英", "ENG"},
        {"物理", "物", "PHY"},   {"化学", "化", "CHEM"},   {"生物", "生", "BIO"},
        {"政治", "政", "POL"},   {"道德与法治", "政", "POL"}, {"历史", "史", "HIS"},
        {"地理", "地", "GEO"},   {"体育", "体", "PE"},     {"体育与健康", "体", "PE"},
        {"音乐", "音", "MUS"},   {"美术", "美", "ART"},    {"信息技术", "信", "IT"},
        {"自习", "自", "SELF"},  {"班会", "班", "ACT"},    {"科学", "科", "SCI"},
        {"书法", "◆", "unknown"}, {"pe", "◆", "unknown"},
    };
    // Query gives a one-character short form and a TUcCHAR code for a subject name. 道德与法治 shares 政
    // and POL with 政治. Names that no rule matches, such as 书法 or a code like pe, come back as ◆
    // and unknown.
    for (const auto &c : cases) {
        QString simplest;
        TUcCHAR ch;
        book->Query(QString::fromUtf8(c.name), simplest, ch);
        EXPECT_EQ(simplest, QString::fromUtf8(c.simplest)) << c.name;
        EXPECT_EQ(ch.Uc, QString::fromUtf8(c.uc)) << c.name;
    }
    QString simplest;
    TUcCHAR math;
    // A name with a grade in front of it still resolves to the math character, whose flags and
    // grades are then checked.
    book->Query(QStringLiteral("高一数学"), simplest, math);
    EXPECT_TRUE(math.LPE);
    EXPECT_TRUE(math.GH(1) && math.GH(2));
    EXPECT_EQ(math.Importance.n, 1);
    EXPECT_EQ(math.Kex(TKex::理).n, 1);
}

TEST(SignInPayload, BadPayloadsAreClearErrors)
{
    const QJsonObject good = fixtureRoot();
    // The untouched fixture must read without error, so each message below comes from the single
    // edit its case makes.
    ASSERT_TRUE(payloadErrorOf(good).isEmpty());

    // Copies the fixture root, applies edit to a copy of ClientUser and writes it back.
    // QJsonObject copies behave as values, so good stays unchanged for the next case.
    auto withUser = [&](const std::function<void(QJsonObject &)> &edit) {
        QJsonObject root = good;
        QJsonObject user = root["ClientUser"].toObject();
        edit(user);
        root["ClientUser"] = user;
        return root;
    };
    // Does the same for the book at index in UcBooks: 0 is 幼儿园, 1 is 中小学 and 2 is 高等院校, as the key
    // paths in later messages show.
    auto withBook = [&](int index, const std::function<void(QJsonObject &)> &edit) {
        QJsonObject root = good;
        QJsonArray books = root["UcBooks"].toArray();
        QJsonObject book = books[index].toObject();
        edit(book);
        books[index] = book;
        root["UcBooks"] = books;
        return root;
    };

    const struct {
        QJsonObject root;
        const char *message;
    } cases[] = {
        {QJsonObject{}, "登录数据有误：缺少“ClientUser”"},
        {withUser([](QJsonObject &u) { u.remove("院校"); }), "登录数据有误：缺少“ClientUser.院校”"},
        {withUser([](QJsonObject &u) {
             // Points the 小学 kind at a book name that UcBooks does not hold.
             QJsonObject k = u["小学"].toObject();
             k["UcBook"] = "没有的名册";
             u["小学"] = k;
         }),
         "登录数据有误：“ClientUser.小学.UcBook”的值“没有的名册”不能接受（应为 UcBooks 中的一个科目名册）"},
        {withBook(1, [](QJsonObject &b) {
             // Changes the first rule of 中小学, the one for 语文, to point at a character code that
             // the book's CHARs do not hold.
             QJsonArray d = b["DISCs"].toArray();
             QJsonObject r = d[0].toObject();
             r["Uc"] = "CN";
             d[0] = r;
             b["DISCs"] = d;
         }),
         "登录数据有误：科目名册“中小学”的规则“语文”所指字符“CN”不存在"},
        {withBook(0, [](QJsonObject &b) {
             QJsonArray c = b["CHARs"].toArray();
             c.removeLast(); // the fixture keeps "unknown" last
             b["CHARs"] = c;
         }),
         "登录数据有误：科目名册“幼儿园”缺少字符“unknown”"},
    };
    // Messages are compared as whole strings, so their exact wording is part of what these tests
    // hold fixed.
    for (const auto &c : cases)
        EXPECT_EQ(payloadErrorOf(c.root), QString::fromUtf8(c.message));

    // Descriptive fields may be absent.
    const QJsonObject sparse = withUser([](QJsonObject &u) {
        // With these keys removed the payload still reads, and the fields come back empty or
        // false.
        u.remove("BrandInfo");
        u.remove("School");
        u.remove("输出班级总表含教师");
    });
    const TSignInPayload p = readSignInPayload(sparse);
    EXPECT_TRUE(p.ClientUser.School.isEmpty());
    EXPECT_TRUE(p.ClientUser.BrandInfo.NameCH.isEmpty());
    EXPECT_FALSE(p.ClientUser.输出班级总表含教师);

    // Truncated JSON, a top-level array instead of an object, and a missing file all end in
    // PayloadError rather than any other exception.
    EXPECT_THROW(readSignInPayloadJson("{\"ClientUser\": "), PayloadError);
    EXPECT_THROW(readSignInPayloadJson("[1]"), PayloadError);
    EXPECT_THROW(readSignInPayloadFile(QStringLiteral("/nonexistent/payload.json")), PayloadError);
}

namespace {

// The payload with the value at a path of object keys and array indexes
// ("UcBooks", "1", "CHARs", "0", "Importance") replaced.
QJsonValue replaced(const QJsonValue &at, QStringList steps, const QJsonValue &value)
{
    // Walks the path one step per call. steps is taken by value, so takeFirst only shortens this
    // call's copy. With no steps left, the value replaces whatever was there.
    if (steps.isEmpty())
        return value;
    const QString step = steps.takeFirst();
    if (at.isArray()) {
        QJsonArray a = at.toArray();
        // An array step is parsed as an index; a step that is not a number parses as 0.
        const int i = step.toInt();
        a[i] = replaced(a[i], steps, value);
        return a;
    }
    // Anything that is not an array is treated as an object, so a step through a missing key
    // builds an empty object and places the value inside it.
    QJsonObject o = at.toObject();
    o[step] = replaced(o[step], steps, value);
    return o;
}

} // namespace

// Every key whose value is a code or a grade refuses a value outside them by
// its key path, the value and what it may hold, as a task's refusals word
// it; never by the routine that parses it.
TEST(SignInPayload, CodedAndGradedKeysNameTheKeyAndWhatItMayHold)
{
    const QJsonObject good = fixtureRoot();
    // Fragments for the allowed-values part of the message, shared by several cases.
    const QString mode = QStringLiteral("应为 11、12 或 22");
    const QString grade = QStringLiteral("程度应为 0、1，或 ↑、↓ 后接整数");
    const QString func = QStringLiteral("应为 Equal、Like、StartsWith 或 EndsWith");
    struct Case {
        QStringList steps;
        QString value;
        QString path;
        QString allowed;
    };
    // Each case sets one key to one value. For example, "22 " is refused because the trailing
    // blank is not trimmed, and "↑1.5" is refused because a grade after ↑ or ↓ must be an integer.
    std::vector<Case> cases = {
        {{"ClientUser", "存储位置"}, "", "ClientUser.存储位置", "应为 地、网 或 ☉"},
        {{"ClientUser", "存储位置"}, "云", "ClientUser.存储位置", "应为 地、网 或 ☉"},
        {{"ClientUser", "默认存储位置"}, "☉", "ClientUser.默认存储位置", "应为 地 或 网"},
        {{"ClientUser", "高中", "常规节连模式"}, "", "ClientUser.高中.常规节连模式", mode},
        {{"ClientUser", "高中", "常规节连模式"}, "1", "ClientUser.高中.常规节连模式", mode},
        {{"ClientUser", "高中", "常规节连模式"}, "22 ", "ClientUser.高中.常规节连模式", mode},
        {{"UcBooks", "0", "DISCs", "3", "Func"}, "Contains", "UcBooks.幼儿园.DISCs[3].Func", func},
        {{"UcBooks", "2", "DISCs", "0", "Func"}, "", "UcBooks.高等院校.DISCs[0].Func", func},
        {{"UcBooks", "1", "CHARs", "5", "Importance"}, "↑", "UcBooks.中小学.CHARs[5].Importance", grade},
        {{"UcBooks", "1", "CHARs", "5", "Importance"}, "2", "UcBooks.中小学.CHARs[5].Importance", grade},
        {{"UcBooks", "1", "CHARs", "5", "Importance"}, "↑1.5", "UcBooks.中小学.CHARs[5].Importance", grade},
        {{"UcBooks", "2", "CHARs", "6", "趣"}, "高", "UcBooks.高等院校.CHARs[6].趣", grade},
        // Cut short past 80 characters.
        {{"ClientUser", "初中", "常规节连模式"}, QString(200, u'9'), "ClientUser.初中.常规节连模式", mode},
    };
    // Every school kind refuses 33, not only 高中.
    for (const QString kind : {"学前", "小学", "初中", "高中", "院校"})
        cases.push_back({{"ClientUser", kind, "常规节连模式"}, "33", "ClientUser." + kind + ".常规节连模式", mode});
    // Each grade key of the third 幼儿园 character is tried twice: with a value that is not a grade,
    // and with ↑ followed by 99999999999, which is larger than a 32-bit int can hold.
    for (const QString key : {"Importance", "文", "理", "体", "趣"})
        for (const QString value : {"x", "↑99999999999"})
            cases.push_back({{"UcBooks", "0", "CHARs", "2", key}, value, "UcBooks.幼儿园.CHARs[2]." + key, grade});

    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.path + " = " + c.value).toStdString());
        // Each case starts again from the untouched fixture.
        const QString message = payloadErrorOf(replaced(good, c.steps, c.value).toObject());
        // The expected value is the first 80 characters followed by an ellipsis. Every value in
        // this table is made of single UTF-16 units, so left(80) cuts at the same place as the
        // shown form.
        const QString shown = c.value.size() > 80 ? QString(c.value.left(80) + u'…') : c.value;
        EXPECT_EQ(message, QStringLiteral("登录数据有误：“%1”的值“%2”不能接受（%3）").arg(c.path, shown, c.allowed));
        // Routine names that appear in fault names elsewhere, such as T作息Helper or FNSTo, must not
        // leak into the message.
        EXPECT_FALSE(message.contains(QStringLiteral("Helper")) || message.contains(QStringLiteral("FNSTo")));
    }
}

// A value is shown cut short past 80 characters, never inside a character:
// a pair of surrogates or a letter with its mark goes whole or not at all.
// Every name from the payload in a message is cut the same way.
TEST(SignInPayload, LongValuesAreCutBetweenCharacters)
{
    const QString wide = QStringLiteral("\U00020000"); // one character, two UTF-16 units
    const QString accented = QStringLiteral("e\u0301");  // a letter and its combining mark
    // The limit counts UTF-16 units. One hundred wide characters are 200 units, of which 40
    // characters (80 units) are kept. After a leading 9, a 40th wide character or letter-and-mark
    // pair would end at unit 81, so only 39 are kept and 79 units are shown.
    const struct {
        QString value;
        QString shown;
    } cases[] = {
        {QString(80, u'9'), QString(80, u'9')},
        {QString(81, u'9'), QString(80, u'9') + u'…'},
        {wide.repeated(100), wide.repeated(40) + u'…'},
        {u'9' + wide.repeated(100), u'9' + wide.repeated(39) + u'…'},
        {u'9' + accented.repeated(100), u'9' + accented.repeated(39) + u'…'},
    };
    const QJsonObject good = fixtureRoot();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // shownValue is checked on its own, and then as it appears quoted inside a real refusal
        // for 常规节连模式.
        EXPECT_EQ(payload::shownValue(c.value), c.shown);
        const QString message =
            payloadErrorOf(replaced(good, {"ClientUser", "初中", "常规节连模式"}, c.value).toObject());
        EXPECT_TRUE(message.contains(u'“' + c.shown + u'”')) << message.toStdString();
        EXPECT_FALSE(message.contains(QChar::ReplacementCharacter));
    }

    // A book of a 10,000-character name that no school kind can find, and
    // one that is there with a bad grade: both messages stay short.
    const QString longName(10000, u'名');
    const QString cut = QString(80, u'名') + u'…';
    // The book name itself is refused, and its 10,000 characters appear cut to 80 followed by an
    // ellipsis.
    QJsonObject missing = replaced(good, {"ClientUser", "高中", "UcBook"}, longName).toObject();
    const QString missingMessage = payloadErrorOf(missing);
    EXPECT_EQ(missingMessage, QStringLiteral("登录数据有误：“ClientUser.高中.UcBook”的值“%1”不能接受（应为 UcBooks "
                                             "中的一个科目名册）")
                                  .arg(cut));
    // Book 0 gets the long name first, so the key path in the grade refusal carries the book name,
    // cut the same way.
    QJsonObject badGrade = replaced(good, {"UcBooks", "0", "Name"}, longName).toObject();
    badGrade = replaced(badGrade, {"UcBooks", "0", "CHARs", "2", "文"}, QStringLiteral("x")).toObject();
    const QString gradeMessage = payloadErrorOf(badGrade);
    EXPECT_TRUE(gradeMessage.startsWith(QStringLiteral("登录数据有误：“UcBooks.") + cut + QStringLiteral(".CHARs[2].文”")))
        << gradeMessage.toStdString();
    // Both messages stay under 200 UTF-16 units although their inputs hold 10,000.
    EXPECT_LT(missingMessage.size(), 200);
    EXPECT_LT(gradeMessage.size(), 200);
}

TEST(SignInState, ScopedAndRestored)
{
    // With nobody signed in, no school kind resolves to a book.
    EXPECT_FALSE(signInState().SignedIn());
    EXPECT_EQ(UcBookOfSchoolKind(TSchoolKind::高中), nullptr);
    const TSignInPayload p = readSignInPayloadFile(fixturePath());
    {
        // Installs the payload as the signed-in state for this block. Books are then found through
        // each kind's UcBook name.
        ScopedSignIn scope(QStringLiteral("demo"), p);
        ASSERT_NE(UcBookOfSchoolKind(TSchoolKind::高中), nullptr);
        EXPECT_EQ(UcBookOfSchoolKind(TSchoolKind::高中)->Name(), QStringLiteral("中小学"));
        EXPECT_EQ(UcBookOfSchoolKind(TSchoolKind::学前)->Name(), QStringLiteral("幼儿园"));
        EXPECT_TRUE(signInState().SignedIn());
        EXPECT_EQ(signInState().UserCode, QStringLiteral("demo"));
        ASSERT_NE(signInState().UcBooks, nullptr);
        EXPECT_NE(signInState().UcBooks->Find(QStringLiteral("中小学")), nullptr);
        {
            TSignInState other;
            other.UserCode = QStringLiteral("inner");
            // Scopes nest: the inner one replaces the state, and leaving it brings back demo
            // rather than an empty state.
            ScopedSignIn inner(other);
            EXPECT_EQ(signInState().UserCode, QStringLiteral("inner"));
        }
        EXPECT_EQ(signInState().UserCode, QStringLiteral("demo"));
    }
    // Leaving the outer scope restores the signed-out state, with UcBooks null again.
    EXPECT_FALSE(signInState().SignedIn());
    EXPECT_EQ(signInState().UcBooks, nullptr);
}

TEST(SignInState, SignInAndOutKeepTheClientAddress)
{
    // The guard is made first, so that whatever signIn and setClientIPCity change is undone when
    // the test ends.
    ScopedSignIn guard{TSignInState{}};
    setClientIPCity(QStringLiteral("127.0.0.1 本机"));
    // signIn keeps the password as given and takes ClientUser from the payload, as the checks
    // below show.
    signIn(QStringLiteral("u1"), QStringLiteral("secret"), readSignInPayloadFile(fixturePath()));
    EXPECT_EQ(signInState().Password, QStringLiteral("secret"));
    EXPECT_EQ(signInState().ClientUser.存储位置, QChar(u'☉'));
    // signOut clears the sign-in, including the password, but keeps the client address that was
    // set before signing in.
    signOut();
    EXPECT_FALSE(signInState().SignedIn());
    EXPECT_TRUE(signInState().Password.isEmpty());
    EXPECT_EQ(signInState().ClientIPCity, QStringLiteral("127.0.0.1 本机"));
}

TEST(LoadCmxs, OnByDefaultAndScoped)
{
    // Loading is on by default; ScopedLoadCmxs turns it off only for its block.
    EXPECT_TRUE(loadCmxs());
    {
        ScopedLoadCmxs off(false);
        EXPECT_FALSE(loadCmxs());
    }
    EXPECT_TRUE(loadCmxs());
}
