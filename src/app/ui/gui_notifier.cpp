#include "app/ui/gui_notifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pk {

namespace {

// Texts carry names from workbooks and replies from the service: shown as
// plain text, never read as markup.
void show(QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // Addresses and names in a message can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

} // namespace

void TMessageBoxNotifier::error(const QString &caption, const QString &text)
{
    show(QMessageBox::Critical, caption, text);
}

void TMessageBoxNotifier::information(const QString &caption, const QString &text)
{
    show(QMessageBox::Information, caption, text);
}

void TMessageBoxNotifier::warning(const QString &caption, const QString &text)
{
    show(QMessageBox::Warning, caption, text);
}

bool TMessageBoxNotifier::question(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    return box.exec() == QMessageBox::Yes;
}

} // namespace pk
