#pragma once
#include "engine/above_model.h"

// Small helpers the stations of the evaluation tree share.

#include "core/evaluation.h"
#include "engine/tree/hit.h"
#include "model/entities/course.h"
#include "model/inst.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pk {

// The unit wave of day d in week w of the task's cycle.
inline const T周期影响波 &unitWave(const THITO &root, int w, int d)
{
    return root.Inst().FWADArray_周期影响波单元[w][d];
}

// Course names joined by "+".
inline QString courseNames(const QList<TCourse *> &courses)
{
    QStringList names;
    for (const TCourse *c : courses)
        names.append(c->Name());
    return names.join(u'+');
}

} // namespace pk
