#pragma once

#include "core/notifier.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs fn on the next modal dialog of type T once it is shown (an entry
// routine's exec() is waiting then). The dialog must be closed by fn or by
// a later step, or the test hangs; a dialog of another type fails the test.
template <typename T>
void onModal(std::function<void(T *)> fn, int triesLeft = 10000)
{
    QTimer::singleShot(0, [fn, triesLeft] {
        QWidget *w = QApplication::activeModalWidget();
        if (auto *d = dynamic_cast<T *>(w); d && d->isVisible()) {
            fn(d);
            return;
        }
        if (triesLeft == 0) {
            ADD_FAILURE() << "no modal dialog of the expected type appeared";
            if (auto *other = qobject_cast<QDialog *>(w))
                other->reject();
            return;
        }
        onModal<T>(fn, triesLeft - 1);
    });
}

// The messages shown while it lives.
struct Messages {
    pk::RecordingNotifier recorder;
    pk::ScopedNotifier scope{&recorder};

    int Count() const { return static_cast<int>(recorder.messages.size()); }
    QString Last() const { return recorder.messages.empty() ? QString() : recorder.messages.back().text; }
    QString LastCaption() const { return recorder.messages.empty() ? QString() : recorder.messages.back().caption; }
    pk::RecordingNotifier::Kind LastKind() const { return recorder.messages.back().kind; }
};

// Replaces the edit's text as typing does (so textEdited fires); QTest's key
// clicks know no Chinese.
inline void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    if (text.isEmpty())
        edit->del();
    else
        edit->insert(text);
}

// A double click as the window system delivers it: a click, then the
// double-click event (QTest sends the latter alone to a widget).
inline void DoubleClick(QWidget *w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

inline QString U(const char *utf8) { return QString::fromUtf8(utf8); }
