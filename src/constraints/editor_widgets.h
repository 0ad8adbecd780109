#pragma once

// The pieces the constraint editors build their windows from: the picker
// wired to a window's handlers, the strip picker on its panel, and the
// read-only field whose chooser opens from a "..." button or a double click.

#include "app/widgets/day_period_picker.h"

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace pk {

class TCalen;

// Wires the picker to the window's handlers of these names, those the
// window has: CellColour, CellCaption, CellClick, CellDoubleClick,
// PopupCellMenu, DayHeadDoubleClick, HourHeadDoubleClick.
template <typename W>
void ConnectPicker(TDayPeriodPicker &picker, W *w)
{
    picker.CellColor = [w](int d, int h) { return w->CellColour(d, h); };
    if constexpr (requires { w->CellCaption(0, 0); })
        picker.CellCaption = [w](int d, int h) { return w->CellCaption(d, h); };
    picker.OnCellClick = [w](int d, int h) { w->CellClick(d, h); };
    if constexpr (requires { w->CellDoubleClick(0, 0); })
        picker.OnCellDoubleClick = [w](int d, int h) { w->CellDoubleClick(d, h); };
    if constexpr (requires { w->PopupCellMenu(0, 0, QPoint()); })
        picker.OnCellRightDown = [w](int d, int h, QPoint at) { w->PopupCellMenu(d, h, at); };
    picker.OnDayHeadDoubleClick = [w](int d) { w->DayHeadDoubleClick(d); };
    picker.OnHourHeadDoubleClick = [w](int h) { w->HourHeadDoubleClick(h); };
}

// The strip picker of the requirement and exclusion editors on a panel
// that holds it exactly, its day width fitted to a 400-pixel panel.
struct TStripPanel {
    QWidget *Panel;
    TDayPeriodPicker *Picker;
    int DayWidth;
};
TStripPanel NewStripPanel(QWidget *parent, const TCalen &calen);

// Calls `action` on a double click on the enabled widget; the widget itself
// does not see the double click.
void OnDoubleClick(QWidget *widget, std::function<void()> action);

// A read-only field with a "..." button at the end of the row: the button
// and a double click on the enabled field call `choose`.
QLineEdit *ChooserField(QWidget *parent, QHBoxLayout *row, QToolButton *&button, std::function<void()> choose);

} // namespace pk
