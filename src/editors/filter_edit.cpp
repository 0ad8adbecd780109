/*
 * Implements the filter box and the matching rule that the lists use. Filter returns the text with
 * its spaces removed. The focus handlers switch between the active and idle styles and normalise
 * the shown text. onChange fires only from textEdited.
 */
#include "editors/filter_edit.h"

#include "core/text_utils.h"

namespace pk {

TFilterEdit::TFilterEdit(const QString &prompt, QWidget *parent) : QLineEdit(parent), FPrompt(prompt)
{
    setObjectName(QStringLiteral("edFilter"));
    // textEdited fires only for edits the user makes, not for setText, so ClearFilter and the
    // focus handlers never reach onChange.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (onChange)
            onChange(Filter());
    });
    ShowIdle();
}

QString TFilterEdit::Filter() const { return RemoveSpaces(text()); }

void TFilterEdit::ClearFilter()
{
    setText(QString());
    // A box that has the focus keeps its active style; ShowIdle runs only when the box is idle.
    if (!hasFocus())
        ShowIdle();
}

void TFilterEdit::focusInEvent(QFocusEvent *e)
{
    setStyleSheet(QStringLiteral("QLineEdit { color: navy; background-color: white; }"));
    setPlaceholderText(QString());
    // The shown text becomes exactly what Filter returns; for example, "a b" turns into "ab" and
    // is then selected whole.
    setText(Filter());
    selectAll();
    QLineEdit::focusInEvent(e);
}

void TFilterEdit::focusOutEvent(QFocusEvent *e)
{
    // The base handler runs first, and the text is then normalised the same way as on focus-in.
    QLineEdit::focusOutEvent(e);
    setText(Filter());
    ShowIdle();
}

void TFilterEdit::ShowIdle()
{
    setStyleSheet(QStringLiteral("QLineEdit { color: #C0C0C0; background-color: #F1F0ED; }"));
    setPlaceholderText(FPrompt);
}

bool FilterMatches(const QString &filter, const QString &name, const QString &kjm)
{
    // The tests are plain substring tests; for example, the filter "ab" matches the name "XAbY".
    return filter.isEmpty() || name.contains(filter, Qt::CaseInsensitive) || kjm.contains(filter, Qt::CaseInsensitive);
}

} // namespace pk
