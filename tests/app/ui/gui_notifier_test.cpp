// Message boxes show outside text as it stands.
#include "app/ui/gui_notifier.h"
#include "ui_support.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// The text contains a tag and an entity. PlainText format means the box shows them literally
// instead of rendering them. The loop goes through error, information and warning in turn, and
// question returns true when Yes is clicked.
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

// A question before work is thrown away has 否 preset; the save prompt offers
// 取消 as well, which Escape answers.
TEST(GuiNotifier, CarefulQuestionsPresetNoAndOfferCancel)
{
    pk::TMessageBoxNotifier n;
    const QString text = QStringLiteral("确定要撤销全部已排课程吗？");
    // A careful question has exactly two buttons with No as the default, so accepting the default
    // returns false; clicking Yes returns true.
    pktest::whenModal<QMessageBox>([&](QMessageBox *box) {
        EXPECT_EQ(box->buttons().size(), 2);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        EXPECT_EQ(box->button(QMessageBox::No)->text(), QStringLiteral("否"));
        box->defaultButton()->click();
    });
    EXPECT_FALSE(n.questionDefaultNo(QStringLiteral("提示"), text));
    pktest::whenModal<QMessageBox>([&](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(n.questionDefaultNo(QStringLiteral("提示"), text));

    using Answer = pk::Notifier::Answer;
    // Each standard button should map to its Answer. The captions are sorted so the comparison
    // does not depend on button order. Escape must map to Cancel.
    const struct {
        QMessageBox::StandardButton button;
        Answer answer;
    } answers[] = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
    for (const auto &a : answers) {
        pktest::whenModal<QMessageBox>([&](QMessageBox *box) {
            QStringList captions;
            for (QAbstractButton *b : box->buttons())
                captions << b->text();
            captions.sort();
            EXPECT_EQ(captions, (QStringList{QStringLiteral("取消"), QStringLiteral("否"), QStringLiteral("是")}));
            EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
            box->button(a.button)->click();
        });
        EXPECT_EQ(n.questionYesNoCancel(QStringLiteral("提示"), QStringLiteral("是否先保存？")), a.answer);
    }
}

} // namespace
