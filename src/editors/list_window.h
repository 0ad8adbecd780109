#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace pk {

// The list windows' shape: a 33-pixel strip at the top with the title (黑体,
// 16 pixels, bold), the list, and at the right a panel of buttons.
struct TListWindowParts {
    QLabel *lbTitle;
    QWidget *panel;
    QVBoxLayout *panelLayout;
};

TListWindowParts LayOutListWindow(QDialog *d, const QString &title, QWidget *list, int panelWidth);
// A button appended to the panel, 15 pixels narrower than it.
QPushButton *AddPanelButton(const TListWindowParts &parts, const QString &caption, const QString &name);

} // namespace pk
