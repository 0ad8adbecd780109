/*
 * Tests building a course book from a JSON object and querying it. Small helpers assemble
 * character records and matching rules into a book object, and each test reads the result back
 * through Name, DISCs, FindCHAR and Query. Query tries the rules in order, and a name that no rule
 * matches gets the simplest name "◆" and the "unknown" character. Malformed input throws
 * PayloadError with a message naming the JSON path. A rule whose Uc names no character is accepted
 * when parsed and only reported by CheckComplete, or as a fault from Query.
 */
#include "core/course_books.h"
#include "core/payload_json.h"
#include "expect_fault.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace pk;

namespace {

// Fills every field the parser reads. The four subject keys hold "0", and the default importance
// is "1".
QJsonObject charObject(const char *uc, const char *importance = "1")
{
    return QJsonObject{{"Uc", uc},         {"Importance", importance},
                       {"Subdivide", false}, {"LPE", false},
                       {"文", "0"},         {"理", "0"},
                       {"体", "0"},         {"趣", "0"},
                       {"GH1", false},      {"GH2", false}};
}

// SensitiveStr is the text looked for in a course name, and Func picks how it is matched. A match
// yields SimplestName and the character named by Uc.
QJsonObject rule(const char *s, const char *func, const char *simplest, const char *uc)
{
    return QJsonObject{{"SensitiveStr", QString::fromUtf8(s)},
                       {"Func", func},
                       {"SimplestName", QString::fromUtf8(simplest)},
                       {"Uc", uc}};
}

// Every book gets four characters including "unknown", so CheckComplete passes when each rule's Uc
// is one of MATH, G8MATH, PE or unknown.
QJsonObject bookObject(const QJsonArray &rules, const char *name = "测试")
{
    return QJsonObject{{"Name", QString::fromUtf8(name)},
                       {"CHARs", QJsonArray{charObject("MATH", "↑1"), charObject("G8MATH"),
                                            charObject("PE", "↓1"), charObject("unknown")}},
                       {"DISCs", rules}};
}

struct QueryCase {
    const char *name;
    const char *simplest;
    const char *uc;
};

// Streams the name into any failure message so the failing row can be identified.
void expectQueries(const TUcBook &book, std::initializer_list<QueryCase> cases)
{
    for (const auto &c : cases) {
        QString simplest;
        TUcCHAR ch;
        book.Query(QString::fromUtf8(c.name), simplest, ch);
        EXPECT_EQ(simplest, QString::fromUtf8(c.simplest)) << c.name;
        EXPECT_EQ(ch.Uc, QString::fromUtf8(c.uc)) << c.name;
    }
}

} // namespace

TEST(CourseBooks, FirstMatchingRuleWins)
{
    const auto book = TUcBook::CreateFromJosn(bookObject({
        rule("数学", "Like", "数", "MATH"),
        rule("初二数学", "Equal", "初数", "G8MATH"),
        rule("PE", "equal", "体", "PE"), // the word is read without regard to case
        rule("体育", "StartsWith", "体", "PE"),
        rule("课", "ENDSWITH", "课", "G8MATH"),
    }));
    EXPECT_EQ(book->Name(), QStringLiteral("测试"));
    // All five rules are kept. The lower-case "equal" and upper-case "ENDSWITH" still parse to
    // their enum values, as the next two checks show.
    ASSERT_EQ(book->DISCs().size(), 4 + 1);
    EXPECT_EQ(book->DISCs()[2].Func, TUcDISCFunc::dfEqual);
    EXPECT_EQ(book->DISCs()[4].Func, TUcDISCFunc::dfEndsWith);
    // 初二数学 matches rule two exactly, but rule one (Like on 数学) is tried first and wins. PE1 fails
    // because Equal needs the whole name. 健康体育 fails because StartsWith anchors at the front.
    expectQueries(*book, {
        {"初二数学", "数", "MATH"}, // order decides, not precision
        {"数学", "数", "MATH"},
        {"PE", "体", "PE"},
        {"pe", "◆", "unknown"},   // matching counts case
        {"PE1", "◆", "unknown"},
        {"体育与健康", "体", "PE"},
        {"健康体育", "◆", "unknown"},
        {"活动课", "课", "G8MATH"},
        {"", "◆", "unknown"},
    });
}

