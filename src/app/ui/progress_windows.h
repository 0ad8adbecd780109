#pragma once

#include "core/progress.h"

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

namespace pk {

// The two progress windows of long runs in the GUI thread, one instance of
// each at a time. Every step lets pending paint events through, while the
// user's input waits in the queue.

// A label with the run's title over a bar of parts done, as a percentage.
// The long runs reach it through the core routines ProgressFormShow, …
// (core/progress.h) and the sink below.
class TProgressForm : public QDialog {
public:
    TProgressForm(QWidget *owner, const QString &title, int total);

    // The one window: created by Show, advanced by Step (which lets pending
    // paint events through), emptied by Reset, freed by Close.
    static void Show(QWidget *owner, const QString &title, int total);
    static void Step(int parts);
    static void Reset();
    static void Close();
    static TProgressForm *Instance();

    QLabel *TitleLabel() const { return m_title; }
    QProgressBar *Bar() const { return m_bar; }

private:
    QLabel *m_title;
    QProgressBar *m_bar;
};

// A borderless window that is only a bar.
class TfmProgressLine : public QDialog {
public:
    TfmProgressLine(QWidget *owner, int total);

    static void Show(QWidget *owner, int total);
    static void Step(int parts);
    static void Close();
    static TfmProgressLine *Instance();

    QProgressBar *Bar() const { return m_bar; }

private:
    QProgressBar *m_bar;
};

// The progress sink that the program installs: the windows above, owned by
// the given window (the main window).
class TWindowProgressSink final : public TProgressSink {
public:
    explicit TWindowProgressSink(QWidget *owner) : m_owner(owner) {}
    void FormShow(const QString &title, int total) override;
    void FormStep(int parts) override;
    void FormReset() override;
    void FormClose() override;
    void LineShow(int total) override;
    void LineStep(int parts) override;
    void LineClose() override;

private:
    QWidget *m_owner;
};

} // namespace pk
