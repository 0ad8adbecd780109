/*
 * Drives the combinations window, which shows one picture per combination in a scroll area and
 * acts on the selected pictures through its buttons and menus. TwoByTwo builds combinations from
 * pairs of elements, Open creates, sizes and shows the window, and each test then finds pictures
 * with FScrb's PicOf, clicks them to select, and reads captions, pixels and the task's data.
 * Pictures are created as they scroll into view, so the number that exist depends on the height
 * given to Open.
 */
#include "editors/plan/xpatt_dialog.h"
#include "editors/plan/xpatt_overview.h"

#include "plan_fixture.h"

#include <QScrollBar>
#include <QTest>

using namespace pk;
using namespace pk::testing;

namespace {

class XPattOverview : public PlanTest {
protected:
    // The i-th of 16 combinations of two classes over two period positions:
    // one element of a class at the first, one of another class at the
    // second. The first is 一班's 语文 and 三班's 英语.
    TPatt *TwoByTwo(int i = 0, int lessons = 0)
    {
        const struct {
            const char *ban, *course;
        } elems[] = {{"一班", "语文"}, {"三班", "英语"}, {"一班", "英语"}, {"三班", "语文"}, {"二班", "语文"}};
        // Each ordered pair of the five elements whose classes differ counts: the two 一班 elements
        // pair with 3 others each, the two 三班 elements with 3 each, and 二班's with 4, so 2·3 + 2·3
        // + 4 = 16 and i runs from 0 to 15; i=1 is 一班's 语文 with 三班's 语文.
        QList<std::pair<TElem *, TElem *>> pairs;
        for (const auto &a : elems)
            for (const auto &b : elems)
                if (QByteArray(a.ban) != QByteArray(b.ban))
                    pairs.append(std::make_pair(ElemOf(a.ban, a.course), ElemOf(b.ban, b.course)));
        return XPatt({{pairs[i].first, 0, 0}, {pairs[i].second, 0, 1}}, lessons);
    }
    // PicturesAreMadeWhenTheyComeIntoView passes 160 so that only some of the pictures fit.
    void Open(int height = 527)
    {
        window = std::make_unique<TFMXPatts>(nullptr);
        window->resize(950, height);
        window->show();
    }
    void Click(TXPattPic *pic, Qt::KeyboardModifiers mods = {})
    {
        ASSERT_NE(pic, nullptr);
        // The point lies inside a 110×90 picture; Ctrl toggles the picture in the selection, as
        // the selection test shows.
        QTest::mouseClick(pic, Qt::LeftButton, mods, QPoint(20, 20));
    }
    // Alpha is masked off so the value compares with plain 0xRRGGBB constants.
    static QRgb Pixel(TXPattPic *pic, int x, int y) { return pic->grab().toImage().pixel(x, y) & 0xFFFFFF; }

