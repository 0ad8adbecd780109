/*
 * Checks the growable array wrapper TArrayEx and the small generic record types. Most cases
 * compare against a brace-built TArrayEx or, for QString contents, against a std::vector built by
 * the helper items. The cases cover appending from the array itself, clipped and empty delete
 * ranges, lookup by first match, value copies, and records that are created and then overwritten
 * field by field.
 */
#include "core/arrayex.h"
#include "core/generic_records.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

using namespace pk;

namespace {
// Copies the contents into a std::vector so that gtest can compare them and print both sides on
// failure.
std::vector<QString> items(const TArrayEx<QString> &a)
{
    return std::vector<QString>(a.begin(), a.end());
}
QString s(const char *t) { return QString::fromUtf8(t); }
} // namespace

TEST(TArrayEx, AppendKeepsOrderFromEmpty)
{
    TArrayEx<int> a;
    EXPECT_EQ(a.GetLen(), 0);
    a.Append(7);
    ASSERT_EQ(a.GetLen(), 1);
    EXPECT_EQ(a[0], 7);
    a.Append(8);
    a.Append(9);
    EXPECT_EQ(a, (TArrayEx<int>{7, 8, 9}));
    a[1] = 80; // the indexed property writes in place
    EXPECT_EQ(a, (TArrayEx<int>{7, 80, 9}));
}

TEST(TArrayEx, AppendOfItselfDoublesTheContent)
{
    TArrayEx<QString> a{s("a"), s("b"), s("c")};
    // The source is the target, so the three items must be read before the array grows, or the
    // copy would read moved or freed storage.
    a.Append(a);
    EXPECT_EQ(items(a), (std::vector<QString>{s("a"), s("b"), s("c"), s("a"), s("b"), s("c")}));
    // The argument refers into the array's own storage, which an append may reallocate.
    a.Append(a[0]); // an element of the array itself
    EXPECT_EQ(a[6], s("a"));
    TArrayEx<int> empty;
    empty.Append(empty);
    EXPECT_EQ(empty.GetLen(), 0);
}

TEST(TArrayEx, DeleteRanges)
{
    const struct {
        std::ptrdiff_t from, count;
        std::vector<QString> expected;
    } cases[] = {
        {1, 2, {s("a"), s("d"), s("e")}},
        {3, 10, {s("a"), s("b"), s("c")}},
        {5, 1, {s("a"), s("b"), s("c"), s("d"), s("e")}},
        {0, 0, {s("a"), s("b"), s("c"), s("d"), s("e")}},
        {0, 5, {}},
        {4, 1, {s("a"), s("b"), s("c"), s("d")}},
    };
    for (const auto &c : cases) {
        TArrayEx<QString> a{s("a"), s("b"), s("c"), s("d"), s("e")};
        a.Delete(c.from, c.count);
        EXPECT_EQ(items(a), c.expected) << c.from << "," << c.count;
    }
}

TEST(TArrayEx, FindGivesFirstIndexAndLeavesIndexAloneWhenMissing)
{
    const TArrayEx<QString> a{s("x"), s("y"), s("x")};
    // The sentinel 42 shows that a failed search leaves the output untouched.
    int index = 42;
    EXPECT_TRUE(a.Find(s("x"), index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(a.Find(s("y"), index));
    EXPECT_EQ(index, 1);
    index = 42;
    EXPECT_FALSE(a.Find(s("z"), index));
    EXPECT_EQ(index, 42);
    EXPECT_TRUE(a.Contains(s("y")));
    EXPECT_FALSE(TArrayEx<QString>().Contains(s("x")));
}

TEST(TArrayEx, ObjectsCompareByIdentity)
{
    struct Obj { int v; };
    Obj a{1}, b{1};
    TArrayEx<Obj *> arr{&a};
    EXPECT_TRUE(arr.Contains(&a));
    EXPECT_FALSE(arr.Contains(&b)); // equal content, different object
}

TEST(TArrayEx, SetValueReplacesEverything)
{
    TArrayEx<int> a{1, 2, 3, 4};
    a.SetValue({});
    EXPECT_EQ(a.GetLen(), 0);
    a.SetValue({9, 8, 7});
    EXPECT_EQ(a, (TArrayEx<int>{9, 8, 7}));
}

TEST(TArrayEx, EnumerationRunsFrontToBack)
{
    int steps = 0;
    for (int v : TArrayEx<int>()) {
        (void)v;
        ++steps;
    }
    EXPECT_EQ(steps, 0);
    std::vector<QString> seen;
    for (const QString &v : TArrayEx<QString>{s("a"), s("b")})
        seen.push_back(v);
    EXPECT_EQ(seen, (std::vector<QString>{s("a"), s("b")}));
}

TEST(TArrayEx, CopiesAreIndependent)
{
    TArrayEx<int> a{1, 2};
    TArrayEx<int> b = a;
    b.Append(3);
    b[0] = 10;
    EXPECT_EQ(a, (TArrayEx<int>{1, 2}));
    EXPECT_EQ(b, (TArrayEx<int>{10, 2, 3}));
}

TEST(TArrayEx, InsertSubArrayAndSort)
{
    TArrayEx<int> a{3, 1, 2};
    EXPECT_EQ(a.Insert(1, 9), 1);
    EXPECT_EQ(a, (TArrayEx<int>{3, 9, 1, 2}));
    // The array has only four items, so the range stops at the end and yields the last two.
    EXPECT_EQ(a.SubArray(2, 5), (TArrayEx<int>{1, 2}));
    a.Sort();
    EXPECT_EQ(a, (TArrayEx<int>{1, 2, 3, 9}));
    a.SetLen(6);
    // Slots added by lengthening start at zero.
    EXPECT_EQ(a[5], 0);
    EXPECT_EQ(a.IndexOf(9), 3);
    EXPECT_EQ(a.IndexOf(4), -1);
}

TEST(GenericRecords, TF2CreateThenSetValue)
{
    auto r = TF2<bool, QString>::Create(true, QString());
    EXPECT_TRUE(r.Field1);
    EXPECT_TRUE(r.Field2.isEmpty());
    r.SetValue(false, s("不能复制"));
    EXPECT_FALSE(r.Field1);
    EXPECT_EQ(r.Field2, s("不能复制"));
}

TEST(GenericRecords, SmallRecordsHoldTheirFields)
{
    const auto f6 = TF6<int, int, int, int, signed char, QString>::Create(1, 2, 3, 4, -1, s("m"));
    EXPECT_EQ(f6.Field5, -1);
    EXPECT_EQ(f6.Field6, s("m"));
    const auto ba = TBeforeAfter<int>::Create(4, 5);
    EXPECT_EQ(ba.Before, 4);
    EXPECT_EQ(ba.After, 5);
    const auto ms = TMainSub<QString>::Create(s("语文"), s("张"));
    EXPECT_EQ(ms.Sub, s("张"));
    TQTAS<int> q;
    EXPECT_EQ(q.Total, 0);
    // QType::补 maps to the second of the four slots, as the expected array shows.
    q.Seprs[QType::补] = 3;
    EXPECT_EQ(q.Seprs.v, (std::array<int, 4>{0, 3, 0, 0}));
}
