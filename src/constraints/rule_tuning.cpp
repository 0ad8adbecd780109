/*
 * Builds the rule tuning dialog, with one row per registered rule or per part of a parted rule.
 * Each row has an enable box, a weight field between halve, double and reset buttons, and two
 * flexibility boxes that are shown only when the rule can be strict. A row reads its starting
 * state from the task's switch and weight tables and writes only when the user acts, through the
 * task's MNT_RU operations inside Guarded. The weight field shows the bare number while focused
 * and applies the typed text when focus leaves it. ShowRuleTuning builds the dialog under a
 * progress scope of one step per rule, then runs it modally.
 */
#include "constraints/rule_tuning.h"

#include "constraints/constraint_common.h"
#include "core/fault.h"
#include "core/numeric.h"
#include "core/progress.h"
#include "core/rule.h"
#include "editors/guarded.h"
#include "model/inst.h"
#include "model/registry.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace pk {

bool ParseRuleScaling(const QString &text, float &value)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The user's locale is tried first and the C locale second, so "0,5" under a comma-decimal
    // locale and "0.5" are both accepted.
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    const std::optional<float> f = finiteFloat(v);
    // The range test is negated so that a NaN result fails too; on any failure value is left as
    // the caller passed it.
    if (!f || !(*f >= kMinRuleScaling && *f <= kMaxRuleScaling))
        return false;
    value = *f;
    return true;
}

QString RuleScalingText(float scaling)
{
    // This is an exact comparison, so only the weight 1 itself gets the bare caption; 0.5 reads as
    // "标准强度×" followed by PlainDecimal(0.5).
    if (scaling == 1.0f)
        return QStringLiteral("标准强度");
    return QStringLiteral("标准强度×") + PlainDecimal(scaling);
}

// ======================================================================
// TfmRule

TfmRule::TfmRule(QWidget *parent, const TRule &rule, int partIndex)
    : QWidget(parent), FRule(&rule), FPartIndex(partIndex)
{
    // Item() maps the part index -1 of a rule without parts to item 0, so such a rule reads and
    // checks its first item.
    const TInst &inst = taskFor("TfmRule.Create");
    const TRuleClass cls = rule.RuleClass();
    const int item = Item();
    // A part index at or past the rule's part count raises before any control is made.
    if (item >= rule.PartCount())
        pk::raise("TfmRule.Create");

    ckRule = new QCheckBox(this);
    ckRule->setText(partIndex < 0 ? rule.TitleNoParted() : rule.TitleParted(partIndex));
    // A class missing from the table, or an item missing from its list, reads as the container's
    // default value.
    ckRule->setChecked(inst.FRUEnableds.value(cls).value(item));
    btn降低 = new QPushButton(QStringLiteral("<降低"), this);
    edScaling = new QLineEdit(this);
    edScaling->installEventFilter(this);
    btn提升 = new QPushButton(QStringLiteral("提升>"), this);
    btn重置 = new QPushButton(QStringLiteral("重置"), this);
    const QFont song = editorFont(QStringLiteral("宋体"), 9);
    ck自动排课时允许灵活 = new QCheckBox(QStringLiteral("自动排课时允许灵活优化"), this);
    ck自动排课时允许灵活->setFont(song);
    ck自动排课时允许灵活->setChecked(rule.自动灵活(item));
    ck手动排课时允许灵活 = new QCheckBox(QStringLiteral("手动排课时允许灵活调整"), this);
    ck手动排课时允许灵活->setFont(song);
    ck手动排课时允许灵活->setChecked(rule.手动灵活(item));

    // Every control as wide as its text in the fonts at hand; the rows of
    // the list share one width, so the columns line up.
    ckRule->setMinimumWidth(ckRule->sizeHint().width());
    for (QPushButton *b : {btn降低, btn提升, btn重置}) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.rect = QRect(0, 0, 100, 19);
        // The padding is what the style takes around the contents of a 100-pixel-wide button: if
        // the contents rectangle is 88 wide, the padding is 12, and a 30-pixel text gives a button
        // 30 + 12 + 4 = 46 wide.
        const int padding = 100 - b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
        b->setFixedSize(b->fontMetrics().horizontalAdvance(b->text()) + padding + 4, 19);
    }
    // The field's width is fixed from a sample caption plus 12 pixels, so every row's field has
    // the same width whatever weight it shows.
    edScaling->setFixedSize(edScaling->fontMetrics().horizontalAdvance(QStringLiteral("标准强度×0.0625")) + 12, 21);
    for (QCheckBox *box : {ck自动排课时允许灵活, ck手动排课时允许灵活})
        box->setFixedSize(box->sizeHint().width(), 18);

    auto *top = new QHBoxLayout;
    top->setSpacing(2);
    top->addWidget(ckRule, 1);
    top->addSpacing(6);
    top->addWidget(btn降低);
    top->addWidget(edScaling);
    top->addWidget(btn提升);
    top->addWidget(btn重置);
    auto *flexible = new QHBoxLayout;
    flexible->setSpacing(8);
    flexible->addStretch(1);
    flexible->addWidget(ck自动排课时允许灵活);
    flexible->addWidget(ck手动排课时允许灵活);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 1, 6, 0);
    rows->setSpacing(0);
    // The stretches above and below centre the one or two lines of controls vertically in the
    // row's fixed height.
    rows->addStretch(1);
    rows->addLayout(top);
    rows->addLayout(flexible);
    rows->addStretch(1);

    ShowScaling();
    // Only rules that can be strict offer the two flexibility boxes; the row is 40 pixels high
    // with them and 30 without.
    const bool strict = CanBeStrict();
    ck自动排课时允许灵活->setVisible(strict);
    ck手动排课时允许灵活->setVisible(strict);
    setFixedHeight(strict ? 40 : 30);

    // Only the user's clicks write: the states set above are the ones read.
    connect(ckRule, &QCheckBox::clicked, this, [this](bool on) { ckRuleClick(on); });
    connect(ck自动排课时允许灵活, &QCheckBox::clicked, this, [this](bool on) { ck自动Click(on); });
    connect(ck手动排课时允许灵活, &QCheckBox::clicked, this, [this](bool on) { ck手动Click(on); });
    connect(btn提升, &QPushButton::clicked, this, [this] { btn提升Click(); });
    connect(btn降低, &QPushButton::clicked, this, [this] { btn降低Click(); });
    connect(btn重置, &QPushButton::clicked, this, [this] { btn重置Click(); });
}

