#pragma once

#include <QList>
#include <array>

namespace pk {

class TTeacher;
class TElem;
class TCoursub;

// A progress group of a teacher's main-subject elements: the classes of one
// subdivision that the teacher should keep level. Exists only while the
// run-time state is built; the engine sizes its arrays from the two counts.
class TTeacherTPG {
public:
    // Runs: the counts of regular runs of length 1, 2 and 3.
    TTeacherTPG(TTeacher *teacher, const QList<TElem *> &elems, const std::array<quint8, 3> &runs,
                TCoursub *coursub);
    ~TTeacherTPG();
    TTeacherTPG(const TTeacherTPG &) = delete;
    TTeacherTPG &operator=(const TTeacherTPG &) = delete;

    TTeacher *FTeacher;
    QList<TElem *> FElems;
    std::array<quint8, 3> FRuns;
    TCoursub *FCoursub;
    qint16 F课路数;
    qint16 F课头数 = 0; // set by the engine when it builds the group
};

} // namespace pk
