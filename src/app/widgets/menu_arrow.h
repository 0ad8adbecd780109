#pragma once

#include <QStringList>

class QToolButton;

namespace pk {

// A tool button whose menu has no part of its own draws the menu's arrow at
// its right end, over the text it centres in the whole button: a button only
// as wide as its text has the arrow on the text's last character. Makes the
// button wide enough that each of texts (the captions it may show) keeps the
// arrow's room on either side.
void KeepTextClearOfMenuArrow(QToolButton *button, const QStringList &texts);

} // namespace pk
