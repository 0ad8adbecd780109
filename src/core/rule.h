#pragma once

#include "core/arrayex.h"
#include "core/current_task.h"
#include "core/enums.h"
#include "core/evaluation.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace pk {

class TVITO;

// The base of the scheduling rules. A rule holds only what it declares about
// itself; the task-specific switches are read from the current task on every
// call, so one instance serves whichever task is current. The class-level
// operations of the rule classes are ordinary virtuals of that one instance.
//
// Declarations are asked once, by Build(), which the factory Create<R>() runs
// right after construction (virtual calls do not reach the derived class while
// the base constructor runs).
class TRule {
public:
    virtual ~TRule();
    TRule(const TRule &) = delete;
    TRule &operator=(const TRule &) = delete;

    template <class R, class... Args>
    static std::unique_ptr<R> Create(Args &&...args)
    {
        std::unique_ptr<R> rule(new R(std::forward<Args>(args)...));
        rule->Build();
        return rule;
    }

    // Identity.
    virtual TRuleClass RuleClass() const = 0;
    virtual QString ClassName() const = 0; // "TRU" followed by the name
    QString Name() const;                   // the class name without "TRU"
    bool Parted() const { return PartCount() > 1; }

    // Virtual operations, in the order of their slots.
    // The evaluation item class that carries the rule's values, by name.
    virtual QString GetHITClass() const = 0;
    virtual int PartCount() const;
    virtual QString IndexToPart(int part) const;
    virtual float Strengthin() const;
    virtual float StrengthinParted(int part) const;
    virtual bool UserVisible(int part) const;
    virtual bool UserVisibleNoParted() const;
    virtual bool UserVisibleParted(int part) const;
    virtual float GetVITO错值(const TVITO *vito, int part) const;
    virtual float GetHITO孬值(int part, EType level) const;
    virtual QString GetGateUOS(const void *entity) const;
    virtual bool DeclareNL() const;
    virtual void DeclareNLTends(std::array<bool, 3> &tends) const;
    virtual bool DeclareNLAuto() const;
    virtual bool DeclareNL单双周乘除2() const;
    virtual QString DeclareNL限数目标() const;
    virtual bool DeclareDD() const;
    virtual TEQNotation DeclareFNSEQN() const;
    virtual bool DeclareFNSGEmpty() const;
    virtual void RegistModes();
    virtual bool DeclareYEnabled() const;
    virtual bool DeclareREnabled() const;
    virtual TRUTone Get未明指语调() const;
    virtual QChar Get未明指模式() const;
    virtual QString TitleNoParted() const;
    virtual QString TitleParted(int part) const;
    virtual TEBrief CalcEBrief() const;
    virtual void GetNaoHITEMs(TArrayEx<std::pair<THITEM *, EType>> &items) const;
    virtual TEBrief CalcEBriefParted(int part) const;
    virtual void GetNaoHITEMsParted(int part, TArrayEx<std::pair<THITEM *, EType>> &items) const;
    virtual QList<bool> Get自动灵活Default() const;
    virtual QList<bool> Get手动灵活Default() const;
    virtual bool TryGetVITO黄红变化趋势ID(const TVITO *vito, TEQ黄红变化趋势 &trend) const;
    virtual bool TryGetVITO黄红变化趋势IDParted(int part, const TVITO *vito, TEQ黄红变化趋势 &trend) const;
    virtual QString 违规提示(int part) const;

    // Fixed after construction.
    const std::array<bool, 2> &YREnabled() const { return FYREnabled; } // [0] Y, [1] R
    int YREnabledCount() const { return FYREnabledCount; }
    const TArrayEx<QChar> &Modes() const { return FModes; }
    int ModeCount() const { return FModeCount; }
    bool Moded() const { return FModeCount > 1; }
    const QHash<QChar, QString> &Modes_功名() const { return FModes_功名; }
    const QHash<QString, QChar> &功名s_Mode() const { return F功名s_Mode; }
    const QStringList &功名由长短序列() const { return F功名由长短序列; }
    bool NL() const { return FNL; }
    const std::array<bool, 3> &NLTends_Checked() const { return FNLTends_Checked; }
    const TArrayEx<TRNLTend> &NLTends() const { return FNLTends; }
    bool NLAutoSupported() const { return FNLAutoSupported; }
    bool NL单双周乘除2() const { return FNL单双周乘除2; }
    bool DD() const { return FDD; }
    QString HITClass() const { return GetHITClass(); }

    // Registers one mode; a repeated character or name is a fault.
    void RegistMode(QChar mode, const QString &name);

    // Per-task switches of the current task.
    bool Enabled() const;
    bool EnabledParted(int part) const;
    float Strength() const;
    float StrengthParted(int part) const;
    bool 自动灵活(int part) const;
    bool 手动灵活(int part) const;

    void GetEReport(TEReport &report) const;
    void GetEReportParted(int part, TEReport &report) const;

    // The hint texts of (rule, part) pairs, joined by CR LF.
    static QString GetTextOf违规提示(const QList<QPair<const TRule *, int>> &pairs);

protected:
    TRule() = default;

private:
    void Build();

    std::array<bool, 2> FYREnabled{};
    int FYREnabledCount = 0;
    int FModeCount = 0;
    TArrayEx<QChar> FModes;
    QHash<QChar, QString> FModes_功名;
    QHash<QString, QChar> F功名s_Mode;
    QStringList F功名由长短序列;
    bool FNL = false;
    std::array<bool, 3> FNLTends_Checked{};
    TArrayEx<TRNLTend> FNLTends;
    bool FNLAutoSupported = false;
    bool FNL单双周乘除2 = false;
    bool FDD = false;
};

// The registry of the rule instances: owns them, keeps them in registration
// order and finds a rule by its class.
class TRuleManager {
public:
    TRuleManager() = default;
    TRuleManager(const TRuleManager &) = delete;
    TRuleManager &operator=(const TRuleManager &) = delete;

    // A second rule of a class already registered is refused and the first
    // registration stays as it was.
    void AddRule(std::unique_ptr<TRule> rule);
    TRule &GetItem(int index) const;
    int Count() const { return int(FObjects.size()); }
    const QHash<TRuleClass, TRule *> &Dict() const { return FDict; }
    // The instance of a rule class, or nullptr.
    TRule *Find(TRuleClass cls) const { return FDict.value(cls, nullptr); }

private:
    std::vector<std::unique_ptr<TRule>> FObjects;
    QHash<TRuleClass, TRule *> FDict;
};

// The process-wide registry, filled once at start by the rules' initialisation.
TRuleManager &ruleManager();

// Puts another registry in place of the process-wide one for one scope.
class ScopedRuleManager {
public:
    explicit ScopedRuleManager(TRuleManager *manager);
    ~ScopedRuleManager();
    ScopedRuleManager(const ScopedRuleManager &) = delete;
    ScopedRuleManager &operator=(const ScopedRuleManager &) = delete;

private:
    TRuleManager *m_previous;
};

} // namespace pk
