/*
 * Implements the helpers the constraint editors share: the current calendar or a fault, fonts and
 * colour swatches, the level colours and captions, and the setup of TDayPeriodPicker from a
 * TCalen. The picker setups install lambdas that capture a pointer to the calendar and index its
 * day and hour arrays with the picker's indices. As a result, the calendar must outlive the
 * picker's use of those callbacks.
 */
#include "constraints/constraint_common.h"

#include "app/widgets/day_period_picker.h"
#include "core/calendar.h"
#include "core/current_task.h"
#include "core/fault.h"

#include <QLabel>
#include <QMenu>

#include <charconv>

namespace pk {

// Gives the current calendar, or raises a fault tagged with `where` when there is none.
TCalen &editorCalen(const char *where)
{
    TCalen *calen = currentCalen();
    if (!calen)
        raise(where);
    return *calen;
}

QFont editorFont(const QString &family, int pointSize, bool bold)
{
    QFont f(family);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

QLabel *ColourSwatch(QWidget *parent, const QColor &colour)
{
    auto *l = new QLabel(parent);
    l->setFixedSize(14, 14);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colour);
    l->setPalette(p);
    return l;
}

// Any level other than Y and R, eNull included, falls to the allowed colour.
QColor notScheduledColour(EType level)
{
    switch (level) {
    case EType::Y: return colours::kAvoid;
    case EType::R: return colours::kForbidden;
    default: return colours::kAllowed;
    }
}

QString notScheduledCaption(EType level)
{
    switch (level) {
    case EType::Y: return QStringLiteral("不排");
    case EType::R: return QStringLiteral("!不排");
    default: return QString();
    }
}

// For example "不排" with 3 exceptions gives "不排-3"; zero or a negative count returns the caption
// unchanged.
QString withExceptionCount(const QString &caption, int exceptions)
{
    return exceptions > 0 ? caption + u'-' + QString::number(exceptions) : caption;
}

namespace {

// Day captions use the day's Title when dayTitles is set, else its ID; hour captions always use
// the hour's ID.
void SetUpCaptions(TDayPeriodPicker &picker, const TCalen &calen, bool dayTitles)
{
    const TCalen *c = &calen;
    picker.DayCaption = [c, dayTitles](int d) {
        const TDay *day = c->ArrayDays()[d];
        return dayTitles ? day->Title : QString(day->ID);
    };
    picker.HourCaption = [c](int h) { return c->ArrayHours()[h]->ID(); };
}

} // namespace

void SetUpFittedPicker(TDayPeriodPicker &picker, const TCalen &calen)
{
    picker.SetFitted(calen.NUM_D(), calen.NUM_H(), 60, 40);
    SetUpCaptions(picker, calen, true);
    const TCalen *c = &calen;
    picker.HasCell = [c](int d, int h) { return c->CheckWork_DH(d, h); };
    // The hour reports whether a line follows it and its colour as an RGB value; no line returns
    // false and leaves colour untouched.
    picker.LineAfterHour = [c](int h, QColor &colour) {
        unsigned rgb = 0;
        if (!c->ArrayHours()[h]->Check是否绘制后隔线(rgb))
            return false;
        colour = QColor::fromRgb(rgb);
        return true;
    };
    picker.DayHeadHint = QStringLiteral("双击反选设置当天的各节次");
    picker.HourHeadHint = QStringLiteral("双击反选设置各天的同节次");
}

void SetUpStripPicker(TDayPeriodPicker &picker, const TCalen &calen, int dayWidth)
{
    picker.SetFixed(calen.NUM_D(), calen.NUM_H(), 50, 25, dayWidth, 25);
    SetUpCaptions(picker, calen, false);
    const TCalen *c = &calen;
    // Unlike the fitted picker's HasCell, every day-period is drawn here, and only working ones
    // respond.
    picker.CellReacts = [c](int d, int h) { return c->CheckWork_DH(d, h); };
}

int StripDayWidthFor(int panelWidth, int days) { return picker_geometry::StripDayWidth(panelWidth, days); }

// Fixed format with no precision gives the shortest text that reads back to the same float; 128
// chars holds any float in fixed form. On failure the number falls back to Qt's default text.
QString PlainDecimal(float v)
{
    char buf[128];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QString::number(double(v));
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

// popup returns at once, unlike exec.
void PopupMenu(QMenu *menu, const QPoint &globalPos) { menu->popup(globalPos); }

} // namespace pk
