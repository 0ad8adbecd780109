/*
 * Creates, registers, removes and serializes course subdivisions, and combines their not-scheduled
 * levels. A seed read from one JSON item feeds the constructor, which files the subdivision in the
 * task's list and name map and in its course's list and suffix map; the destructor undoes both.
 * Only solid subdivisions own a not-scheduled table; Calc不排统分叠加 layers that table over the
 * course-wide table and its exception list. 战阵开场 caches the result for working day-periods in
 * FRG不排表 until 战阵收场 drops it. CreateItemsFromJosn and WriteItemsToJosnArray read and write
 * "Coursubs" with the same keys.
 */
#include "model/entities/coursub.h"

#include "model/entities/course.h"
#include "model/entities/entity_support.h"
#include "model/entities/groups.h"
#include "model/entities/names.h"
#include "model/josn_read.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/tables/grid.h"
#include "model/tables/warning_table.h"

namespace pk {

// ---- seed

TCoursub::TSeedInfo TCoursub::TSeedInfo::CreateFromJosn(const TJosnItem &item)
{
    TSeedInfo s;
    const QString nameKey = QStringLiteral("Name");
    const QString name = item.Text(nameKey);
    // Only the first dash splits the name: "Math-A-B" gives course "Math" and suffix "A-B", which
    // CheckExt then judges; a name without a dash gives the void subdivision.
    const qsizetype dash = name.indexOf(u'-');
    const QString courseName = dash < 0 ? name : name.left(dash);
    s.Ext = dash < 0 ? QString() : name.mid(dash + 1);
    s.Course = item.Read(nameKey, [&] { return TCourse::GetItem(courseName); });
    if (dash >= 0 && !CheckExt(s.Ext))
        item.Refuse(nameKey, QStringLiteral("科目分型名称不得包含中英文及数字之外的非法字符，且须尽量简短！"));
    TCoursub *other = nullptr;
    // Duplicates are caught two ways: the suffix within the course, and the full name in the task.
    // With an empty suffix, a course that already has a void subdivision is refused.
    if (s.Course->FExts_Coursub.contains(s.Ext) || FindItem(name, other))
        item.Refuse(nameKey, QStringLiteral("科目分型不得重复！"));
    const QString importance = QStringLiteral("Importance");
    item.Read(importance, [&] { s.Importance.FNSTo(item.Text(importance)); });
    // The flag array is filled at indices 1 and 2 for GH1 and GH2.
    s.GH12有权[1] = item.Bool(QStringLiteral("GH1"));
    s.GH12有权[2] = item.Bool(QStringLiteral("GH2"));
    s.LPE = item.Bool(QStringLiteral("LPE"));
    return s;
}

// ---- lifetime

TCoursub::TCoursub(const TSeedInfo &seed) : FCourse(seed.Course), FExt(seed.Ext)
{
    TInst &inst = taskFor("TCoursub.Create");
    // Every check runs before any registration, so a raise leaves the task and the course
    // untouched.
    if (!FCourse || FCourse->FExts_Coursub.contains(FExt) || inst.FNames_Coursub.contains(Name()))
        raise("TCoursub.Create");
    // Void subdivisions get no table of their own; the methods that use FRG分设不排表 test IsVoid
    // first.
    if (!IsVoid())
        FRG分设不排表 = std::make_unique<TRG日节警戒表>();
    FImportance = seed.Importance;
    FGH12Array_有权 = seed.GH12有权;
    FLPE = seed.LPE;
    inst.FCoursubs.append(this);
    inst.FNames_Coursub.insert(Name(), this);
    FCourse->FCoursubs.append(this);
    FCourse->FExts_Coursub.insert(FExt, this);
}

TCoursub::~TCoursub()
{
    // The suffix entry is removed only while it still points here, so another subdivision filed
    // under the same suffix keeps its entry.
    if (FCourse->FExts_Coursub.value(FExt) == this)
        FCourse->FExts_Coursub.remove(FExt);
    FCourse->FCoursubs.removeOne(this);
    // The task's list and name map are touched only while a current task exists.
    if (TInst *inst = currentInst())
        unregisterNamed(inst->FCoursubs, inst->FNames_Coursub, this, Name());
}

bool TCoursub::CheckExt(const QString &ext) { return checkNameShape(ext, 20, true) == TNameFault::None; }

// The course "Math" gives "Math" when void and "Math-A" for the suffix "A".
QString TCoursub::Name() const { return IsVoid() ? FCourse->FName : FCourse->FName + u'-' + FExt; }

int TCoursub::Index() const { return taskIndexOf(&TInst::FCoursubs, this); }

// QList::indexOf gives -1 when this subdivision is not in its course's list. The const_cast only
// matches the list's element type.
int TCoursub::IndexInCourse() const { return int(FCourse->FCoursubs.indexOf(const_cast<TCoursub *>(this))); }

TTeacherGroup *TCoursub::TeacherGroup() const
{
    if (IsVoid())
        raise("TCoursub.GetTeacherGroup");
    return FTeacherGroup;
}

bool TCoursub::FindItem(const QString &vName, TCoursub *&aItem)
{
    aItem = namedIn(&TInst::FNames_Coursub, vName, "TCoursub.FindItem");
    return aItem != nullptr;
}

TCoursub *TCoursub::GetItem(const QString &vName)
{
    return namedOrRaise(&TInst::FNames_Coursub, vName, "TCoursub.GetItem");
}

// ---- tables

void TCoursub::MNT_分设不排DHSet(int d, int h, EType value)
{
    if (IsVoid())
        raise("TCoursub.MNT_分设不排DHSet");
    setLevelOnce(*FRG分设不排表, d, h, value, "TCoursub.MNT_分设不排DHSet");
}

EType TCoursub::Calc不排统分叠加(int d, int h) const
{
    // The course-wide level is taken first. An exemption in the exception table turns it to G, but
    // the subdivision's own level still applies through CalcWorse, so an exempt subdivision with
    // its own level R is not left at G.
    EType level = FCourse->FRG统设不排表->GetDH(d, h);
    if (level != EType::G && FCourse->FRG统设不排例外表->GetDHVAsArray(d, h).contains(const_cast<TCoursub *>(this)))
        level = EType::G;
    if (IsVoid())
        return level;
    return ETypeHelper::CalcWorse(level, FRG分设不排表->GetDH(d, h));
}

bool TCoursub::Check成员课项正课节数非零一致() const
{
    // Without an element there is nothing to keep level; the validation has
    // already refused such a subdivision.
    if (FElems.isEmpty())
        return false;
    // Lesson counts 4, 4, 4 give true; 4, 3 give false; 0, 0 give false, because the first count
    // must be non-zero.
    const int first = FElems.first()->F课节数[QType::正].Total;
    if (first == 0)
        return false;
    for (const TElem *e : FElems)
        if (e->F课节数[QType::正].Total != first)
            return false;
    return true;
}

void TCoursub::战阵开场()
{
    const TCalen &calen = gridCalen("TCoursub.战阵开场");
    // Each opening builds a fresh table. Only working day-periods whose combined level is not G
    // are written; every other slot keeps the table's initial value.
    FRG不排表 = std::make_unique<TRG日节警戒表>();
    for (int d = 0; d < calen.NUM_D(); ++d)
        for (int h = 0; h < calen.NUM_H(); ++h)
            if (calen.CheckWork_DH(d, h)) {
                const EType level = Calc不排统分叠加(d, h);
                if (level != EType::G)
                    FRG不排表->DHSet(d, h, level);
            }
}

void TCoursub::战阵收场() { FRG不排表.reset(); }

// ---- JSON

void TCoursub::CreateItemsFromJosn(const QJsonObject &joInst)
{
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Coursubs"))) {
        auto *coursub = new TCoursub(TSeedInfo::CreateFromJosn(item));
        // The text is read before the void check, so a void subdivision with a non-empty "RG分设不排"
        // is passed over without being refused.
        const QString text = item.Text(QStringLiteral("RG分设不排"));
        // A void subdivision has no table of its own; it always writes "".
        if (!text.isEmpty() && !coursub->IsVoid())
            item.Read(QStringLiteral("RG分设不排"), [&] { coursub->FRG分设不排表->ReadFromFNS(text); });
    }
    // Elements teach subdivisions: a course without one could not be taught.
    for (const TCourse *course : taskFor("TCoursub.CreateItemsFromJosn").FCourses)
        if (course->FCoursubs.isEmpty())
            refuseJosnArray(QStringLiteral("Coursubs"), QStringLiteral("缺少科目\"%1\"的分型").arg(course->FName));
}

QJsonArray TCoursub::WriteItemsToJosnArray()
{
    QJsonArray a;
    for (TCoursub *s : taskFor("TCoursub.WriteItemsToJosnArray").FCoursubs) {
        QJsonObject o;
        o.insert(QStringLiteral("Name"), s->Name());
        o.insert(QStringLiteral("Importance"), s->FImportance.ToFNS());
        // The empty text written for a void subdivision is what the reader skips.
        o.insert(QStringLiteral("RG分设不排"), s->IsVoid() ? QString() : s->FRG分设不排表->SaveToFNS());
        o.insert(QStringLiteral("GH1"), s->FGH12Array_有权[1]);
        o.insert(QStringLiteral("GH2"), s->FGH12Array_有权[2]);
        o.insert(QStringLiteral("LPE"), s->FLPE);
        a.append(o);
    }
    return a;
}

} // namespace pk
