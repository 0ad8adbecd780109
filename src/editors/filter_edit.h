#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

namespace pk {

// The quick-code/name filter box of the lists and pickers. Without the focus
// it shows the filter, or its prompt, in silver on a light grey; with the
// focus, navy on white. Only what the user types reaches onChange, never the
// prompt or a filter set from code.
class TFilterEdit : public QLineEdit {
public:
    TFilterEdit(const QString &prompt, QWidget *parent = nullptr);

    // The typed text with every space removed.
    QString Filter() const;
    // Empties the box (the prompt shows again) without calling onChange.
    void ClearFilter();

    std::function<void(const QString &filter)> onChange;

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void ShowIdle();
    QString FPrompt;
};

// Whether an item passes a filter: an empty filter passes everything, else
// the filter must occur in the name or the quick code, case ignored. Plain
// text: no character of the filter has a meaning of its own.
bool FilterMatches(const QString &filter, const QString &name, const QString &kjm);

} // namespace pk
