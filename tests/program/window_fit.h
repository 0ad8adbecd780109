#pragma once
// What the fit checks of the program's windows read: every visible button,
// label, check box, tab, grid column title (also those reached by scrolling)
// and class caption of a pool tile, in the room it is given, measured in the
// installed fonts.

#include <QString>
#include <QStringList>

class QWidget;

// Every cut text of the window, one line each.
QStringList cutTexts(QWidget *window);
