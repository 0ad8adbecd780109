#pragma once

#include "core/array_routines.h"
#include "core/calen_arrays.h"
#include "core/evaluation.h"
#include "core/fault.h"
#include "core/rule.h"

#include <QChar>

#include <array>
#include <iterator>
#include <span>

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
    // Verdicts, violation lists and root read-outs over the current task's
    // evaluation tree; without a tree they raise.
    TEBrief CalcEBrief() const override;
    void GetNaoHITEMs(TArrayEx<std::pair<THITEM *, EType>> &items) const override;
    TEBrief CalcEBriefParted(int part) const override;
    void GetNaoHITEMsParted(int part, TArrayEx<std::pair<THITEM *, EType>> &items) const override;
    float GetHITO孬值(int part, EType level) const override;
    // A move's change of the rule (part), read from its what-if root.
    float GetVITO错值(const TVITO *vito, int part) const override;
    bool TryGetVITO黄红变化趋势ID(const TVITO *vito, TEQ黄红变化趋势 &trend) const override;
    bool TryGetVITO黄红变化趋势IDParted(int part, const TVITO *vito, TEQ黄红变化趋势 &trend) const override;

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
//
// Each rule's value formula is a static CalcEV: it reads only its arguments
// (#35 also the current calendar's breaks) and keeps nothing, so the
// evaluation tree and the what-if layer can call it on counts as they are or
// as they would be after a move. Arguments are in the order the callers pass
// them; where a formula takes `result`, it writes its value there. Counts are
// int; values are single precision as TEVHaonao holds them.

// Formulas that several rules share, each given to its rules as a base.

// Lessons at a time marked as not for them: (1 − n, −n). The change of the
// count by c changes the value by exactly (−c, −c).
struct TMarkedCountFormula {
    static TEVHaonao CalcEV(int n);
    static TEVHaonao CalcEVChange(int c);
};

// One at a time is fine; each one beyond costs one.
struct TAtMostOneFormula {
    static TEVHaonao CalcEV(int n);
};

// n lessons (or runs) in a time range against the wanted W in the setting's
// mode ≥, = or ≤. SR is passed but not used: the range is judged on the
// lessons placed. Any other mode leaves result as it was.
struct TRequirementFormula {
    static void CalcEV(QChar mode, int n, TEVHaonao &result, float SR, float W);
};

// A teacher's half-days or days with lessons. W: the wanted number (the
// caller multiplies it by the weeks of the cycle); A: the half-days or days
// with counted lessons; q: their lesson counts; SR: the settled ratio. Mode =
// has no formula of its own: it judges A against W as the time-range
// requirements do. Any other mode leaves result as it was.
struct TLessonPlacesFormula {
    static void CalcEV(int W, int A, TEVHaonao &result, float SR, QChar mode, std::span<const int> q);
};

class TRU科目单时班数上限 final : public TRuleOf<1> {
public:
    // n classes having the course at once, limit L; L of 0 is no limit.
    static TEVHaonao CalcEV(int n, int L);
};

class TRU科目指定日节不排 final : public TRuleOf<2>, public TMarkedCountFormula {};

class TRU班级指定时间不排节连 final : public TRuleOf<3>, public TMarkedCountFormula {};

class TRU课素时区分布 final : public TRuleOf<4>, public TRequirementFormula {};

class TRU班级指定时间节连分布 final : public TRuleOf<5>, public TRequirementFormula {};

class TRU课素不得非法连堂 final : public TRuleOf<6> {
public:
    // e blocks expected, a blocks formed.
    static TEVHaonao CalcEV(int e, int a);
};

class TRU课素周期影响均衡 final : public TRuleOf<7> {
public:
    static void CalcEV(const T周期影响波 &wave, TEVHaonao &result, float SR);
};

class TRU课素一天半天不多堂 final : public TRuleOf<8> {
public:
    // q: the lengths of the element's blocks in the half-day or day.
    static TEVHaonao CalcEV(std::span<const int> q);
};

