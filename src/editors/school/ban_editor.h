#pragma once

#include "editors/school/entity_kind.h"
#include "model/entities/ban.h"
#include "model/entities/groups.h"

class QWidget;

namespace pk {

// The class editor on the task's classes: name, quick code, importance,
// grade, campus and head teacher, with the class groups as its chooser. The
// grade and campus columns show only when the task has grades or campuses.
class TBanKind : public TGroupedEntityKind<TBan, TBanGroup> {
public:
    TBanKind();

    QString Word() const override { return QStringLiteral("班级"); }
    QString Title() const override { return QStringLiteral("班级设置"); }
    QSize ClientSize() const override { return {823, 467}; }
    QList<TListColumn> Columns() override;
    QList<TListMenu> Menus() override;
};

void ShowBans(QWidget *owner);

} // namespace pk
