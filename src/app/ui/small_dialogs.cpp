/*
 * Builds the shell's small modal dialogs: a memo for editing a list of lines, a grid of the
 * current calendar's day IDs and titles, the task-label list with its entry box, and the export
 * option boxes. Each is run with exec on the stack. Only the text dialog and the day grid hand
 * anything back: the first through the caller's list, the second by writing into the calendar on
 * confirm.
 */
#include "app/ui/small_dialogs.h"

#include "app/ui/command.h"
#include "app/ui/dialog_parts.h"
#include "core/calendar.h"
#include "core/current_task.h"
#include "core/notifier.h"
#include "core/timaking.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pk {


// ---- Text dialog --------------------------------------------------------------------

TTextForm::TTextForm(QWidget *owner, const QString &prompt, const QStringList &lines)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // CustomizeWindowHint with only WindowTitleHint keeps a title bar but drops the system menu
    // and close button, so the buttons or Escape end the dialog.
    setWindowTitle(prompt);
    m_memo = new QPlainTextEdit(this);
    m_memo->setPlainText(lines.join(u'\n'));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addLayout(OkCancelRow(this));
    m_memo->setFocus();
}

QStringList TTextForm::Lines() const
{
    const QString text = m_memo->toPlainText();
    // An empty memo gives an empty list rather than the one empty line split would give; the text
    // a, newline, b gives two lines.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

bool ShowTextWrite(QWidget *owner, const QString &prompt, QStringList &lines)
{
    TTextForm form(owner, prompt, lines);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The caller's lines change only on acceptance; on cancel they stay as they were.
    lines = form.Lines();
    return true;
}

// ---- Day labels --------------------------------------------------------------------------

TfmDayLabels::TfmDayLabels(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("日次设置"));
    const TCalen *calen = currentCalen();
    // Without a current calendar the grid has no rows and confirm stores nothing.
    const int days = calen ? calen->NUM_D() : 0;
    m_grid = new QTableWidget(days, 2, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("单字标识"), QStringLiteral("日次名称")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (int d = 0; d < days; ++d) {
        const TDay *day = calen->ArrayDays()[d];
        m_grid->setItem(d, 0, new QTableWidgetItem(QString(day->ID)));
        m_grid->setItem(d, 1, new QTableWidgetItem(day->Title));
    }
    QPushButton *close = DialogButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout *buttons = OkCancelRow(this, [this] { confirm(); });
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
}

void TfmDayLabels::confirm()
{
    TCalen *calen = currentCalen();
    if (!calen)
        return;
    const auto cell = [this](int row, int column) {
        const QTableWidgetItem *item = m_grid->item(row, column);
        return item ? item->text() : QString();
    };
    // Every row is checked before any is stored: a day without an ID or a
    // title the calendar cannot store leaves all days as they were.
    for (int d = 0; d < m_grid->rowCount(); ++d) {
        const QString id = cell(d, 0).trimmed();
        // Only the first QChar of an ID is stored, so a leading surrogate would store half of a
        // character; such IDs are refused with the empty ones.
        if (id.isEmpty() || id[0].isSurrogate()) {
            notifier().information(QStringLiteral("提示"), QStringLiteral("请为第%1行填写单字标识！").arg(d + 1));
            return;
        }
        if (!TTimaking::IsStorableDayTitle(cell(d, 1))) {
            notifier().information(QStringLiteral("提示"), QStringLiteral("第%1行的日次名称不能含有逗号！").arg(d + 1));
            return;
        }
    }
    // This loop is bounded by both the grid and the calendar, so rows past the calendar's current
    // day count are not written. Only the first character of the trimmed ID is kept: "AB" stores
    // A.
    for (int d = 0; d < m_grid->rowCount() && d < calen->NUM_D(); ++d) {
        calen->SetDayID(d, cell(d, 0).trimmed()[0]);
        calen->SetDayTitle(d, cell(d, 1));
    }
    accept();
}

void ShowDayLabels(QWidget *owner)
{
    TfmDayLabels dialog(owner);
    dialog.exec();
}

// ---- Task labels ---------------------------------------------------------------------------

bool AskTaskLabel(QWidget *owner)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("任务标签"));
    auto *edit = new QLineEdit(QStringLiteral("【字段名】内容"), &dialog);
    auto *split = new QCheckBox(QStringLiteral("字段-内容"), &dialog);
    split->setChecked(true);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(split);
    layout->addLayout(OkCancelRow(&dialog));
    return dialog.exec() == QDialog::Accepted;
}

void ShowTaskLabels(QWidget *owner)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("任务标签"));
    auto *list = new QListWidget(&dialog);
    QPushButton *add = DialogButton(QStringLiteral("新建"), &dialog);
    QPushButton *remove = DialogButton(QStringLiteral("删除"), &dialog);
    QPushButton *close = DialogButton(QStringLiteral("关闭"), &dialog);
    // The add button runs AskTaskLabel inside RunCommand, with this dialog as its owner.
    QObject::connect(add, &QPushButton::clicked, &dialog, [&dialog] { RunCommand([&dialog] { AskTaskLabel(&dialog); }); });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("【字段名】内容"), &dialog));
    layout->addWidget(list);
    layout->addLayout(buttons);
    dialog.exec();
}

// ---- Export options -------------------------------------------------------------------------

void ShowXlsExportOptions(QWidget *owner)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("课表输出是否包含教师"));
    // Both boxes start unchecked each time the dialog opens.
    auto *overall = new QCheckBox(QStringLiteral("班级总课表输出包含"), &dialog);
    auto *single = new QCheckBox(QStringLiteral("班级分课表输出包含"), &dialog);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("输出表格中是否包含教师姓名"), &dialog));
    layout->addWidget(overall);
    layout->addWidget(single);
    layout->addLayout(OkCancelRow(&dialog));
    dialog.exec();
}

} // namespace pk
