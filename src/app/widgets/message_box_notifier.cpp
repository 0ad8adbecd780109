/*
 * Implements the notifier's three calls through one modal box, built on the stack per call and
 * parented to the active window. Only question reads which button closed it.
 */
#include "app/widgets/message_box_notifier.h"

#include <QApplication>
#include <QMessageBox>

namespace pk {

namespace {

int show(QMessageBox::Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)
{
    // activeWindow() is null when no window of the program is active; the box then opens without a
    // parent.
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void MessageBoxNotifier::error(const QString &caption, const QString &text)
{
    show(QMessageBox::Critical, caption, text, QMessageBox::Ok);
}

void MessageBoxNotifier::information(const QString &caption, const QString &text)
{
    show(QMessageBox::Information, caption, text, QMessageBox::Ok);
}

bool MessageBoxNotifier::question(const QString &caption, const QString &text)
{
    // Any result but Yes, including No, gives false.
    return show(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace pk
