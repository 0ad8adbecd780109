#pragma once

namespace pk {

class TCalen;

// The part of the task root that the lower layers read. The model's TInst
// derives from it; the calendar, the calendar-shaped arrays and the rule
// accessors reach the current task only through currentTask().
class TInstBase {
public:
    virtual ~TInstBase() = default;

    // The task's calendar; a calendar stores itself here when it is created
    // and clears the link when it is destroyed.
    TCalen *FCalen = nullptr;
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
