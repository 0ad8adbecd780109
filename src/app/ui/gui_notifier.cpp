#include "app/ui/gui_notifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pk {

namespace {

void show(QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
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
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    return box.exec() == QMessageBox::Yes;
}

} // namespace pk
