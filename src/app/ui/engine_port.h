#pragma once

#include <QList>
#include <QString>

namespace pk {

class TInst;
class TParket;

// What the shell asks of the scheduling engine, in one place. The engine's
// issue completes it by installing its own port at start (setEnginePort);
// until then the default port validates tasks and builds and tears down their
// run-time state, and reports scheduling as not available: the scheduling
// commands are disabled.
//
// The progress windows (core/progress.h) and the usage log (core/usage_log.h)
// are reached by the engine itself through core, which links no widgets.
class TEnginePort {
public:
    virtual ~TEnginePort() = default;

    // Whether the automatic scheduling and the withdrawal can run.
    virtual bool SchedulingAvailable() const = 0;

    // TInst.CheckBefore战阵开场: on a refusal it has shown its message under
    // "请检查修正有关设置：" and answers false.
    virtual bool CheckBefore战阵开场(TInst &inst) = 0;
    // TInst.战阵开场 / 战阵收场: build and tear down the run-time state
    // (TInst::Thescened() tells whether it exists).
    virtual void 战阵开场(TInst &inst) = 0;
    virtual void 战阵收场(TInst &inst) = 0;

    // The called lessons that are placed and not locked.
    virtual QList<TParket *> CollectUnfixedSettled(const QList<TParket *> &called) = 0;
    // TInst.SOWUnSettles and TInst.SOWAutoArrange (pass limit, whether lessons
    // outside the called ones may be moved aside); the latter drives the
    // progress window and writes the usage log.
    virtual void SOWUnSettles(TInst &inst, const QList<TParket *> &parkets) = 0;
    virtual int SOWAutoArrange(TInst &inst, const QList<TParket *> &called, int passLimit, bool mode) = 0;

    // The 孬 part of the evaluation tree's value for the rule
    // 教师同一时间不得多处上课: below 0 while some teacher has two lessons at
    // once. 0 without a run-time state.
    virtual float Teacher单时课数禁超一孬(const TInst &inst) = 0;
};

// The installed port; the "not available" one when none is installed.
TEnginePort &enginePort();
TEnginePort *setEnginePort(TEnginePort *port);

class ScopedEnginePort {
public:
    explicit ScopedEnginePort(TEnginePort *port) : m_previous(setEnginePort(port)) {}
    ~ScopedEnginePort() { setEnginePort(m_previous); }
    ScopedEnginePort(const ScopedEnginePort &) = delete;
    ScopedEnginePort &operator=(const ScopedEnginePort &) = delete;

private:
    TEnginePort *m_previous;
};

// What a scheduling command says while the engine is not there.
QString SchedulingNotAvailableText();

} // namespace pk
