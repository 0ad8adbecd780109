/*
 * Modal dialogs for a new task's calendar settings: rest cells on a day-by-period grid, make-up
 * days, long breaks, good and best periods, and periods every teacher dislikes. Each dialog builds
 * its controls from the initial value, and Value() or RestCells() reads the controls back. The
 * Show… routines run the dialog with exec() and write the result into the caller's variable only
 * on 确定, returning whether they did. Check box and combo pairs share one toggling rule, and combo
 * texts are compared against the same constants that fill them.
 */
#include "wizard/calendar_dialogs.h"

#include "app/widgets/day_period_picker.h"
#include "core/calendar.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pk::wizard {

namespace {

// Each constant is both an item's caption and the text Value() compares against, so changing one
// keeps both in step.
const QString k上下午 = QStringLiteral("上下午");
const QString k仅上午 = QStringLiteral("仅上午");
const QString k仅下午 = QStringLiteral("仅下午");
const QString k好 = QStringLiteral("好");
const QString k好且最好 = QStringLiteral("好且最好");

// 确定 and 取消 under the dialog's content.
QDialogButtonBox *addOkCancel(QDialog *dialog, QVBoxLayout *layout)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

// A frame whose rows are placed at fixed positions; it grows with them.
QGroupBox *addFrame(QDialog *dialog, QVBoxLayout *layout, const QString &caption, int height)
{
    auto *frame = new QGroupBox(caption, dialog);
    // Rows are placed with setGeometry, which the layout cannot measure, so the caller computes
    // the height from its row count and pitch.
    frame->setMinimumSize(200, height);
    layout->addWidget(frame);
    return frame;
}

QFont boldFont(int points)
{
    QFont f;
    f.setBold(true);
    f.setPointSize(points);
    return f;
}

// A check box that enables its choice box: checking selects `first`,
// unchecking clears the choice.
void pairBoxes(QCheckBox *check, QComboBox *choice, int first)
{
    QObject::connect(check, &QCheckBox::toggled, choice, [choice, first](bool on) {
        choice->setEnabled(on);
        // Index -1 shows no item; Value() skips such rows anyway because their check box is
        // unchecked.
        choice->setCurrentIndex(on ? first : -1);
    });
}

} // namespace

// ---- Rest time ------------------------------------------------------------------------------

TfmNewTask公休时间::TfmNewTask公休时间(QWidget *owner, int days, const TDArray<QChar> &dayIDs,
                                     const QList<TDH> &restCells, int hoursPerDay, const TStageCounts &stages)
    : QDialog(owner), ddnum(days), 一天节数SArray(stages), 一天节数Total(hoursPerDay),
      DH作息表(TDH作息表::CreateOf公休时间(days, hoursPerDay, restCells)), DayIDArray(dayIDs)
{
    setWindowTitle(QStringLiteral("公休时间"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("公休时间设置"), this);
    title->setFont(boldFont(10));
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("(左键选择或取消,双击日次节次反选)"), this));

    // The cells share the panel; the dialog then fits the panel to them.
    const QSize panel(16 * 14 + 15 + 150, 16 * 9 + 15 + 60);
    // The panel is 16·14 + 15 + 150 = 389 by 16·9 + 15 + 60 = 219 pixels; SingleBoxCellSize
    // derives one cell size per axis from it and the day and period counts.
    XDayWidth = picker_geometry::SingleBoxCellSize(panel.width(), ddnum);
    YHourHeight = picker_geometry::SingleBoxCellSize(panel.height(), 一天节数Total);
    auto *plScrb = new QWidget(this);
    FScrb = new TDayPeriodPicker(plScrb);
    FScrb->SetFixed(ddnum, 一天节数Total, 15, 15, XDayWidth, YHourHeight);
    // Each cell takes its size plus one pixel, and the 15 matches the 15, 15 passed to SetFixed: 5
    // days of 40 pixels give 41 × 5 + 15 = 220.
    plScrb->setFixedSize((XDayWidth + 1) * ddnum + 15, (YHourHeight + 1) * 一天节数Total + 15);
    layout->addWidget(plScrb);

    FScrb->DayHeadFont.setPointSize(9);
    // Days beyond DayIDArray's length get an empty caption instead of reading out of range.
    FScrb->DayCaption = [this](int d) { return d < DayIDArray.Length() ? QString(DayIDArray[d]) : QString(); };
    FScrb->HourCaption = [this](int h) { return THour::IndexToID(一天节数SArray, h); };
    FScrb->CellColor = [this](int d, int h) {
        // Rest cells are navy with a white 休; working cells are white, so the white text colour
        // leaves them blank.
        return DH作息表.at(d, h) == T作息::息 ? QColor(0x00, 0x00, 0x80) : QColor(Qt::white);
    };
    FScrb->CellCaption = [this](int d, int h) {
        return DH作息表.at(d, h) == T作息::息 ? QStringLiteral("休") : QString();
    };
    FScrb->CellTextColor = [](int, int) { return QColor(Qt::white); };
    FScrb->CellFont = boldFont(10);
    FScrb->DayHeadHint = QStringLiteral("双击选择或反选该日次所有时点");
    FScrb->HourHeadHint = QStringLiteral("双击选择或反选该节次所有时点");
    // A click flips one cell between rest and work in DH作息表, which the colour and caption
    // callbacks read.
    FScrb->OnCellClick = [this](int d, int h) { DH作息表.作息反转AtDH(d, h); };
    FScrb->OnDayHeadDoubleClick = [this](int d) {
        // Each cell of the day is flipped separately, so a mixed day becomes its inverse rather
        // than all rest.
        for (int h = 0; h < 一天节数Total; ++h)
            DH作息表.作息反转AtDH(d, h);
    };
    FScrb->OnHourHeadDoubleClick = [this](int h) {
        for (int d = 0; d < ddnum; ++d)
            DH作息表.作息反转AtDH(d, h);
    };

    QDialogButtonBox *buttons = addOkCancel(this, layout);
    QPushButton *clear = buttons->addButton(QStringLiteral("清空选择"), QDialogButtonBox::ResetRole);
    connect(clear, &QPushButton::clicked, this, [this] { ClearSelection(); });
    // SetFixedSize fixes the dialog at its content's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmNewTask公休时间::ClearSelection()
{
    // Every cell becomes working; update() repaints because the cell callbacks read the table.
    DH作息表.Set全作();
    FScrb->update();
}

