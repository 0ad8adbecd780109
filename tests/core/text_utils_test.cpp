/*
 * Tests the text helpers for names, comma lists and numbers. These cover name-character classes
 * and checks, input normalization, splitting and joining, and converting comma text to and from
 * 8-bit integers. They also cover picking up leading numbers, Chinese numerals, column letters and
 * comparing string arrays. Most tests are tables of input and expected output. Failures are
 * checked either as a thrown ConvertError or, through faultOf, by the routine name the fault
 * carries.
 */
#include "core/arrayex.h"
#include "core/errors.h"
#include "core/fault.h"
#include "core/text_utils.h"
#include "expect_fault.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pk;

namespace {

// The minimal growable array the comma-text routines append to.
struct Int8s {
    std::vector<std::int8_t> items;
    void Append(std::int8_t v) { items.push_back(v); }
    long long GetLen() const { return (long long)items.size(); }
    std::int8_t operator[](long long i) const { return items[size_t(i)]; }
};

} // namespace

TEST(NameChars, ClassesAndWeightedLength)
{
    // The expected length weighs each CJK character as 2 and each ASCII letter or digit as 1, so
    // 数学 is 4 and 1班 is 1 + 2 = 3. firstClass is the class of the first character.
    const struct {
        const char16_t *text;
        bool ok;
        int firstClass;
        int length;
    } cases[] = {
        {u"数学", true, nccCJK, 4},       {u"Ab1", true, nccUpper, 3},
        {u"b", true, nccLower, 1},         {u"1班", true, nccDigit, 3},
        {u"", true, -1, 0},                {u"A-B", false, -1, -1},
        {u"\u9FA5\u4E00", true, nccCJK, 4}, {u"\u9FA6", false, -1, -1}, // past the ideograph range
        {u"Ａ", false, -1, -1},           {u"a b", false, -1, -1},
    };
    for (const auto &c : cases) {
        int first = -1, length = -1;
        EXPECT_EQ(ClassifyNameChars(QString::fromUtf16(c.text), first, length), c.ok)
            << QString::fromUtf16(c.text).toStdString();
        if (c.ok) {
            EXPECT_EQ(first, c.firstClass);
            EXPECT_EQ(length, c.length);
        }
    }
    EXPECT_TRUE(IsNameChar(u'z'));
    EXPECT_FALSE(IsNameChar(u'_'));
    // StripToNameChars keeps only name characters, dropping the brackets, the blank and the
    // underscore.
    EXPECT_EQ(StripToNameChars(QStringLiteral("高二(3)班 A_1")), QStringLiteral("高二3班A1"));
    // Only ASCII blanks are removed; the ideographic space U+3000 stays.
    EXPECT_EQ(RemoveSpaces(QStringLiteral(" a b\u3000c ")), QStringLiteral("ab\u3000c"));
}

TEST(NameChecks, MessagesInOrder)
{
    // Both checks test for empty text first. The two checks differ in their length limit and in
    // leading digits. A short name may weigh at most 4: ABCD passes and 语文课, at 6, fails. A mark
    // may weigh at most 10: five CJK characters at 10 pass, six at 12 fail, ten ASCII characters
    // pass and eleven fail. Only a mark may start with a digit.
    const struct {
        bool mark; // CheckCoursubMark, else CheckCourseShortName
        const char16_t *text;
        const char16_t *message; // empty: passes
    } cases[] = {
        {false, u"数学", u""},
        {false, u"语文课", u"字符串不能过长!"},
        {false, u"ABCD", u""},
        {false, u"ABCDE", u"字符串不能过长!"},
        {false, u"数A1", u""},
        {false, u"1班", u"开头不能为数字!"},
        {false, u"A-B", u"不允许包含非法字符!"},
        {false, u"", u"不得为空!"},
        {false, u"1-", u"不允许包含非法字符!"}, // the character check comes before the digit check
        {false, u"12345", u"开头不能为数字!"},  // and the digit check before the length
        {false, u"体 育", u"不允许包含非法字符!"},
        {true, u"1班", u""},
        {true, u"一二三四五", u""},
        {true, u"一二三四五六", u"字符串不能过长!"},
        {true, u"A1b2C3d4E5", u""},
        {true, u"A1b2C3d4E5F", u"字符串不能过长!"},
        {true, u"", u"不得为空!"},
        {true, u"(3)", u"不允许包含非法字符!"},
    };
    for (const auto &c : cases) {
        TError2 error;
        const QString text = QString::fromUtf16(c.text);
        const bool ok = c.mark ? CheckCoursubMark(text, error) : CheckCourseShortName(text, error);
        const QString message = QString::fromUtf16(c.message);
        EXPECT_EQ(ok, message.isEmpty()) << text.toStdString();
        EXPECT_EQ(error.Keynote, message) << text.toStdString();
        // Only the Keynote is filled; no detail lines are added.
        EXPECT_EQ(error.DetailCount(), 0);
    }
}

