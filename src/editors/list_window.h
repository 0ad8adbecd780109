#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QListWidget;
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

// A dialog of a group box over one row of controls that ends with OK and
// Cancel; the row comes back so that controls go in at its start.
QHBoxLayout *LayOutBoxOverRow(QDialog *d, QWidget *box, QPushButton *ok, QPushButton *cancel);

// Entries laid out in rows that wrap with the list's width.
void SetFlowing(QListWidget *lv);

} // namespace pk
