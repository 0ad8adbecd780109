/*
 * Tests the small modal input dialogs: the text form with optional password echo, the text form
 * with a check callback, the quick-code dialog, and the number and grade dialogs. Each dialog is
 * first driven directly as a shown widget and then through its Show routine. For the routine,
 * onModal registers a callback that drives the dialog once it runs modally. The routines return
 * true and write the value back only when OK closes the dialog, and leave the caller's variable
 * alone on cancel. The last test checks that RegisterEditorWindows installs the text-dialog hook
 * used by the shell.
 */
#include "editors/small_dialogs.h"

#include "app/ui/window_hooks.h"
#include "editors/editor_windows.h"
#include "editors/pick_items.h"
#include "editors/pk_desk.h"
#include "core/text_utils.h"
#include "editors_test_support.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cmath>

using namespace pk;

TEST(StringForm, OkFollowsTheTextUnlessEmptyIsAllowed)
{
    const struct {
        bool allowEmpty;
        const char *initial;
        // The three flags are OK's enabled state at opening, after typing one space, and after
        // erasing everything.
        bool atStart, afterTyping, afterErasing;
    } cases[] = {
        {false, "", false, true, false},
        {false, "x", true, true, false},
        {true, "", true, true, true},
    };
    for (const auto &c : cases) {
        // A null QChar is passed as the echo character. Only u'*' is shown in this file to give
        // password echo.
        TStringForm form(nullptr, U("请输入新建教师组名称"), U(c.initial), c.allowEmpty, QChar());
        form.show();
        EXPECT_EQ(form.btn_ok->isEnabled(), c.atStart) << c.initial << c.allowEmpty;
        QTest::keyClicks(form.Edit1, QStringLiteral(" "));
        // A lone space enables OK, so the emptiness test does not trim blanks.
        EXPECT_EQ(form.btn_ok->isEnabled(), c.afterTyping) << "a space counts";
        form.Edit1->selectAll();
        QTest::keyClick(form.Edit1, Qt::Key_Backspace);
        EXPECT_EQ(form.btn_ok->isEnabled(), c.afterErasing);
    }
}

TEST(StringForm, PasswordIsEchoedAsTheCharacterAndReturnedAsTyped)
{
    TStringForm form(nullptr, U("密码"), QString(), false, u'*');
    form.show();
    QTest::keyClicks(form.Edit1, QStringLiteral("a b1"));
    EXPECT_EQ(form.Edit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.Edit1->displayText(), QStringLiteral("****"));
    EXPECT_EQ(form.Text(), QStringLiteral("a b1"));

    QString text = QStringLiteral("old");
    // The callback is registered before the Show call, because ShowStringForm blocks until the
    // modal dialog closes.
    onModal<TStringForm>([](TStringForm *d) {
        d->Edit1->setText(QStringLiteral(" pw 1 "));
        d->btn_ok->click();
    });
    ASSERT_TRUE(ShowStringForm(nullptr, U("密码"), text, false, u'*'));
    // Leading and trailing blanks survive, so the password is not trimmed on the way back.
    EXPECT_EQ(text, QStringLiteral(" pw 1 ")) << "returned unchanged, blanks included";

    // Nothing of it stays in a window once the call returns.
    for (QWidget *w : QApplication::allWidgets()) {
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            EXPECT_FALSE(edit->text().contains(QStringLiteral("pw"))) << "a password outlived its dialog";
        }
    }
}

TEST(StringForm, WipeLeavesNoUndoableText)
{
    TStringForm form(nullptr, U("密码"), QString(), false, u'*');
    QTest::keyClicks(form.Edit1, QStringLiteral("secret"));
    // Wipe must clear the undo history as well as the text, or undo would bring "secret" back.
    form.Wipe();
    EXPECT_TRUE(form.Edit1->text().isEmpty());
    form.Edit1->undo();
    EXPECT_TRUE(form.Edit1->text().isEmpty());
}

TEST(CheckedString, RefusalKeepsTheDialogOpenUntilTheTextPasses)
{
    Messages messages;
    int checks = 0;
    // The check counts its calls and refuses only 张三, putting the refusal text into the error's
    // keynote.
    const TFuncCheckStr check = [&checks](const QString &s, TError2 &err) {
        ++checks;
        if (s == U("张三")) {
            err.SetKeynote(U("教师名称不得与其他教师或教师组重复！"));
            return false;
        }
        return true;
    };
    TfmString form(nullptr, U("请输入教师名称"), U("张三"), check);
    form.show();
    // A refused OK shows exactly one error message carrying the keynote and no caption, and the
    // dialog stays open.
    form.btn_ok->click();
    EXPECT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.LastKind(), RecordingNotifier::Kind::Error);
    EXPECT_EQ(messages.Last(), U("教师名称不得与其他教师或教师组重复！"));
    EXPECT_TRUE(messages.LastCaption().isEmpty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Text(), U("张三")) << "the text stays as typed";

    form.Edit1->setText(U("张四"));
    form.btn_ok->click();
    // The second OK passes the check and accepts. The check has run twice and no new message was
    // added.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(messages.Count(), 1);
}

