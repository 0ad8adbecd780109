/*
 * Provides a spin box for a number per week that steps in multiples of 1/W, and the dialog that
 * edits a TRuleGate with it. The dialog shows the gate's NWant divided by W and returns the typed
 * number times W. When the text is left as it was shown, it returns the original NWant unchanged.
 * EditRuleGate runs the dialog modally and copies the relation, number and level back only when it
 * is accepted.
 */
#include "constraints/gate_dialog.h"

#include "constraints/constraint_common.h"
#include "core/calendar.h"
#include "core/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace pk {

namespace {
// The per-week cap that Parse, stepBy, validate and stepEnabled all apply.
constexpr double kMaxPerWeek = 100;
// The relation's first character is what GetRGMode stores as the gate's Mode.
const QString kModes[] = {QStringLiteral("≥"), QStringLiteral("="), QStringLiteral("≤")};
} // namespace

// A week count below 1 is taken as 1, so dividing and multiplying by FWeeks stay defined.
TWeekNumberSpin::TWeekNumberSpin(QWidget *parent, int weeks) : QAbstractSpinBox(parent), FWeeks(std::max(1, weeks))
{
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
}

// Accepts a finite number from 0 to 100 whose product with W is whole within 1e-9. With W = 2,
// "2.5" is 5 steps and passes, but "2.3" is 4.6 steps and is refused.
std::optional<double> TWeekNumberSpin::Parse(const QString &text) const
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > kMaxPerWeek)
        return std::nullopt;
    const double steps = v * FWeeks;
    if (std::abs(steps - std::round(steps)) > 1e-9)
        return std::nullopt;
    return v;
}

std::optional<double> TWeekNumberSpin::Value() const { return Parse(text()); }

void TWeekNumberSpin::SetValue(std::optional<float> value)
{
    lineEdit()->setText(value ? PlainDecimal(*value) : QString());
}

// Text that is not a number counts as 0. With W = 2 and "1.3", at is 2.6: up gives floor 2 + 1 =
// 3, so 1.5, and down gives ceil 3 − 1 = 2, so 1. The result is clamped to 0..100.
void TWeekNumberSpin::stepBy(int steps)
{
    bool ok = false;
    double v = text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        v = 0;
    // From a number between steps the first step lands on a whole step.
    const double at = v * FWeeks;
    double next = steps > 0 ? std::floor(at + 1e-9) + steps : std::ceil(at - 1e-9) + steps;
    next = std::clamp(next / FWeeks, 0.0, kMaxPerWeek);
    lineEdit()->setText(QString::number(next));
}

// Only checks the form: up to three digits, plus one decimal when W > 1. Whether the number is a
// whole number of steps is left to Parse when OK is pressed.
QValidator::State TWeekNumberSpin::validate(QString &input, int &) const
{
    if (input.trimmed().isEmpty())
        return QValidator::Acceptable;
    // One decimal where halves exist, none in a one-week cycle.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,3}$"));
    static const QRegularExpression tenths(QStringLiteral("^\\d{1,3}(\\.\\d?)?$"));
    if (!(FWeeks > 1 ? tenths : whole).match(input).hasMatch())
        return QValidator::Invalid;
    if (input.toDouble() > kMaxPerWeek)
        return QValidator::Invalid;
    return input.endsWith(u'.') ? QValidator::Intermediate : QValidator::Acceptable;
}

// A blank or unreadable text can still step up, from 0; stepping down needs a number above 0.
QAbstractSpinBox::StepEnabled TWeekNumberSpin::stepEnabled() const
{
    bool ok = false;
    const double v = text().trimmed().toDouble(&ok);
    StepEnabled r = StepNone;
    if (!ok || v < kMaxPerWeek)
        r |= StepUpEnabled;
    if (ok && v > 0)
        r |= StepDownEnabled;
    return r;
}