class TRU班级指定周日节预排 final : public TRuleOf<9> {
public:
    // The class's pre-scheduling entry (course, teachers; either may be
    // absent) against the element placed at the cell (nullptr: none). An
    // entry with neither course nor teachers is the caller's fault and
    // raises: the tree skips such entries. Elem needs FCourse and FTeachers.
    template <class Course, class Objects, class Elem>
    static void CalcEV(const Course *course, const Objects &teachers, TEVHaonao &result, const Elem *element)
    {
        if (!course && std::size(teachers) == 0)
            raise("TRU班级指定周日节预排.CalcEV");
        const bool matches = element && (!course || element->FCourse == course) &&
                             (std::size(teachers) == 0 || CheckSameObjArrays(teachers, element->FTeachers));
        result.SetValue(matches ? 1.0f : 0.0f, matches ? 0.0f : -1.0f);
    }
};

class TRU班级指定日节不排 final : public TRuleOf<10>, public TMarkedCountFormula {};

class TRU班级非法空课尽量少 final : public TRuleOf<11> {
public:
    // Of one lesson kind: N planned, P placed, E empty periods that can no
    // longer be filled legally.
    static TEVHaonao CalcEV(int N, int P, int E);
};

class TRU班级课性周期影响均衡 final : public TRuleOf<12> {
public:
    static void CalcEV(const T周期影响波 &wave, TEVHaonao &result, float SR);
};

class TRU班级课负周期影响均衡 final : public TRuleOf<13> {
public:
    static void CalcEV(const T周期影响波 &wave, TEVHaonao &result, float SR);
};

class TRU班级前后节互斥科目对 final : public TRuleOf<14> {
public:
    // The courses on either side of a no-break gap (either may be nullptr)
    // against the task's ordered pairs (F前后节互斥科目对s: F前科, F后科).
    template <class Course, class Pairs>
    static TEVHaonao CalcEV(const Course *前科, const Course *后科, const Pairs &pairs)
    {
        if (前科 && 后科)
            for (const auto *pair : pairs)
                if (pair->F前科 == 前科 && pair->F后科 == 后科)
                    return {0.0f, -1.0f};
        return {1.0f, 0.0f};
    }
};

class TRU班级科目前后节次不相邻 final : public TRuleOf<15> {
public:
    // The first of the class's adjacent-period pairs (FCmx1s) whose course 1
    // is 前科 and course 2 is 后科 decides, with its own level. A pair whose
    // level is neither Y nor R breaks nothing.
    template <class Ban, class Course>
    static void CalcEV(const Ban *ban, const Course *前科, TEVGeneral &result, const Course *后科)
    {
        for (const auto *cmx : ban->FCmx1s) {
            if (cmx->FCourses[1] != 前科 || cmx->FCourses[2] != 后科)
                continue;
            if (cmx->FRG.Level == EType::Y)
                result.SetValue(0.0f, -1.0f, 0.0f);
            else if (cmx->FRG.Level == EType::R)
                result.SetValue(0.0f, 0.0f, -1.0f);
            else
                result.SetValue(1.0f, 0.0f, 0.0f);
            return;
        }
        result.SetValue(1.0f, 0.0f, 0.0f);
    }
};

class TRU班级科目一天半天不相容 final : public TRuleOf<16> {
public:
    // x and y lessons of the pair's two courses in one half-day or day.
    static TEVHaonao CalcEV(int x, int y);
};

class TRU教师指定周日节预排 final : public TRuleOf<17> {
public:
    // The teacher's pre-scheduling entry (course, classes) against the
    // teacher's elements placed at the cell. An entry with neither raises, as
    // for classes. Each element needs FCourse and FBans.
    template <class Course, class Objects, class Elems>
    static void CalcEV(const Course *course, const Objects &classes, TEVHaonao &result, const Elems &elements)
    {
        if (!course && std::size(classes) == 0)
            raise("TRU教师指定周日节预排.CalcEV");
        bool matched = false;
        int misses = 0;
        for (const auto *e : elements) {
            if ((!course || e->FCourse == course) && (std::size(classes) == 0 || CheckSameObjArrays(classes, e->FBans)))
                matched = true;
            else
                ++misses;
        }
        if (std::size(elements) == 0)
            result.SetValue(0.0f, -1.0f);
        else
            result.SetValue(matched ? 1.0f : 0.0f, float(-misses));
    }
};

class TRU教师指定日节不排 final : public TRuleOf<18>, public TMarkedCountFormula {};

class TRU教师指定时间课数分布 final : public TRuleOf<19>, public TRequirementFormula {};

class TRU教师同嫌课量上限 final : public TRuleOf<20> {
public:
    // L: the weekly number times the weeks of the cycle; n lessons at the
    // periods all teachers dislike.
    static TEVHaonao CalcEV(int L, int n);
};

