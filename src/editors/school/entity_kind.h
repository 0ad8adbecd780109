#pragma once

#include "app/ui/studio_tab_base.h"
#include "core/fault.h"
#include "editors/list_editor.h"
#include "model/inst.h"

#include <QList>

#include <functional>

namespace pk {

// The current task an editor works on; the fault `where` when none is open
// (the main window opens the editors only after its editor guard).
TInst &EditedTask(const char *where);

// The open page of the edited task, which is told before an entity it may
// show goes; nullptr when the task has none.
TStudioTabBase *EditedTaskTab();

// Entities as the frame holds them.
template <typename C>
QList<TObject *> AsObjects(const C &items)
{
    return QList<TObject *>(items.begin(), items.end());
}

// A column of its own with its title, width (0: the default), text and menu.
TListColumn EntityColumn(const QString &field, const QString &title, int width, std::function<QString(TObject *)> text,
                         const QString &menu, TCellColouring colouring = TCellColouring::Plain);

// A name check of the model refuses an empty name without a text of its own;
// the editors say what is wrong ("教师名称不得为空！").
bool NameRefusal(bool ok, const QString &name, const QString &word, TError2 &err);

// The list-editor side of one kind of the task's entities (teachers, rooms,
// courses, classes): what every kind answers the same way, through the
// entity's own operations. T has Name(), KJM(), KJMAuto(), the static checks
// and operations of new and delete, and the instance ones of rename, quick
// code and moving; an entity with one importance keeps it in FImportance.
template <typename T>
class TEntityKind : public TListKind {
public:
    using PageHook = void (TStudioTabBase::*)(T *);

    TEntityKind(QList<T *> TInst::*list, PageHook beforeDel) : FList(list), FBeforeDel(beforeDel) {}

    static T *E(TObject *o) { return static_cast<T *>(o); }

    QList<TObject *> Items() const override { return AsObjects(EditedTask("TListKind.Items").*FList); }
    QString NameOf(TObject *o) const override { return E(o)->Name(); }
    QString KJMOf(TObject *o) const override { return E(o)->KJM(); }
    bool KJMAutoOf(TObject *o) const override { return E(o)->KJMAuto(); }
    DGType ImportanceOf(TObject *o) const override
    {
        if constexpr (requires(T * t) { t->FImportance; })
            return E(o)->FImportance;
        else
            raise("TListKind.ImportanceOf");
    }

    bool MNTCheckBefore_New(const QString &name, TError2 &err) override
    {
        return NameRefusal(T::MNTCheckBefore_New(name, err), name, Word(), err);
    }
    TObject *MNT_New(const QString &name) override { return T::MNT_New(name); }
    bool MNTCheckBefore_Rename(TObject *o, const QString &name, TError2 &err) override
    {
        return NameRefusal(E(o)->MNTCheckBefore_Rename(name, err), name, Word(), err);
    }
    void MNT_ReName(TObject *o, const QString &name) override
    {
        if constexpr (requires(T * t) { t->MNT_ReName(name); })
            E(o)->MNT_ReName(name);
        else
            E(o)->MNT_Rename(name);
    }
    void MNT_ReKJMSpecified(TObject *o, const QString &code) override { E(o)->MNT_ReKJMSpecified(code); }
    void MNT_ImportanceChange(TObject *o, const DGType &grade) override
    {
        if constexpr (requires(T * t) { t->MNT_ImportanceChange(grade); })
            E(o)->MNT_ImportanceChange(grade);
        else
            raise("TListKind.MNT_ImportanceChange");
    }
    bool MNTCheckBefore_Del(TObject *o, TError2 &err) override { return T::MNTCheckBefore_Del(E(o), err); }
    void MNTDoBefore_Del(TObject *o) override
    {
        if (TStudioTabBase *tab = EditedTaskTab())
            (tab->*FBeforeDel)(E(o));
    }
    void MNT_Del(TObject *o) override { T::MNT_Del(E(o)); }
    void MNT_MoveForward(TObject *o) override { E(o)->MNT_MoveForward(); }
    void MNT_MoveBackward(TObject *o) override { E(o)->MNT_MoveBackward(); }

private:
    QList<T *> TInst::*FList;
    PageHook FBeforeDel;
};

// An entity kind whose editor lists one group (G) at a time, the group of
// every entity first.
template <typename T, typename G>
class TGroupedEntityKind : public TEntityKind<T> {
public:
    TGroupedEntityKind(QList<T *> TInst::*list, typename TEntityKind<T>::PageHook beforeDel, QList<G *> TInst::*groups,
                       G *TInst::*all)
        : TEntityKind<T>(list, beforeDel), FGroups(groups), FAll(all)
    {}

    bool HasGroups() const override { return true; }
    QList<TObject *> Groups() const override { return AsObjects(EditedTask("TListKind.Groups").*FGroups); }
    TObject *AllGroup() const override { return EditedTask("TListKind.AllGroup").*FAll; }
    QString GroupNameOf(TObject *group) const override { return static_cast<G *>(group)->Name(); }
    QList<TObject *> MembersOf(TObject *group) const override { return AsObjects(static_cast<G *>(group)->Members()); }

private:
    QList<G *> TInst::*FGroups;
    G *TInst::*FAll;
};

} // namespace pk
