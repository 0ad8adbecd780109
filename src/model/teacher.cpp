/*
 * Creates, looks up and removes the teachers of the current task. The constructor hands the
 * teacher to registerNamed with the task's teacher list and name index. The destructor first drops
 * the teacher's timetable cells and then unregisters it. The static helpers translate between
 * names and teachers through that name index.
 */
#include "model/teacher.h"

#include "core/calendar.h"
#include "engine/cells.h"
#include "model/grid.h"
#include "model/registry.h"

namespace pk {

TTeacher::TTeacher(const QString &name) : FName(name)
{
    TInst &inst = taskFor("TTeacher.Create");
    registerNamed(inst.FTeachers, inst.FNames_Teacher, this, name, "TTeacher.Create");
}

TTeacher::~TTeacher()
{
    // With no current task the destructor leaves both the cells and the registration untouched.
    if (TInst *inst = currentInst()) {
        DestructTellEleans(this);
        unregisterNamed(inst->FTeachers, inst->FNames_Teacher, this, FName);
    }
}

void TTeacher::ConstructTellEleans(TTeacher *teacher)
{
    TInst &inst = taskFor("TTeacher.ConstructTellEleans");
    const TCalen &calen = gridCalen("TTeacher.ConstructTellEleans");
    constructCells(inst.FTeachers_HArray_Tell, inst.FTeachers_WAHArray_Tean, teacher, calen.NUM_W(), calen.NUM_H());
}

void TTeacher::DestructTellEleans(TTeacher *teacher)
{
    TInst &inst = taskFor("TTeacher.DestructTellEleans");
    destructCells(inst.FTeachers_HArray_Tell, inst.FTeachers_WAHArray_Tean, teacher);
}

bool TTeacher::TryGetItem(const QString &vName, TTeacher *&aTeacher)
{
    // QHash::value returns nullptr for an unknown name, so aTeacher is reset to nullptr whenever
    // the lookup fails.
    aTeacher = taskFor("TTeacher.TryGetItem").FNames_Teacher.value(vName, nullptr);
    return aTeacher != nullptr;
}

TTeacher *TTeacher::GetItem(const QString &vName)
{
    TTeacher *item = nullptr;
    if (!TryGetItem(vName, item))
        raise("TTeacher.GetItem");
    return item;
}

QList<TTeacher *> TTeacher::ToItemArray(const QStringList &names)
{
    QList<TTeacher *> r;
    // The first unknown name raises through GetItem, so a partial list is never returned.
    for (const QString &n : names)
        r.append(GetItem(n));
    return r;
}

QStringList TTeacher::ToNameSS(const QList<TTeacher *> &teachers)
{
    QStringList r;
    for (const TTeacher *t : teachers)
        r.append(t->FName);
    return r;
}

bool TTeacher::LSTZ_CheckAdjusted(TTeacher *, TLSTZReportTeacher &report) const
{
    // Without timetable cells no day-period holds lessons, so none differs.
    report.Clear();
    return report.Adjusted();
}

} // namespace pk
