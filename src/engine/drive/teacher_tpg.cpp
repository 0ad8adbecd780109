/*
 * Each progress group adds itself to its teacher's FTPGs when it is made and removes itself when
 * it is destroyed, so the list holds only live groups.
 */
#include "engine/drive/teacher_tpg.h"

#include "model/entities/teacher.h"

namespace pk {

TTeacherTPG::TTeacherTPG(TTeacher *teacher, const QList<TElem *> &elems,
                         const std::array<quint8, 3> &runs, TCoursub *coursub)
    : FTeacher(teacher), FElems(elems), FRuns(runs), FCoursub(coursub), F课路数(qint16(elems.size()))
{
    FTeacher->FTPGs.append(this);
}

TTeacherTPG::~TTeacherTPG() { FTeacher->FTPGs.removeOne(this); }

} // namespace pk
