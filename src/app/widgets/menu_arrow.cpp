/*
 * Raises a tool button's minimum width to what its widest caption needs. Each caption is measured
 * on the button itself, and the shown text is restored afterwards.
 */
#include "app/widgets/menu_arrow.h"

#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <algorithm>

namespace pk {

void KeepTextClearOfMenuArrow(QToolButton *button, const QStringList &texts)
{
    QStyleOptionToolButton opt;
    opt.initFrom(button);
    const QStyle *style = button->style();
    const int arrow = style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button);
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, button);
    const QString shown = button->text();
    int width = 0;
    for (const QString &text : texts) {
        // sizeHint follows the current text, so each caption is set in turn to be measured.
        button->setText(text);
        // The text width plus the arrow and frame on both sides keeps centred text clear of the
        // arrow.
        width = std::max({width, button->sizeHint().width(),
                          button->fontMetrics().horizontalAdvance(text) + 2 * (arrow + frame)});
    }
    button->setText(shown);
    button->setMinimumWidth(width);
}

} // namespace pk
