/*
 * Builds the shared layouts of the editor dialogs. LayOutListWindow stacks a title strip over a
 * row that holds a stretching list and a fixed-width panel, and returns the parts that
 * AddPanelButton then fills. LayOutBoxOverRow stacks a stretching box over a row of buttons, and
 * SetFlowing makes a list wrap its entries. Each layout call installs a new top-level layout on
 * the dialog, and Qt allows a widget only one, so a dialog takes one of the two calls, not both.
 */
#include "editors/list_window.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pk {

TListWindowParts LayOutListWindow(QDialog *d, const QString &title, QWidget *list, int panelWidth)
{
    d->setWindowTitle(title);
    auto *lbTitle = new QLabel(title, d);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont titleFont(QStringLiteral("黑体"));
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    lbTitle->setFont(titleFont);
    auto *top = new QWidget(d);
    top->setFixedHeight(33);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(10, 0, 10, 0);
    topLayout->addWidget(lbTitle);
    topLayout->addStretch();

    auto *panel = new QWidget(d);
    panel->setFixedWidth(panelWidth);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(7, 10, 8, 10);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 0, 0, 10);
    // Stretch 1 gives the list all the spare width, so the panel keeps panelWidth as the dialog
    // grows.
    body->addWidget(list, 1);
    body->addWidget(panel);
    auto *layout = new QVBoxLayout(d);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addLayout(body, 1);
    return {lbTitle, panel, panelLayout};
}

QPushButton *AddPanelButton(const TListWindowParts &parts, const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, parts.panel);
    b->setObjectName(name);
    // The width is read from the panel's fixed width set in LayOutListWindow; with panelWidth 120
    // each button is 105 pixels wide.
    b->setFixedWidth(parts.panel->width() - 15);
    b->setAutoDefault(false);
    parts.panelLayout->addWidget(b);
    return b;
}

QHBoxLayout *LayOutBoxOverRow(QDialog *d, QWidget *box, QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first, so OK and Cancel sit at the right, and widgets inserted at index 0
    // land at the left of the stretch.
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    auto *layout = new QVBoxLayout(d);
    layout->addWidget(box, 1);
    layout->addLayout(row);
    return row;
}

void SetFlowing(QListWidget *lv)
{
    lv->setViewMode(QListView::ListMode);
    lv->setFlow(QListView::LeftToRight);
    lv->setWrapping(true);
    // Adjust lays the entries out again on each resize, so the rows wrap at the list's current
    // width.
    lv->setResizeMode(QListView::Adjust);
}

} // namespace pk
