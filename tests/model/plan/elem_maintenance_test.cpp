// Element maintenance: teachers and rooms on elements with placed lessons,
// subdivisions, likeness, merging into combined classes and splitting again,
// copying features, and the guards of elements in combinations.

#include "../lessons/lesson_fixture.h"

using namespace pk;
using namespace pktest;

namespace {

// Fixture for the maintenance tests. Its two helpers are static, so any test in this file can call
// them without a test object.
class ElemMaintenance : public LessonTest {
protected:
    // Room needs as text, in the element's order.
    static QString needs(const TElem *e) { return e->ResNeedsToString(); }

    // A combination pairing two elements' single lessons at one offset.
    static TPatt *pair(TElem *a, TElem *b)
    {
        // Builds a combination of kind 正 from the first lesson unit, Elean(0, 0), of each element.
        // If creation fails, the error text is reported as a test failure and the null x is
        // returned.
        TError2 err;
        TPatt *x = nullptr;
        EXPECT_TRUE(TPatt::MNT_XPattNew(QType::正, {a->Elean(0, 0), b->Elean(0, 0)}, err, x, 1)) << err.Text().toStdString();
        return x;
    }
};

// One merge case. before holds one list of room needs per class, so its size is also the number of
// classes merged; there are at most three, since only three class names are used. combined is the
// expected needs text of the merged element, and split is the expected texts of the parts, in
// order.
struct MergeCase {
    const char *name;
    QList<QList<std::pair<const char *, int>>> before; // room needs per class
    const char *combined;
    QStringList split;
};

// Lets gtest name each case by its name in test names and failure output.
void PrintTo(const MergeCase &c, std::ostream *os) { *os << c.name; }

class MergeAndSplit : public ElemMaintenance, public ::testing::WithParamInterface<MergeCase> {};

} // namespace

