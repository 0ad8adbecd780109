#pragma once

#include "model/object.h"

#include <QString>

namespace pk {

class TCourse;

// A course subdivision (分设): the part of a course that elements teach; the
// void one (empty suffix) stands for the whole course. Holds the course, the
// suffix and the registrations; settings, tables and JSON come with the
// subdivisions' own work.
class TCoursub : public TObject {
public:
    // Registers in the task under its name and in the course under its
    // suffix; raises "TCoursub.Create" when either is taken.
    TCoursub(TCourse *course, const QString &ext);
    ~TCoursub() override;

    // The course name, followed by "-" and the suffix for a solid one.
    QString Name() const;
    bool IsVoid() const { return FExt.isEmpty(); }

    TCourse *FCourse;
    QString FExt;
};

} // namespace pk