bool TfmRule::CanBeStrict() const { return FRule->DeclareREnabled(); }

float TfmRule::Scaling() const
{
    // A class or item without a stored weight reads as the standard weight 1.
    return taskFor("TfmRule.Scaling").FRUScalings.value(FRule->RuleClass()).value(Item(), 1.0f);
}

void TfmRule::ShowScaling()
{
    const float w = Scaling();
    edScaling->setText(RuleScalingText(w));
    // The weight stays within its bounds: a step past them is not offered.
    btn提升->setEnabled(w * 2.0f <= kMaxRuleScaling);
    btn降低->setEnabled(w / 2.0f >= kMinRuleScaling);
}

void TfmRule::ckRuleClick(bool checked)
{
    Guarded([&] {
        TInst &inst = taskFor("TfmRule.ckRuleClick");
        // The model receives FPartIndex as given, which is -1 for a rule without parts, and not
        // the mapped Item().
        if (checked)
            inst.MNT_RUEnable(*FRule, FPartIndex);
        else
            inst.MNT_RUDisable(*FRule, FPartIndex);
    });
}

void TfmRule::ck自动Click(bool checked)
{
    Guarded([&] {
        TInst &inst = taskFor("TfmRule.ck自动排课时允许灵活Click");
        if (checked)
            inst.MNT_RU自动灵活Enable(*FRule, FPartIndex);
        else
            inst.MNT_RU自动灵活Disable(*FRule, FPartIndex);
    });
}

void TfmRule::ck手动Click(bool checked)
{
    Guarded([&] {
        TInst &inst = taskFor("TfmRule.ck手动排课时允许灵活Click");
        if (checked)
            inst.MNT_RU手动灵活Enable(*FRule, FPartIndex);
        else
            inst.MNT_RU手动灵活Disable(*FRule, FPartIndex);
    });
}

void TfmRule::btn提升Click()
{
    Guarded([&] {
        // The bound is tested again on the task's current weight before the operation. ShowScaling
        // runs either way, so the field and both buttons follow the task.
        if (Scaling() * 2.0f <= kMaxRuleScaling)
            taskFor("TfmRule.btn提升Click").MNT_RUScalingCustom提升(*FRule, FPartIndex);
        ShowScaling();
    });
}

void TfmRule::btn降低Click()
{
    Guarded([&] {
        if (Scaling() / 2.0f >= kMinRuleScaling)
            taskFor("TfmRule.btn降低Click").MNT_RUScalingCustom降低(*FRule, FPartIndex);
        ShowScaling();
    });
}

