#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QTableWidget;

namespace pk {

// The text dialog in writing mode: caption = prompt, an editable memo filled
// with the lines, 确定 and 取消, no system menu.
class TTextForm : public QDialog {
public:
    TTextForm(QWidget *owner, const QString &prompt, const QStringList &lines);

    QPlainTextEdit *Memo() const { return m_memo; }
    QStringList Lines() const;

private:
    QPlainTextEdit *m_memo;
};

// On 确定 the memo's lines replace lines and the answer is true.
bool ShowTextWrite(QWidget *owner, const QString &prompt, QStringList &lines);

// "日次设置": one row per day of the current task's calendar with its
// one-character ID and its title; 确定 stores both for every day.
class TfmDayLabels : public QDialog {
public:
    explicit TfmDayLabels(QWidget *owner);

    QTableWidget *Grid() const { return m_grid; }

private:
    void confirm();

    QTableWidget *m_grid;
};

void ShowDayLabels(QWidget *owner);

// The task-label dialog (a hidden menu item): lists nothing and keeps nothing.
void ShowTaskLabels(QWidget *owner);
bool AskTaskLabel(QWidget *owner);

// The administrator's export options: two boxes, nothing stored (the export
// reads the account's own choices).
void ShowXlsExportOptions(QWidget *owner);

} // namespace pk
