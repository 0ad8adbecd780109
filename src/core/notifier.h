#pragma once

#include <QString>
#include <vector>

namespace pk {

// How code without a window talks to the user. The GUI installs a message-box
// implementation; the command-line tool prints; tests record.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void error(const QString &caption, const QString &text) = 0;
    virtual void warning(const QString &caption, const QString &text) = 0;
    virtual void information(const QString &caption, const QString &text) = 0;
    // A yes/no question; true means yes.
    virtual bool question(const QString &caption, const QString &text) = 0;
    // A yes/no question before a command that throws work away: a plain
    // Enter answers no. Without a box of its own, as question().
    virtual bool questionDefaultNo(const QString &caption, const QString &text) { return question(caption, text); }
    // 是, 否 or 取消; without a box of its own, as question() (never cancel).
    enum class Answer { Yes, No, Cancel };
    virtual Answer questionYesNoCancel(const QString &caption, const QString &text)
    {
        return question(caption, text) ? Answer::Yes : Answer::No;
    }
};

// The installed notifier; a silent one when nothing is installed.
Notifier &notifier();
// Installs n (not owned); nullptr restores the silent one. Returns the previous.
Notifier *setNotifier(Notifier *n);

// Installs a notifier for one scope and restores the previous one after.
class ScopedNotifier {
public:
    explicit ScopedNotifier(Notifier *n) : m_previous(setNotifier(n)) {}
    ~ScopedNotifier() { setNotifier(m_previous); }
    ScopedNotifier(const ScopedNotifier &) = delete;
    ScopedNotifier &operator=(const ScopedNotifier &) = delete;

private:
    Notifier *m_previous;
};

// Keeps every message; answers questions with a preset answer.
class RecordingNotifier : public Notifier {
public:
    enum class Kind { Error, Warning, Information, Question };
    // The buttons a question offered: 是/否, 是/否 with 否 preset, 是/否/取消.
    enum class Buttons { YesNo, YesNoDefaultNo, YesNoCancel };
    struct Message {
        Kind kind;
        QString caption;
        QString text;
        Buttons buttons = Buttons::YesNo;
    };

    void error(const QString &caption, const QString &text) override;
    void warning(const QString &caption, const QString &text) override;
    void information(const QString &caption, const QString &text) override;
    bool question(const QString &caption, const QString &text) override;
    bool questionDefaultNo(const QString &caption, const QString &text) override;
    Answer questionYesNoCancel(const QString &caption, const QString &text) override;

    std::vector<Message> messages;
    bool answer = true;
    // A question with 取消 answers it while this is set, else by `answer`.
    bool cancel = false;
};

} // namespace pk