// Room needs add up when classes are merged and go round the classes one
// unit at a time when they are split; lessons follow the counts throughout.
TEST_P(MergeAndSplit, ShareRoomNeeds)
{
    // Each class gets the same element: 3 lessons in week 0 and 2 in week 1, teacher 张, one double
    // a week. Only the room needs differ between classes.
    const MergeCase &c = GetParam();
    open(twoWeekCalen(), {QStringLiteral("体育")}, {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班")},
         {QStringLiteral("张")}, {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    QList<TElem *> singles;
    const char *classes[] = {"一班", "二班", "三班"};
    for (int i = 0; i < c.before.size(); ++i) {
        TElem *e = elem("体育", ban(classes[i]), weekly({3, 2}), {teacher("张")}, weekly({1}));
        for (const auto &[r, n] : c.before[i])
            e->MNT_场地Add(room(r), qint16(n));
        singles.append(e);
    }
    // One lesson placed: merging gives up the placements with the lessons.
    well(singles.first(), 2)->FParkets.first()->PutOn(dh(0, 0));
    TError2 err;
    // The check runs first. ASSERT stops the test when it refuses, so MNT_合班课New never runs on
    // input the check turned down.
    ASSERT_TRUE(TElem::MNTCheckBefore_合班课New(singles, err)) << err.Text().toStdString();
    TElem *combined = TElem::MNT_合班课New(singles);
    // Needs of the same room add up: X~1 and X~1 give X~2, and Y~3 with no need from the other
    // class stays Y~3.
    EXPECT_EQ(needs(combined), QString::fromUtf8(c.combined));
    EXPECT_EQ(combined->FBans.size(), c.before.size());
    // The lesson placed above is no longer settled anywhere.
    EXPECT_EQ(inst->FSettledParkets.size(), 0);
    expectConsistent("merged");

    ASSERT_TRUE(TElem::MNTCheckBefore_合班课Del(combined, err));
    // The parts come back in class order, and the needs are dealt one unit at a time. Y~3 over two
    // classes gives Y~2 and Y~1; Z~1 over three classes gives Z~1, then two empty texts.
    const QList<TElem *> split = TElem::MNT_合班课Del(combined);
    QStringList got;
    for (TElem *e : split) {
        got.append(needs(e));
        // Each part gets back the counts and teacher every class had before the merge.
        EXPECT_EQ(e->F课节数[QType::正], weekly({3, 2}));
        EXPECT_EQ(e->FTeachers, QList<TTeacher *>{teacher("张")});
    }
    EXPECT_EQ(got, c.split);
    expectConsistent("split");
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeAndSplit,
                         ::testing::Values(MergeCase{"once_each", {{{"X", 1}}, {{"X", 1}}}, "X~2", {"X~1", "X~1"}},
                                           MergeCase{"three_and_none", {{{"Y", 3}}, {}}, "Y~3", {"Y~2", "Y~1"}},
                                           MergeCase{"one_for_three", {{{"Z", 1}}, {}, {}}, "Z~1", {"Z~1", "", ""}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ElemMaintenance, MergingNeedsAlikeElements)
{
    QJsonObject calen = twoWeekCalen();
    // Gives the calendar make-up periods, so the 补 step below has periods to use.
    calen.insert(QStringLiteral("上午补课日次"), QStringLiteral("00001"));
    open(calen, {QStringLiteral("数学")}, {QStringLiteral("一班"), QStringLiteral("二班")},
         {QStringLiteral("张"), QStringLiteral("李")}, {QStringLiteral("X")});
    // Only a needs room X, yet the first, empty step passes. Differing room needs do not stop a
    // merge.
    TElem *a = elem("数学", ban("一班"), weekly({4}), {teacher("张")}, weekly({1}), {room("X")});
    TElem *b = elem("数学", ban("二班"), weekly({4}), {teacher("张")}, weekly({1}));
    struct Step {
        std::function<void()> change;
        std::function<void()> undo;
        const char *keynote;
    };
    const Step steps[] = {
        {[] {}, [] {}, ""},
        {[&] { b->MNT_CoursubClear(); }, [&] { b->MNT_CoursubSetup(course("数学")->FCoursubs.first()); }, "科目不一致!"},
        {[&] { b->MNT_教师Add(teacher("李")); }, [&] { b->MNT_教师Remove(teacher("李")); }, "教师不一致!"},
        {[&] { b->MNT_一周课数Change(QType::补, weekly({0, 1})); },
         [&] { b->MNT_一周课数Change(QType::补, weekly({0, -1})); }, "一周节数不一致!"},
        {[&] { b->MNT_非常节连数Change(QType::正, 2, weekly({1, 0})); },
         [&] { b->MNT_非常节连数Change(QType::正, 2, weekly({-1, 0})); }, "连课设置不一致!"},
    };
    // Each step changes b in one feature, checks, and then undoes the change. This way every step
    // starts from elements that merge, and the keynote names only the one difference.
    for (const Step &s : steps) {
        s.change();
        TError2 err;
        EXPECT_EQ(TElem::MNTCheckBefore_合班课New({a, b}, err), QString::fromUtf8(s.keynote).isEmpty());
        EXPECT_EQ(err.Keynote, QString::fromUtf8(s.keynote));
        // No fault may be raised by the check itself, only a refusal with its keynote.
        EXPECT_EQ(allFaults(*inst), QStringList()) << s.keynote;
        s.undo();
    }
    expectConsistent("checked");
}

TEST_F(ElemMaintenance, ElementsInACombinationCannotBeDeletedMergedOrSplit)
{
    open(oneWeekCalen(), {QStringLiteral("语文"), QStringLiteral("数学")},
         {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班")});
    TElem *a = elem("语文", ban("一班"), weekly({2}));
    TElem *b = elem("语文", ban("二班"), weekly({2}));
    TElem *m1 = elem("数学", ban("一班"), weekly({2}));
    TElem *m2 = elem("数学", ban("二班"), weekly({2}));
    // merged is a combined class. Pairing it with c below puts it in a combination, which is what
    // makes its split refused.
    TElem *merged = TElem::MNT_合班课New({m1, m2});
    TElem *c = elem("数学", ban("三班"), weekly({2}));
    TPatt *x = pair(a, c);
    // y exists only to tie merged into a combination; nothing else reads it.
    TPatt *y = pair(merged, c);
    Q_UNUSED(y);
    TError2 err;
    EXPECT_FALSE(TElem::MNTCheckBefore_Del(a, err));
    EXPECT_EQ(err.Keynote, QStringLiteral("请先删除所涉及的组合关联课!"));
    // The checks write their keynote into err, so it is cleared before the next check.
    err = {};
    EXPECT_FALSE(TElem::MNTCheckBefore_合班课New({a, b}, err));
    EXPECT_EQ(err.Keynote, QStringLiteral("创建合班课前请先删除所涉及的组合关联课!"));
    err = {};
    EXPECT_FALSE(TElem::MNTCheckBefore_合班课Del(merged, err));
    EXPECT_EQ(err.Keynote, QStringLiteral("删除合班课前请先删除所涉及的组合关联课!"));
    // Deleting without the check is a fault, not a silent refusal.
    EXPECT_FAULT(TElem::MNT_Del(a), "TElem.MNT_Del");
    expectConsistent("guarded");

    // Once the combinations go, the element can go; its lessons go first.
    TPatt::MNT_XPattDel(x);
    // err = {} clears the error and passes it in one expression.
    ASSERT_TRUE(TElem::MNTCheckBefore_Del(a, err = {}));
    well(a)->FParkets.first()->PutOn(dh(1, 1));
    TElem::MNT_Del(a);
    EXPECT_FALSE(inst->FElems.contains(a));
    expectConsistent("deleted");
}

// Teachers and rooms added to and removed from an element whose lessons are
// placed: the cells of the teacher and the room follow at once.
TEST_F(ElemMaintenance, TeachersAndRoomsFollowPlacedLessons)
{
    open(twoWeekCalen(), {QStringLiteral("语文")}, {QStringLiteral("一班"), QStringLiteral("二班")},
         {QStringLiteral("张"), QStringLiteral("李")}, {QStringLiteral("X")});
    TElem *e = elem("语文", ban("一班"), weekly({3}), {teacher("张")});
    TElem *other = elem("语文", ban("二班"), weekly({1}), {teacher("李")});
    TParket *placed = well(e)->FParkets.first();
    // e and other are placed at the same day and hour. Once 李 is added to e, 李 has two lessons in
    // one cell.
    placed->PutOn(dh(2, 3));
    well(other)->FParkets.first()->PutOn(dh(2, 3));

    e->MNT_教师Add(teacher("李"));
    EXPECT_EQ(teacher("李")->FArrayDHours(2, 3)->FTellets.size(), 2) << "two lessons at once: a clash the rules judge";
    // e has the same count in both weeks, so its lesson also shows in week 1's cell.
    EXPECT_EQ(teacher("李")->FArrayWDHours(1, 2, 3)->FEleanets.size(), 2);
    EXPECT_TRUE(teacher("李")->FParkets.contains(placed));
    expectConsistent("teacher added");
    // Adding a teacher the element already has is a fault.
    EXPECT_FAULT(e->MNT_教师Add(teacher("李")), "TElem.MNT_教师Add");

    e->MNT_教师Remove(teacher("张"));
    EXPECT_TRUE(teacher("张")->FArrayDHours(2, 3)->FTellets.isEmpty());
    EXPECT_TRUE(teacher("张")->FParkets.isEmpty());
    e->MNT_教师Remove(teacher("李"));
    // Only other's lesson is left in 李's cell.
    EXPECT_EQ(teacher("李")->FArrayDHours(2, 3)->FTellets.size(), 1);
    expectConsistent("teachers removed");

    e->MNT_场地Add(room("X"), 2);
    other->MNT_场地Add(room("X"), 1);
    // At day 2, hour 3, e needs two of X and other needs one, so the cell uses 2 + 1 = 3.
    EXPECT_EQ(room("X")->FArrayWDHours(0, 2, 3)->Calc用数(), 3);
    // e's three lessons and other's one lesson, four in all, now use X.
    EXPECT_EQ(room("X")->FParkets.size(), 4);
    EXPECT_FAULT(e->MNT_场地Add(room("X"), 1), "TElem.MNT_场地Add");
    // Lowering e's need to 1 gives 1 + 1 = 2 in the same cell.
    e->MNT_场地RPNumChange(room("X"), 1);
    EXPECT_EQ(room("X")->FArrayWDHours(0, 2, 3)->Calc用数(), 2);
    expectConsistent("rooms added");
    e->MNT_场地Remove(room("X"));
    // Only other's need is left, seen here through week 1.
    EXPECT_EQ(room("X")->FArrayWDHours(1, 2, 3)->Calc用数(), 1);
    EXPECT_EQ(room("X")->FParkets.size(), 1);
    expectConsistent("room removed");

    e->MNT_CoursubClear();
    // Clearing e's subdivision takes only e's pattern out of the subdivision's list; other's
    // stays.
    EXPECT_TRUE(course("语文")->FCoursubs.first()->FPatts[QType::正].contains(well(other)));
    EXPECT_FALSE(course("语文")->FCoursubs.first()->FPatts[QType::正].contains(well(e)));
    expectConsistent("subdivision cleared");
    e->MNT_CoursubSetup(course("语文")->FCoursubs.first());
    expectConsistent("subdivision set");
}

TEST_F(ElemMaintenance, CopyingFeaturesTouchesOnlyWhatDiffers)
{
    open(oneWeekCalen(), {QStringLiteral("语文")}, {QStringLiteral("一班"), QStringLiteral("二班")},
         {QStringLiteral("张"), QStringLiteral("李"), QStringLiteral("王")}, {QStringLiteral("X"), QStringLiteral("Y")});
    TElem *mine = elem("语文", ban("一班"), weekly({2}), {teacher("张"), teacher("李")});
    mine->MNT_场地Add(room("X"), 2);
    // Only mine carries this rule setting, so the copy has something to change.
    mine->FRG一天半天不多堂 = TRuleGate::Create(EType::Y, u'口');
    TElem *theirs = elem("语文", ban("二班"), weekly({2}), {teacher("王"), teacher("李")});
    theirs->MNT_场地Add(room("X"), 1);
    theirs->MNT_场地Add(room("Y"), 1);
    TParket *piece = well(theirs)->FParkets.first();
    piece->PutOn(dh(0, 1));
    // The link of 李, the teacher both elements share, is kept so the copy can be shown to leave it
    // in place.
    const TParketTeacherHour *common = piece->TelletOf(teacher("李")->HArray_Tell()[0]);
    ASSERT_NE(common, nullptr);

    QString note;
    EXPECT_TRUE(mine->MNT_TryCopyFeatToAnother_Teachers(theirs, note));
    // 李 is shared and stays first, 王 is dropped, and 张 is added after it.
    EXPECT_EQ(theirs->FTeachers, (QList<TTeacher *>{teacher("李"), teacher("张")}));
    EXPECT_EQ(piece->TelletOf(teacher("李")->HArray_Tell()[0]), common) << "the common teacher's links stay";
    EXPECT_TRUE(mine->MNT_TryCopyFeatToAnother_ResNeeds(theirs, note));
    // The copy replaces theirs' needs X~1 and Y~1 with mine's X~2.
    EXPECT_EQ(theirs->ResNeedsToString(), QStringLiteral("X~2"));
    EXPECT_TRUE(mine->MNT_TryCopyFeatToAnother_一天半天不多堂(theirs, note));
    EXPECT_EQ(theirs->FRG一天半天不多堂, mine->FRG一天半天不多堂);
    // No copy left a note of refusal.
    EXPECT_TRUE(note.isEmpty());
    expectConsistent("copied");
}
