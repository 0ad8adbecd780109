/*
 * Small parts shared by the dialogs: buttons found by their captions and a 确定/取消 row whose confirm
 * runs through RunCommand. It also has the geometry that fits a window inside a screen's available
 * area once the assumed frame kAssumedFrame is around it. RoomOnScreen gives the largest window
 * size without its frame. PlaceOnScreen centres a window of its present size on a visible owner
 * window or on the screen.
 */
#include "app/ui/dialog_parts.h"

#include "app/ui/command.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace pk {

QPushButton *DialogButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    // Otherwise a focused button in a dialog would take Enter; only the button made default with
    // setDefault answers it.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *OkCancelRow(QDialog *dialog, const std::function<void()> &confirm)
{
    QPushButton *ok = DialogButton(QStringLiteral("确定"), dialog);
    ok->setDefault(true);
    QPushButton *cancel = DialogButton(QStringLiteral("取消"), dialog);
    // If confirm throws, the message is shown and the dialog stays open, since only confirm
    // accepts it.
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

QSize RoomOnScreen(const QScreen *screen)
{
    if (!screen)
        return {};
    // Example: the frame is 5+5 wide and 35+5 high, so an available area of 1920×1040 leaves
    // 1910×1000.
    const QSize frame(kAssumedFrame.left() + kAssumedFrame.right(), kAssumedFrame.top() + kAssumedFrame.bottom());
    // expandedTo stops a screen smaller than the frame from giving a negative size.
    return (screen->availableGeometry().size() - frame).expandedTo(QSize(0, 0));
}

void PlaceOnScreen(QWidget *window, const QWidget *owner)
{
    // A hidden owner window gives no place to centre on, so the window's own screen is used.
    const QWidget *host = owner && owner->window()->isVisible() ? owner->window() : nullptr;
    const QScreen *screen = host ? host->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = QRect(QPoint(), window->size()).marginsAdded(kAssumedFrame);
    QRect placed = frame;
    placed.moveCenter(host ? host->frameGeometry().center() : room.center());
    // Inside the room, its top left corner first where it does not fit.
    placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() - frame.width() + 1)));
    placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() - frame.height() + 1)));
    // The window's own geometry, as a frame of any size goes round it.
    window->setGeometry(placed.marginsRemoved(kAssumedFrame));
}

} // namespace pk