TEST(CheckedString, EntryRoutineHandsBackOnlyAnAcceptedText)
{
    // Only the empty text is refused, and only then is a keynote set.
    const TFuncCheckStr refuseEmpty = [](const QString &s, TError2 &err) {
        if (s.isEmpty())
            err.SetKeynote(U("不得为空!"));
        return !s.isEmpty();
    };
    Messages messages;
    QString text = U("旧");
    // The first OK with empty text is refused, leaving the dialog open for the second attempt.
    onModal<TfmString>([](TfmString *d) {
        d->Edit1->clear();
        d->btn_ok->click(); // refused: stays
        d->Edit1->setText(U("新"));
        d->btn_ok->click();
    });
    ASSERT_TRUE(ShowString(nullptr, U("请输入"), text, refuseEmpty));
    EXPECT_EQ(text, U("新"));
    EXPECT_EQ(messages.Last(), U("不得为空!"));

    onModal<TfmString>([](TfmString *d) {
        d->Edit1->setText(U("不要"));
        d->btn_Cancel->click();
    });
    // Cancel returns false and leaves text as it was. A null check function is accepted here.
    EXPECT_FALSE(ShowString(nullptr, U("请输入"), text, nullptr));
    EXPECT_EQ(text, U("新"));
}

TEST(QuickCodeDialog, AutomaticFillsTheInitialsAndTypedCodesComeBackUpperCased)
{
    // The code starts as ZZZ with automatic off, so the code field is editable.
    TFMKJM form(nullptr, U("张三丰"), QStringLiteral("ZZZ"), false);
    form.show();
    EXPECT_TRUE(form.edKJM->isEnabled());
    // Turning automatic on replaces the code with MakeKJM of the name and locks the field.
    form.ckAuto->click();
    EXPECT_EQ(form.edKJM->text(), MakeKJM(U("张三丰")));
    EXPECT_FALSE(form.edKJM->isEnabled());
    EXPECT_TRUE(form.KJMAuto());

    form.ckAuto->click();
    EXPECT_TRUE(form.edKJM->isEnabled());
    EXPECT_EQ(form.edKJM->text(), MakeKJM(U("张三丰"))) << "unchecking keeps the text for editing";
    form.edKJM->clear();
    QTest::keyClicks(form.edKJM, QStringLiteral("abc"));
    // Typed codes come back upper-cased: "abc" gives "ABC".
    EXPECT_EQ(form.KJM(), QStringLiteral("ABC"));
    EXPECT_FALSE(form.KJMAuto());

    QString kjm = QStringLiteral("OLD");
    bool automatic = true;
    // automatic is true, so the dialog opens with the field disabled. Unchecking and typing x1
    // returns X1 with automatic false.
    onModal<TFMKJM>([](TFMKJM *d) {
        EXPECT_FALSE(d->edKJM->isEnabled()) << "disabled while automatic";
        d->ckAuto->click();
        d->edKJM->setText(QStringLiteral("x1"));
        d->BtnOk->click();
    });
    ASSERT_TRUE(ShowKJM(nullptr, U("李四"), kjm, automatic));
    EXPECT_EQ(kjm, QStringLiteral("X1"));
    EXPECT_FALSE(automatic);
}

TEST(NumberDialog, StaysWithinItsBounds)
{
    // Bounds are 1 to 20 and the start value 25 is clamped to 20. Stepping past either bound keeps
    // the value at the bound.
    TfmNumGet form(nullptr, U("场地容量上限"), 1, 20, 25);
    EXPECT_EQ(form.RzGroupBox1->title(), U("场地容量上限"));
    EXPECT_EQ(form.Value(), 20);
    form.edWord->stepUp();
    EXPECT_EQ(form.Value(), 20);
    form.edWord->setValue(1);
    form.edWord->stepDown();
    EXPECT_EQ(form.Value(), 1);

    int value = 7;
    onModal<TfmNumGet>([](TfmNumGet *d) {
        EXPECT_EQ(d->Value(), 7);
        d->edWord->setValue(30);
        d->BtnOk->click();
    });
    // The routine's wider bounds 1..65535 admit 30. A later cancel after setting 31 leaves value
    // at 30.
    ASSERT_TRUE(ShowNumGet(nullptr, U("场地容量上限"), 1, 65535, value));
    EXPECT_EQ(value, 30);
    onModal<TfmNumGet>([](TfmNumGet *d) {
        d->edWord->setValue(31);
        d->BtnCancel->click();
    });
    EXPECT_FALSE(ShowNumGet(nullptr, U("场地容量上限"), 1, 65535, value));
    EXPECT_EQ(value, 30);
}

