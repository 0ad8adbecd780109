#pragma once

#include "core/arrayex.h"

#include <QString>
#include <QStringList>

namespace pk {

// A check's report of a refused user action: a keynote and the offending
// items. Empty means nothing is wrong. The caller shows it with Dialog.
struct TError2 {
    QString Keynote;
    QStringList Details;

    void SetKeynote(const QString &text) { Keynote = text; }
    void AddDetail(const QString &text) { Details.append(text); }
    // Adds the detail item + ":" + comment.
    void Add(const QString &item, const QString &comment) { Details.append(item + u':' + comment); }
    int DetailCount() const { return static_cast<int>(Details.size()); }
    bool IsEmpty() const { return Keynote.isEmpty() && Details.isEmpty(); }
    bool Checked() const { return !IsEmpty(); }
    // The keynote; with details, ":" and each detail on its own line (CR LF).
    QString Text() const;
    // Shows Text as an error through the installed notifier.
    void Dialog(const QString &caption = QString()) const;
};

// One error line: item ":" comment.
struct TError {
    QString Value;

    static TError Create(const QString &item, const QString &comment)
    {
        TError e;
        e.Write(item, comment);
        return e;
    }
    void Write(const QString &item, const QString &comment) { Value = item + u':' + comment; }
    QString ToString() const { return Value; }
    friend bool operator==(const TError &a, const TError &b) { return a.Value == b.Value; }
};

struct TErrors {
    TArrayEx<TError> Items;

    void Add(const QString &item, const QString &comment) { Items.Append(TError::Create(item, comment)); }
    int Count() const { return Items.size(); }
    bool IsEmpty() const { return Items.isEmpty(); }
    // The lines joined by CR LF.
    QString ToText() const;
    void Dialog(const QString &caption = QString()) const;
};

} // namespace pk
