#include "model/entities/ban.h"

#include "engine/lessons/cells.h"
#include "model/registry.h"

namespace pk {

TBan::TBan(const QString &name) : FName(name)
{
    TInst &inst = taskFor("TBan.Create");
    registerNamed(inst.FBans, inst.FNames_Ban, this, name, "TBan.Create");
}

TBan::~TBan()
{
    if (TInst *inst = currentInst())
        unregisterNamed(inst->FBans, inst->FNames_Ban, this, FName);
}

bool TBan::FindItem(const QString &vName, TBan *&aItem)
{
    aItem = taskFor("TBan.FindItem").FNames_Ban.value(vName, nullptr);
    return aItem != nullptr;
}

TBan *TBan::GetItem(const QString &vName)
{
    TBan *item = nullptr;
    if (!FindItem(vName, item))
        raise("TBan.GetItem");
    return item;
}

QList<TBan *> TBan::ToItemArray(const QStringList &names) { return itemsNamed<TBan>(names); }

QStringList TBan::ToNameSS(const QList<TBan *> &bans) { return namesOf(bans); }

bool TBan::LSTZ_CheckAdjusted(TBan *, TLSTZReportBan &report) const
{
    // Without timetable cells no day-period holds lessons, so none differs.
    report.Clear();
    return report.Adjusted();
}

} // namespace pk
