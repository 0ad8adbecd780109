#pragma once

#include "core/school_kind.h"
#include "core/timaking.h"

#include <QStringList>

namespace pk {

// What the model reads of the new-task wizard's model when it builds a new
// task; the wizard fills it from the workbook and the user's choices. The
// school data lists (classes, courses, teachers, plan, groups, sheets of
// not-scheduled times) join it with the entities that read them.
struct TNTKO {
    TSchoolKind SchoolKind = TSchoolKind::学前;
    TTimaking Timaking;
    T常规节连模式 常规节连模式 = T常规节连模式::jlnm11;
    float 班维权重 = 1.0f;
    float 师维权重 = 1.0f;
    float 资维权重 = 0.5f;
    // Grade and campus names in workbook order.
    QStringList Grades;
    QStringList Xiaos;
};

} // namespace pk