void TfmRule::btn重置Click()
{
    Guarded([&] {
        // When the weight is already the standard one, nothing is called and the display is left
        // as it is.
        if (Scaling() == 1.0f)
            return;
        taskFor("TfmRule.btn重置Click").MNT_RUScalingCustom重置(*FRule, FPartIndex);
        ShowScaling();
    });
}

// The field shows the bare number without the caption prefix, so the text can be edited and parsed
// back by ParseRuleScaling.
void TfmRule::edScalingEnter() { edScaling->setText(PlainDecimal(Scaling())); }

void TfmRule::edScalingExit()
{
    Guarded([&] {
        float value = 0;
        // A text that is not an acceptable weight changes nothing and stays
        // as typed until the weight is shown again.
        if (!ParseRuleScaling(edScaling->text(), value))
            return;
        // An unchanged weight makes no model call; either way, ShowScaling then restores the
        // captioned text.
        if (value != Scaling())
            taskFor("TfmRule.edScalingExit").MNT_RUScalingCustom设置(*FRule, FPartIndex, value);
        ShowScaling();
    });
}

bool TfmRule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edScaling) {
        if (event->type() == QEvent::FocusIn)
            edScalingEnter();
        else if (event->type() == QEvent::FocusOut)
            edScalingExit();
    }
    // The filter only watches: every event still goes on, so the field keeps its normal focus
    // handling.
    return QWidget::eventFilter(watched, event);
}

// ======================================================================
// TfmRules

TfmRules::TfmRules(QWidget *owner) : QDialog(owner)
{
    // The dialog is laid out top to bottom: an explanatory label, then a group box with a
    // scrolling list of rule rows, then a row with the close button.
    setWindowTitle(QStringLiteral("排课优化调节"));
    resize(498, 569);
    auto *layout = new QVBoxLayout(this);
    sLabelFX2 = new QLabel(QStringLiteral("通常情况下，系统会自动调节各项指标。\n"
                                          "某些特定情况要求下（如学校师资紧张、排课要求苛刻等），用户可以酌情调节相应"
                                          "指标强度，以进一步优化整体排课效果。"),
                           this);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    tahoma.setBold(true);
    sLabelFX2->setFont(tahoma);
    sLabelFX2->setStyleSheet(QStringLiteral("color: #008000"));
    sLabelFX2->setWordWrap(true);
    sLabelFX2->setFixedHeight(70);
    layout->addWidget(sLabelFX2);

    auto *box = new QGroupBox(QStringLiteral("各项规则启用及运算强度优化调节"), this);
    auto *boxLayout = new QVBoxLayout(box);
    ScrollBox = new QScrollArea(box);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(true);
    auto *list = new QWidget(ScrollBox);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The stretch is added first and every row is inserted at index 0, so the stretch stays last
    // and keeps the rows packed at the top of the list.
    rows->addStretch(1);
    boxLayout->addWidget(ScrollBox);
    layout->addWidget(box, 1);

    // From the last registered rule to the first, each new row above the
    // ones before it: the list reads in registry order, a rule's parts from
    // its last to its first.
    const TRuleManager &rules = ruleManager();
    for (int i = rules.Count() - 1; i >= 0; --i) {
        const TRule &rule = rules.GetItem(i);
        if (rule.Parted())
            for (int part = 0; part < rule.PartCount(); ++part) {
                auto *row = new TfmRule(list, rule, part);
                rows->insertWidget(0, row);
                FRows.prepend(row);
            }
        else {
            auto *row = new TfmRule(list, rule, -1);
            rows->insertWidget(0, row);
            FRows.prepend(row);
        }
        // There is one progress step per registered rule, parted or not, which matches the rule
        // count that ShowRuleTuning gives its progress scope.
        ProgressLineStep(1);
    }
    ScrollBox->setWidget(list);
    // The list is as wide as its widest row: no row is cut, none scrolls sideways.
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the vertical scroll bar and the frame is added to the list's own minimum width, so
    // the bar appearing never narrows the rows.
    ScrollBox->setMinimumWidth(list->minimumSizeHint().width() + ScrollBox->verticalScrollBar()->sizeHint().width() +
                               2 * ScrollBox->frameWidth());

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // Once the rows are laid out, the list starts at its top.
    QTimer::singleShot(100, this, [this] { ScrollBox->verticalScrollBar()->setValue(0); });
}

void ShowRuleTuning(QWidget *owner)
{
    std::unique_ptr<TfmRules> window;
    {
        // The progress scope closes at the end of this block, after all rows are built and before
        // the dialog runs.
        const ProgressLineScope progress(ruleManager().Count());
        window = std::make_unique<TfmRules>(owner);
    }
    // The dialog runs modally and is destroyed when this function returns.
    window->exec();
}

} // namespace pk
