#pragma once

#include "core/rule_gate.h"
#include "editors/school/entity_kind.h"
#include "editors/teacher_rules.h"
#include "model/entities/groups.h"
#include "model/entities/teacher.h"

class QWidget;

namespace pk {

// The teacher editor on the task's teachers: name, quick code, importance and
// the eighteen rule columns, with the teacher groups as its chooser; the day
// and half-day menus follow the task's calendar.
class TTeacherKind : public TGroupedEntityKind<TTeacher, TTeacherGroup> {
public:
    TTeacherKind();

    // The teacher's gate that a rule column shows.
    static TRuleGate &GateOf(TTeacher *teacher, TTeacherGate which);

    QString Word() const override { return QStringLiteral("教师"); }
    QString Title() const override { return QStringLiteral("教师设置"); }
    QSize ClientSize() const override { return {959, 534}; }
    QList<TListColumn> Columns() override;
    QList<TListMenu> Menus() override;
};

void ShowTeachers(QWidget *owner);

} // namespace pk
