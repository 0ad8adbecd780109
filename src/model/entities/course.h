#pragma once

#include "model/object.h"

#include <QHash>
#include <QList>
#include <QString>

namespace pk {

class TCoursub;

// A course (科目) of the current task. Holds the name and the task
// registration; its settings, subdivisions and JSON come with the courses'
// own work.
class TCourse : public TObject {
public:
    // Raises "TCourse.Create" when the name is taken.
    explicit TCourse(const QString &name);
    ~TCourse() override;

    const QString &Name() const { return FName; }
    // Raises "TCourse.GetItem" for a name that no course has.
    static TCourse *GetItem(const QString &vName);
    static bool FindItem(const QString &vName, TCourse *&aItem);

    QString FName;
    // The course's subdivisions in creation order, and by suffix.
    QList<TCoursub *> FCoursubs;
    QHash<QString, TCoursub *> FExts_Coursub;
};

} // namespace pk
