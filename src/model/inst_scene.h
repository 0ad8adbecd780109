#pragma once

#include "core/arrayex.h"
#include "core/enums.h"

#include <QtGlobal>
#include <utility>

namespace pk {

class TInst;
class TPatt;
class THITEM;
class TVITO;

enum class TInstSegment : quint8 { isNone, is自动进行中, is手动进行中, isUndoing, isReDoing };

// The run-time state of a task as the model sees it. The engine builds it
// (TInst::战阵开场, src/engine/runtime) and the task holds it while it is
// built; the model reaches the engine's indexes and evaluation only through
// these calls, so the model library links without the engine.
class T战阵 {
public:
    virtual ~T战阵() = default;

    // The scheduling mode under way; the engine alone changes it.
    TInstSegment State = TInstSegment::isNone;

    // Tears the run-time state down, the timetable left as it is; the task
    // drops the object afterwards. A failing step raises.
    virtual void 收场(TInst &inst) = 0;

    // A pattern made while the state is built gets its index at once; one
    // whose element changed gets it again; one freed frees it.
    virtual void PattMade(TPatt *patt) = 0;
    virtual void PattChanged(TPatt *patt) = 0;
    virtual void PattFreed(TPatt *patt) = 0;

    // The rules' read-outs of the evaluation tree (false from HasTree while
    // the tree is not built) and of a move's what-if evaluation.
    virtual bool HasTree() const = 0;
    virtual TEBrief TreeVerdict(int rule, int part) const = 0;
    virtual void TreeNaoItems(int rule, int part, TArrayEx<std::pair<THITEM *, EType>> &items) const = 0;
    virtual float Tree孬值(int rule, int part, EType level) const = 0;
    virtual float VITO错值(const TVITO &vito, int rule, int part) const = 0;
    virtual bool VITOTrend(const TVITO &vito, int rule, int part, TEQ黄红变化趋势 &trend) const = 0;
};

} // namespace pk