// ---- Make-up days ---------------------------------------------------------------------------

TfmNewTask补课日次::TfmNewTask补课日次(QWidget *owner, int days, const TDArray<QString> &dayTitles,
                                     const TMakeUpDays &value)
    : QDialog(owner), Fddnum(days)
{
    setWindowTitle(QStringLiteral("补课日次"));
    auto *layout = new QVBoxLayout(this);
    // 24 pixels per day row plus 36 for the caption and margins: 7 days give 204.
    QGroupBox *frame = addFrame(this, layout, QStringLiteral("哪些日次上下午专排补课"), 24 * days + 36);
    QFont font(QStringLiteral("宋体"));
    for (int d = 0; d < days; ++d) {
        auto *ck = new QCheckBox(d < dayTitles.Length() ? dayTitles[d] : QString(), frame);
        // One QFont is reused, so the point size is set before each setFont, which keeps its own
        // copy.
        font.setPointSize(9);
        ck->setFont(font);
        ck->setGeometry(11, 24 * d + 26, 55, 20);
        auto *cb = new QComboBox(frame);
        font.setPointSize(8);
        cb->setFont(font);
        cb->setGeometry(72, 24 * d + 23, 82, 22);
        cb->addItems({k上下午, k仅上午, k仅下午});
        // The stored value may be shorter than days; missing days count as neither morning nor
        // afternoon.
        const bool a = d < value.Length() && value[d][SType::A];
        const bool p = d < value.Length() && value[d][SType::P];
        ck->setChecked(a || p);
        cb->setEnabled(a || p);
        // Both halves select 上下午 (0), only A 仅上午 (1), only P 仅下午 (2), neither no item (-1).
        cb->setCurrentIndex(a && p ? 0 : a ? 1 : p ? 2 : -1);
        pairBoxes(ck, cb, 0);
        FDArray_ck.append(ck);
        FDArray_cb.append(cb);
    }
    addOkCancel(this, layout);
}

TMakeUpDays TfmNewTask补课日次::Value() const
{
    // Sized to Fddnum; unchecked days are left as constructed.
    TMakeUpDays r({Fddnum});
    for (int d = 0; d < Fddnum; ++d) {
        if (!FDArray_ck[d]->isChecked())
            continue;
        const QString choice = FDArray_cb[d]->currentText();
        // 上下午 sets both A and P, 仅上午 only A, 仅下午 only P.
        r[d][SType::A] = choice == k上下午 || choice == k仅上午;
        r[d][SType::P] = choice == k上下午 || choice == k仅下午;
    }
    return r;
}

// ---- Long breaks ---------------------------------------------------------------------------

TfmNewTask大课间::TfmNewTask大课间(QWidget *owner, const TStageCounts &stages, const QStringList &value)
    : QDialog(owner), F一天节数SArray(stages)
{
    setWindowTitle(QStringLiteral("大课间"));
    auto *layout = new QVBoxLayout(this);
    // Previous choices are matched by caption text, so a chosen break that is no longer offered is
    // dropped on 确定.
    const QStringList captions = OfferedLongBreaks(stages);
    QGroupBox *frame = addFrame(this, layout, QStringLiteral("哪些节次间隔较长"), 20 * int(captions.size()) + 30);
    for (int i = 0; i < captions.size(); ++i) {
        auto *ck = new QCheckBox(captions[i], frame);
        ck->setGeometry(15, 15 + 20 * i, 120, 18);
        ck->setChecked(value.contains(captions[i]));
        Fcklist.append(ck);
    }
    addOkCancel(this, layout);
}

