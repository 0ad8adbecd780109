// Messages of the windowed program: plain text, the caption given, and the
// answer the user clicks.
#include "app/widgets/message_box_notifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs fn on the message box once it is shown.
void onBox(std::function<void(QMessageBox *)> fn)
{
    // The function is held in a shared_ptr so that each queued retry can call it again with one
    // fewer attempt left.
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [fn, attempt](int left) {
        // The box runs its own modal loop, and the timer fires inside that loop, so the box shows
        // up as the active modal widget.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            fn(box);
            return;
        }
        // Up to 10000 turns of the event loop are allowed before the test gives up and reports no
        // box.
        if (left > 0)
            QTimer::singleShot(0, [attempt, left] { (*attempt)(left - 1); });
        else
            ADD_FAILURE() << "no message box";
    };
    // Queued rather than called directly, so the first look happens only after the code under test
    // has opened its box.
    QTimer::singleShot(0, [attempt] { (*attempt)(10000); });
}

TEST(MessageBoxNotifier, ShowsOutsideTextAsPlainText)
{
    pk::MessageBoxNotifier n;
    // Markup and an entity are included so the check proves the text is shown verbatim and not
    // rendered.
    const QString text = QStringLiteral("科目名称非法:<b>语文</b>&amp;");
    onBox([&](QMessageBox *box) {
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("提示"));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->accept();
    });
    // error returns only after fn has accepted the box.
    n.error(QStringLiteral("提示"), text);
}

TEST(MessageBoxNotifier, AnswersAQuestionAsClicked)
{
    pk::MessageBoxNotifier n;
    for (bool yes : {true, false}) {
        onBox([yes](QMessageBox *box) {
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(n.question(QStringLiteral("提示"), QStringLiteral("某些节次无效，是否修正重新设置?")), yes);
    }
}

} // namespace
