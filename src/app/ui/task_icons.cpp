/*
 * Paints a transparent 16-pixel square with a centred 12-pixel disc, green for index 1 and grey
 * for index 0; any other index gets an empty icon.
 */
#include "app/ui/task_icons.h"

#include <QPainter>
#include <QPixmap>

namespace pk {

QIcon TaskImage(int index)
{
    if (index != 0 && index != 1)
        return QIcon();
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(index == 1 ? QColor(0, 160, 0) : QColor(160, 160, 160));
    p.drawEllipse(QRectF(2, 2, 12, 12));
    p.end();
    return QIcon(picture);
}

} // namespace pk
