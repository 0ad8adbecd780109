// Message boxes show outside text as it stands.
#include "app/ui/gui_notifier.h"
#include "ui_support.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

TEST(GuiNotifier, ShowsOutsideTextAsPlainText)
{
    pk::TMessageBoxNotifier n;
    const QString text = QStringLiteral("科目名称非法:<b>语文</b>&amp;");
    for (int kind = 0; kind < 3; ++kind) {
        pktest::whenModal<QMessageBox>([&](QMessageBox *box) {
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("提示"));
            box->accept();
        });
        if (kind == 0)
            n.error(QStringLiteral("提示"), text);
        else if (kind == 1)
            n.information(QStringLiteral("提示"), text);
        else
            n.warning(QStringLiteral("提示"), text);
    }
    pktest::whenModal<QMessageBox>([&](QMessageBox *box) {
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(n.question(QStringLiteral("提示"), text));
}

} // namespace
