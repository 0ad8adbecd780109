#pragma once

#include "editors/school/entity_kind.h"
#include "model/entities/course.h"

class QWidget;

namespace pk {

// The course editor on the task's courses: name with the subdivision marks,
// quick code, short name, the per-subdivision importance, main-subject flag
// and good- and best-period rights, the four natures, the classes-per-period
// cap and the courses barred from the period just before. The GH and nature
// columns each get their own copy of their menu, carrying the column's GH
// number or nature.
class TCourseKind : public TEntityKind<TCourse> {
public:
    TCourseKind() : TEntityKind(&TInst::FCourses, &TStudioTabBase::MNTDoBefore_CourseDel) {}

    QString Word() const override { return QStringLiteral("科目"); }
    QString Title() const override { return QStringLiteral("科目设置"); }
    QSize ClientSize() const override { return {905, 501}; }
    QList<TListColumn> Columns() override;
    QList<TListMenu> Menus() override;
    // The first subdivision's, the one the whole-course dialog starts from.
    DGType ImportanceOf(TObject *o) const override;

    // Every subdivision whose importance differs.
    void MNT_ImportanceChange(TObject *o, const DGType &grade) override;
};

void ShowCourses(QWidget *owner);

} // namespace pk
