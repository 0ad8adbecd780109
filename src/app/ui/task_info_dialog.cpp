/*
 * Shows the current task's basic settings read-only, beside a week grid of the whole school's
 * calendar. The dialog reads the current task and calendar once, when it is built. It fills
 * disabled fields whose object names equal their row labels, so Field can find them. The hosted
 * TInstWeekGrid lays itself out and paints from the current calendar on every paint, and uses
 * mouse tracking to outline the hovered day, period or header.
 */
#include "app/ui/task_info_dialog.h"

#include "core/array_routines.h"
#include "core/calendar.h"
#include "core/school_kind.h"
#include "model/entities/grade.h"
#include "model/inst.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pk {

namespace {

constexpr int kHourHeaderWidth = 20;
constexpr int kDayHeaderHeight = 30;
const QColor kHeaderColour(233, 241, 248);
const QColor kHoverColour(0, 0, 255);

// Fallback for a value outside the four cases: white, just as kindText gives an empty string.
QColor kindColour(QType q)
{
    switch (q) {
    case QType::正: return QColor(0, 255, 0);
    case QType::补: return QColor(0, 128, 128);
    case QType::早: return QColor(0, 128, 0);
    case QType::晚: return QColor(0, 0, 128);
    }
    return Qt::white;
}

QString kindText(QType q)
{
    switch (q) {
    case QType::正: return QStringLiteral("正");
    case QType::补: return QStringLiteral("补");
    case QType::早: return QStringLiteral("早");
    case QType::晚: return QStringLiteral("晚");
    }
    return QString();
}

QRect rectOf(const TLeftWidth &x, const TLeftWidth &y) { return QRect(x.Left, y.Left, x.Width, y.Width); }

} // namespace

TWeekGridLayout WeekGridLayout(int width, int height, int days, int hours)
{
    // No days or no periods gives an empty layout, so the paint and hover loops run zero times.
    if (days <= 0 || hours <= 0)
        return {};
    // The extent handed over leaves out one separator pixel per slot and the header less one
    // pixel: a 320-pixel width with 5 days hands over 320 - 5 - 19 = 296.
    return {SpreadSlots(width - days - (kHourHeaderWidth - 1), days, kHourHeaderWidth),
            SpreadSlots(height - hours - (kDayHeaderHeight - 1), hours, kDayHeaderHeight)};
}

TInstWeekGrid::TInstWeekGrid(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumSize(320, 220);
}

TWeekGridLayout TInstWeekGrid::Layout() const
{
    const TCalen *calen = currentCalen();
    return calen ? WeekGridLayout(width(), height(), calen->NUM_D(), calen->NUM_H()) : TWeekGridLayout{};
}

void TInstWeekGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const TCalen *calen = currentCalen();
    if (!calen)
        return;
    const TWeekGridLayout layout = Layout();

    QFont headerFont(QStringLiteral("宋体"));
    headerFont.setPointSize(9);
    QFont cellFont(QStringLiteral("黑体"));
    cellFont.setPointSize(10);
    cellFont.setBold(true);

    p.setFont(headerFont);
    for (int d = 0; d < int(layout.days.size()); ++d) {
        // Day heads stop one pixel short of the header height, leaving a gap row above the first
        // period; period heads likewise end at x = 19.
        const QRect r(layout.days[d].Left, 0, layout.days[d].Width, kDayHeaderHeight - 1);
        p.fillRect(r, kHeaderColour);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, calen->ArrayDays()[d]->Title);
    }
    for (int h = 0; h < int(layout.hours.size()); ++h) {
        const QRect r(0, layout.hours[h].Left, kHourHeaderWidth - 1, layout.hours[h].Width);
        p.fillRect(r, kHeaderColour);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, calen->ArrayHours()[h]->ID());
    }

    p.setFont(cellFont);
    for (int d = 0; d < int(layout.days.size()); ++d)
        for (int h = 0; h < int(layout.hours.size()); ++h) {
            const TDHour *dh = calen->ArrayDHours()[d][h];
            const QRect r = rectOf(layout.days[d], layout.hours[h]);
            const bool work = dh->Work();
            // dh->Qob is read only for working periods.
            p.fillRect(r, work ? kindColour(dh->Qob->Q) : QColor(192, 192, 192));
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, work ? kindText(dh->Qob->Q) : QStringLiteral("公休"));
        }

    // The breaks that matter: a line one pixel above the next period.
    for (int h = 0; h + 1 < int(layout.hours.size()); ++h) {
        unsigned colour = 0;
        // Check是否绘制后隔线 decides this per period and fills colour as an RGB value; the line lies in
        // the gap pixel above the next row, so it covers no cell.
        if (calen->ArrayHours()[h]->Check是否绘制后隔线(colour)) {
            const int y = layout.hours[h + 1].Left - 1;
            p.setPen(QColor::fromRgb(colour));
            p.drawLine(0, y, width() - 1, y);
        }
    }

    const QRect hover = hoveredRect();
    if (hover.isValid()) {
        p.setPen(kHoverColour);
        p.setBrush(Qt::NoBrush);
        // Shrinking by one keeps the right and bottom edges of the outline inside the hovered
        // rectangle.
        p.drawRect(hover.adjusted(0, 0, -1, -1));
    }
}

