#pragma once

#include "core/rule_gate.h"

#include <QAbstractSpinBox>
#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace pk {

// A number per week that may be left blank: steps of 1/W between 0 and 100,
// and only multiples of 1/W can be typed (whole numbers in a one-week
// cycle, halves in a two-week one).
class TWeekNumberSpin : public QAbstractSpinBox {
public:
    TWeekNumberSpin(QWidget *parent, int weeks);

    // The number shown; nothing while blank or not a whole number of steps.
    std::optional<double> Value() const;
    // Shows the number by its shortest text (2.3, not 2.29999995), or blank.
    void SetValue(std::optional<float> value);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    std::optional<double> Parse(const QString &text) const;

    int FWeeks;
};

// 指定时间范围上课节数要求: edits a copy of a requirement's gate (relation,
// number per week, strictness). The number is shown per week and stored
// over the whole cycle.
class TFM班科上课节数要求 : public QDialog {
public:
    TFM班科上课节数要求(QWidget *owner, const TRuleGate &initRG);

    QChar GetRGMode() const;
    // The number typed × W, or the gate's own number while the text shown
    // at opening is unchanged (so a number that is no whole number of steps
    // comes back as it was).
    float GetRGNWant() const;
    EType GetRGLevel() const;

    void BtnOkClick();

    QGroupBox *RzGroupBox1;
    QComboBox *ed要求关系;
    TWeekNumberSpin *ed要求节数;
    QCheckBox *ckR;
    QPushButton *BtnOk;
    QPushButton *BtnCancel;

private:
    int FWeeks;
    TRuleGate FInitRG;
    QString FInitText;
};

// True when the user confirmed: the gate then has the dialog's relation,
// number and level (Y or R); its other fields are kept.
bool EditRuleGate(QWidget *owner, TRuleGate &rg);

} // namespace pk
