// The entity board: cells at the computed day and period layout, main and
// second texts, week halves, locking with padlocks; the side tables of
// related entities (21 of them in rows of N) and the enlarged week of the
// grabbed lesson's teacher during a drag.

#include "board_fixture.h"

#include "core/calendar.h"
#include "studio/boards/board_common.h"

#include <QToolButton>

using namespace pk;
using namespace pktest;

namespace {

class EntityBoard : public BoardTest {
protected:
    // 一班 with 语文 (张, 实验室), 数学 (李, 机房), 英语 (王) and a 体育 lesson
    // without a teacher.
    void school(int weeks = 1)
    {
        open(weeks, {QStringLiteral("一班"), QStringLiteral("二班")},
             {QStringLiteral("张"), QStringLiteral("李"), QStringLiteral("王")},
             {QStringLiteral("实验室"), QStringLiteral("机房")});
        yu = elem("语文", ban("一班"), weekly({1}), {teacher("张")}, TWTASInt(), {room("实验室")});
        shu = elem("数学", ban("一班"), weekly({1}), {teacher("李")}, TWTASInt(), {room("机房")});
        ying = elem("英语", ban("一班"), weekly({1}), {teacher("王")});
        ti = elem("体育", ban("一班"), weekly({1}));
        lesson(yu)->PutOn(dh(0, 0));
        lesson(shu)->PutOn(dh(1, 2));
        lesson(ti)->PutOn(dh(2, 4));
    }
    TElem *yu = nullptr, *shu = nullptr, *ying = nullptr, *ti = nullptr;
};

} // namespace

TEST_F(EntityBoard, CellsFollowTheLayoutAndShowCourseAndTeachers)
{
    school();
    show();
    tab->课表视图Go(T表式::分详, TDim::班, ban("一班"));
    分表::TScrb *board = entity();
    ASSERT_NE(board, nullptr);
    const auto &days = form->F分表DALeftWidths();
    const auto &hours = form->F分表HATopHeights();
    ASSERT_EQ(days.size(), 5u);
    分表::TPic *pic = board->Pic(1, 2);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->Rect, QRect(days[1].Left, hours[2].Top, days[1].Width, hours[2].Height));
    const QImage img = grab(board);
    EXPECT_TRUE(sameColour(img.pixel(pic->Rect.bottomRight() - QPoint(1, 1)), boards::kOccupied));
    EXPECT_EQ(pic->Content.Abouts[0].TextMain, QStringLiteral("数学"));
    EXPECT_EQ(pic->Content.Abouts[0].TextSub, QStringLiteral("李"));
    EXPECT_TRUE(sameColour(img.pixel(board->Pic(1, 3)->Rect.center()), Qt::white));
    // The red noon line lies just above the first afternoon period.
    EXPECT_TRUE(sameColour(img.pixel(days[0].Left + 3, hours[4].Top - 1), QColor(255, 0, 0)))
        << QColor(img.pixel(days[0].Left + 3, hours[4].Top - 1)).name().toStdString() << " " << hours[4].Top;
    // Heads: one per shown day and one per period, beside the body.
    EXPECT_EQ(form->EntityHeadX()->geometry(), QRect(60, 0, form->pl课表()->width() - tab->分表辅助区宽度 - 60, 41));
    EXPECT_EQ(form->EntityHeadY()->geometry(), QRect(0, 41, 60, form->pl课表()->height() - 41));

    // The room view shows the units in use and the classes.
    tab->课表视图Go(T表式::分详, TDim::资, room("机房"));
    grab(entity());
    EXPECT_EQ(entity()->Pic(1, 2)->Content.Abouts[0].TextMain, QStringLiteral("1"));
    EXPECT_EQ(entity()->Pic(1, 2)->Content.Abouts[0].TextSub, QStringLiteral("一班"));
}

TEST_F(EntityBoard, LockRepaintsTheSelectedCellsWithThePadlock)
{
    school();
    show();
    tab->课表视图Go(T表式::分详, TDim::班, ban("一班"));
    分表::TScrb *board = entity();
    QTest::mouseClick(board, Qt::LeftButton, {}, board->Pic(0, 0)->Rect.center());
    QTest::mouseClick(board, Qt::LeftButton, Qt::ControlModifier, board->Pic(0, 1)->Rect.center());
    form->Button(QStringLiteral("锁定"))->click();
    EXPECT_TRUE(lesson(yu)->Fixed());
    EXPECT_FALSE(lesson(shu)->Fixed());
    const QImage img = grab(board);
    EXPECT_TRUE(sameColour(img.pixel(board->Pic(0, 0)->Rect.topLeft() + QPoint(6, 6)), QColor(255, 200, 0)));
    EXPECT_FALSE(sameColour(img.pixel(board->Pic(1, 2)->Rect.topLeft() + QPoint(6, 6)), QColor(255, 200, 0)));
    // The selection frame: navy, two pixels.
    EXPECT_TRUE(sameColour(img.pixel(board->Pic(0, 1)->Rect.topLeft() + QPoint(0, 20)), boards::kNavy));
    EXPECT_TRUE(sameColour(img.pixel(board->Pic(0, 1)->Rect.topLeft() + QPoint(1, 20)), boards::kNavy));
}