TEST(CourseBooks, CharacterFields)
{
    const auto book = TUcBook::CreateFromJosn(QJsonObject{
        {"Name", "b"},
        {"CHARs", QJsonArray{QJsonObject{{"Uc", "unknown"}, {"Importance", "↑2"}, {"Subdivide", true},
                                         {"LPE", true}, {"文", "↓1"}, {"理", "1"}, {"体", ""},
                                         {"趣", "↑1"}, {"GH1", true}, {"GH2", false}}}},
        {"DISCs", QJsonArray{}}});
    const TUcCHAR *ch = book->FindCHAR(QStringLiteral("unknown"));
    ASSERT_NE(ch, nullptr);
    // "↑2" gives n 2 and Value 2^2 = 4, and "↑1" for 趣 gives 2. "1" for 理 is the middle grade, and
    // the empty text for 体 is zero.
    EXPECT_EQ(ch->Importance.n, 2);
    EXPECT_EQ(ch->Importance.Value, 4.0f);
    EXPECT_TRUE(ch->Subdivide);
    EXPECT_TRUE(ch->LPE);
    EXPECT_EQ(ch->Kex(TKex::文).n, -1);
    EXPECT_EQ(ch->Kex(TKex::理).DGK, TDGKind::dgk中);
    EXPECT_EQ(ch->Kex(TKex::体).DGK, TDGKind::dgkZero);
    EXPECT_EQ(ch->Kex(TKex::趣).Value, 2.0f);
    EXPECT_TRUE(ch->GH(1));
    EXPECT_FALSE(ch->GH(2));
}

TEST(CourseBooks, BadBooks)
{
    // A bad grade text names its key and what a grade may be.
    QJsonObject badGrade = bookObject({});
    // QJsonObject values are copies, so the array is taken out, extended and written back. The new
    // character lands at index 4, which the expected message names.
    QJsonArray chars = badGrade["CHARs"].toArray();
    chars.append(charObject("X", "↑"));
    badGrade["CHARs"] = chars;

    const struct {
        QJsonObject book;
        const char *message;
    } cases[] = {
        {bookObject({rule("a", "Contains", "a", "MATH")}),
         "登录数据有误：“UcBooks.测试.DISCs[0].Func”的值“Contains”不能接受（应为 Equal、Like、StartsWith 或 EndsWith）"},
        {badGrade, "登录数据有误：“UcBooks.测试.CHARs[4].Importance”的值“↑”不能接受（程度应为 0、1，或 ↑、↓ 后接整数）"},
        {QJsonObject{{"Name", "x"}, {"CHARs", QJsonArray{charObject("A"), charObject("A")}},
                     {"DISCs", QJsonArray{}}},
         "登录数据有误：“UcBooks.x”中的字符“A”重复"},
        {QJsonObject{{"Name", "x"}, {"CHARs", QJsonArray{}}}, "登录数据有误：缺少“UcBooks.x.DISCs”"},
        {QJsonObject{{"Name", "x"}, {"CHARs", QJsonArray{1}}, {"DISCs", QJsonArray{}}},
         "登录数据有误：“UcBooks.x.CHARs[0]”的值类型不对"},
    };
    // Each bad book must throw PayloadError with exactly the listed text. Reaching ADD_FAILURE
    // means nothing was thrown.
    for (const auto &c : cases) {
        try {
            TUcBook::CreateFromJosn(c.book);
            ADD_FAILURE() << c.message;
        } catch (const PayloadError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }

    // Two books left with the default name "测试" are duplicates. With distinct names, Find looks a
    // book up by name and returns null when none matches.
    EXPECT_THROW(TUcBooks::CreateFromJosn(QJsonArray{bookObject({}), bookObject({})}), PayloadError);
    const auto books = TUcBooks::CreateFromJosn(QJsonArray{bookObject({}, "a"), bookObject({}, "b")});
    EXPECT_EQ(books->Count(), 2);
    EXPECT_NE(books->Find(QStringLiteral("b")), nullptr);
    EXPECT_EQ(books->Find(QStringLiteral("c")), nullptr);
}

TEST(CourseBooks, IncompleteBooksAreCaughtBeforeTheFirstQuery)
{
    // The parse succeeds even though no character is named NOPE. The gap surfaces in
    // CheckComplete, and in Query only when this rule matches.
    const auto dangling = TUcBook::CreateFromJosn(bookObject({rule("数学", "Like", "数", "NOPE")}));
    EXPECT_THROW(dangling->CheckComplete(), PayloadError);
    QString simplest;
    TUcCHAR ch;
    EXPECT_FAULT(dangling->Query(QStringLiteral("数学"), simplest, ch), "TUcBook.Query");
    // A name no rule matches still gets the unknown character.
    dangling->Query(QStringLiteral("语文"), simplest, ch);
    EXPECT_EQ(ch.Uc, QStringLiteral("unknown"));

    // A book without an "unknown" character fails CheckComplete. Query faults even for an
    // unmatched name, because there is no character to fall back to.
    const auto noUnknown = TUcBook::CreateFromJosn(QJsonObject{
        {"Name", "n"}, {"CHARs", QJsonArray{charObject("A")}}, {"DISCs", QJsonArray{}}});
    try {
        noUnknown->CheckComplete();
        ADD_FAILURE();
    } catch (const PayloadError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("登录数据有误：科目名册“n”缺少字符“unknown”"));
    }
    EXPECT_FAULT(noUnknown->Query(QStringLiteral("x"), simplest, ch), "TUcBook.Query");
    EXPECT_NO_THROW(TUcBook::CreateFromJosn(bookObject({rule("a", "Like", "a", "MATH")}))->CheckComplete());
}