class TRU教师单时课数禁超一 final : public TRuleOf<21>, public TAtMostOneFormula {};

class TRU教师单趟课数上限 final : public TRuleOf<22> {
public:
    // One run of r consecutive lessons against the limit L; a segment sums
    // the values of its runs.
    static TEVHaonao CalcEV(int L, int r);
};

class TRU教师区间不多趟 final : public TRuleOf<23>, public TAtMostOneFormula {};

class TRU教师单口课数上限 final : public TRuleOf<24> {
public:
    // Limit L (0: no limit), n counted lessons in the half-day.
    static TEVHaonao CalcEV(int L, int n);
};

class TRU教师单日课数上限 final : public TRuleOf<25> {
public:
    static TEVHaonao CalcEV(int L, int n);
};

class TRU教师正课进度对齐 final : public TRuleOf<26> {
public:
    // L: the group's allowed difference, d: its accumulated difference.
    static TEVHaonao CalcEV(int L, int d);
};

class TRU教师同组正课一天不多头 final : public TRuleOf<27> {
public:
    // g: per week and day, the lanes teaching each head of the group.
    static TEVHaonao CalcEV(const TWArray<TDArray<T课头Array<int>>> &g);
};

class TRU教师有课口数多少 final : public TRuleOf<28>, public TLessonPlacesFormula {};
class TRU教师有课日数多少 final : public TRuleOf<29>, public TLessonPlacesFormula {};

class TRU教师有课日课数尽量均衡 final : public TRuleOf<30> {
public:
    // n days with counted lessons, q their counts (the first n are read).
    static void CalcEV(int n, std::span<const int> q, TEVHaonao &result, float SR);
};

class TRU教师一天不多口 final : public TRuleOf<31> {
public:
    // u and l counted lessons in the day's morning and afternoon.
    static TEVHaonao CalcEV(int u, int l);
};

class TRU教师饭从容 final : public TRuleOf<32> {
public:
    // b lessons in the period before the break, a in the period after it.
    static TEVHaonao CalcEV(int b, int a);
};

class TRU教师一天不多强备课组 final : public TRuleOf<33> {
public:
    // g: regular lessons per strong preparation group in one day.
    static TEVHaonao CalcEV(std::span<const int> g);
};

class TRU教师一天半天不多校 final : public TRuleOf<34> {
public:
    // k: lessons per campus in one half-day or day.
    static TEVHaonao CalcEV(std::span<const int> k);
};

class TRU教师一天之内课时跨度上限 final : public TRuleOf<35> {
public:
    // h: the teacher's lessons per period of one day; L the limit (0: no
    // limit). The span is measured on the current calendar, breaks included.
    static TEVHaonao CalcEV(std::span<const int> h, int L);
};

class TRU教师周末周首不都有课 final : public TRuleOf<36> {
public:
    // The rule pairs the sixth day of one week with the first day of the
    // other, so it needs a two-week cycle of at least six days.
    static bool AppliesTo(int weekCount, int dayCount);
    // w: counted lessons per week and day. A cycle the rule does not apply
    // to gives (0, 0).
    static TEVHaonao CalcEV(const TWArray<TDArray<int>> &w);
};

// Its setting works through the scheduler's joint pieces; it has no formula.
class TRU教师主科所教各班连上 final : public TRuleOf<37> {};

class TRU资源指定日节不排 final : public TRuleOf<38>, public TMarkedCountFormula {};

class TRU资源单时用量不超限 final : public TRuleOf<39> {
public:
    // n units in use, capacity L (0: no limit).
    static TEVHaonao CalcEV(int n, int L);
};

// n: the teachers of the group present at a marked cell.
class TRU教师指定日节互斥 final : public TRuleOf<40>, public TAtMostOneFormula {};

// The share of an entity's planned load that is on the timetable, for the
// rules that judge a partial timetable in proportion. An entity with nothing
// planned counts as settled: 0/0 is 1, never a division by zero.
float CalcSettledRatio(double settled, double planned);

constexpr int RuleCount = 40;

// Registers the forty rules in the process-wide registry, once; later calls
// do nothing. Every program calls it at start-up, before any task exists:
// the window, the command-line tools, the tests' and the benchmarks' shared
// mains. Nothing below them fills the registry, and a task read with an
// empty one would drop every rule switch.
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
