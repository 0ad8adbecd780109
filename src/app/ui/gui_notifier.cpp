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

// A question box with 是, 否 and, when asked for, 取消; `preset` answers
// Enter, Escape the most careful choice.
int ask(const QString &caption, const QString &text, bool withCancel, QMessageBox::StandardButton preset)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, caption, text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    if (withCancel)
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(preset);
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::No);
    return box.exec();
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
    return ask(caption, text, false, QMessageBox::Yes) == QMessageBox::Yes;
}

bool TMessageBoxNotifier::questionDefaultNo(const QString &caption, const QString &text)
{
    return ask(caption, text, false, QMessageBox::No) == QMessageBox::Yes;
}

Notifier::Answer TMessageBoxNotifier::questionYesNoCancel(const QString &caption, const QString &text)
{
    switch (ask(caption, text, true, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

} // namespace pk
