#pragma once

#include "core/fault.h"
#include "core/rule.h"

#include <array>

namespace pk {

// What one rule declares about itself, as one row of the rule table.
struct TRuleModeDecl {
    char16_t c = 0; // 0 ends the list
    const char *name = nullptr;
};

struct TRuleNLDecl {
    bool ge = false, eq = false, le = false; // the tends ≧ ≡ ≦; none: no number limit
    bool automatic = false;                  // the number may be left to the program ("n")
    bool 单双周乘除2 = false;
};

enum class TRuleFNS : quint8 {
    GYR,        // letters G Y R, G written as nothing
    CheckMarks, // √ ○ ×, √ written out
    Refused,    // the rule has no setting text; asking is a fault
};

struct TRulePartDecl {
    const char *name = nullptr;  // suffix of the task JSON key
    const char *title = nullptr; // nullptr: a name only, not a real part
    float strength = 1;
    bool shown = true;
};

struct TRuleDecl {
    const char *name = nullptr;     // the class name without "TRU"
    const char *title = nullptr;    // unparted rules
    bool y = false, r = false;      // the levels a setting may take
    float strength = 1;             // built-in strength of an unparted rule
    const char *hitClass = nullptr; // the evaluation item class; "" none; nullptr: asking is a fault
    bool shown = true;
    std::array<TRuleModeDecl, 2> modes{}; // the rule's own modes, after the number-limit ones
    TRuleNLDecl nl{};
    TRuleFNS fns = TRuleFNS::GYR;
    char16_t unnamedMode = 0;    // the mode of a setting that names none; 0: the base's answer
    const char *hint = nullptr;  // nullptr: the base text
    int partCount = 1;
    std::array<TRulePartDecl, 4> parts{};
    bool nulOutsideParts = false; // IndexToPart past the names gives "\0" rather than ""
};

// The table row of rule #number (1 .. 40).
const TRuleDecl &ruleDecl(int number);

// A rule whose declarations come from its table row.
class TDeclaredRule : public TRule {
public:
    const TRuleDecl &Decl() const { return m_decl; }

    QString ClassName() const override;
    QString GetHITClass() const override;
    int PartCount() const override;
    QString IndexToPart(int part) const override;
    float Strengthin() const override;
    float StrengthinParted(int part) const override;
    bool UserVisible(int part) const override;
    bool DeclareNL() const override;
    void DeclareNLTends(std::array<bool, 3> &tends) const override;
    bool DeclareNLAuto() const override;
    bool DeclareNL单双周乘除2() const override;
    TEQNotation DeclareFNSEQN() const override;
    bool DeclareFNSGEmpty() const override;
    void RegistModes() override;
    bool DeclareYEnabled() const override;
    bool DeclareREnabled() const override;
    QChar Get未明指模式() const override;
    QString TitleNoParted() const override;
    QString TitleParted(int part) const override;
    QString 违规提示(int part) const override;

protected:
    explicit TDeclaredRule(const TRuleDecl &decl) : m_decl(decl) {}

private:
    const TRuleDecl &m_decl;
};

template <int N>
class TRuleOf : public TDeclaredRule {
public:
    static constexpr TRuleClass Class{N};
    TRuleClass RuleClass() const override { return Class; }

protected:
    TRuleOf() : TDeclaredRule(ruleDecl(N)) {}
};

// The forty rules, in registration order; a rule's number is its class.
class TRU科目单时班数上限 final : public TRuleOf<1> {};
class TRU科目指定日节不排 final : public TRuleOf<2> {};
class TRU班级指定时间不排节连 final : public TRuleOf<3> {};
class TRU课素时区分布 final : public TRuleOf<4> {};
class TRU班级指定时间节连分布 final : public TRuleOf<5> {};
class TRU课素不得非法连堂 final : public TRuleOf<6> {};
class TRU课素周期影响均衡 final : public TRuleOf<7> {};
class TRU课素一天半天不多堂 final : public TRuleOf<8> {};
class TRU班级指定周日节预排 final : public TRuleOf<9> {};
class TRU班级指定日节不排 final : public TRuleOf<10> {};
class TRU班级非法空课尽量少 final : public TRuleOf<11> {};
class TRU班级课性周期影响均衡 final : public TRuleOf<12> {};
class TRU班级课负周期影响均衡 final : public TRuleOf<13> {};
class TRU班级前后节互斥科目对 final : public TRuleOf<14> {};
class TRU班级科目前后节次不相邻 final : public TRuleOf<15> {};
class TRU班级科目一天半天不相容 final : public TRuleOf<16> {};
class TRU教师指定周日节预排 final : public TRuleOf<17> {};
class TRU教师指定日节不排 final : public TRuleOf<18> {};
class TRU教师指定时间课数分布 final : public TRuleOf<19> {};
class TRU教师同嫌课量上限 final : public TRuleOf<20> {};
class TRU教师单时课数禁超一 final : public TRuleOf<21> {};
class TRU教师单趟课数上限 final : public TRuleOf<22> {};
class TRU教师区间不多趟 final : public TRuleOf<23> {};
class TRU教师单口课数上限 final : public TRuleOf<24> {};
class TRU教师单日课数上限 final : public TRuleOf<25> {};
class TRU教师正课进度对齐 final : public TRuleOf<26> {};
class TRU教师同组正课一天不多头 final : public TRuleOf<27> {};
class TRU教师有课口数多少 final : public TRuleOf<28> {};
class TRU教师有课日数多少 final : public TRuleOf<29> {};
class TRU教师有课日课数尽量均衡 final : public TRuleOf<30> {};
class TRU教师一天不多口 final : public TRuleOf<31> {};
class TRU教师饭从容 final : public TRuleOf<32> {};
class TRU教师一天不多强备课组 final : public TRuleOf<33> {};
class TRU教师一天半天不多校 final : public TRuleOf<34> {};
class TRU教师一天之内课时跨度上限 final : public TRuleOf<35> {};
class TRU教师周末周首不都有课 final : public TRuleOf<36> {};
class TRU教师主科所教各班连上 final : public TRuleOf<37> {};
class TRU资源指定日节不排 final : public TRuleOf<38> {};
class TRU资源单时用量不超限 final : public TRuleOf<39> {};
class TRU教师指定日节互斥 final : public TRuleOf<40> {};

constexpr int RuleCount = 40;

// Registers the forty rules in the process-wide registry, once; later calls
// do nothing. The program calls it at start, tests before using the rules.
void InitRules();

// The registered instance of a rule class.
template <class R>
R &rule()
{
    TRule *r = ruleManager().Find(R::Class);
    if (!r)
        raise("InitRules");
    return static_cast<R &>(*r);
}

} // namespace pk
