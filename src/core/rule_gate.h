#pragma once

#include "core/enums.h"

#include <QChar>
#include <QString>

namespace pk {

class TRule;

// The characters of the number-limit tendencies: the mode characters of a
// number-limit rule with several tendencies.
namespace TRNLTendHelper {
QChar ToChar(TRNLTend t); // ≧ '≥', ≡ '=', ≦ '≤'
} // namespace TRNLTendHelper

// One entity's setting of one rule: applies or not, softly or strictly, in
// which mode and with which wanted number, or left to the program (zidong).
// Its two text forms depend on the rule: FNS is stored in task data and must
// read back exactly, UOS is shown in lists.
struct TRuleGate {
    bool zidong = false;
    EType Level = EType::G;
    QChar Mode;
    float NWant = 0;
    bool NAuto = false;

    static TRuleGate Create(EType level, QChar mode);
    static TRuleGate CreateGreen();
    static TRuleGate CreateZidong();

    void SetG();
    void SetYR(EType level, QChar mode);
    void SetYRNAuto(EType level, QChar mode);
    void SetYRNWant(EType level, QChar mode, float nWant);
    void SetZidong();

    bool Enabled() const { return Level != EType::G; }
    // NWant rounded half to even.
    int NWantAsInteger() const;
    quint8 NWantAsByte() const;

    // Copies everything but zidong.
    void CopyFromAnother(const TRuleGate &other);
    bool CheckSameToAnother(const TRuleGate &other) const;
    bool operator==(const TRuleGate &other) const { return CheckSameToAnother(other); }

    QString ToFNS(const TRule &rule) const;
    // Reads a short text into this record; fields the text does not carry keep
    // their values. A malformed text raises one of "TRuleGate.FNSParse…".
    void FNSParse(const TRule &rule, const QString &text);
    void FNSTo(const TRule &rule, const QString &text) { FNSParse(rule, text); }
    QString ToUOS(const TRule &rule) const;
};

} // namespace pk
