/*
 * Wraps a class or class group (and a teacher or teacher group) in one handle. Each constructor
 * stores a marker character for the kind it got, and the As accessors cast back only when that
 * marker matches. FindItem looks a name up in the task's shared dictionary for that kind.
 */
#include "model/entities/name_space.h"

#include "model/entities/ban.h"
#include "model/entities/groups.h"
#include "model/entities/teacher.h"
#include "model/registry.h"

namespace pk {

TBanX::TBanX(TBan *ban) : FObj(ban), FKindChar(u'个') {}
TBanX::TBanX(TBanGroup *group) : FObj(group), FKindChar(u'组') {}

// The marker decides the cast, so a handle built from a TBanGroup answers nullptr here and is
// never cast to TBan.
TBan *TBanX::AsBan() const { return FKindChar == u'个' ? static_cast<TBan *>(FObj) : nullptr; }
TBanGroup *TBanX::AsBanGroup() const { return FKindChar == u'组' ? static_cast<TBanGroup *>(FObj) : nullptr; }

bool TBanX::FindItem(const QString &name, TBanX *&aItem)
{
    // aItem is overwritten in every case; a name not in the dictionary gives nullptr and false.
    aItem = taskFor("TBanX.FindItem").FNames_BanX.value(name, nullptr);
    return aItem != nullptr;
}

TTeacherX::TTeacherX(TTeacher *teacher) : FObj(teacher), FKindChar(u'个') {}
TTeacherX::TTeacherX(TTeacherGroup *group) : FObj(group), FKindChar(u'组') {}

TTeacher *TTeacherX::AsTeacher() const { return FKindChar == u'个' ? static_cast<TTeacher *>(FObj) : nullptr; }
TTeacherGroup *TTeacherX::AsTeacherGroup() const
{
    return FKindChar == u'组' ? static_cast<TTeacherGroup *>(FObj) : nullptr;
}

bool TTeacherX::FindItem(const QString &name, TTeacherX *&aItem)
{
    aItem = taskFor("TTeacherX.FindItem").FNames_TeacherX.value(name, nullptr);
    return aItem != nullptr;
}

} // namespace pk
