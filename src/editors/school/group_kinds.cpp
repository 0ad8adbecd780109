/*
 * Builds the teacher-group and class-group editor kinds from the one TModelGroupKind template,
 * each bound to its own task list, name dictionary and custom group kind, and opens the group
 * editor on a freshly built kind.
 */
#include "editors/school/group_kinds.h"

#include "model/entities/ban.h"
#include "model/entities/groups.h"
#include "model/entities/teacher.h"

namespace pk {

// Each call returns a new kind object owned by the caller through the unique_ptr, so every editor
// opening gets its own.
std::unique_ptr<TGroupListKind> TeacherGroupKind()
{
    // The last argument is the group kind that counts as custom, so IsCustom is true only for
    // teacher groups of kind tgkCustom.
    return std::make_unique<TModelGroupKind<TTeacherGroup, TTeacher>>(QStringLiteral("教师"), QSize(767, 462), TDim::师,
                                                                      TFormKind::fk师个, &TInst::FTeacherGroups,
                                                                      &TInst::FNames_TeacherGroup, TTGK::tgkCustom);
}

std::unique_ptr<TGroupListKind> BanGroupKind()
{
    return std::make_unique<TModelGroupKind<TBanGroup, TBan>>(QStringLiteral("班级"), QSize(784, 471), TDim::班,
                                                              TFormKind::fk班个, &TInst::FBanGroups,
                                                              &TInst::FNames_BanGroup, TBGK::bgkCustom);
}

void ShowTeacherGroups(QWidget *owner) { ShowGroupEditor(owner, TeacherGroupKind()); }

void ShowBanGroups(QWidget *owner) { ShowGroupEditor(owner, BanGroupKind()); }

} // namespace pk
