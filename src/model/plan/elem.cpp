#include "model/plan/elem.h"

#include "core/calendar.h"
#include "core/enums.h"
#include "core/text_utils.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/entity_support.h"
#include "model/entities/coursub.h"
#include "model/entities/grade.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/josn_read.h"
#include "model/registry.h"
#include "model/tables/grid.h"

namespace pk {

namespace {

QList<TRes *> roomsOf(const QList<QPair<TRes *, qint16>> &needs)
{
    QList<TRes *> rooms;
    for (const auto &need : needs)
        rooms.append(need.first);
    return rooms;
}

QString countKey(QType q) { return QTypeHelper::ToCHCHAR(q) + QStringLiteral("课节数"); }

const QString kCoursub = QStringLiteral("Coursub");
const QString kBans = QStringLiteral("Bans");
const QString kTeachers = QStringLiteral("Teachers");
const QString kResNeeds = QStringLiteral("ResNeeds");

} // namespace

TElem::TElem(const TSeedInfo &seed)
{
    TInst &inst = taskFor("TElem.Create");
    bool bad = !seed.Course || seed.Bans.isEmpty() || !noRepeats(seed.Bans) || !noRepeats(seed.Teachers) ||
               (seed.Coursub && seed.Coursub->FCourse != seed.Course);
    for (TBan *ban : seed.Bans)
        bad = bad || !ban || ban->CheckCourse(seed.Course);
    bad = bad || !noRepeats(roomsOf(seed.ResNeeds));
    const int weeks = gridCalen("TElem.Create").NUM_W();
    for (QType q : AllQTypes)
        bad = bad || seed.课节数[q].WeekCount() != weeks;
    if (bad)
        raise("TElem.Create");

    FCourse = seed.Course;
    FCoursub = seed.Coursub;
    FBans = seed.Bans;
    for (TBan *ban : FBans) {
        if (ban->FGrade && !FGrades.contains(ban->FGrade))
            FGrades.append(ban->FGrade);
        if (ban->FXiao && !FXiaos.contains(ban->FXiao))
            FXiaos.append(ban->FXiao);
    }
    FTeachers = seed.Teachers;
    for (const auto &need : seed.ResNeeds)
        FResNeeds.insert(need.first, need.second, "TElem.Create");
    F课节数 = seed.课节数;

    if (FBans.size() > 1)
        inst.F合班Elems.append(this);
    FCourse->FElems.append(this);
    if (FCoursub)
        FCoursub->FElems.append(this);
    for (TBan *ban : FBans)
        ban->AddElem(this);
    for (TTeacher *teacher : FTeachers)
        teacher->AddElem(this);
    for (TRes *res : FResNeeds.keys())
        res->AddElem(this);
    inst.FElems.append(this);
}

TElem::~TElem()
{
    TInst *inst = currentInst();
    if (inst)
        inst->FElems.removeOne(this);
    for (TRes *res : FResNeeds.keys())
        res->RemoveElem(this);
    for (TTeacher *teacher : FTeachers)
        teacher->RemoveElem(this);
    for (TBan *ban : FBans)
        ban->RemoveElem(this);
    if (FCoursub)
        FCoursub->FElems.removeOne(this);
    FCourse->FElems.removeOne(this);
    if (inst)
        inst->F合班Elems.removeOne(this);
}

int TElem::GetIndex() const { return taskIndexOf(&TInst::FElems, this); }

QString TElem::GetCoursubTitle() const { return FCoursub ? FCoursub->Name() : FCourse->FName + QStringLiteral("-?"); }

QList<TBan *> TElem::GetGradeBans(TGrade *grade) const
{
    QList<TBan *> r;
    for (TBan *ban : FBans)
        if (ban->FGrade == grade)
            r.append(ban);
    return r;
}

QList<TBan *> TElem::GetXiaoBans(TXiao *xiao) const
{
    QList<TBan *> r;
    for (TBan *ban : FBans)
        if (ban->FXiao == xiao)
            r.append(ban);
    return r;
}

int TElem::Calc课节数Total() const
{
    int total = 0;
    for (QType q : AllQTypes)
        total += F课节数[q].Total;
    return total;
}

QString TElem::ResNeedsToString() const
{
    QStringList items;
    for (TRes *res : FResNeeds.keys())
        items.append(res->FName + u'~' + QString::number(FResNeeds.value(res)));
    return items.join(u',');
}

void TElem::MNT_CoursubClear()
{
    if (!FCoursub)
        return;
    for (TBan *ban : FBans)
        ban->MNTDoBefore_ElemCoursubClear(this);
    for (TTeacher *teacher : FTeachers)
        teacher->MNTDoBefore_ElemCoursubClear(this);
    FCoursub->FElems.removeOne(this);
    FCoursub = nullptr;
}

void TElem::MNT_CoursubSetup(TCoursub *coursub)
{
    if (FCoursub || !coursub || coursub->FCourse != FCourse)
        raise("TElem.MNT_CoursubSetup");
    FCoursub = coursub;
    FCoursub->FElems.append(this);
    for (TBan *ban : FBans)
        ban->MNTDoAfter_ElemCoursubSetup(this);
    for (TTeacher *teacher : FTeachers)
        teacher->MNTDoAfter_ElemCoursubSetup(this);
}

void TElem::MNTDoAfter_BanGradeSetup(TBan *ban)
{
    if (ban->FGrade && GetGradeBans(ban->FGrade).size() == 1)
        FGrades.append(ban->FGrade);
}

void TElem::MNTDoBefore_BanGradeClear(TBan *ban)
{
    if (ban->FGrade && GetGradeBans(ban->FGrade).size() == 1)
        FGrades.removeOne(ban->FGrade);
}

void TElem::MNTDoAfter_BanXiaoSetup(TBan *ban)
{
    if (ban->FXiao && GetXiaoBans(ban->FXiao).size() == 1)
        FXiaos.append(ban->FXiao);
}

void TElem::MNTDoBefore_BanXiaoClear(TBan *ban)
{
    if (ban->FXiao && GetXiaoBans(ban->FXiao).size() == 1)
        FXiaos.removeOne(ban->FXiao);
}

// ---- JSON

void TElem::CreateItemsFromJosn(const QJsonObject &joInst)
{
    const TCalen &calen = gridCalen("TElem.CreateItemsFromJosn");
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Elems"))) {
        TSeedInfo seed;
        const QString coursub = item.Text(kCoursub);
        const qsizetype dash = coursub.indexOf(u'-');
        const QString courseName = dash < 0 ? coursub : coursub.left(dash);
        const QString ext = dash < 0 ? QString() : coursub.mid(dash + 1);
        seed.Course = item.Read(kCoursub, [&] { return TCourse::GetItem(courseName); });
        if (dash < 0 || ext.isEmpty()) {
            // The course alone (or with an empty text) names its first one.
            if (seed.Course->FCoursubs.isEmpty())
                item.Refuse(kCoursub, QStringLiteral("该科目没有分型"));
            seed.Coursub = seed.Course->FCoursubs.first();
        } else if (ext != u"?") {
            seed.Coursub = seed.Course->FExts_Coursub.value(ext, nullptr);
            if (!seed.Coursub)
                item.Refuse(kCoursub, QStringLiteral("TCoursub.GetItem"));
        }
        seed.Bans = item.Read(kBans, [&] { return TBan::ToItemArray(item.Text(kBans), u','); });
        seed.Teachers = item.Read(kTeachers, [&] { return TTeacher::ToItemArray(item.Text(kTeachers), u','); });
        for (const QString &need : SplitByChar(item.Text(kResNeeds), u',')) {
            const qsizetype tilde = need.indexOf(u'~');
            if (tilde < 0)
                item.Refuse(kResNeeds, QStringLiteral("场地需求应为 场地~数量"));
            TRes *res = item.Read(kResNeeds, [&] { return TRes::GetItem(need.left(tilde)); });
            const qint16 n = item.Read(kResNeeds, [&] { return qint16(strToInt(need.mid(tilde + 1), -32768, 32767)); });
            seed.ResNeeds.append({res, n});
        }
        for (QType q : AllQTypes) {
            const QString key = countKey(q);
            seed.课节数[q] = calen.QArray_Checked()[q]
                                 ? item.Read(key, [&] { return TWTASInt::FNSTo(calen.NUM_W(), item.Text(key)); })
                                 : TWTASInt::Create(calen.NUM_W(), {0});
        }
        if (seed.Bans.isEmpty() || !noRepeats(seed.Bans))
            item.Refuse(kBans, QStringLiteral("班级为空或重复"));
        if (!noRepeats(seed.Teachers))
            item.Refuse(kTeachers, QStringLiteral("教师重复"));
        if (!noRepeats(roomsOf(seed.ResNeeds)))
            item.Refuse(kResNeeds, QStringLiteral("场地重复"));
        for (TBan *ban : seed.Bans)
            if (ban->CheckCourse(seed.Course))
                item.Refuse(kBans, QStringLiteral("班级\"%1\"已有该科目的教学计划").arg(ban->FName));
        auto *elem = new TElem(seed);
        QJsonObject other = item.Object();
        for (const QString &k : {kCoursub, kBans, kTeachers, kResNeeds})
            other.remove(k);
        for (QType q : AllQTypes)
            other.remove(countKey(q));
        elem->FOtherJosn = other;
    }
}

QJsonObject TElem::SaveToJosn() const
{
    QJsonObject o = FOtherJosn;
    o.insert(kCoursub, GetCoursubTitle());
    o.insert(kBans, TBan::ToNameSS(FBans, u','));
    o.insert(kTeachers, TTeacher::ToNameSS(FTeachers, u','));
    o.insert(kResNeeds, ResNeedsToString());
    for (QType q : AllQTypes)
        o.insert(countKey(q), F课节数[q].ToFNS());
    return o;
}

QJsonArray TElem::WriteItemsToJosnArray()
{
    QJsonArray a;
    for (const TElem *e : taskFor("TElem.WriteItemsToJosnArray").FElems)
        a.append(e->SaveToJosn());
    return a;
}

} // namespace pk