TEST(NormalizeInputText, MapsSignsAndDropsBlanks)
{
    // Full-width and look-alike signs map to ASCII ones: both ≈ and ～ become ~, and four
    // vertical-bar forms become |. Blanks, the ideographic space and line breaks are dropped. With
    // upper set, only a to z fold to capitals.
    const struct {
        const char16_t *in;
        bool upper;
        const char16_t *out;
    } cases[] = {
        {u"（１）班，A", false, u"(１)班,A"}, // the full-width digit is not a listed sign
        {u"a b\u3000c", false, u"abc"},
        {u"ab\r\ncd", true, u"ABCD"},
        {u"ä1", true, u"ä1"}, // only ASCII letters fold
        {u"︱丨│∣", false, u"||||"},
        {u"，。：“”；？×！≈～【】（）", false, u",.:\"\";?*!~~[]()"},
        {u"", false, u""},
    };
    for (const auto &c : cases) {
        QString t = QString::fromUtf16(c.in);
        NormalizeInputText(t, c.upper);
        EXPECT_EQ(t, QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
    }
}

TEST(SplitJoin, SplitByCharKeepsEmptyPieces)
{
    // A trailing separator yields a trailing empty piece and a leading one a leading empty piece,
    // but an empty string yields no pieces at all. Likewise, JoinWithChar of an empty list gives
    // an empty string.
    EXPECT_EQ(SplitByChar(QStringLiteral("a|"), u'|'), (QStringList{"a", ""}));
    EXPECT_EQ(SplitByChar(QStringLiteral("|a||b"), u'|'), (QStringList{"", "a", "", "b"}));
    EXPECT_TRUE(SplitByChar(QString(), u'|').isEmpty());
    EXPECT_EQ(JoinWithChar({"a", ""}, u'|'), QStringLiteral("a|"));
    EXPECT_EQ(JoinWithChar({}, u'|'), QString());
}

TEST(SplitJoin, SplitOutsideBrackets)
{
    const struct {
        const char *in;
        QStringList out;
    } cases[] = {
        {"a(b,c),d", {"a(b,c)", "d"}},
        {"D0H1(D0H1W0,x),D1,", {"D0H1(D0H1W0,x)", "D1", ""}},
        {"(a,(b,c)),d", {"(a,(b,c))", "d"}},
        {"a", {"a"}},
        {"", {}},
    };
    for (const auto &c : cases) {
        // The routine appends to the list it is given, so kept stays first. Commas split only at
        // bracket depth zero, nested brackets included, and a trailing comma adds an empty piece.
        QStringList pieces{"kept"};
        SplitOutsideBrackets(QString::fromUtf8(c.in), u',', u'(', u')', pieces);
        EXPECT_EQ(pieces, QStringList{"kept"} + c.out) << c.in;
    }
}

TEST(SplitJoin, FNSToWArray)
{
    // The text holds one piece per week, separated by |. A single piece with no | is repeated for
    // every week, and | alone gives two empty pieces.
    EXPECT_EQ(FNSToWArray(2, QStringLiteral("3|2")), (QStringList{"3", "2"}));
    EXPECT_EQ(FNSToWArray(2, QStringLiteral("3")), (QStringList{"3", "3"}));
    EXPECT_EQ(FNSToWArray(1, QStringLiteral("3")), (QStringList{"3"}));
    EXPECT_EQ(FNSToWArray(2, QStringLiteral("|")), (QStringList{"", ""}));
    // A piece count that is neither 1 nor the week count faults. The empty string gives no pieces,
    // so it faults for 2 weeks.
    for (const auto &[weeks, text] : std::vector<std::pair<int, QString>>{
             {1, "3|2"}, {2, ""}, {2, "1|2|3"}}) {
        EXPECT_EQ(faultOf([&] { FNSToWArray(weeks, text); }), QStringLiteral("FNSToWArray"))
            << text.toStdString();
    }
}

TEST(CommaText, ItemsAndConversion)
{
    // Commas and blanks both separate items. Blanks around an item are ignored, a quoted number is
    // accepted, and 127 and -128 are the two ends of the 8-bit range.
    const struct {
        const char *in;
        std::vector<int> out;
    } good[] = {
        {"1,2,-3", {1, 2, -3}},
        {"1 2\t3", {1, 2, 3}},
        {" 4 , 5 ", {4, 5}},
        {"\"7\",8", {7, 8}},
        {"127,-128", {127, -128}},
        {"", {}},
    };
    for (const auto &c : good) {
        // Each array starts out holding 9, so the checks show that the text is appended rather
        // than written over it.
        Int8s a;
        a.Append(9);
        CommaTextToShortInts(QString::fromUtf8(c.in), a);
        std::vector<int> got;
        for (auto v : a.items)
            got.push_back(v);
        std::vector<int> want{9};
        want.insert(want.end(), c.out.begin(), c.out.end());
        EXPECT_EQ(got, want) << c.in;
    }
    // An empty item, a non-number and a value outside 8 bits are conversion
    // errors, never a wrapped value; the array keeps what it had.
    for (const char *bad : {"1,,2", "1,2,", ",1", "x", "128", "-129", "1.5", "\"1 2\""}) {
        // Among the refused inputs, the blank inside "1 2" is part of the quoted item, which then
        // is not a number.
        Int8s a;
        a.Append(9);
        EXPECT_THROW(CommaTextToShortInts(QString::fromUtf8(bad), a), ConvertError) << bad;
        EXPECT_EQ(a.items.size(), 1u) << bad;
    }
    // A NUL separates like a blank; it must not stall the scan.
    const struct {
        QString in;
        std::vector<int> out;
    } withNul[] = {
        {QString::fromUtf16(u"1\0", 2), {1}},
        {QString::fromUtf16(u"\0", 1), {}},
        {QString::fromUtf16(u"1\0002,3", 5), {1, 2, 3}},
        {QString::fromUtf16(u"\"4\"\0", 4), {4}},
    };
    for (const auto &c : withNul) {
        Int8s a;
        CommaTextToShortInts(c.in, a);
        EXPECT_EQ(std::vector<int>(a.items.begin(), a.items.end()), c.out) << c.in.size();
    }
    // Two NULs in a row give no empty item, unlike the two commas of 1,,2, which are refused
    // above.
    EXPECT_EQ(CommaTextItems(QString::fromUtf16(u"a\0\0,b", 5)), (QStringList{"a", "b"}));

    // The TArrayEx starts with 5, so after -7 and 8 are appended its text is 5,-7,8.
    // ShortIntsToCommaText writes no blanks.
    TArrayEx<std::int8_t> arr{5};
    CommaTextToShortInts(QStringLiteral("-7, 8"), arr);
    EXPECT_EQ(ShortIntsToCommaText(arr), QStringLiteral("5,-7,8"));

    Int8s a;
    for (int v : {3, -1, 0})
        a.Append(std::int8_t(v));
    EXPECT_EQ(ShortIntsToCommaText(a), QStringLiteral("3,-1,0"));
    // An empty array gives an empty string.
    EXPECT_EQ(ShortIntsToCommaText(Int8s{}), QString());
}

TEST(CommaText, StrArrayToIntArrayAndMessage)
{
    // A leading + is accepted.
    EXPECT_EQ(StrArrayToIntArray({"1", "-20", "+3"}), (QList<int>{1, -20, 3}));
    try {
        StrArrayToIntArray({"1", "2a"});
        FAIL();
    } catch (const ConvertError &e) {
        // what() quotes the bad item in an English message, and text() returns the item alone.
        EXPECT_STREQ(e.what(), "'2a' is not a valid integer value");
        EXPECT_EQ(e.text(), QStringLiteral("2a"));
    }
    // 2147483648 is one past the largest 32-bit int. A leading blank is refused here, unlike in
    // comma text.
    EXPECT_THROW(StrArrayToIntArray({"2147483648"}), ConvertError);
    EXPECT_THROW(StrArrayToIntArray({" 1"}), ConvertError);
}

TEST(SmallForms, CharsAndFlags)
{
    EXPECT_EQ(CharArrayToStr(StrToCharArray(QStringLiteral("班a"))), QStringLiteral("班a"));
    EXPECT_EQ(StrToCharArray(QStringLiteral("ab")).size(), 2);
    EXPECT_EQ(BooleanToChar01(true), QChar(u'1'));
    EXPECT_EQ(BooleanToChar01(false), QChar(u'0'));
    EXPECT_TRUE(Char01ToBoolean(u'1'));
    EXPECT_FALSE(Char01ToBoolean(u'0'));
    // Any character other than 0 or 1 faults, and the fault is named after the routine.
    EXPECT_EQ(faultOf([] { Char01ToBoolean(u'2'); }), QStringLiteral("Char01ToBoolean"));
}

TEST(LeadingNumbers, TryPickupLeadingInt)
{
    // Digits are read only as an unsigned number that fits in 16 bits. On success they are removed
    // from the text; on failure the text is left whole. A leading zero ends the number, so 07
    // gives 0 and leaves 7.
    const struct {
        const char *in;
        bool ok;
        int value;
        const char *rest;
    } cases[] = {
        {"12H3", true, 12, "H3"}, {"07", true, 0, "7"},  {"25", true, 25, ""},
        {"H3", false, 0, "H3"},   {"", false, 0, ""},    {"65535x", true, 65535, "x"},
        {"65536x", false, 0, "65536x"}, // too large for 16 bits: no number, nothing removed
        {"-1", false, 0, "-1"},
    };
    for (const auto &c : cases) {
        QString t = QString::fromUtf8(c.in);
        quint16 v = 0;
        EXPECT_EQ(TryPickupLeadingInt(t, v), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.in;
        }
        EXPECT_EQ(t, QString::fromUtf8(c.rest)) << c.in;
    }
}

TEST(LeadingNumbers, TryPickupFloat)
{
    // start is 1-based: in x1.5y with start 2, the number 1.5 is taken out and xy is left, and a
    // start past the end fails. A 0 followed by a digit is refused (05). A point at the end is
    // accepted (3.), but a leading point (.5), a second point (1.2.3) or a point followed by a
    // letter (1.x) fails the whole read.
    const struct {
        const char *in;
        int start;
        bool ok;
        float value;
        const char *rest;
    } cases[] = {
        {"2.5", 1, true, 2.5f, ""},        {"0.5", 1, true, 0.5f, ""},
        {"05", 1, false, 0, "05"},         {"12.25x", 1, true, 12.25f, "x"},
        {"x1", 1, false, 0, "x1"},         {"x1.5y", 2, true, 1.5f, "xy"},
        {"1.2.3", 1, false, 0, "1.2.3"},   {"1.x", 1, false, 0, "1.x"},
        {"3.", 1, true, 3.0f, ""},         {"0", 1, true, 0.0f, ""},
        {"0x", 1, true, 0.0f, "x"},        {"7天", 1, true, 7.0f, "天"},
        {"", 1, false, 0, ""},             {".5", 1, false, 0, ".5"},
        {"abc", 1, false, 0, "abc"},       {"x1", 3, false, 0, "x1"},
    };
    for (const auto &c : cases) {
        QString t = QString::fromUtf8(c.in);
        // v starts at -1 and is compared only when the read succeeds. The text must be unchanged
        // whenever the read fails.
        float v = -1;
        EXPECT_EQ(TryPickupFloat(t, v, c.start), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.in;
        }
        EXPECT_EQ(t, QString::fromUtf8(c.rest)) << c.in;
    }
}

TEST(LeadingNumbers, ChineseNumerals)
{
    // The accepted forms are a single digit such as 九 or 零, 十, or 十 followed by one digit (十六,
    // 十九), and these forms after 负. Refused are 二十, 三五, 十零, 十一二, a lone 负 and the Arabic 3.
    const struct {
        const char16_t *in;
        bool ok;
        int value;
    } cases[] = {
        {u"负三", true, -3}, {u"十六", true, 16}, {u"零", true, 0},   {u"十", true, 10},
        {u"九", true, 9},    {u"十九", true, 19}, {u"负十", true, -10}, {u"二十", false, 0},
        {u"三五", false, 0}, {u"十零", false, 0}, {u"", false, 0},    {u"负", false, 0},
        {u"3", false, 0},    {u"十一二", false, 0},
    };
    for (const auto &c : cases) {
        // 12345 marks v as unset; it is compared only on success.
        int v = 12345;
        EXPECT_EQ(TryParseChineseNumeral(QString::fromUtf16(c.in), v), c.ok)
            << QString::fromUtf16(c.in).toStdString();
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(LeadingNumbers, ColumnLetters)
{
    const struct {
        int n;
        const char *letters;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {78, "BZ"}, {676, "YZ"}};
    for (const auto &c : cases)
        EXPECT_EQ(InttoAABBCC(c.n), QString::fromUtf8(c.letters)) << c.n;
    // 0, negatives and 677, the first value past YZ, fault.
    for (int n : {0, -1, 677})
        EXPECT_EQ(faultOf([n] { InttoAABBCC(n); }), QStringLiteral("InttoAABBCC")) << n;
}

TEST(StrArrays, CaseInsensitiveForAsciiOnly)
{
    // Comparisons fold only ASCII letters, so ab matches AB but ä does not match Ä.
    EXPECT_TRUE(CheckStrInArray(QStringLiteral("ab"), {"x", "AB"}));
    EXPECT_FALSE(CheckStrInArray(QStringLiteral("ä"), {"Ä"}));
    // The arrays compare as sets: duplicates and case are ignored, while {a,b} against {a} or
    // {a,c} differs.
    EXPECT_TRUE(CheckSameStrArrays({"a", "B", "a"}, {"b", "A", "b"}));
    EXPECT_FALSE(CheckSameStrArrays({"a", "b"}, {"a"}));
    EXPECT_FALSE(CheckSameStrArrays({"a", "b"}, {"a", "c"}));

    // onlyA and onlyB are overwritten, not appended to. onlyA gets the items of the first array
    // that are missing from the second, and onlyB the reverse. The first two calls return false
    // with something left over; the third returns true with nothing left.
    QStringList onlyA{"stale"}, onlyB{"stale"};
    EXPECT_FALSE(CompareStrArrays({"a", "B"}, {"b", "c"}, onlyA, onlyB));
    EXPECT_EQ(onlyA, QStringList{"a"});
    EXPECT_EQ(onlyB, QStringList{"c"});
    // Duplicates in the first array are each listed (x twice), while y, which is present in both,
    // is not.
    EXPECT_FALSE(CompareStrArrays({"x", "x", "y"}, {"y"}, onlyA, onlyB));
    EXPECT_EQ(onlyA, (QStringList{"x", "x"}));
    EXPECT_TRUE(onlyB.isEmpty());
    EXPECT_TRUE(CompareStrArrays({"Y"}, {"y", "y"}, onlyA, onlyB));
    EXPECT_TRUE(onlyA.isEmpty());
}
