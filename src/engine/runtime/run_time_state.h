#pragma once
#include "engine/above_model.h"

#include "core/chain.h"
#include "model/inst_scene.h"

#include <QList>

namespace pk {

class TBanDHour;
class THITEM;
class TParket;
class TPatt;
class TPigure;
class TVari;
struct TSOWAutoRun;

// The run-time state the engine builds for a task (TInst::战阵开场) and the
// task holds while it is built: what the scheduling modes mobilise, the live
// moves, the evaluation tree and the automatic run under way. Made before
// the first build step and dropped after the last tear-down step, so every
// step sees it.
class TSOW战阵 final : public T战阵 {
public:
    TSOW战阵() = default;
    TSOW战阵(const TSOW战阵 &) = delete;
    TSOW战阵 &operator=(const TSOW战阵 &) = delete;

    void 收场(TInst &inst) override;
    void PattMade(TPatt *patt) override;
    void PattChanged(TPatt *patt) override;
    void PattFreed(TPatt *patt) override;
    bool HasTree() const override { return FHITObj != nullptr; }
    TEBrief TreeVerdict(int rule, int part) const override;
    void TreeNaoItems(int rule, int part, TArrayEx<std::pair<THITEM *, EType>> &items) const override;
    float Tree孬值(int rule, int part, EType level) const override;
    float VITO错值(const TVITO &vito, int rule, int part) const override;
    bool VITOTrend(const TVITO &vito, int rule, int part, TEQ黄红变化趋势 &trend) const override;

    QList<TBanDHour *> FSOWMobilizedBellites;
    QList<TPigure *> FSOWMobilizedPigures;
    QList<TPatt *> FSOWMobilizedPatts;
    QList<TParket *> FSOWMobilizedParkets;
    // Every live move, each holding its own link.
    TChain<TVari> FSOWVaris;
    bool FSOW允许触动消极课子 = false;
    // The evaluation tree (a THITO) once it is built.
    THITEM *FHITObj = nullptr;
    // The working objects of the automatic run under way (nullptr outside).
    TSOWAutoRun *FSOWAutoRun = nullptr;
};

// The task's run-time state; raises "TInst.战阵" when it is not built.
TSOW战阵 &SOW战阵(const TInst &inst);
// The same or nullptr.
TSOW战阵 *SOW战阵If(const TInst &inst);

} // namespace pk
