// Timetable cells: what class, teacher and room cells hold and show once
// lessons are placed (one lesson over two classes, a teacher in two lessons
// at once, a room shared by two elements, odd and even weeks apart), and
// that taking lessons off restores them.

#include "lesson_fixture.h"

using namespace pk;
using namespace pktest;

namespace {

class Cells : public LessonTest {};

QStringList texts(const TPicText &t)
{
    QStringList r;
    for (const auto &ms : t)
        r.append(ms.Main + u'/' + ms.Sub);
    return r;
}

} // namespace

TEST_F(Cells, HoldAndShowWhatIsPlacedOnThem)
{
    open(twoWeekCalen(), {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("体育")},
         {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班")}, {QStringLiteral("张"), QStringLiteral("李")},
         {QStringLiteral("操场")});
    // 一班: 语文 (张) in the odd week, 数学 (李) in the even week, as one
    // combination at the first period.
    TElem *yu = elem("语文", ban("一班"), weekly({1, 0}), {teacher("张")});
    TElem *shu = elem("数学", ban("一班"), weekly({0, 1}), {teacher("李")});
    TError2 err;
    TPatt *x = nullptr;
    ASSERT_TRUE(TPatt::MNT_XPattNew(QType::正, {yu->Elean(0, 0), shu->Elean(1, 0)}, err, x, 1));
    x->FParkets.first()->PutOn(dh(0, 0));
    // 一班 and 二班 together at 体育 (张, 2 units of 操场), and 三班 数学 (张,
    // 1 unit) at the second period.
    TElem *ti = TElem::MNT_合班课New({elem("体育", ban("一班"), weekly({1}), {teacher("张")}, TWTASInt(), {room("操场")}),
                                      elem("体育", ban("二班"), weekly({1}), {teacher("张")}, TWTASInt(), {room("操场")})});
    TElem *san = elem("数学", ban("三班"), weekly({1}), {teacher("张")}, TWTASInt(), {room("操场")});
    TParket *together = well(ti)->FParkets.first();
    together->PutOn(dh(0, 1));
    well(san)->FParkets.first()->PutOn(dh(0, 1));
    ASSERT_EQ(allFaults(*inst), QStringList());

    TBanDHour *yi00 = ban("一班")->FArrayDHours(0, 0);
    EXPECT_FALSE(yi00->CalcEWA());
    EXPECT_EQ(texts(yi00->GetPicText()), QStringList({"语文/张", "数学/李"}));
    EXPECT_EQ(yi00->WArray[0]->Get科师StringArray(), QStringList{"语文(张)"});
    EXPECT_EQ(yi00->WArray[1]->Get科师StringArray(), QStringList{"数学(李)"});
    QStringList vm;
    bool agree = true;
    yi00->GetVMTexts(vm, agree);
    EXPECT_FALSE(agree);
    EXPECT_EQ(vm, QStringList({yu->ToString_CourseTeachers(true), shu->ToString_CourseTeachers(true)}));

    TBanDHour *yi01 = ban("一班")->FArrayDHours(0, 1);
    EXPECT_TRUE(yi01->CalcEWA());
    EXPECT_EQ(texts(yi01->GetPicText()), QStringList{"体育/张"});
    EXPECT_EQ(ban("二班")->FArrayDHours(0, 1)->FBellet->FParket, together);

    // 张 is in two lessons at the second period: two links, shown as one.
    TTeacherDHour *zhang01 = teacher("张")->FArrayDHours(0, 1);
    EXPECT_EQ(zhang01->FTellets.size(), 2);
    EXPECT_TRUE(zhang01->CalcEWA());
    EXPECT_EQ(texts(zhang01->GetPicText()), QStringList{"体育,数学/一班,二班,三班"});
    EXPECT_EQ(zhang01->WArray[1]->Get科班StringArray(), QStringList({"体育(一班)", "体育(二班)", "数学(三班)"}));
    TTeacherDHour *zhang00 = teacher("张")->FArrayDHours(0, 0);
    EXPECT_FALSE(zhang00->CalcEWA());
    EXPECT_EQ(texts(zhang00->GetPicText()).value(0), QStringLiteral("语文/一班"));

    // 操场: 2 units for the two classes and 1 for 三班.
    EXPECT_EQ(room("操场")->FArrayWDHours(1, 0, 1)->Calc用数(), 3);
    EXPECT_EQ(texts(room("操场")->FArrayDHours(0, 1)->GetPicText()), QStringList{"3/一班,二班,三班"});

    // A position of the two classes' figure holds the piece on both cells; a
    // one-class position over one of them once.
    EXPECT_EQ(together->Posite()->LodgerCount(together), 2);
    TPosite *oneClass = x->FPigure->PositeAt(dh(0, 1));
    EXPECT_EQ(oneClass->LodgerCount(together), 1);

    together->TakeOff();
    EXPECT_EQ(oneClass->LodgerCount(together), 0);
    EXPECT_EQ(ban("二班")->FArrayDHours(0, 1)->FBellet, nullptr);
    EXPECT_EQ(zhang01->FTellets.size(), 1);
    EXPECT_EQ(room("操场")->FArrayWDHours(0, 0, 1)->Calc用数(), 1);
    EXPECT_EQ(allFaults(*inst), QStringList());
    expectConsistent("one taken off");
}
