#pragma once

#include "core/enums.h"

#include <QChar>
#include <QList>
#include <optional>

namespace pk {

class TCourse;
class TObject;
class TParket;

// What a board's picture holds when a drag starts on it: the lesson cell
// under it (a class cell in the class dimension, a teacher cell in the
// teacher dimension) and what the drag needs of that cell. The boards fill it
// from their own pictures.
struct TDragCell {
    void *ElletObj = nullptr;
    int Hur = -1;
    TParket *Parket = nullptr;
    TObject *BT = nullptr; // the cell's class or teacher
    QList<QList<TCourse *>> Courses;
};

// What a drag has grabbed.
struct TDragingInfo {
    QChar SourceKind = u' '; // ' ' nothing, '总' overall board, '分' entity board, '候' pool
    void *PicObj = nullptr;
    void *TheElletObj = nullptr;
    int Hur = -1;
    TParket *TheParket = nullptr;
    TObject *BTObj = nullptr;
    QList<QList<TCourse *>> TheElletCourses;

    // Back to nothing grabbed.
    void Clear();
    // A press on a picture of board kind '总', '分' or '候' in dimension dim:
    // the lesson cell is taken in the class and teacher dimensions only.
    void SetPic(QChar kind, void *pic, TDim dim, const std::optional<TDragCell> &cell);
    // Whether one of the grabbed cell's course arrays shares a course with
    // courses.
    bool CheckElletCoursesOverlapWith(const QList<TCourse *> &courses) const;
};

} // namespace pk
