/*
 * Keeps one process-wide notifier pointer, falling back to a silent implementation, and provides a
 * recording notifier that logs each message with its buttons and returns preset answers.
 */
#include "core/notifier.h"

namespace pk {

namespace {

class SilentNotifier final : public Notifier {
public:
    void error(const QString &, const QString &) override {}
    void warning(const QString &, const QString &) override {}
    void information(const QString &, const QString &) override {}
    // The silent notifier answers no; questionDefaultNo and questionYesNoCancel inherit this
    // through the base defaults.
    bool question(const QString &, const QString &) override { return false; }
};

SilentNotifier g_silent;
// Not owned; null means the silent notifier is used.
Notifier *g_current = nullptr;

} // namespace

Notifier &notifier() { return g_current ? *g_current : g_silent; }

Notifier *setNotifier(Notifier *n)
{
    Notifier *previous = g_current;
    g_current = n;
    return previous;
}

void RecordingNotifier::error(const QString &caption, const QString &text)
{
    messages.push_back({Kind::Error, caption, text});
}

void RecordingNotifier::warning(const QString &caption, const QString &text)
{
    messages.push_back({Kind::Warning, caption, text});
}

void RecordingNotifier::information(const QString &caption, const QString &text)
{
    messages.push_back({Kind::Information, caption, text});
}

bool RecordingNotifier::question(const QString &caption, const QString &text)
{
    messages.push_back({Kind::Question, caption, text});
    return answer;
}

bool RecordingNotifier::questionDefaultNo(const QString &caption, const QString &text)
{
    messages.push_back({Kind::Question, caption, text, Buttons::YesNoDefaultNo});
    return answer;
}

Notifier::Answer RecordingNotifier::questionYesNoCancel(const QString &caption, const QString &text)
{
    messages.push_back({Kind::Question, caption, text, Buttons::YesNoCancel});
    // cancel takes precedence over answer; e.g. cancel true and answer true still gives Cancel.
    if (cancel)
        return Answer::Cancel;
    return answer ? Answer::Yes : Answer::No;
}

} // namespace pk
