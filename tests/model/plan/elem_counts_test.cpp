// An element's weekly counts and its own lesson pieces in step: how a change
// of runs becomes every-week and one-week pieces, the two checks with their
// messages, and copying counts between elements.

#include "../lessons/lesson_fixture.h"

using namespace pk;
using namespace pktest;

namespace {

class ElemCounts : public LessonTest {
protected:
    // Pieces of the every-week pattern and of the one-week patterns of week
    // 0 and 1, single lessons of kind 正.
    static std::array<int, 3> pieces(const TElem *e, int lll = 1)
    {
        const auto n = [](const TPatt *p) { return p ? p->FParkets.size() : 0; };
        const auto &sided = e->FPattSimpleSided[QType::正][lll];
        return {n(e->FPattSimpleWell[QType::正][lll]), n(sided[0]), n(sided[1])};
    }
};

struct ChangeCase {
    const char *name;
    QList<std::array<int, 2>> changes; // lessons a week added, week 0 and 1
    std::array<int, 3> pieces;         // every-week, week-0, week-1 pieces
};

void PrintTo(const ChangeCase &c, std::ostream *os) { *os << c.name; }

class TwoWeekChanges : public ElemCounts, public ::testing::WithParamInterface<ChangeCase> {};

} // namespace

// What both weeks share is an every-week piece; one week's surplus a one-week
// piece; never one-week pieces of both weeks at once.
TEST_P(TwoWeekChanges, HoldRunsAsEveryWeekAndOneWeekPieces)
{
    const ChangeCase &c = GetParam();
    open(twoWeekCalen(), {QStringLiteral("语文"), QStringLiteral("数学")}, {QStringLiteral("一班")});
    TElem *e = elem("语文", ban("一班"), weekly({0}));
    for (const auto &ch : c.changes) {
        const TWTASInt change = weekly({ch[0], ch[1]});
        TError2 err;
        ASSERT_TRUE(e->MNTCheckBefore_一周课数Change(QType::正, change, err)) << err.Text().toStdString();
        e->MNT_一周课数Change(QType::正, change);
        EXPECT_EQ(allFaults(*inst), QStringList());
    }
    EXPECT_EQ(pieces(e), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoWeekChanges,
    ::testing::Values(ChangeCase{"both_weeks_one_every_week", {{1, 1}}, {1, 0, 0}},
                      ChangeCase{"odd_week_only", {{1, 0}}, {0, 1, 0}},
                      ChangeCase{"odd_then_even_join", {{1, 0}, {0, 1}}, {1, 0, 0}},
                      ChangeCase{"two_and_one", {{2, 1}}, {1, 1, 0}},
                      ChangeCase{"every_week_loses_odd", {{1, 1}, {-1, 0}}, {0, 0, 1}},
                      ChangeCase{"shift_from_even_to_odd", {{0, 1}, {1, -1}}, {0, 1, 0}},
                      ChangeCase{"opposite_from_every_week", {{1, 1}, {1, -1}}, {0, 2, 0}},
                      ChangeCase{"both_down_nearer_zero", {{3, 2}, {-2, -1}}, {1, 0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ElemCounts, OneWeekCycleHoldsEveryRunAsAnEveryWeekPiece)
{
    open(oneWeekCalen(), {QStringLiteral("语文")}, {QStringLiteral("一班")});
    TElem *e = elem("语文", ban("一班"), weekly({2}));
    EXPECT_EQ(pieces(e), (std::array<int, 3>{2, 0, 0}));
    EXPECT_EQ(e->GetMatSidedW(QType::正, 1), -1);
    EXPECT_EQ(e->GetMatCountW(QType::正, 1, 0), 2);
    expectConsistent("one week");
}

// The checks refuse what the pieces cannot give, with their messages, and
// change nothing.
TEST_F(ElemCounts, ChecksRefuseWhatThePiecesCannotGive)
{
    const QString lessons = QStringLiteral("请正确设置一周课数");
    const QString blocks = QStringLiteral("连课次数调整超出当前可能的范围！请注意教学计划的节数限制及相关组合关联课设置");
    open(twoWeekCalen(), {QStringLiteral("语文"), QStringLiteral("数学")}, {QStringLiteral("一班")});
    // 4 lessons a week in week 0, 5 in week 1, one double in each week.
    TElem *e = elem("语文", ban("一班"), weekly({4, 5}), {}, weekly({1}));
    TElem *single = elem("数学", ban("一班"), weekly({1, 0}));
    struct Case {
        const char *name;
        TElem *elem;
        int mlll; // 0: lessons a week
        std::array<int, 2> change;
        QString keynote; // empty: passes
    };
    const Case cases[] = {
        {"more than the single lessons, though the double would cover", e, 0, {-3, 0}, lessons},
        {"the single lessons exactly", e, 0, {-2, -3}, QString()},
        {"nothing left of any kind", single, 0, {-1, 0}, lessons},
        {"a double needs two single lessons in the week", e, 2, {0, 1}, QString()},
        {"week 0 has two singles only", e, 2, {2, 0}, blocks},
        {"undoing the one double", e, 2, {-1, -1}, QString()},
        {"undoing a double that is not there", e, 2, {-2, 0}, blocks},
        {"a triple needs three singles", e, 3, {1, 1}, blocks},
    };
    for (const Case &c : cases) {
        TError2 err;
        const TWTASInt change = weekly({c.change[0], c.change[1]});
        const bool passed = c.mlll == 0 ? c.elem->MNTCheckBefore_一周课数Change(QType::正, change, err)
                                        : c.elem->MNTCheckBefore_非常节连数Change(QType::正, c.mlll, change, err);
        EXPECT_EQ(passed, c.keynote.isEmpty()) << c.name;
        EXPECT_EQ(err.Keynote, c.keynote) << c.name;
    }
    EXPECT_EQ(allFaults(*inst), QStringList());

    // Making a double keeps the lessons a week and the lesson value.
    const TWTASInt before = e->F课节数[QType::正];
    const float value = e->F课值;
    e->MNT_非常节连数Change(QType::正, 2, weekly({0, 1}));
    EXPECT_EQ(e->F课节数[QType::正], before);
    EXPECT_FLOAT_EQ(e->F课值, value);
    EXPECT_EQ(e->FNol[QType::正][2], weekly({1, 2}));
    EXPECT_EQ(e->FNol[QType::正][1], weekly({2, 1}));
    EXPECT_EQ(e->GetMatCountWTAS(QType::正, 2), weekly({1, 2}));
    expectConsistent("double made");
}

// Lessons added first, then doubles undone, then lessons taken away, then
// doubles made: every step possible when the end is.
TEST_F(ElemCounts, CopyingCountsStepsThroughInAnOrderThatAlwaysWorks)
{
    QJsonObject calen = twoWeekCalen();
    calen.insert(QStringLiteral("上午补课日次"), QStringLiteral("00001"));
    open(calen, {QStringLiteral("语文")}, {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班")});
    TElem *mine = elem("语文", ban("一班"), weekly({5}));
    TElem *theirs = elem("语文", ban("二班"), weekly({4, 5}), {}, weekly({1, 0}));
    TElem::TOutcomes lessons;
    TMLLLArray<TElem::TOutcomes> blocks;
    TMLLLArray<bool> both;
    both.fill(true);
    EXPECT_TRUE(mine->MNT_TryCopyFeatToAnother_一周节数连课次数(theirs, true, both, lessons, blocks));
    EXPECT_EQ(theirs->F课节数[QType::正], weekly({5}));
    EXPECT_EQ(theirs->FNol[QType::正][2], weekly({0}));
    for (QType q : AllQTypes)
        for (int w = 0; w < 2; ++w)
            EXPECT_TRUE(lessons[q][std::size_t(w)].Field1);
    expectConsistent("copied");

    // Kinds go in the order 正 补 早 晚: taking away the last regular lessons
    // before the make-up ones arrive is refused and recorded, the rest done.
    TElem *makeUp = elem("语文", ban("三班"), weekly({0}));
    makeUp->MNT_一周课数Change(QType::补, weekly({1}));
    TElem *other = theirs;
    EXPECT_FALSE(makeUp->MNT_TryCopyFeatToAnother_一周节数连课次数(other, true, both, lessons, blocks));
    // Week 0 still leaves week 1's regular lessons; week 1 would leave none.
    EXPECT_TRUE(lessons[QType::正][0].Field1);
    EXPECT_FALSE(lessons[QType::正][1].Field1);
    EXPECT_EQ(lessons[QType::正][1].Field2, QStringLiteral("请正确设置一周课数"));
    EXPECT_TRUE(lessons[QType::补][1].Field1);
    EXPECT_EQ(other->F课节数[QType::补], weekly({1}));
    EXPECT_EQ(other->F课节数[QType::正], weekly({0, 5}));
    expectConsistent("copy partly refused");
}
