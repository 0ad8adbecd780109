/*
 * Gives the width a view's style leaves an item's text, with the same margin the file dialogs'
 * cell widths add.
 */
#include "app/widgets/item_text.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace pk {

int ItemTextRoom(const QStyleOptionViewItem &opt)
{
    const QWidget *view = opt.widget;
    // Without a widget, the application's style measures.
    const QStyle *style = view ? view->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).width() - 2 * margin;
}

} // namespace pk
