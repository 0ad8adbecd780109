#include "model/entities/teacher.h"

#include "core/calendar.h"
#include "engine/lessons/cells.h"
#include "model/plan/elem.h"
#include "model/tables/grid.h"
#include "model/registry.h"

namespace pk {

TTeacher::TTeacher(const QString &name) : FName(name)
{
    TInst &inst = taskFor("TTeacher.Create");
    registerNamed(inst.FTeachers, inst.FNames_Teacher, this, name, "TTeacher.Create");
}

TTeacher::~TTeacher()
{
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

QList<TTeacher *> TTeacher::ToItemArray(const QStringList &names) { return itemsNamed<TTeacher>(names); }

QStringList TTeacher::ToNameSS(const QList<TTeacher *> &teachers) { return namesOf(teachers); }

bool TTeacher::LSTZ_CheckAdjusted(TTeacher *, TLSTZReportTeacher &report) const
{
    // Without timetable cells no day-period holds lessons, so none differs.
    report.Clear();
    return report.Adjusted();
}

// ---- tallies

template <typename Key>
void TElemTally<Key>::AddElem(TElem *elem)
{
    FElems.append(elem);
    for (QType q : {QType::正, QType::补, QType::早, QType::晚})
        F课节数[q] += elem->F课节数[q].Total;
}

template <typename Key>
void TElemTally<Key>::RemoveElem(TElem *elem)
{
    for (QType q : {QType::正, QType::补, QType::早, QType::晚})
        F课节数[q] -= elem->F课节数[q].Total;
    FElems.removeOne(elem);
}

template <typename Key>
void TElemTally<Key>::MNTDoOn_Elem一周课数Change(TElem *, QType q, const TWTASInt &changeNUM)
{
    F课节数[q] += changeNUM.Total;
}

template class TElemTally<TGrade>;
template class TElemTally<TXiao>;
template class TElemTally<TCourse>;

TTeacher::TCourseAbout::TCourseAbout(TCourse *course) : TElemTally(course) { InitTists(); }

TTeacher::TCourseAbout::~TCourseAbout() { ClearTists(); }

void TTeacher::TCourseAbout::InitTists()
{
    const TCalen &calen = gridCalen("TTeacher.TCourseAbout.InitTists");
    FTists.clear();
    FDAHArray_Tists.clear();
    for (int d = 0; d < calen.NUM_D(); ++d) {
        QList<QList<TTist *> *> row;
        for (int h = 0; h < calen.NUM_H(); ++h)
            row.append(calen.CheckWork_DH(d, h) ? new QList<TTist *> : nullptr);
        FDAHArray_Tists.append(row);
    }
}

void TTeacher::TCourseAbout::ClearTists()
{
    for (const auto &row : FDAHArray_Tists)
        qDeleteAll(row);
    FDAHArray_Tists.clear();
    FTists.clear();
}

} // namespace pk
