// Not a ctest test: a picture of a drag on a real X display, the hint label
// of a grey target in view. Run under a virtual display:
//
//   xvfb-run -s "-screen 0 1280x800x24" build/tests/studio/drag_hint_shot
//
// It writes drag-hint-grey.png into the build folder and fails when the
// label is not shown beside the target.

#include "board_fixture.h"

#include "app/ui/command.h"
#include "model/lessons/pigure.h"
#include "model/rules/rules.h"
#include "core/rule.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace pk;
using namespace pktest;

namespace pktest {

boards::TMoveFacts TFakeMovePort::Facts(TParket *, TPosite *target)
{
    if (!target)
        return {true, true, {}, 0, 0};
    return facts.value(target->Postime());
}

} // namespace pktest

namespace {

class DragShot : public BoardTest {};

// The hint texts of two rules a move may break, as the rules give them.
QStringList twoRuleHints()
{
    QStringList hints;
    for (int i = 0; i < ruleManager().Count(); ++i) {
        const QString hint = ruleManager().GetItem(i).违规提示(0);
        if (hint.contains(QStringLiteral("教师")))
            hints << hint;
    }
    return hints.mid(0, 2);
}

TEST_F(DragShot, AGreyTargetShowsItsRulesBesideIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under an X display";
    open(1, {QStringLiteral("1班"), QStringLiteral("2班")}, {QStringLiteral("张"), QStringLiteral("李")});
    TParket *yu = lesson(elem("语文", ban("1班"), weekly({2}), {teacher("张")}, weekly({1})), 2);
    lesson(elem("数学", ban("1班"), weekly({1}), {teacher("李")}));
    TParket *ying = lesson(elem("英语", ban("2班"), weekly({1}), {teacher("张")}));
    yu->PutOn(dh(0, 2));
    ying->PutOn(dh(1, 0));
    TFakeMovePort port;
    ScopedMovePort scope(&port);
    const QStringList hints = twoRuleHints();
    ASSERT_EQ(hints.size(), 2);
    port.facts[dh(1, 0)] = {true, true, hints, 0, 0};
    port.facts[dh(1, 4)] = {true, true, {}, -1, 0};
    port.facts[dh(2, 0)] = {true, true, {}, 0, 0};
    show(1100, 640);
    tab->move(0, 0);
    tab->课表视图Go(T表式::总详, TDim::班, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    QWidget *vp = overall()->viewport();
    const auto cell = [&](int d, int h) { return overall()->CellRect(overall()->Agent(0, d, h)).center(); };
    // The block's first period grabbed, held over Tuesday's first period.
    dragFrom(vp, cell(0, 2));
    ASSERT_TRUE(form->Drag()->Movable());
    for (int h : {5, 3, 1, 0}) {
        moveOver(vp, vp, cell(1, h));
        QTest::qWait(60);
    }
    QTest::qWait(300);
    const QLabel *label = form->Drag()->HintLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), hints.join(u'\n'));
    const QRect target = overall()->CellRect(overall()->Agent(0, 1, 0));
    EXPECT_FALSE(label->geometry().intersects(QRect(vp->mapToGlobal(target.topLeft()), target.size())));
    const QPixmap shot = tab->screen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QStringLiteral(PAIKE_BUILD_DIR "/drag-hint-grey.png")));
    QTest::keyClick(vp, Qt::Key_Escape);
    EXPECT_FALSE(label->isVisible());
}

} // namespace

int main(int argc, char **argv)
{
    pk::TApplication app(argc, argv);
    pk::InitRules();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
