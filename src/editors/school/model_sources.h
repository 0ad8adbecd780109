#pragma once

#include "editors/pick_items.h"
#include "editors/pk_desk.h"

namespace pk {

// What the pickers list, read from the current task each time: its courses
// and their subdivisions, class groups, classes, teacher groups, teachers and
// rooms in the task's order. A subdivision shows its course's quick code;
// groups have none.
class TModelPickSource final : public TPickSource {
public:
    QList<TObject *> Courses() const override;
    bool Subdivided(TObject *course) const override;
    QList<TObject *> Coursubs(TObject *course) const override;
    QList<TObject *> BanGroups() const override;
    QList<TObject *> BanGroupMembers(TObject *group) const override;
    QList<TObject *> Bans() const override;
    QList<TObject *> TeacherGroups() const override;
    QList<TObject *> TeacherGroupMembers(TObject *group) const override;
    QList<TObject *> Teachers() const override;
    QList<TObject *> Reses() const override;

    // Raises "TModelPickSource.NameOf" for an object that is none of the above.
    QString NameOf(TObject *item) const override;
    QString KJMOf(TObject *item) const override;
};

// The one the program installs.
const TModelPickSource &modelPickSource();

// What the scheduling-scope dialog reads of the current task: its classes in
// order, the lesson kinds its calendar uses, and its lessons in order with
// their lock, placement, kind and the classes of their pattern.
class TModelPKDeskSource final : public TPKDeskSource {
public:
    QList<TObject *> Bans() const override;
    QString BanName(TObject *ban) const override;
    TQArray<bool> QArray_Checked() const override;
    QList<TLesson> Lessons() const override;
};

const TModelPKDeskSource &modelPKDeskSource();

} // namespace pk