TEST(GradeDialog, StepsOneLevelFromTheZeroGrade)
{
    // The zero grade shows empty text. One step up shows 高, and one step down from zero shows 低.
    TfmDGGet form(nullptr, U("设置优先级"), DGType::Create(TDGKind::dgkZero));
    EXPECT_TRUE(form.ed->text().isEmpty());
    form.btnUp->click();
    EXPECT_EQ(form.ed->text(), U("高"));
    const char *down[] = {"中", "低", "低↓"};
    // Stepping down from 高 shows 中, then 低, then 低↓. ToUOS of the grade matches the text at each
    // step.
    for (const char *expected : down) {
        form.btnDown->click();
        EXPECT_EQ(form.ed->text(), U(expected));
        EXPECT_EQ(form.DG().ToUOS(), U(expected));
    }

    TfmDGGet fromZero(nullptr, U("设置优先级"), DGType::Create(TDGKind::dgkZero));
    fromZero.btnDown->click();
    EXPECT_EQ(fromZero.ed->text(), U("低"));
}

TEST(GradeDialog, KeepsTheGradeWithinItsRange)
{
    // From 0, 200 clicks stop at ±MaxLevels. A start of 200, beyond the range, ignores up and
    // steps down normally (3 clicks give 197). -200 moves up to -199.
    const struct {
        int start;
        bool up;
        int clicks;
        int expectedN;
    } cases[] = {
        {0, true, 200, TfmDGGet::MaxLevels},
        {0, false, 200, -TfmDGGet::MaxLevels},
        // A grade that came from elsewhere beyond the range moves back only.
        {200, true, 3, 200},
        {200, false, 3, 197},
        {-200, true, 1, -199},
    };
    for (const auto &c : cases) {
        DGType g;
        g.SetN(c.start);
        TfmDGGet form(nullptr, U("设置优先级"), g);
        for (int i = 0; i < c.clicks; ++i)
            (c.up ? form.btnUp : form.btnDown)->click();
        EXPECT_EQ(form.DG().n, c.expectedN) << c.start << (c.up ? " up" : " down");
    }

    DGType top;
    // At the top level, up is disabled and down stays enabled, and the grade's Value stays finite.
    top.SetN(TfmDGGet::MaxLevels);
    TfmDGGet form(nullptr, U("设置优先级"), top);
    EXPECT_FALSE(form.btnUp->isEnabled());
    EXPECT_TRUE(form.btnDown->isEnabled());
    EXPECT_TRUE(std::isfinite(form.DG().Value));

    DGType dg = DGType::Create(TDGKind::dgk中);
    // Cancel after a step up leaves the grade at 中.
    onModal<TfmDGGet>([](TfmDGGet *d) {
        d->btnUp->click();
        d->BtnCancel->click();
    });
    EXPECT_FALSE(ShowDGGet(nullptr, U("设置优先级"), dg));
    EXPECT_EQ(dg.ToUOS(), U("中"));
    // Two steps up from 中 with OK give 高↑.
    onModal<TfmDGGet>([](TfmDGGet *d) {
        d->btnUp->click();
        d->btnUp->click();
        d->BtnOk->click();
    });
    ASSERT_TRUE(ShowDGGet(nullptr, U("设置优先级"), dg));
    EXPECT_EQ(dg.ToUOS(), U("高↑"));
}

TEST(EditorWindows, TheShellAsksForTextThroughTheTextDialog)
{
    // The scopes restore the hooks and the pick and desk sources when the test ends, since the
    // registration replaces them.
    ScopedWindowHooks scope{TWindowHooks{}};
    // What the registration installs goes with the test.
    ScopedPickSource picks{nullptr};
    ScopedPKDeskSource desk{nullptr};
    RegisterEditorWindows();
    ASSERT_TRUE(windowHooks().ShowStringForm);
    QString text;
    onModal<TStringForm>([](TStringForm *d) {
        EXPECT_EQ(d->windowTitle(), U("请输入新密码"));
        EXPECT_EQ(d->Edit1->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(d->btn_ok->isEnabled()) << "empty allowed";
        d->Edit1->setText(QStringLiteral("n3w"));
        d->btn_ok->click();
    });
    // The hook takes the echo character before the allow-empty flag. With allow-empty true, OK is
    // enabled on the empty text, and the typed text comes back on OK.
    ASSERT_TRUE(windowHooks().ShowStringForm(nullptr, U("请输入新密码"), text, u'*', true));
    EXPECT_EQ(text, QStringLiteral("n3w"));
}
