#pragma once

#include "editors/school/entity_kind.h"
#include "model/entities/res.h"

class QWidget;

namespace pk {

// The room editor on the task's rooms: name, quick code, importance and the
// capacity limit, whose menu also opens on a right click. It has no groups;
// it keeps the frame's filter, and the rows carry their rooms, so the current
// room is the row's own while a filter is set.
class TResKind : public TEntityKind<TRes> {
public:
    TResKind() : TEntityKind(&TInst::FReses, &TStudioTabBase::MNTDoBefore_ResDel) {}

    QString Word() const override { return QStringLiteral("场地"); }
    QString Title() const override { return QStringLiteral("场地设置"); }
    QSize ClientSize() const override { return {847, 491}; }
    QList<TListColumn> Columns() override;
    QList<TListMenu> Menus() override;
};

void ShowReses(QWidget *owner);

} // namespace pk