QStringList TfmNewTask大课间::Value() const
{
    QStringList r;
    for (const QCheckBox *ck : Fcklist)
        if (ck->isChecked())
            r.append(ck->text());
    return r;
}

// ---- Good and best periods -----------------------------------------------------------

TfmNewTask好及最好节次::TfmNewTask好及最好节次(QWidget *owner, int morning, int afternoon, const TGoodPeriods &value)
    : QDialog(owner), F上午节数(morning), F下午节数(afternoon)
{
    setWindowTitle(QStringLiteral("教学效果好/最好的节次"));
    auto *layout = new QVBoxLayout(this);
    // One row per period of the morning and afternoon, numbered from 1.
    const int rows = morning + afternoon;
    QGroupBox *frame = addFrame(this, layout, QStringLiteral("哪些节次教学效果好(最好)"), 25 * rows + 30);
    QFont small;
    small.setPointSize(9);
    for (int k = 0; k < rows; ++k) {
        auto *ck = new QCheckBox(QString::number(k + 1), frame);
        ck->setFont(boldFont(11));
        ck->setGeometry(15, 25 * k + 20, 35, 25);
        auto *cb = new QComboBox(frame);
        cb->setFont(small);
        cb->setGeometry(50, 25 * k + 20, 95, 25);
        cb->addItems({k好, k好且最好});
        int grade = 0;
        // value holds (period number, grade) pairs and the last pair for a period wins; grade 1
        // selects 好, 2 selects 好且最好, and no pair leaves the row unchecked.
        for (const auto &[n, g] : value)
            if (n == k + 1)
                grade = g;
        ck->setChecked(grade > 0);
        cb->setEnabled(grade > 0);
        cb->setCurrentIndex(grade == 1 ? 0 : grade == 2 ? 1 : -1);
        pairBoxes(ck, cb, 0);
        FCKList.append(ck);
        FCBList.append(cb);
    }
    addOkCancel(this, layout);
}

TGoodPeriods TfmNewTask好及最好节次::Value() const
{
    TGoodPeriods r;
    for (int k = 0; k < FCKList.size(); ++k)
        if (FCKList[k]->isChecked())
            r.append({k + 1, FCBList[k]->currentText() == k好且最好 ? 2 : 1});
    return r;
}

// ---- Periods all teachers dislike ------------------------------------------------

TfmNewTask同嫌节次::TfmNewTask同嫌节次(QWidget *owner, const TStageCounts &stages, const QStringList &value)
    : QDialog(owner), F一天节数SArray(stages)
{
    setWindowTitle(QStringLiteral("都嫌弃的节次"));
    auto *layout = new QVBoxLayout(this);
    // Covers all four stages M, A, P and N, one row per period.
    const int total = stages[SType::M] + stages[SType::A] + stages[SType::P] + stages[SType::N];
    QGroupBox *frame = addFrame(this, layout, QStringLiteral("哪些节次教师都嫌弃"), 20 * total + 30);
    for (int h = 0; h < total; ++h) {
        // The period ID is both the check box text and the value Value() returns.
        const QString label = THour::IndexToID(stages, h);
        auto *ck = new QCheckBox(label, frame);
        ck->setFont(boldFont(11));
        ck->setGeometry(15, 20 + 20 * h, 100, 20);
        ck->setChecked(value.contains(label));
        FCKList.append(ck);
    }
    addOkCancel(this, layout);
}

QStringList TfmNewTask同嫌节次::Value() const
{
    QStringList r;
    for (const QCheckBox *ck : FCKList)
        if (ck->isChecked())
            r.append(ck->text());
    return r;
}

// ---- Entry routines ------------------------------------------------------------------------

bool Show公休时间(QWidget *owner, int days, const TDArray<QChar> &dayIDs, QList<TDH> &restCells, int hoursPerDay,
                  const TStageCounts &stages)
{
    // The dialog lives on the stack and is destroyed when the routine returns.
    TfmNewTask公休时间 dialog(owner, days, dayIDs, restCells, hoursPerDay, stages);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // restCells is replaced only on acceptance; a cancel leaves the caller's cells untouched.
    restCells = dialog.RestCells();
    return true;
}

bool Show补课日次(QWidget *owner, int days, const TDArray<QString> &dayTitles, TMakeUpDays &value)
{
    TfmNewTask补课日次 dialog(owner, days, dayTitles, value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.Value();
    return true;
}

bool Show大课间(QWidget *owner, const TStageCounts &stages, QStringList &value)
{
    TfmNewTask大课间 dialog(owner, stages, value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.Value();
    return true;
}

bool Show好及最好节次(QWidget *owner, int morning, int afternoon, TGoodPeriods &value)
{
    TfmNewTask好及最好节次 dialog(owner, morning, afternoon, value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.Value();
    return true;
}

bool Show同嫌节次(QWidget *owner, const TStageCounts &stages, QStringList &value)
{
    TfmNewTask同嫌节次 dialog(owner, stages, value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.Value();
    return true;
}

} // namespace pk::wizard
