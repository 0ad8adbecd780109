#include "model/inst.h"

#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "core/calendar.h"
#include "core/signin.h"
#include "core/teardown_faults.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/exclusions.h"
#include "model/entities/grade.h"
#include "model/entities/groups.h"
#include "model/entities/name_space.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/requirements/requirements.h"

#include <algorithm>

#include <QJsonArray>

namespace pk {

TInst *currentInst() { return static_cast<TInst *>(currentTask()); }

TInst::TInst()
{
    F节次起止时间标签Array.clear();
    setCurrentTask(this);
    for (TLLLArray<bool> &runs : FLLLEnabled)
        runs.fill(true);
    FQECSetting[QType::正].SetValue(1.0f, true, true);
    FQECSetting[QType::补].SetValue(1.0f, true, true);
    FQECSetting[QType::早].SetValue(0.5f, true, false);
    FQECSetting[QType::晚].SetValue(0.5f, true, true);
}

TInst::~TInst()
{
    // Every entity destructor below unregisters from the current task, so
    // this task is made current for the teardown. Freeing the current task
    // leaves none current; freeing another one leaves the current one as it
    // was.
    TInstBase *previous = currentTask();
    if (previous == this || previous == FInstPERM)
        previous = nullptr;
    setCurrentTask(this);

    // The run-time state refers to the entities freed below. Nothing here
    // may throw: a fault is recorded and the freeing goes on.
    if (F战阵) {
        TeardownStep([this] { F战阵->收场(*this); });
        F战阵.reset();
    }

    // The timetable: lessons, then patterns; a figure goes with its last
    // pattern.
    TeardownStep([] { TParket::UnLoads(); });
    TeardownStep([] { TPatt::UnLoads(); });
    FWaitingPatts.clear();
    while (TPigure *figure = FPigures.last())
        delete figure;

    // What refers to another entity goes before it.
    freeEach(FBistls);
    freeEach(FTists);
    freeEach(FBists);
    freeEach(FTmxs);
    freeEach(FCmxs);
    F合班Elems.clear();
    freeEach(FElems);
    freeEach(FReses);
    FNames_Res.clear();
    TRes::DestructRellEleans(nullptr);
    FReses_WAHArray_Rean.clear();
    FReses_HArray_Rell.clear();
    freeEach(FBanGroups);
    FNames_BanGroup.clear();
    freeEach(FBans);
    FNames_Ban.clear();
    FBans_WAHArray_Bean.clear();
    FBans_HArray_Bell.clear();
    FBanXs.clear();
    FNames_BanX.clear();
    freeEach(FTeacherGroups);
    FNames_TeacherGroup.clear();
    FZhurens.clear();
    freeEach(FTeachers);
    FNames_Teacher.clear();
    TTeacher::DestructTellEleans(nullptr);
    FTeachers_WAHArray_Tean.clear();
    FTeachers_HArray_Tell.clear();
    FTeacherXs.clear();
    FNames_TeacherX.clear();
    freeEach(FGrades);
    FNames_Grade.clear();
    freeEach(FXiaos);
    FNames_Xiao.clear();
    freeEach(F前后节互斥科目对s);
    freeEach(FCoursubs);
    FNames_Coursub.clear();
    freeEach(FCourses);
    FNames_Course.clear();

    // The calendar goes after everything that is sized from it.
    delete FCalen;
    FCalen = nullptr;
    FRU手动灵活s.clear();
    FRU自动灵活s.clear();
    FRUScalings.clear();
    FRUEnableds.clear();

    if (FInstPERM) {
        TInst *perm = FInstPERM;
        FInstPERM = nullptr;
        setCurrentTask(perm);
        delete perm;
    }
    setCurrentTask(previous);
}

QString TInst::XName() const
{
    if (signInState().ClientUser.存储位置 != u'☉')
        return FName;
    if (F存储位置 == u'地')
        return QStringLiteral("【本地】") + FName;
    if (F存储位置 == u'网')
        return QStringLiteral("【云上】") + FName;
    return FName;
}

const TUcBook &TInst::UcBook() const
{
    const TUcBook *book = UcBookOfSchoolKind(FSchoolKind);
    if (!book)
        raise("TInst.UcBook");
    return *book;
}

int TInst::EntityCount(const QString &key) const
{
    if (key == u"Xiaos")
        return int(FXiaos.size());
    if (key == u"Grades")
        return int(FGrades.size());
    const QHash<QString, qsizetype> counts{
        {QStringLiteral("Courses"), FCourses.size()},
        {QStringLiteral("前后节互斥科目对s"), F前后节互斥科目对s.size()},
        {QStringLiteral("Coursubs"), FCoursubs.size()},
        {QStringLiteral("Teachers"), FTeachers.size()},
        {QStringLiteral("TeacherGroups"), FTeacherGroups.size()},
        {QStringLiteral("Bans"), FBans.size()},
        {QStringLiteral("BanGroups"), FBanGroups.size()},
        {QStringLiteral("Reses"), FReses.size()},
        {QStringLiteral("Elems"), FElems.size()},
        {QStringLiteral("Cmxs"), FCmxs.size()},
        {QStringLiteral("Tmxs"), FTmxs.size()},
    };
    if (key == u"Patts") {
        int stored = 0;
        for (const TPatt *p : FPatts)
            stored += !p->FParkets.isEmpty() || p->PTK() == TPTK::xpt ? 1 : 0;
        return stored;
    }
    if (counts.contains(key))
        return int(counts.value(key));
    // The requirements as written: the inner ones of the run-time state are
    // never stored.
    if (key == u"BistsCustom")
        return int(std::count_if(FBists.begin(), FBists.end(), [](const TBist *b) { return b->IsCustom(); }));
    if (key == u"TistsCustom")
        return int(FTists.size());
    if (key == u"Bistls")
        return int(FBistls.size());
    return 0;
}

QString TInst::GetSSOf节次起止时间标签Array() const { return F节次起止时间标签Array.join(u','); }

void TInst::Set节次起止时间标签ArrayBySS(const QString &ss)
{
    // Empty pieces are kept so that the text is written back unchanged.
    F节次起止时间标签Array = ss.isEmpty() ? QStringList() : ss.split(u',', Qt::KeepEmptyParts);
}

QList<TParket *> TInst::GetWaitingParkets() const
{
    QList<TParket *> r;
    for (TParket *p : FParkets)
        if (!p->Settled())
            r.append(p);
    return r;
}

namespace {

// The items whose namesake in the permanent task (`perms`, absent when there
// is none) they differ from, with their reports.
template <typename T, typename Report>
bool collectAdjusted(const QList<T *> &items, const QHash<QString, T *> *perms, QList<T *> &adjusted,
                     QList<Report> &reports)
{
    adjusted.clear();
    reports.clear();
    if (!perms)
        return false;
    Report report;
    for (T *item : items) {
        T *perm = perms->value(item->FName, nullptr);
        if (perm && item->LSTZ_CheckAdjusted(perm, report)) {
            adjusted.append(item);
            reports.append(report);
        }
    }
    return !adjusted.isEmpty();
}

} // namespace

bool TInst::LSTZ_CheckBansAdjusted(QList<TBan *> &aBans, QList<TLSTZReportBan> &aLSTZReportBans) const
{
    return collectAdjusted(FBans, FInstPERM ? &FInstPERM->FNames_Ban : nullptr, aBans, aLSTZReportBans);
}

bool TInst::LSTZ_CheckTeachersAdjusted(QList<TTeacher *> &aTeachers,
                                       QList<TLSTZReportTeacher> &aLSTZReportTeachers) const
{
    return collectAdjusted(FTeachers, FInstPERM ? &FInstPERM->FNames_Teacher : nullptr, aTeachers,
                           aLSTZReportTeachers);
}

} // namespace pk
