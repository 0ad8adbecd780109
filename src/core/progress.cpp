/*
 * Routes progress calls to one installed sink held in a process-wide pointer, and falls back to a
 * sink that ignores everything. The Progress* functions forward to whichever sink is current at
 * the moment of the call, so a sink swapped in mid-run receives only later calls.
 * RecordingProgressSink mirrors each window's state and logs each call as text.
 */
#include "core/progress.h"

namespace pk {

namespace {

class SilentProgressSink final : public TProgressSink {
public:
    void FormShow(const QString &, int) override {}
    void FormStep(int) override {}
    void FormReset() override {}
    void FormClose() override {}
    void LineShow(int) override {}
    void LineStep(int) override {}
    void LineClose() override {}
};

SilentProgressSink g_silent;
// Not owned; nullptr means the silent sink is used.
TProgressSink *g_current = nullptr;

} // namespace

TProgressSink &progressSink() { return g_current ? *g_current : g_silent; }

TProgressSink *setProgressSink(TProgressSink *s)
{
    TProgressSink *previous = g_current;
    // Returning the old pointer lets ScopedProgressSink restore it, so nested scopes unwind in
    // order.
    g_current = s;
    return previous;
}

void ProgressFormShow(const QString &title, int total) { progressSink().FormShow(title, total); }
void ProgressFormStep(int parts) { progressSink().FormStep(parts); }
void ProgressFormReset() { progressSink().FormReset(); }
void ProgressFormClose() { progressSink().FormClose(); }
void ProgressLineShow(int total) { progressSink().LineShow(total); }
void ProgressLineStep(int parts) { progressSink().LineStep(parts); }
void ProgressLineClose() { progressSink().LineClose(); }

void RecordingProgressSink::FormShow(const QString &title, int total)
{
    form = Window{true, title, total, 0};
    calls.push_back(QStringLiteral("FormShow %1 %2").arg(title).arg(total));
}

void RecordingProgressSink::FormStep(int parts)
{
    // Steps accumulate with no check against total.
    form.done += parts;
    calls.push_back(QStringLiteral("FormStep %1").arg(parts));
}

void RecordingProgressSink::FormReset()
{
    // Reset keeps title and total; only done goes back to 0.
    form.done = 0;
    calls.push_back(QStringLiteral("FormReset"));
}

void RecordingProgressSink::FormClose()
{
    // A default Window: shown is false, title is empty and both counts are 0.
    form = Window{};
    calls.push_back(QStringLiteral("FormClose"));
}

void RecordingProgressSink::LineShow(int total)
{
    line = Window{true, QString(), total, 0};
    calls.push_back(QStringLiteral("LineShow %1").arg(total));
}

void RecordingProgressSink::LineStep(int parts)
{
    line.done += parts;
    calls.push_back(QStringLiteral("LineStep %1").arg(parts));
}

void RecordingProgressSink::LineClose()
{
    line = Window{};
    calls.push_back(QStringLiteral("LineClose"));
}

} // namespace pk
