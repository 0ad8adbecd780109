// Figures and positions: where a figure can start (never across a big break
// or a stage border, never on a rest period, only in periods of its kind),
// its shift records, the overlapping neighbours of a position, and when a
// position is filled by exactly one piece of its shape.

#include "lesson_fixture.h"

using namespace pk;
using namespace pktest;

namespace {

class Pigure : public LessonTest {
protected:
    // One week of five days, 4 + 3 periods; the calendar's changes given.
    void openWith(const QJsonObject &changes, const QList<QPair<int, int>> &rest = {})
    {
        QJsonObject calen = calenObject(1, 5, 0, 4, 3, 0, rest);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            calen.insert(it.key(), it.value());
        open(calen, {QStringLiteral("语文"), QStringLiteral("数学")}, {QStringLiteral("一班")});
        yu = elem("语文", ban("一班"), weekly({0}));
        shu = elem("数学", ban("一班"), weekly({0}));
    }

    // The pattern of 一班 语文 over these offsets.
    TPatt *shape(QType q, std::initializer_list<int> offsets, TElem *e = nullptr)
    {
        QList<TElean *> eleans;
        for (int h : offsets)
            eleans.append((e ? e : yu)->Elean(0, h));
        return TPatt::Create(q, eleans);
    }

    // The start codes of the figure's positions on day d.
    static QString starts(TPigure *f, int d)
    {
        QStringList r;
        for (TPosite *s : f->Posites())
            if (s->Postime()->Day->Index == d)
                r.append(s->Postime()->GetJoCode());
        return r.join(u',');
    }

    static TBanHour *bellAt(TPigure *f, int h)
    {
        for (TBanHour *b : f->Bells())
            if (b->H == h)
                return b;
        return nullptr;
    }

    TElem *yu = nullptr;
    TElem *shu = nullptr;
};

} // namespace

TEST_F(Pigure, PositionsStayInsideOneStretchOfWorkingPeriodsOfTheirKind)
{
    const QJsonObject plain;
    const QJsonObject bigBreak{{QStringLiteral("大间"), QStringLiteral("1")}};
    const QJsonObject makeUp{{QStringLiteral("上午补课日次"), QStringLiteral("00001")}};
    struct Case {
        const char *name;
        QJsonObject changes;
        QList<QPair<int, int>> rest;
        QType q;
        std::initializer_list<int> offsets;
        const char *day0;
        const char *day4;
    };
    const Case cases[] = {
        {"two periods", plain, {}, QType::正, {0, 1}, "000,001,002,004,005", "400,401,402,404,405"},
        {"one period", plain, {}, QType::正, {0}, "000,001,002,003,004,005,006", "400,401,402,403,404,405,406"},
        {"two periods, a rest at the third", plain, {{0, 2}}, QType::正, {0, 1}, "000,004,005", "400,401,402,404,405"},
        {"offsets 0 and 2 over a rest at the second", plain, {{0, 1}}, QType::正, {0, 2}, "000,004",
         "400,401,404"},
        {"two periods, a big break after the second", bigBreak, {}, QType::正, {0, 1}, "000,002,004,005",
         "400,402,404,405"},
        {"regular lessons, a make-up morning", makeUp, {}, QType::正, {0, 1}, "000,001,002,004,005", "404,405"},
        {"make-up lessons, a make-up morning", makeUp, {}, QType::补, {0, 1}, "", "400,401,402"},
    };
    for (const Case &c : cases) {
        openWith(c.changes, c.rest);
        TPatt *p = shape(c.q, c.offsets);
        ASSERT_NE(p->FPigure, nullptr) << c.name;
        EXPECT_EQ(starts(p->FPigure, 0), QString::fromUtf8(c.day0)) << c.name;
        EXPECT_EQ(starts(p->FPigure, 4), QString::fromUtf8(c.day4)) << c.name;
        EXPECT_EQ(allFaults(*inst), QStringList()) << c.name;
        p->Destroy();
        inst.reset();
    }
}

TEST_F(Pigure, ShiftRecordsAndOverlappingNeighbours)
{
    openWith(QJsonObject{{QStringLiteral("大间"), QStringLiteral("1")}});
    TPigure *one = shape(QType::正, {0})->FPigure;
    EXPECT_EQ(one->PSI(1), nullptr);
    EXPECT_EQ(one->PSI(-1), nullptr);
    EXPECT_TRUE(one->PositeAt(dh(0, 4))->侧偏自涉邻席().empty());

    // Offsets 0 and 1: a move one period later invades offset 1's old cell
    // and pushes what it finds there two periods back.
    TPigure *two = shape(QType::正, {0, 1}, shu)->FPigure;
    TBanHour *b0 = bellAt(two, 0);
    TBanHour *b1 = bellAt(two, 1);
    ASSERT_NE(two->PSI(1), nullptr);
    EXPECT_EQ(two->PSI(1)->Forward(b0), b1);
    EXPECT_EQ(two->PSI(1)->Forward(b1), nullptr);
    int shift = 0;
    EXPECT_TRUE(two->PSI(1)->ReversalShift(b1, shift));
    EXPECT_EQ(shift, -2);
    ASSERT_NE(two->PSI(-1), nullptr);
    EXPECT_EQ(two->PSI(-1)->Forward(b1), b0);
    EXPECT_TRUE(two->PSI(-1)->ReversalShift(b0, shift));
    EXPECT_EQ(shift, 2);

    // Afternoon starts 4 and 5 overlap each other; the morning's two-period
    // stretches hold one start each, with no neighbour.
    const auto neighbours = [&](int h) {
        QStringList r;
        for (const auto &[posite, psi] : two->PositeAt(dh(0, h))->侧偏自涉邻席())
            r.append(posite->Postime()->GetJoCode());
        r.sort();
        return r.join(u',');
    };
    EXPECT_EQ(neighbours(0), QString());
    EXPECT_EQ(neighbours(4), QStringLiteral("005"));
    EXPECT_EQ(neighbours(5), QStringLiteral("004"));
}

TEST_F(Pigure, APositionMatchesOnlyOnePieceOfItsShapeCoveringAllOfIt)
{
    open(calenObject(1, 5, 0, 4, 3, 0), {QStringLiteral("语文"), QStringLiteral("数学")}, {QStringLiteral("一班")});
    // 语文 as one double, 数学 as two singles.
    TPatt *two = well(elem("语文", ban("一班"), weekly({2}), {}, weekly({1})), 2);
    TPatt *single = well(elem("数学", ban("一班"), weekly({2})), 1);
    TPosite *at4 = two->FPigure->PositeAt(dh(0, 4));
    TPosite *at5 = two->FPigure->PositeAt(dh(0, 5));
    TParket *matched = nullptr;

    two->FParkets.first()->PutOn(at4);
    EXPECT_TRUE(at4->CheckMatchedParket(matched));
    EXPECT_EQ(matched, two->FParkets.first());
    // Half of it under the position one period later.
    EXPECT_FALSE(at5->CheckMatchedParket(matched));
    EXPECT_EQ(matched, nullptr);
    EXPECT_EQ(at5->LodgerCount(two->FParkets.first()), 1);

    // Two one-period pieces filling it.
    two->FParkets.first()->TakeOff();
    single->FParkets.first()->PutOn(dh(0, 4));
    single->FParkets.last()->PutOn(dh(0, 5));
    EXPECT_EQ(at4->Lodgers().size(), 2);
    EXPECT_FALSE(at4->CheckMatchedParket(matched));
    EXPECT_EQ(allFaults(*inst), QStringList());
}
