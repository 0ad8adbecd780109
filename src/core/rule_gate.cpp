/*
 * Builds, changes and compares one entity's rule setting, and turns it into and out of text. Each
 * setter but SetZidong clears zidong; SetZidong only raises it and leaves the rest as it was.
 * ToFNS and FNSParse are inverses: '~' alone for zidong, otherwise the level's notation character,
 * then a mode character only for a rule with several modes, then a number or 'n' only for a
 * number-limit rule. ToUOS builds the list text from the rule's mode names instead.
 */
#include "core/rule_gate.h"

#include "core/fault.h"
#include "core/numeric.h"
#include "core/rule.h"
#include "core/text_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace pk {

QChar TRNLTendHelper::ToChar(TRNLTend t)
{
    switch (t) {
    case TRNLTend::至少:
        return u'≥';
    case TRNLTend::恰好:
        return u'=';
    case TRNLTend::至多:
        return u'≤';
    }
    // Reached only by a value outside the three tendencies.
    raise("TRNLTendHelper.ToChar");
}

TRuleGate TRuleGate::Create(EType level, QChar mode)
{
    TRuleGate g;
    g.Level = level;
    g.Mode = mode;
    return g;
}

TRuleGate TRuleGate::CreateGreen() { return TRuleGate(); }

TRuleGate TRuleGate::CreateZidong()
{
    TRuleGate g;
    g.zidong = true;
    return g;
}

void TRuleGate::SetG()
{
    zidong = false;
    Level = EType::G;
}

void TRuleGate::SetYR(EType level, QChar mode)
{
    zidong = false;
    Level = level;
    Mode = mode;
}

void TRuleGate::SetYRNAuto(EType level, QChar mode)
{
    SetYR(level, mode);
    NAuto = true;
}

void TRuleGate::SetYRNWant(EType level, QChar mode, float nWant)
{
    SetYR(level, mode);
    NWant = nWant;
    NAuto = false;
}

void TRuleGate::SetZidong() { zidong = true; }