TEST_F(EntityBoard, TwoWeekHalvesShowEachWeeksCourseAndTeacher)
{
    school(2);
    TElem *odd = elem("英语", ban("二班"), weekly({1, 0}), {teacher("王")});
    TElem *even = elem("数学", ban("二班"), weekly({0, 1}), {teacher("李")});
    TError2 err;
    TPatt *x = nullptr;
    ASSERT_TRUE(TPatt::MNT_XPattNew(QType::正, {odd->Elean(0, 0), even->Elean(1, 0)}, err, x, 1));
    x->FParkets.first()->PutOn(dh(3, 0));
    show();
    tab->课表视图Go(T表式::分详, TDim::班, ban("二班"));
    grab(entity());
    const 分表::TPic *pic = entity()->Pic(3, 0);
    ASSERT_EQ(pic->Content.Abouts.size(), 2);
    EXPECT_EQ(pic->Content.Abouts[0].TextMain + pic->Content.Abouts[0].TextSub, QStringLiteral("英语王"));
    EXPECT_EQ(pic->Content.Abouts[1].TextMain + pic->Content.Abouts[1].TextSub, QStringLiteral("数学李"));
}

TEST_F(EntityBoard, TwentyOneSideTablesFillRowsOfN)
{
    school();
    show();
    tab->Set辅助小表显示栏数(2);
    tab->课表视图Go(T表式::分详, TDim::班, ban("一班"));
    分表::TScrbAssist *strip = form->SideStrip();
    ASSERT_NE(strip, nullptr);
    // Each element's teachers and rooms: five related entities.
    const auto &tables = strip->Tables();
    ASSERT_EQ(tables.size(), 21u);
    const QList<const TObject *> kiths{teacher("张"), room("实验室"), teacher("李"), room("机房"), teacher("王")};
    for (int k = 0; k < 21; ++k) {
        EXPECT_EQ(tables[std::size_t(k)]->Kith, kiths.value(k)) << k;
        EXPECT_EQ(tables[std::size_t(k)]->Br, k / 2);
        EXPECT_EQ(tables[std::size_t(k)]->Bc, k % 2);
    }
    const int w = strip->FPicMNWidth(), h = strip->FPicMNHeight();
    EXPECT_EQ(w, 11 * 6 + 1);
    EXPECT_EQ(h, 14 * 7 + 29);
    EXPECT_EQ(tables[20]->Rect, QRect(0, (h + 1) * 10, w, h));
    EXPECT_EQ(tables[4]->Rect, QRect(0, (h + 1) * 2, w, h));
    EXPECT_EQ(tables[0]->HeadText, QStringLiteral("张"));
    EXPECT_EQ(tables[0]->DAHAText[0], QStringList{QStringLiteral("语")});
    // A blank table's texts stay empty; 李's shows 数 at Tuesday's third period.
    EXPECT_TRUE(tables[7]->HeadText.isEmpty());
    const QImage img = grab(strip->viewport());
    const int c = tab->辅助小小列宽;
    const QPoint liCell(tables[2]->Rect.x() + (c + 1) * 2 + 1, tables[2]->Rect.y() + 14 * 2 + 29);
    EXPECT_TRUE(sameColour(img.pixel(liCell), QColor(166, 202, 240))) << QColor(img.pixel(liCell)).name().toStdString();
    EXPECT_TRUE(sameColour(img.pixel(liCell + QPoint(0, 14)), QColor(244, 249, 251)));
    // With no column shown there is no table.
    tab->Set辅助小表显示栏数(0);
    EXPECT_TRUE(form->SideStrip()->Tables().empty());
}

TEST_F(EntityBoard, DragShowsTheEnlargedWeekOfTheFirstTeacherUntilItEnds)
{
    school();
    show();
    tab->Set辅助小表显示栏数(2);
    tab->课表视图Go(T表式::分详, TDim::班, ban("一班"));
    分表::TScrb *board = entity();
    分表::TScrbAssist *strip = form->SideStrip();
    dragFrom(board, board->Pic(1, 2)->Rect.center());
    ASSERT_TRUE(form->Drag()->Dragging());
    分表::TPicAssistZQ *zq = strip->Enlarged();
    ASSERT_NE(zq, nullptr);
    EXPECT_EQ(zq->Kith(), teacher("李"));
    // Over the whole strip, and wide enough for every day's title.
    const QRect stripOnForm(strip->mapTo(form, QPoint(0, 0)), strip->size());
    EXPECT_TRUE(zq->geometry().contains(stripOnForm)) << zq->geometry().width() << " vs " << stripOnForm.width();
    EXPECT_GT(zq->width(), stripOnForm.width());
    const QFontMetrics fm(boards::boardFont(QStringLiteral("宋体"), 10));
    for (int d : tab->VisibleDayArray)
        EXPECT_LE(fm.horizontalAdvance(tab->Inst()->FCalen->ArrayDays()[d]->Title), zq->CellRect(d, 0).width()) << d;
    const QImage img = grab(zq);
    const QRect grabbed = zq->CellRect(1, 2);
    EXPECT_EQ(grabbed.top(), 41 + form->F分表HATopHeights()[2].Top);
    EXPECT_TRUE(sameColour(img.pixel(grabbed.bottomRight() - QPoint(1, 1)), boards::kBlue));
    QTest::keyClick(board, Qt::Key_Escape);
    EXPECT_FALSE(form->Drag()->Dragging());
    EXPECT_EQ(strip->Enlarged(), nullptr);

    // A lesson without a teacher: no enlarged view, the strip stays.
    dragFrom(board, board->Pic(2, 4)->Rect.center());
    EXPECT_TRUE(form->Drag()->Dragging());
    EXPECT_EQ(strip->Enlarged(), nullptr);
    QTest::keyClick(board, Qt::Key_Escape);
}