TFM班科上课节数要求::TFM班科上课节数要求(QWidget *owner, const TRuleGate &initRG)
    : QDialog(owner), FWeeks(std::max(1, editorCalen("TFM班科上课节数要求.Create").NUM_W())), FInitRG(initRG)
{
    setWindowTitle(QString());
    setMinimumSize(288, 149);

    auto *layout = new QVBoxLayout(this);
    RzGroupBox1 = new QGroupBox(QStringLiteral("指定时间范围上课节数要求"), this);
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(16);
    title.setBold(true);
    RzGroupBox1->setFont(title);
    auto *inner = new QVBoxLayout(RzGroupBox1);
    auto *number = new QHBoxLayout;
    ed要求关系 = new QComboBox(RzGroupBox1);
    for (const QString &m : kModes)
        ed要求关系->addItem(m);
    // No relation is chosen until an enabled gate supplies one, so BtnOkClick can insist on a
    // choice.
    ed要求关系->setCurrentIndex(-1);
    ed要求节数 = new TWeekNumberSpin(RzGroupBox1, FWeeks);
    number->addWidget(ed要求关系);
    number->addWidget(ed要求节数, 1);
    inner->addLayout(number);
    ckR = new QCheckBox(QStringLiteral("必须严格遵循(哪怕影响整体排课质量)"), RzGroupBox1);
    inner->addWidget(ckR);
    // The group box's bold title font passes to its children, so the two inputs are set back to
    // non-bold.
    for (QWidget *w : {static_cast<QWidget *>(ed要求关系), static_cast<QWidget *>(ed要求节数)}) {
        QFont f = w->font();
        f.setBold(false);
        w->setFont(f);
    }
    layout->addWidget(RzGroupBox1);

    auto *buttons = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("确定"), this);
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    if (initRG.Enabled()) {
        // A Mode not among kModes gives -1 and leaves no relation chosen.
        ed要求关系->setCurrentIndex(ed要求关系->findText(QString(initRG.Mode)));
        // For example NWant 5 in a two-week cycle shows 2.5.
        ed要求节数->SetValue(initRG.NWant / float(FWeeks));
        ckR->setChecked(initRG.Level == EType::R);
    } else
        ed要求节数->SetValue(std::nullopt);
    // Taken after SetValue, so an untouched field compares equal in GetRGNWant and BtnOkClick.
    FInitText = ed要求节数->text();
}

QChar TFM班科上课节数要求::GetRGMode() const
{
    const QString t = ed要求关系->currentText();
    return t.isEmpty() ? QChar() : t.front();
}

float TFM班科上课节数要求::GetRGNWant() const
{
    // With W = 3 and NWant 2, the field shows 0.6666667, which Parse refuses. Unchanged text
    // therefore returns 2 instead of 0.
    if (FInitRG.Enabled() && ed要求节数->text() == FInitText)
        return FInitRG.NWant;
    // Blank or refused text gives 0; BtnOkClick keeps the dialog from being accepted that way.
    return float(ed要求节数->Value().value_or(0) * FWeeks);
}

// An unchecked box always gives Y, whatever level the gate had.
EType TFM班科上课节数要求::GetRGLevel() const { return ckR->isChecked() ? EType::R : EType::Y; }

void TFM班科上课节数要求::BtnOkClick()
{
    if (ed要求关系->currentIndex() < 0) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确设定\"≥/=/≤\""));
        ed要求关系->setFocus();
        return;
    }
    // A number that is no whole number of steps is refused like a blank one,
    // unless it is the gate's own number left as it was shown.
    const QString text = ed要求节数->text().trimmed();
    const bool kept = FInitRG.Enabled() && ed要求节数->text() == FInitText;
    if (text.isEmpty() || (!kept && !ed要求节数->Value())) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确设定节数"));
        ed要求节数->setFocus();
        return;
    }
    accept();
}

// The gate is changed only on accept; on cancel it is left exactly as passed.
bool EditRuleGate(QWidget *owner, TRuleGate &rg)
{
    TFM班科上课节数要求 dialog(owner, rg);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    rg.Mode = dialog.GetRGMode();
    rg.NWant = dialog.GetRGNWant();
    rg.Level = dialog.GetRGLevel();
    return true;
}

} // namespace pk