    std::unique_ptr<TFMXPatts> window;
};

TEST_F(XPattOverview, PicturesArePackedSideBySideAndShowTheirLessons)
{
    TPatt *a = TwoByTwo(0);
    TPatt *b = TwoByTwo(1);
    Open();
    TXPattPic *pa = window->FScrb->PicOf(a);
    TXPattPic *pb = window->FScrb->PicOf(b);
    ASSERT_TRUE(pa && pb);
    // Pictures are 110×90, and the second is packed right beside the first at x=110.
    EXPECT_EQ(pa->geometry(), QRect(0, 0, 110, 90));
    EXPECT_EQ(pb->geometry(), QRect(110, 0, 110, 90));
    // The captions are the two class names, then the cells by position and class (一班's 语文 first,
    // 三班's 英语 last), then the pending-count note and the count.
    EXPECT_EQ(pa->Captions(), (QStringList{U("一班"), U("三班"), U("语文"), QString(), QString(), U("英语"), U("份数待定"), U("×0")}));
    EXPECT_EQ(Pixel(pa, 15, 15), 0xC0C0C0u) << "silver without lessons";
    EXPECT_EQ(Pixel(pa, 65, 15), 0xE2EAF1u) << "nothing of 三班 at the first position";

    // With nothing selected the button only shows the prompt.
    window->btnInc->click();
    EXPECT_EQ(messages.Last(), U("请正确选择要操作的对象！"));
    EXPECT_EQ(messages.LastCaption(), U("提示"));
    Click(pa);
    window->btnInc->click();
    EXPECT_EQ(a->FParkets.size(), 1);
    // With one lesson the pending-count note is gone, so mid(6) leaves only the count.
    EXPECT_EQ(pa->Captions().mid(6), QStringList{U("×1")});
    EXPECT_EQ(Pixel(pa, 15, 15), 0xA6CAF0u) << "sky blue with lessons";
    ExpectConsistent("a lesson added");

    // The elements cannot give more: 英语 of 三班 has two lessons.
    window->btnInc->click();
    window->btnInc->click();
    // The second click was refused, so the count stays at 2 and the message names the element that
    // ran out.
    EXPECT_EQ(a->FParkets.size(), 2);
    EXPECT_EQ(messages.Last(), U("所涉及教学计划的节连数限制，无法进一步增加组合关联的份数:\r\n三班 英语 单节课"));
    // Three removals against two lessons: the third finds nothing left and reports that at most 0
    // can go.
    window->btnDec->click();
    window->btnDec->click();
    window->btnDec->click();
    EXPECT_EQ(messages.Last(), U("至多只能缩减0份！"));
    EXPECT_EQ(pa->Captions().last(), U("×0"));
    ExpectConsistent("lessons added and removed");
}

TEST_F(XPattOverview, SelectionDefinitionAndDeletion)
{
    TPatt *a = TwoByTwo(0);
    TPatt *b = TwoByTwo(1, 1);
    Open();
    Click(window->FScrb->PicOf(a));
    Click(window->FScrb->PicOf(b), Qt::ControlModifier);
    // Ctrl-clicking b adds it to a's selection.
    EXPECT_EQ(window->FScrb->Selection().size(), 2);
    window->btnDefine->click();
    // Viewing a definition needs a single selected picture.
    EXPECT_EQ(messages.Last(), U("请正确选择要查看的对象！"));
    Click(window->FScrb->PicOf(b), Qt::ControlModifier);
    EXPECT_EQ(window->FScrb->Selection().size(), 1);
    QString shown;
    // The handler is registered before the click that opens the modal dialog; it reads the first
    // cell and closes the dialog.
    onModal<TFMXPatt>([&shown](TFMXPatt *d) {
        shown = d->FVMBox->Cell(0, 0, 0)->Text();
        d->btnClose->click();
    });
    window->btnDefine->click();
    EXPECT_EQ(shown, U("语文"));

    // Ctrl-clicking b again selects both, so one Delete removes both combinations.
    Click(window->FScrb->PicOf(b), Qt::ControlModifier);
    window->btnDel->click();
    EXPECT_EQ(inst->FXPatts.size(), 0);
    EXPECT_TRUE(window->FScrb->Pics().isEmpty());
    ExpectConsistent("both deleted");

    // The hole takes the next new combination of its size.
    TPatt *c = TwoByTwo(0);
    TPatt *d = TwoByTwo(1);
    // 图表构建 rebuilds the pictures so that c and d, added after the window opened, get them.
    window->FScrb->图表构建();
    Click(window->FScrb->PicOf(c));
    // Deleting c leaves a gap at x=0 in front of d.
    window->btnDel->click();
    // The handler defines a new combination: 二班's 语文 at position 0 and 三班's 语文 at position 1.
    onModal<TFMXPatt>([](TFMXPatt *dlg) {
        const auto pick = [dlg](QWidget *w, const QString &caption) {
            QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
            QMenu *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(m, nullptr);
            for (QAction *a : m->actions())
                if (a->text() == caption) {
                    // The menu is closed before the entry is triggered, so the entry is chosen
                    // without a click on the menu.
                    m->close();
                    a->trigger();
                    return;
                }
            // An entry that cannot be found fails the test with its caption.
            ADD_FAILURE() << caption.toStdString();
            m->close();
        };
        TVMBox *box = dlg->FVMBox;
        pick(box->Head(0), U("设置为:二班"));
        pick(box->Cell(0, 0, 0), U("语文"));
        pick(box->Head(1), U("设置为:三班"));
        pick(box->Cell(1, 1, 0), U("语文"));
        dlg->btnOK->click();
    });
    window->NewClick(QType::正);
    ASSERT_EQ(inst->FXPatts.size(), 2);
    TPatt *e = *std::prev(inst->FXPatts.end());
    // The new combination, of the same size as c, takes c's place at x=0, and d stays at 110.
    EXPECT_EQ(window->FScrb->PicOf(e)->geometry(), QRect(0, 0, 110, 90));
    EXPECT_EQ(window->FScrb->PicOf(d)->geometry(), QRect(110, 0, 110, 90));
}

TEST_F(XPattOverview, NewMenuOffersTheKindsTheCalendarHas)
{
    Open();
    window->pmNew->popup(QPoint());
    QStringList enabled;
    for (QAction *a : window->pmNew->actions())
        if (a->isEnabled())
            enabled.append(a->text());
    window->pmNew->close();
    // Only the 正 kind is enabled for this task's calendar.
    EXPECT_EQ(enabled, QStringList{U("组合关联（正）")});
    // The picture menu's first entry is a submenu, and every entry in it must be enabled.
    QMenu *sub = window->pmPic->actions().first()->menu();
    ASSERT_NE(sub, nullptr);
    for (QAction *a : sub->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(XPattOverview, PicturesAreMadeWhenTheyComeIntoView)
{
    for (int i = 0; i < 16; ++i)
        TwoByTwo(i);
    // At height 160 only part of the 16 pictures are created.
    Open(160);
    const int made = int(window->FScrb->Pics().size());
    EXPECT_LT(made, 16);
    EXPECT_GT(made, 0);
    // Scrolling to the end and processing events creates more of them.
    window->FScrb->verticalScrollBar()->setValue(window->FScrb->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_GT(int(window->FScrb->Pics().size()), made);
    // A double click on free space places everything afresh.
    const int bottom = window->FScrb->Packing().ScrollHeight() - 5;
    // The point lies near the bottom-right of the inner area, in space that no picture covers.
    QTest::mouseDClick(window->FScrb->Inner(), Qt::LeftButton, {}, QPoint(window->FScrb->Inner()->width() - 3, bottom));
    // After repacking, the packing holds an agent for every one of the 16 combinations, not only
    // for the pictures created so far.
    EXPECT_EQ(window->FScrb->Packing().AgentCount(), 16);
}

} // namespace