// Out-of-range numbers are held at the ends of the target type rather than
// wrapped, so a huge limit stays a huge limit.
int TRuleGate::NWantAsInteger() const
{
    // NaN counts as 0; 2.5 gives 2, 3.5 gives 4, and 1e20 gives INT_MAX.
    if (std::isnan(NWant))
        return 0;
    const double r = roundHalfEven(NWant);
    return int(std::clamp(r, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Held at the byte's ends: -3 gives 0, 300 gives 255.
quint8 TRuleGate::NWantAsByte() const { return quint8(std::clamp(NWantAsInteger(), 0, 255)); }

void TRuleGate::CopyFromAnother(const TRuleGate &other)
{
    Level = other.Level;
    Mode = other.Mode;
    NWant = other.NWant;
    NAuto = other.NAuto;
}

bool TRuleGate::CheckSameToAnother(const TRuleGate &other) const
{
    // Mode and number are ignored for green; two auto gates match whatever their NWant.
    if (zidong != other.zidong || Level != other.Level)
        return false;
    if (Level == EType::G)
        return true;
    if (Mode != other.Mode || NAuto != other.NAuto)
        return false;
    return NAuto || NWant == other.NWant;
}

namespace {

// The shortest plain decimal that reads back to the number: the reader takes
// no exponent, so 100000 must not become 1e+05.
QString wantText(float v)
{
    char buf[64];
    // Fixed format gives the shortest text that reads back: 100000 gives "100000", 2.5 gives
    // "2.5".
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc())
        raise("TRuleGate.ToFNS");
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

QString numberText(const TRule &rule, const TRuleGate &g)
{
    // NAuto is written as 'n' only where the rule supports auto; otherwise the number is written
    // even when NAuto is set.
    return rule.NLAutoSupported() && g.NAuto ? QStringLiteral("n") : wantText(g.NWant);
}

} // namespace

QString TRuleGate::ToFNS(const TRule &rule) const
{
    if (zidong)
        return QStringLiteral("~");
    QString s;
    if (Level == EType::G) {
        // A rule that writes green as empty text gets nothing here, so its green reads back
        // through the empty-text branch.
        if (!rule.DeclareFNSGEmpty())
            s += ETypeHelper::ToNotationChar(Level, rule.DeclareFNSEQN());
        return s;
    }
    // An unset level is written with the notation's '?', which the reader
    // takes back; without it the text could not be read again.
    s += ETypeHelper::ToNotationChar(Level, rule.DeclareFNSEQN());
    if (rule.Moded())
        s += Mode;
    if (rule.NL())
        s += numberText(rule, *this);
    return s;
}

void TRuleGate::FNSParse(const TRule &rule, const QString &text)
{
    if (text == u"~") {
        zidong = true;
        return;
    }
    zidong = false;
    QString rest = text;

    // Empty text means green only for such rules, and those rules refuse an explicit green
    // character, so each green has one spelling.
    if (rest.isEmpty()) {
        if (!rule.DeclareFNSGEmpty())
            raise("TRuleGate.FNSParse.iPickupLevel");
        Level = EType::G;
    } else {
        EType level;
        if (!ETypeHelper::TryParseNotationChar(rule.DeclareFNSEQN(), rest[0], level))
            raise("TRuleGate.FNSParse.iPickupLevel");
        if (level == EType::G && rule.DeclareFNSGEmpty())
            raise("TRuleGate.FNSParse.iPickupLevel");
        Level = level;
        rest.remove(0, 1);
    }

    if (Level != EType::G) {
        if (rule.Moded()) {
            if (rest.isEmpty())
                raise("TRuleGate.FNSParse.iPickupMode");
            Mode = rest[0];
            rest.remove(0, 1);
            if (!rule.Modes().Contains(Mode))
                raise("TRuleGate.FNSParse.iPickupMode");
        }
        if (rule.NL()) {
            float v = 0;
            // A number wins over 'n'; NAuto is cleared only where the rule supports auto,
            // otherwise it keeps its value.
            if (TryPickupFloat(rest, v, 1)) {
                NWant = v;
                if (rule.NLAutoSupported())
                    NAuto = false;
            } else if (rule.NLAutoSupported() && rest.startsWith(u'n')) {
                NAuto = true;
                rest.remove(0, 1);
            } else {
                raise("TRuleGate.FNSParse.iPickupNWA");
            }
        }
    }

    // Any leftover character, such as a second mode character, makes the whole text invalid.
    if (!rest.isEmpty())
        raise("TRuleGate.FNSParse");
}

QString TRuleGate::ToUOS(const TRule &rule) const
{
    if (zidong)
        return QStringLiteral("自动");
    if (Level == EType::G)
        return {};
    QString s;
    // A single-mode rule shows its only mode's name whatever Mode holds; a rule without modes
    // starts from empty text.
    if (rule.ModeCount() == 1) {
        s = rule.Modes_功名().value(rule.Modes()[0]);
    } else if (rule.ModeCount() > 1) {
        const auto it = rule.Modes_功名().constFind(Mode);
        if (it == rule.Modes_功名().constEnd())
            raise("TRuleGate.ToUOS");
        s = *it;
    }
    if (rule.NL())
        s += numberText(rule, *this);
    // An auto number replaces the whole text with a wording chosen by the tendency character in
    // Mode; other modes keep the text ending in 'n'.
    if (s.endsWith(u'n') || s.endsWith(u'N')) {
        if (Mode == u'=')
            s = QStringLiteral("适当");
        else if (Mode == u'≤')
            s = QStringLiteral("适当少");
        else if (Mode == u'≥')
            s = QStringLiteral("适当多");
    }
    // A strict setting is marked with a leading '!', e.g. "!适当".
    if (Level == EType::R)
        s.prepend(u'!');
    return s;
}

} // namespace pk