QRect TInstWeekGrid::hoveredRect() const
{
    const TWeekGridLayout layout = Layout();
    const int d = m_hovered.x();
    const int h = m_hovered.y();
    // A coordinate of -1 stands for a header and -2 for outside or a gap; the corner (-1, -1) and
    // any -2 give an invalid rectangle, so nothing is outlined.
    if (d < -1 || h < -1 || d >= int(layout.days.size()) || h >= int(layout.hours.size()) || (d < 0 && h < 0))
        return {};
    if (d == -1)
        return QRect(0, layout.hours[h].Left, kHourHeaderWidth - 1, layout.hours[h].Width);
    if (h == -1)
        return QRect(layout.days[d].Left, 0, layout.days[d].Width, kDayHeaderHeight - 1);
    return rectOf(layout.days[d], layout.hours[h]);
}

void TInstWeekGrid::mouseMoveEvent(QMouseEvent *event)
{
    const TWeekGridLayout layout = Layout();
    const QPoint at = event->position().toPoint();
    // Maps one coordinate to a slot: -1 inside the header band, the slot index inside a slot, and
    // -2 in a gap pixel or past the last slot; x = 10 gives -1 because 10 < 19.
    const auto find = [](const std::vector<TLeftWidth> &slots, int v, int headerEnd) {
        if (v < headerEnd)
            return -1;
        for (int i = 0; i < int(slots.size()); ++i)
            if (v >= slots[i].Left && v < slots[i].Left + slots[i].Width)
                return i;
        return -2;
    };
    const QPoint hovered(find(layout.days, at.x(), kHourHeaderWidth - 1), find(layout.hours, at.y(), kDayHeaderHeight - 1));
    // Repaints only when the hovered cell changes, not on every move.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
}

void TInstWeekGrid::leaveEvent(QEvent *)
{
    // (-2, -2) lies outside every slot, so hoveredRect returns an invalid rectangle and the
    // outline disappears.
    m_hovered = QPoint(-2, -2);
    update();
}

