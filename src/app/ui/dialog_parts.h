#pragma once

#include <QMargins>
#include <QSize>
#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QScreen;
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

// The frame a window manager puts around a top-level window, as assumed
// before it has framed the window: until then no one knows its size.
inline constexpr QMargins kAssumedFrame{5, 35, 5, 5};
// The largest window, without its frame, that the screen's available area
// holds with such a frame around it.
QSize RoomOnScreen(const QScreen *screen);
// Places a top-level window that is not shown yet at its present size,
// centred on the owner's window (on the available screen without one), so
// that with the assumed frame it lies inside the screen's available area.
// The window itself is placed, not its frame: a title bar cannot end up above
// the screen whatever the window manager makes of a frame's position.
void PlaceOnScreen(QWidget *window, const QWidget *owner = nullptr);

} // namespace pk
