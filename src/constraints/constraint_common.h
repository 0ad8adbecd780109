#pragma once

// What the constraint editors share: the level colours and captions, the
// calendar as the pickers show it, the set arithmetic of member pickers and
// the plain decimal text of weights and numbers.

#include "core/enums.h"
#include "editors/pickers.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <type_traits>

class QLabel;
class QMenu;
class QPoint;
class QWidget;

namespace pk {

class TCalen;
class TDayPeriodPicker;
class TObject;

namespace colours {
inline const QColor kAllowed{0x00, 0xFF, 0x00};
inline const QColor kAvoid{0xFF, 0xFF, 0x00};
inline const QColor kForbidden{0xFF, 0x00, 0x00};
inline const QColor kSilver{0xC0, 0xC0, 0xC0};
// A course cell that follows the general table.
inline const QColor kFollows{0x80, 0x80, 0x80};
// Every cell while the window has no master: nothing can be edited.
inline const QColor kNoMaster{0xD4, 0xD4, 0xD4};
inline const QColor kPanel{0xF2, 0xF7, 0xFB};
// The outline of a control under the mouse, and of a selected one.
inline const QColor kOutlineHover{0x00, 0x00, 0xFF};
inline const QColor kOutlineSelected{0x00, 0x00, 0x80};
} // namespace colours

// The current task's calendar; the fault `where` when there is none.
TCalen &editorCalen(const char *where);

// A font of that family and point size.
QFont editorFont(const QString &family, int pointSize, bool bold = false);

// A small square of the colour, the legend beside a level's radio button.
QLabel *ColourSwatch(QWidget *parent, const QColor &colour);

// The not-scheduled level's cell colour and caption: G green without a
// caption, Y yellow "不排", R red "!不排".
QColor notScheduledColour(EType level);
QString notScheduledCaption(EType level);
// The caption followed by "-" and the count of excepted members, when any.
QString withExceptionCount(const QString &caption, int exceptions);

// The fitted picker of the not-scheduled editors: day row 40 high, period
// column 60 wide, cells for working day-periods only, the day titles and
// period labels of the task, the breaks of the day as lines, and the heads'
// hints.
void SetUpFittedPicker(TDayPeriodPicker &picker, const TCalen &calen);

// The strip picker of the requirement editors: period strip 50 wide, day
// strip 25 high, cells dayWidth × 25 one pixel apart, every day-period a
// cell, only working ones reacting.
void SetUpStripPicker(TDayPeriodPicker &picker, const TCalen &calen, int dayWidth);
// The day width that fits a picker panel of that width.
int StripDayWidthFor(int panelWidth, int days);

// Makes `current` the set `chosen` one member at a time: first removes, in
// current's order, each member not chosen, then adds, in chosen's order,
// each chosen member not current. Nothing is called for a member on both
// sides, so operations that refuse an unchanged value are never asked.
template <typename T>
void SyncMembers(const QList<T *> &current, const QList<T *> &chosen, const std::function<void(T *)> &remove,
                 const std::function<void(T *)> &add)
{
    const QList<T *> before = current; // the operations may change current
    for (T *m : before)
        if (!chosen.contains(m))
            remove(m);
    for (T *m : chosen)
        if (!before.contains(m))
            add(m);
}

// The same members, order and repetition ignored.
template <typename T>
bool SameMembers(const QList<T *> &a, const QList<T *> &b)
{
    for (T *m : a)
        if (!b.contains(m))
            return false;
    for (T *m : b)
        if (!a.contains(m))
            return false;
    return true;
}

template <typename T>
QList<TObject *> AsObjects(const QList<T *> &items)
{
    QList<TObject *> r;
    r.reserve(items.size());
    for (T *item : items)
        r.append(item);
    return r;
}

template <typename T>
QList<T *> AsItems(const QList<TObject *> &objects)
{
    if constexpr (std::is_same_v<T, TObject>) {
        return objects;
    } else {
        QList<T *> r;
        r.reserve(objects.size());
        for (TObject *o : objects)
            if (auto *t = dynamic_cast<T *>(o))
                r.append(t);
        return r;
    }
}

// Lets the user choose members with the multi-choice picker (at least
// minCount), starting from `current`, and makes the change one member at a
// time as SyncMembers does. False when the user cancels or keeps the same
// members, or when `stillShown` says the window no longer shows what it
// asked about.
template <typename T>
bool PickMembers(QWidget *owner, const QString &title, TDim dim, TFormKind kind, TObject *master, int minCount,
                 const QList<T *> &current, const std::function<void(T *)> &remove,
                 const std::function<void(T *)> &add, const std::function<bool()> &stillShown = {})
{
    const QList<T *> before = current; // the operations may change current
    QList<TObject *> chosen = AsObjects(before);
    if (!ShowCBTRSelects(owner, title, dim, kind, master, minCount, 0, {}, chosen))
        return false;
    if (stillShown && !stillShown())
        return false;
    const QList<T *> items = AsItems<T>(chosen);
    if (SameMembers(before, items))
        return false;
    SyncMembers<T>(before, items, remove, add);
    return true;
}

// A number as a plain decimal (no exponent), the shortest that reads back
// to the same float: 2, 0.25, 1048576, 0.0000009536743.
QString PlainDecimal(float v);

// Shows a cell menu without blocking: the action chosen runs later from
// the event loop, so a window keeps working while it is open.
void PopupMenu(QMenu *menu, const QPoint &globalPos);

} // namespace pk
