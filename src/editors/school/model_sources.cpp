/*
 * Feeds the pickers and the scheduling-scope dialog from the edited task, looked up on every call
 * and wrapped as TObject lists. Names and quick codes of an arbitrary listed object come from
 * trying the concrete entity types one by one and applying one generic accessor to the first
 * match; an object of none of those types raises with the caller's tag. Each source is a single
 * function-local static with no state, so all callers share one instance.
 */
#include "editors/school/model_sources.h"

#include "core/calendar.h"
#include "editors/school/entity_kind.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/groups.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"

namespace pk {

namespace {

// Every picker read goes through here, so reading with no task open raises with this tag.
TInst &Task() { return EditedTask("TModelPickSource"); }

// The display name or quick code of any listed object.
template <typename F>
QString Describe(TObject *item, F &&of, const char *where)
{
    // Each dynamic_cast is tried in turn and the first match calls of with a typed pointer, so the
    // generic lambda is instantiated once for each of the seven types.
    if (auto *c = dynamic_cast<TCourse *>(item))
        return of(c);
    if (auto *s = dynamic_cast<TCoursub *>(item))
        return of(s);
    if (auto *b = dynamic_cast<TBan *>(item))
        return of(b);
    if (auto *t = dynamic_cast<TTeacher *>(item))
        return of(t);
    if (auto *r = dynamic_cast<TRes *>(item))
        return of(r);
    if (auto *g = dynamic_cast<TBanGroup *>(item))
        return of(g);
    if (auto *g = dynamic_cast<TTeacherGroup *>(item))
        return of(g);
    // Reached for any other type and also for a null item, since dynamic_cast of a null pointer
    // yields null and every test fails.
    raise(where);
}

// A subdivision has no quick code of its own and shows its course's; being a non-template, this
// overload wins over the template for a const TCoursub pointer.
QString CodeOf(const TCoursub *s) { return s->FCourse->KJM(); }
template <typename T>
QString CodeOf(const T *item)
{
    return item->KJM();
}

} // namespace

QList<TObject *> TModelPickSource::Courses() const { return AsObjects(Task().FCourses); }

bool TModelPickSource::Subdivided(TObject *course) const { return static_cast<TCourse *>(course)->Subdivided(); }

QList<TObject *> TModelPickSource::Coursubs(TObject *course) const
{
    return AsObjects(static_cast<TCourse *>(course)->FCoursubs);
}

QList<TObject *> TModelPickSource::BanGroups() const { return AsObjects(Task().FBanGroups); }

QList<TObject *> TModelPickSource::BanGroupMembers(TObject *group) const
{
    return AsObjects(static_cast<TBanGroup *>(group)->Members());
}

QList<TObject *> TModelPickSource::Bans() const { return AsObjects(Task().FBans); }

QList<TObject *> TModelPickSource::TeacherGroups() const { return AsObjects(Task().FTeacherGroups); }

QList<TObject *> TModelPickSource::TeacherGroupMembers(TObject *group) const
{
    return AsObjects(static_cast<TTeacherGroup *>(group)->Members());
}

QList<TObject *> TModelPickSource::Teachers() const { return AsObjects(Task().FTeachers); }

QList<TObject *> TModelPickSource::Reses() const { return AsObjects(Task().FReses); }

QString TModelPickSource::NameOf(TObject *item) const
{
    return Describe(
        item, [](const auto *o) { return QString(o->Name()); }, "TModelPickSource.NameOf");
}

QString TModelPickSource::KJMOf(TObject *item) const
{
    return Describe(
        item, [](const auto *o) { return CodeOf(o); }, "TModelPickSource.KJMOf");
}

const TModelPickSource &modelPickSource()
{
    // Built once on the first call; it holds nothing, so one shared instance serves every caller.
    static const TModelPickSource source;
    return source;
}

// ---- TModelPKDeskSource

QList<TObject *> TModelPKDeskSource::Bans() const { return AsObjects(EditedTask("TModelPKDeskSource.Bans").FBans); }

QString TModelPKDeskSource::BanName(TObject *ban) const { return static_cast<TBan *>(ban)->FName; }

TQArray<bool> TModelPKDeskSource::QArray_Checked() const
{
    return EditedTask("TModelPKDeskSource.QArray_Checked").FCalen->QArray_Checked();
}

QList<TPKDeskSource::TLesson> TModelPKDeskSource::Lessons() const
{
    QList<TLesson> lessons;
    // One entry per lesson in the task's order, with the classes of each copied into a TObject
    // list.
    for (TParket *p : EditedTask("TModelPKDeskSource.Lessons").FParkets)
        lessons.append({p, p->Fixed(), p->Settled(), p->Q(), AsObjects(p->GetBans())});
    return lessons;
}

const TModelPKDeskSource &modelPKDeskSource()
{
    static const TModelPKDeskSource source;
    return source;
}

} // namespace pk
