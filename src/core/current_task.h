#pragma once

#include <QHash>
#include <QList>

namespace pk {

class TCalen;

// A rule's class, as the rule registry and the task's rule switches key it:
// the rule's number in registration order (1 .. 40 for the program's rules).
enum class TRuleClass : int {};

inline size_t qHash(TRuleClass c, size_t seed = 0) noexcept { return ::qHash(int(c), seed); }

// The part of the task root that the lower layers read. The model's TInst
// derives from it; the calendar, the calendar-shaped arrays and the rule
// accessors reach the current task only through currentTask().
class TInstBase {
public:
    virtual ~TInstBase() = default;

    // The task's calendar; a calendar stores itself here when it is created
    // and clears the link when it is destroyed.
    TCalen *FCalen = nullptr;

    // Rule switches, keyed by rule class, one item per part of the rule
    // (one item for a rule without parts). The rules read them through
    // TRule.Enabled, Strength, 自动灵活 and 手动灵活.
    QHash<TRuleClass, QList<bool>> FRUEnableds;
    QHash<TRuleClass, QList<float>> FRUScalings;
    QHash<TRuleClass, QList<bool>> FRU自动灵活s;
    QHash<TRuleClass, QList<bool>> FRU手动灵活s;
};

// The one current task; nullptr when none is.
TInstBase *currentTask();
void setCurrentTask(TInstBase *task);

// The current task's calendar, or nullptr.
TCalen *currentCalen();

// Makes a task current for one scope (tests, the command-line tool) and
// restores the previous one after.
class ScopedCurrentTask {
public:
    explicit ScopedCurrentTask(TInstBase *task) : m_previous(currentTask()) { setCurrentTask(task); }
    ~ScopedCurrentTask() { setCurrentTask(m_previous); }
    ScopedCurrentTask(const ScopedCurrentTask &) = delete;
    ScopedCurrentTask &operator=(const ScopedCurrentTask &) = delete;

private:
    TInstBase *m_previous;
};

} // namespace pk
