#pragma once

#include "core/rule_gate.h"
#include "editors/list_editor.h"

#include <functional>

namespace pk {

class TObject;

// A number-limit setting kept by the model's own operations (a room's
// capacity, a course's classes at one time): its gate and the operations
// that set no limit, a limit, or the level of the limit set.
struct TLimitGateOps {
    std::function<const TRuleGate &(TObject *)> gate;
    std::function<void(TObject *)> setG;
    std::function<void(TObject *, int)> set;
    std::function<void(TObject *, EType)> setYR;
};

// Its menu: "无所谓", "设置上限.." (the number dialog with the topic, from 1 to
// 65535, starting at the limit while one is in force, else at 1), then the
// soft and the hard level. A level chosen before any limit was set is
// refused with "请先设置上限！".
TListMenu LimitGateMenu(const QString &name, const QString &topic, const QString &softCaption,
                        const QString &hardCaption, const TLimitGateOps &ops);

// A new subdivision mark of a course: the mark's own rule, then no other real
// subdivision of the course may bear it, case ignored.
bool CheckNewCoursubMark(const QString &mark, const QStringList &otherMarks, TError2 &err);

} // namespace pk
