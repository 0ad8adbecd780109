#pragma once

#include <QDialog>
#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace pk {

class TRule;

// The weights a rule may be given: halving and doubling stop at these, and
// a typed weight outside them is refused, so that a weight never becomes
// zero, infinite or too small to matter.
inline constexpr float kMinRuleScaling = 1.0f / 1048576.0f; // 2^-20
inline constexpr float kMaxRuleScaling = 1048576.0f;        // 2^20

// The weight typed into a row, when it is a finite number within the
// bounds; nothing otherwise.
bool ParseRuleScaling(const QString &text, float &value);
// "标准强度" for the standard weight 1, else "标准强度×" and the weight.
QString RuleScalingText(float scaling);

// One row of the rule tuning window: one rule, or one part of a rule with
// parts. Its check boxes and buttons call the task's rule operations.
class TfmRule : public QWidget {
public:
    // partIndex is -1 for a rule without parts.
    TfmRule(QWidget *parent, const TRule &rule, int partIndex);

    const TRule &Rule() const { return *FRule; }
    int PartIndex() const { return FPartIndex; }
    // The item of the task's switches the row shows.
    int Item() const { return FPartIndex < 0 ? 0 : FPartIndex; }
    float Scaling() const;
    bool CanBeStrict() const;

    void ShowScaling();
    void ckRuleClick(bool checked);
    void ck自动Click(bool checked);
    void ck手动Click(bool checked);
    void btn提升Click();
    void btn降低Click();
    void btn重置Click();
    // Entering the field shows the bare weight; leaving it applies what
    // was typed.
    void edScalingEnter();
    void edScalingExit();

    QCheckBox *ckRule;
    QPushButton *btn降低;
    QLineEdit *edScaling;
    QPushButton *btn提升;
    QPushButton *btn重置;
    QCheckBox *ck自动排课时允许灵活;
    QCheckBox *ck手动排课时允许灵活;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const TRule *FRule;
    int FPartIndex;
};

// 排课优化调节: one row per rule, and per part of a rule with parts, in the
// registry's order.
class TfmRules : public QDialog {
public:
    explicit TfmRules(QWidget *owner);

    const QList<TfmRule *> &Rows() const { return FRows; }

    QLabel *sLabelFX2;
    QScrollArea *ScrollBox;
    QPushButton *btnClose;

private:
    QList<TfmRule *> FRows;
};

void ShowRuleTuning(QWidget *owner);

} // namespace pk
