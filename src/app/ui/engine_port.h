#pragma once

#include "engine/drive/sow_schedule.h"

#include <QList>
#include <QString>

namespace pk {

class TInst;
class TParket;

// What the shell asks of the scheduling engine, in one place: the scheduling
// engine itself (scheduling_engine.h) unless a test installs its own
// (setEnginePort).
//
// The progress windows (core/progress.h) and the usage log (core/usage_log.h)
// are reached by the engine itself through core, which links no widgets.
class TEnginePort {
public:
    virtual ~TEnginePort() = default;

    // TInst.CheckBefore战阵开场: on a refusal it has shown its message under
    // "请检查修正有关设置：" and answers false.
    virtual bool CheckBefore战阵开场(TInst &inst) = 0;
    // TInst.战阵开场 / 战阵收场: build and tear down the run-time state
    // (TInst::Thescened() tells whether it exists).
    virtual void 战阵开场(TInst &inst) = 0;
    virtual void 战阵收场(TInst &inst) = 0;

    // TInst.SOWUnSettles: takes the lessons off the timetable.
    virtual void SOWUnSettles(TInst &inst, const QList<TParket *> &parkets) = 0;
    // The automatic run (SOWSchedule): it drives the progress window and
    // writes the usage log; the run-time state is built again after it.
    virtual TScheduleSummary Schedule(TInst &inst, const TScheduleRequest &request) = 0;

    // The 孬 part of the evaluation tree's value for the rule
    // 教师同一时间不得多处上课: below 0 while some teacher has two lessons at
    // once. 0 without a run-time state.
    virtual float Teacher单时课数禁超一孬(const TInst &inst) = 0;
};

// The installed port; the scheduling engine when none is installed.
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

} // namespace pk
