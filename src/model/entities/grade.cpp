/*
 * Manages grades and campuses: named objects that register in the current task's list and name map
 * on construction and unregister on destruction. Both kinds are created from comma-separated text
 * in the task's JSON and looked up by name. GetItem can create a missing object on request. Name
 * checks share checkNameChars; campuses also refuse a leading digit.
 */
#include "model/entities/grade.h"

#include "core/fault.h"
#include "core/text_utils.h"
#include "model/inst.h"
#include "model/registry.h"

namespace pk {

namespace {

bool checkNameChars(const QString &name, int &firstClass)
{
    int weighted = 0;
    firstClass = -1;
    // An empty name fails before ClassifyNameChars runs. Otherwise the classification must succeed
    // and the weighted length must be at most 20.
    return !name.isEmpty() && ClassifyNameChars(name, firstClass, weighted) && weighted <= 20;
}

} // namespace

// ---- TGrade

TGrade::TGrade(const QString &name) : FName(name)
{
    TInst &inst = taskFor("TGrade.Create");
    registerNamed(inst.FGrades, inst.FNames_Grade, this, name, "TGrade.Create");
}

TGrade::~TGrade()
{
    if (TInst *inst = currentInst())
        unregisterNamed(inst->FGrades, inst->FNames_Grade, this, FName);
}

int TGrade::Index() const { return taskIndexOf(&TInst::FGrades, this); }

bool TGrade::UISCheck_Name(const QString &name)
{
    int firstClass;
    return checkNameChars(name, firstClass);
}

void TGrade::CreateItemsFromJosn(const QJsonObject &joInst)
{
    // Names are created in the order of the text, and each one passes through the constructor's
    // registration.
    CreateItems(SplitByChar(joInst.value(QLatin1String("Grades")).toString(), u','));
}

void TGrade::CreateItems(const QStringList &names)
{
    for (const QString &name : names)
        new TGrade(name);
}

// The names are joined with commas in the task's list order, the same shape CreateItemsFromJosn
// reads.
QString TGrade::GetNamesString() { return JoinWithChar(namesOf(taskFor("TGrade.GetNamesString").FGrades), u','); }

bool TGrade::FindItem(const QString &vName, TGrade *&aItem)
{
    aItem = namedIn(&TInst::FNames_Grade, vName, "TGrade.FindItem");
    return aItem != nullptr;
}

// An existing grade is returned as is. With create set, a missing name makes and registers a new
// grade with that exact name.
TGrade *TGrade::GetItem(const QString &vName, bool create)
{
    TGrade *item = nullptr;
    if (FindItem(vName, item))
        return item;
    if (!create)
        raise("TGrade.GetItem");
    return new TGrade(vName);
}

// ---- TXiao

TXiao::TXiao(const QString &name) : FName(name)
{
    TInst &inst = taskFor("TXiao.Create");
    registerNamed(inst.FXiaos, inst.FNames_Xiao, this, name, "TXiao.Create");
}

TXiao::~TXiao()
{
    if (TInst *inst = currentInst())
        unregisterNamed(inst->FXiaos, inst->FNames_Xiao, this, FName);
}

int TXiao::Index() const { return taskIndexOf(&TInst::FXiaos, this); }

bool TXiao::UISCheck_Name(const QString &name)
{
    int firstClass;
    // Beyond the grade rule, a campus name whose first character is classed as a digit is refused.
    return checkNameChars(name, firstClass) && firstClass != nccDigit;
}

void TXiao::CreateItemsFromJosn(const QJsonObject &joInst)
{
    CreateItems(SplitByChar(joInst.value(QLatin1String("Xiaos")).toString(), u','));
}

void TXiao::CreateItems(const QStringList &names)
{
    for (const QString &name : names)
        new TXiao(name);
}

QString TXiao::GetNamesString() { return JoinWithChar(namesOf(taskFor("TXiao.GetNamesString").FXiaos), u','); }

bool TXiao::FindItem(const QString &vName, TXiao *&aItem)
{
    aItem = namedIn(&TInst::FNames_Xiao, vName, "TXiao.FindItem");
    return aItem != nullptr;
}

TXiao *TXiao::GetItem(const QString &vName, bool create)
{
    TXiao *item = nullptr;
    if (FindItem(vName, item))
        return item;
    if (!create)
        raise("TXiao.GetItem");
    return new TXiao(vName);
}

} // namespace pk
