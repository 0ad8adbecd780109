/*
 * Fills and reads the record of what a drag grabbed: SetPic resets it, takes the board kind and
 * picture, and copies the lesson cell only in the class or teacher dimension.
 */
#include "studio/drag_record.h"

#include "core/fault.h"

namespace pk {

void TDragingInfo::Clear() { *this = TDragingInfo{}; }

void TDragingInfo::SetPic(QChar kind, void *pic, TDim dim, const std::optional<TDragCell> &cell)
{
    if (kind != u'总' && kind != u'分' && kind != u'候')
        raise("TDragingInfo.SetPic");
    // Clearing first keeps the cell fields at their defaults when the early return below skips
    // them.
    Clear();
    SourceKind = kind;
    PicObj = pic;
    if ((dim != TDim::班 && dim != TDim::师) || !cell)
        return;
    TheElletObj = cell->ElletObj;
    Hur = cell->Hur;
    TheParket = cell->Parket;
    BTObj = cell->BT;
    TheElletCourses = cell->Courses;
}

bool TDragingInfo::CheckElletCoursesOverlapWith(const QList<TCourse *> &courses) const
{
    for (const QList<TCourse *> &own : TheElletCourses)
        for (TCourse *c : own)
            if (courses.contains(c))
                return true;
    return false;
}

} // namespace pk
