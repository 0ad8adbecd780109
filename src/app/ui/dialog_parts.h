#pragma once

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace pk {

// A dialog button named after its caption (tests and hooks find it by
// name), never pressed by Enter unless it is made the default.
QPushButton *DialogButton(const QString &caption, QWidget *parent);
// 确定 (default) and 取消 at the right. 确定 runs confirm through RunCommand
// when given (confirm accepts the dialog itself), else accepts.
QHBoxLayout *OkCancelRow(QDialog *dialog, const std::function<void()> &confirm = {});
// The folder of the running executable: where the file dialogs open.
QString ExecutableFolder();

} // namespace pk
