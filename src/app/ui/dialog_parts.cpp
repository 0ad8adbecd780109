#include "app/ui/dialog_parts.h"

#include "app/ui/command.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace pk {

QPushButton *DialogButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *OkCancelRow(QDialog *dialog, const std::function<void()> &confirm)
{
    QPushButton *ok = DialogButton(QStringLiteral("确定"), dialog);
    ok->setDefault(true);
    QPushButton *cancel = DialogButton(QStringLiteral("取消"), dialog);
    if (confirm)
        QObject::connect(ok, &QPushButton::clicked, dialog, [confirm] { RunCommand(confirm); });
    else
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QString ExecutableFolder() { return QCoreApplication::applicationDirPath(); }

} // namespace pk
