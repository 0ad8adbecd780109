#pragma once

#include "model/object.h"

#include <QChar>
#include <QString>

namespace pk {

class TBan;
class TBanGroup;
class TTeacher;
class TTeacherGroup;

// A class or class group in the task's shared name space of both: a name is
// unique across classes and class groups. '个' marks a class, '组' a group.
// The handle does not own its object.
class TBanX {
public:
    explicit TBanX(TBan *ban);
    explicit TBanX(TBanGroup *group);
    TBanX(const TBanX &) = delete;
    TBanX &operator=(const TBanX &) = delete;

    TObject *Obj() const { return FObj; }
    QChar KindChar() const { return FKindChar; }
    // The object as that kind; nullptr when it is the other one.
    TBan *AsBan() const;
    TBanGroup *AsBanGroup() const;

    static bool FindItem(const QString &name, TBanX *&aItem);

private:
    TObject *FObj;
    QChar FKindChar;
};

// The same for teachers and teacher groups.
class TTeacherX {
public:
    explicit TTeacherX(TTeacher *teacher);
    explicit TTeacherX(TTeacherGroup *group);
    TTeacherX(const TTeacherX &) = delete;
    TTeacherX &operator=(const TTeacherX &) = delete;

    TObject *Obj() const { return FObj; }
    QChar KindChar() const { return FKindChar; }
    TTeacher *AsTeacher() const;
    TTeacherGroup *AsTeacherGroup() const;

    static bool FindItem(const QString &name, TTeacherX *&aItem);

private:
    TObject *FObj;
    QChar FKindChar;
};

} // namespace pk
