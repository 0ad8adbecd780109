#pragma once

#include <QString>
#include <vector>

namespace pk {

// How a long run in the GUI thread shows how far it has come. The scheduler
// and the rule tuning window call the routines below; the program installs
// its progress windows, paike-cli and tests a silent or recording sink. A run
// cannot be cancelled through it: a step reports and lets the windows repaint.
//
// Two windows: the titled progress form (parts done out of a total, shown as
// a percentage) and the bare progress line. One of each at a time.
class TProgressSink {
public:
    virtual ~TProgressSink() = default;
    virtual void FormShow(const QString &title, int total) = 0;
    virtual void FormStep(int parts) = 0;
    virtual void FormReset() = 0;
    virtual void FormClose() = 0;
    virtual void LineShow(int total) = 0;
    virtual void LineStep(int parts) = 0;
    virtual void LineClose() = 0;
};

// The installed sink; a silent one when nothing is installed.
TProgressSink &progressSink();
// Installs s (not owned); nullptr restores the silent one. Returns the previous.
TProgressSink *setProgressSink(TProgressSink *s);

class ScopedProgressSink {
public:
    explicit ScopedProgressSink(TProgressSink *s) : m_previous(setProgressSink(s)) {}
    ~ScopedProgressSink() { setProgressSink(m_previous); }
    ScopedProgressSink(const ScopedProgressSink &) = delete;
    ScopedProgressSink &operator=(const ScopedProgressSink &) = delete;

private:
    TProgressSink *m_previous;
};

// The routines the long runs call, forwarding to the installed sink.
void ProgressFormShow(const QString &title, int total);
void ProgressFormStep(int parts);
void ProgressFormReset();
void ProgressFormClose();
void ProgressLineShow(int total);
void ProgressLineStep(int parts);
void ProgressLineClose();

// Shows a progress window for one scope and closes it when the scope ends,
// also when the run throws: a failed run never leaves its window behind.
class ProgressFormScope {
public:
    ProgressFormScope(const QString &title, int total) { ProgressFormShow(title, total); }
    ~ProgressFormScope() { ProgressFormClose(); }
    ProgressFormScope(const ProgressFormScope &) = delete;
    ProgressFormScope &operator=(const ProgressFormScope &) = delete;
};

class ProgressLineScope {
public:
    explicit ProgressLineScope(int total) { ProgressLineShow(total); }
    ~ProgressLineScope() { ProgressLineClose(); }
    ProgressLineScope(const ProgressLineScope &) = delete;
    ProgressLineScope &operator=(const ProgressLineScope &) = delete;
};

// Keeps the state a window would show and every call, for tests.
class RecordingProgressSink : public TProgressSink {
public:
    struct Window {
        bool shown = false;
        QString title;
        int total = 0;
        int done = 0;
    };

    void FormShow(const QString &title, int total) override;
    void FormStep(int parts) override;
    void FormReset() override;
    void FormClose() override;
    void LineShow(int total) override;
    void LineStep(int parts) override;
    void LineClose() override;

    Window form;
    Window line;
    std::vector<QString> calls; // "FormShow 正在自动排课... 12", "FormStep 1", …
};

} // namespace pk
