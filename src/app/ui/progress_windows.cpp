/*
 * Keeps at most one titled progress dialog and one borderless progress line alive, each tracked by
 * a file-level guarded pointer. Show deletes any earlier window before building a new one. Step
 * and Reset act only while that pointer is set, and Close deletes the window and clears it.
 * TWindowProgressSink forwards the core progress calls to these static members and parents each
 * new window to its owner.
 */
#include "app/ui/progress_windows.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace pk {

namespace {

// QPointer turns null by itself if the window is deleted with its parent, so Step and Reset then
// do nothing instead of touching a freed dialog.
QPointer<TProgressForm> g_form;
QPointer<TfmProgressLine> g_line;

QProgressBar *bar(int total, QWidget *parent)
{
    auto *b = new QProgressBar(parent);
    // A total of 0 would make the bar a busy indicator.
    b->setRange(0, qMax(total, 1));
    b->setValue(0);
    b->setFormat(QStringLiteral("%p%"));
    b->setTextVisible(true);
    return b;
}

void letWindowsPaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void advance(QProgressBar *b, int parts)
{
    // Clamped to the bar's range: with a total of 10, a value of 8 and parts of 5 the bar stops at
    // 10, and negative parts never take it below 0.
    b->setValue(qBound(b->minimum(), b->value() + parts, b->maximum()));
    letWindowsPaint();
}

template <class W>
void closeWindow(QPointer<W> &slot)
{
    // Deleting through data() does nothing on null, and the slot is cleared explicitly so the next
    // Show or Step sees no window.
    delete slot.data();
    slot = nullptr;
}

} // namespace

TProgressForm::TProgressForm(QWidget *owner, const QString &title, int total) : QDialog(owner)
{
    setWindowTitle(title);
    m_title = new QLabel(title, this);
    m_bar = bar(total, this);
    m_bar->setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_bar);
}

TfmProgressLine::TfmProgressLine(QWidget *owner, int total) : QDialog(owner, Qt::FramelessWindowHint)
{
    m_bar = bar(total, this);
    m_bar->setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    // Zero margins leave the frameless window as the bar alone.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
}

void TProgressForm::Show(QWidget *owner, const QString &title, int total)
{
    closeWindow(g_form);
    g_form = new TProgressForm(owner, title, total);
    g_form->show();
    letWindowsPaint();
}

void TProgressForm::Step(int parts)
{
    if (g_form)
        advance(g_form->Bar(), parts);
}

void TProgressForm::Reset()
{
    if (g_form) {
        g_form->Bar()->setValue(0);
        letWindowsPaint();
    }
}

void TProgressForm::Close() { closeWindow(g_form); }

void TfmProgressLine::Show(QWidget *owner, int total)
{
    closeWindow(g_line);
    g_line = new TfmProgressLine(owner, total);
    g_line->show();
    letWindowsPaint();
}

void TfmProgressLine::Step(int parts)
{
    if (g_line)
        advance(g_line->Bar(), parts);
}

void TfmProgressLine::Close() { closeWindow(g_line); }

TProgressForm *TProgressForm::Instance() { return g_form; }
TfmProgressLine *TfmProgressLine::Instance() { return g_line; }

void TWindowProgressSink::FormShow(const QString &title, int total) { TProgressForm::Show(m_owner, title, total); }
void TWindowProgressSink::FormStep(int parts) { TProgressForm::Step(parts); }
void TWindowProgressSink::FormReset() { TProgressForm::Reset(); }
void TWindowProgressSink::FormClose() { TProgressForm::Close(); }
void TWindowProgressSink::LineShow(int total) { TfmProgressLine::Show(m_owner, total); }
void TWindowProgressSink::LineStep(int parts) { TfmProgressLine::Step(parts); }
void TWindowProgressSink::LineClose() { TfmProgressLine::Close(); }

} // namespace pk