TfmInstSetting::TfmInstSetting(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("任务基本信息"));
    const TInst *inst = currentInst();
    const TCalen *calen = currentCalen();

    // The fields are disabled, but their values are what the dialog is for:
    // darker than the style's faint disabled grey.
    QPalette readable = palette();
    readable.setColor(QPalette::Disabled, QPalette::Text, QColor(80, 80, 80));
    readable.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(80, 80, 80));
    auto *form = new QFormLayout;
    const auto field = [&](const QString &label, const QString &value) {
        auto *edit = new QLineEdit(value, this);
        // The object name is the row label; Field finds the value by it.
        edit->setObjectName(label);
        edit->setEnabled(false);
        edit->setPalette(readable);
        // A disabled field cannot be scrolled: it shows the start of its text.
        edit->setCursorPosition(0);
        form->addRow(label, edit);
        return edit;
    };
    QLineEdit *name = field(QStringLiteral("任务名称"), inst ? inst->Name() : QString());
    {
        // As wide as the name, from 20 to 32 characters; a longer one shows
        // whole in the field's tooltip.
        const QFontMetrics metrics = name->fontMetrics();
        const int character = metrics.horizontalAdvance(QChar(0x4E2D));
        // A line edit's size hint is 17 'x' wide plus its margins and frame.
        const int frame = name->sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
        const int wanted = metrics.horizontalAdvance(name->text()) + character;
        // Example: with a 12-pixel character and a 120-pixel name, wanted is 132 and is clamped up
        // to 240, so the field gets 240 plus the frame; only names whose wanted width is over 384
        // get the tooltip.
        name->setMinimumWidth(std::clamp(wanted, 20 * character, 32 * character) + frame);
        if (wanted > 32 * character)
            name->setToolTip(name->text());
    }
    field(QStringLiteral("学校类型"), inst ? TSchoolKindHelper::ToName(inst->FSchoolKind) : QString());
    field(QStringLiteral("年级"), inst ? TGrade::GetNamesString() : QString());
    field(QStringLiteral("校区"), inst ? TXiao::GetNamesString() : QString());
    auto *cycle = new QComboBox(this);
    cycle->setObjectName(QStringLiteral("排课周期"));
    cycle->addItems({QStringLiteral("不分单双周"), QStringLiteral("区分单双周"), QStringLiteral("14天大周期")});
    // Index 1 when the calendar has two weeks, otherwise 0, which is also what is chosen when
    // there is no current calendar.
    cycle->setCurrentIndex(calen && calen->NUM_W() == 2 ? 1 : 0);
    cycle->setEnabled(false);
    cycle->setPalette(readable);
    form->addRow(QStringLiteral("排课周期"), cycle);
    // The period count of one day stage, taken from the calendar's per-stage array; empty without
    // a calendar.
    const auto stageCount = [calen](SType s) { return calen ? QString::number(calen->SArray_NOH()[s]) : QString(); };
    field(QStringLiteral("早晨节数"), stageCount(SType::M));
    field(QStringLiteral("上午节数"), stageCount(SType::A));
    field(QStringLiteral("下午节数"), stageCount(SType::P));
    field(QStringLiteral("晚上节数"), stageCount(SType::N));
    field(QStringLiteral("大课间"), calen ? calen->GetSSOfJIndexs大间() : QString());
    field(QStringLiteral("好节次"), calen ? calen->GetSSOfGH12Hours(1) : QString());
    field(QStringLiteral("最好节次"), calen ? calen->GetSSOfGH12Hours(2) : QString());
    field(QStringLiteral("教师同嫌节次"), calen ? calen->GetSSOf师同嫌Hours() : QString());

    auto *note = new QLabel(QStringLiteral("此为当前排课任务的有关基本信息。\n"
                                           "新建排课任务时，请完整填写基础数据EXCEL工作表格并正确设置有关项目。"),
                            this);
    auto *group = new QGroupBox(QStringLiteral("全校时间规划"), this);
    m_grid = new TInstWeekGrid(group);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_grid);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("关闭"));
    // Closing accepts the dialog; every field is read-only, so there is nothing to apply.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addLayout(form);
    top->addWidget(group, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(860, 480);
}

QString TfmInstSetting::Field(const QString &label) const
{
    // Line edits are tried first, then the cycle combo box, both found by object name; an unknown
    // label gives an empty string.
    if (const auto *edit = findChild<QLineEdit *>(label))
        return edit->text();
    if (const auto *box = findChild<QComboBox *>(label))
        return box->currentText();
    return QString();
}

void ShowInstSetting(QWidget *owner)
{
    // Runs modally on the stack: exec returns when the dialog closes, and the dialog is destroyed
    // with the scope.
    TfmInstSetting dialog(owner);
    dialog.exec();
}

} // namespace pk
