/*
 * Adapts one kind of task group to the group editor. The template keeps member pointers into TInst
 * rather than lists, reads the edited task afresh on every query, casts the editor's TObject
 * pointers back to G and M, and hands creation, deletion and membership changes to the group
 * type's own static or instance operations. Only groups whose FGroupKind equals the stored custom
 * kind count as editable.
 */
#pragma once

#include "editors/group_editor.h"
#include "editors/school/entity_kind.h"

#include <QHash>
#include <QSize>

class QWidget;

namespace pk {

// The teacher-group and class-group editors on the task's groups (G) of
// teachers or classes (M). A new group's name must pass the group-name rule
// and be free among the groups and the members, which share one name
// dictionary with them; only custom groups change.
template <typename G, typename M>
class TModelGroupKind : public TGroupListKind {
public:
    using Kind = decltype(G::FGroupKind);

    // Storing member pointers instead of lists means a kind built before a task is opened still
    // reads whichever task is being edited when each method runs.
    TModelGroupKind(QString word, QSize size, TDim dim, TFormKind memberKind, QList<G *> TInst::*groups,
                    QHash<QString, G *> TInst::*names, Kind custom)
        : FWord(std::move(word)), FSize(size), FDim(dim), FMemberKind(memberKind), FGroups(groups), FNames(names),
          FCustom(custom)
    {}

    static G *Of(TObject *o) { return static_cast<G *>(o); }

    QString Word() const override { return FWord; }
    QSize ClientSize() const override { return FSize; }
    TDim MemberDim() const override { return FDim; }
    TFormKind MemberKind() const override { return FMemberKind; }

    QList<TObject *> Groups() const override { return AsObjects(EditedTask("TGroupListKind.Groups").*FGroups); }
    QString NameOf(TObject *group) const override { return Of(group)->Name(); }
    QList<TObject *> MembersOf(TObject *group) const override { return AsObjects(Of(group)->Members()); }
    QString MemberNamesOf(TObject *group) const override { return M::ToNameSS(Of(group)->Members(), u','); }
    bool IsCustom(TObject *group) const override { return Of(group)->FGroupKind == FCustom; }
    bool GroupNamed(const QString &name) const override
    {
        // Any name present in the task's dictionary counts as taken, whichever object holds it.
        return (EditedTask("TGroupListKind.GroupNamed").*FNames).contains(name);
    }
    bool CheckNewName(const QString &name, TError2 &err) const override
    {
        return G::MNTCheckBefore_GKCustomNew(name, err);
    }

    TObject *MNT_GKCustomNew(const QString &name) override { return G::MNT_GKCustomNew(name); }
    void MNT_GKCustomDel(TObject *group) override { G::MNT_GKCustomDel(Of(group)); }
    void MNT_GKCustomAddMember(TObject *group, TObject *member) override
    {
        // The member is cast to M unchecked, so the editor must pass only objects of this kind's
        // member type.
        Of(group)->MNT_GKCustomAddMember(static_cast<M *>(member));
    }
    void MNT_GKCustomRemoveMember(TObject *group, TObject *member) override
    {
        Of(group)->MNT_GKCustomRemoveMember(static_cast<M *>(member));
    }

private:
    QString FWord;
    QSize FSize;
    TDim FDim;
    TFormKind FMemberKind;
    QList<G *> TInst::*FGroups;
    QHash<QString, G *> TInst::*FNames;
    Kind FCustom;
};

std::unique_ptr<TGroupListKind> TeacherGroupKind();
std::unique_ptr<TGroupListKind> BanGroupKind();

void ShowTeacherGroups(QWidget *owner);
void ShowBanGroups(QWidget *owner);

} // namespace pk
