/*
 * Builds the small widgets the constraint editors share: a strip picker on a panel sized to hold
 * it, a filter that turns double clicks into an action, and a read-only field with a chooser
 * button. Each helper parents what it creates to the given widget, so Qt deletes it with that
 * widget.
 */
#include "constraints/editor_widgets.h"

#include "constraints/constraint_common.h"
#include "core/calendar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace pk {

namespace {

// The picker panel's width before the window fits itself to the picker.
const int kPanelWidth = 400;

// An event filter parented to the watched widget, so it is deleted with it. It swallows every
// double click, enabled or not, so the widget never sees one, and it runs the action only while
// the widget is enabled. All other events pass through.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QWidget *watched, std::function<void()> action) : QObject(watched), FAction(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        if (static_cast<QWidget *>(watched)->isEnabled())
            FAction();
        return true;
    }

private:
    std::function<void()> FAction;
};

} // namespace

TStripPanel NewStripPanel(QWidget *parent, const TCalen &calen)
{
    TStripPanel r;
    // The day width is fitted to the 400-pixel panel before the panel takes its final size.
    r.DayWidth = StripDayWidthFor(kPanelWidth, calen.NUM_D());
    r.Panel = new QWidget(parent);
    r.Panel->setAutoFillBackground(true);
    QPalette pal = r.Panel->palette();
    pal.setColor(QPalette::Window, colours::kPanel);
    r.Panel->setPalette(pal);
    // Width is one pixel more than DayWidth per day plus 49, and height 26 per period plus 24; for
    // example 5 days of width 60 give 61 × 5 + 49 = 354.
    r.Panel->setFixedSize((r.DayWidth + 1) * calen.NUM_D() + 49, 26 * calen.NUM_H() + 24);
    r.Picker = new TDayPeriodPicker(r.Panel);
    SetUpStripPicker(*r.Picker, calen, r.DayWidth);
    r.Picker->move(0, 0);
    r.Picker->setFocusPolicy(Qt::ClickFocus);
    return r;
}

// The filter's parent is the widget, so the pointer need not be kept.
void OnDoubleClick(QWidget *widget, std::function<void()> action) { new DoubleClickFilter(widget, std::move(action)); }

QLineEdit *ChooserField(QWidget *parent, QHBoxLayout *row, QToolButton *&button, std::function<void()> choose)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    row->addWidget(edit, 1);
    row->addWidget(button);
    // The lambda copies choose before the next line moves it away, so both paths keep a working
    // copy. Using edit as context drops the connection when the field goes.
    QObject::connect(button, &QToolButton::clicked, edit, [choose] { choose(); });
    OnDoubleClick(edit, std::move(choose));
    return edit;
}

} // namespace pk
