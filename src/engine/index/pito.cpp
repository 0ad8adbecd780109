/*
 * Builds a pattern's index from its week-hours. The constructor copies the calendar's week, offset
 * and week-hour objects into the arena, then files each week-hour through PriACCUM. PriACCUM adds
 * the week-hour to items per course, subdivision, element, class, teacher, resource and teacher
 * group, each made on first use, and last to the element's runs. Every item, list and slot table
 * comes from FArena. The small queries at the top read these items by linear search or by slot.
 */
#include "engine/index/pito.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "model/lessons/cells.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/exclusions.h"
#include "model/entities/grade.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/entities/teacher_tpg.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/tables/grid.h"

#include <tuple>
#include <type_traits>

namespace pk {

namespace {

// A first guess of the arena an index needs, so that most patterns take one
// block: about 2 KiB for the pattern's items and 1 KiB per week-hour.
std::size_t firstBlockFor(const TPatt *patt)
{
    // For example, a pattern with 10 week-hours asks for 2048 + 10 × 1024 = 12288 bytes in its
    // first block.
    return 2048 + patt->FEleans.size() * 1024;
}

// Without a subdivision an element carries no importance (validation refuses
// such elements before scheduling; a task opened without it still builds).
float coursubImportance(const TElem *elem) { return elem->FCoursub ? elem->FCoursub->FImportance.Value : 0.0f; }

// The owner's period cell at the offset, from the task's dictionary, which
// also holds the placeholder cells of lessons without teacher or room under
// nullptr.
template <typename Owner, typename Hour>
Hour *periodCell(const QHash<Owner *, QList<Hour *>> &cells, Owner *owner, int h)
{
    const auto it = cells.constFind(owner);
    // Raises when the owner has no entry or the offset lies past the end of its list.
    if (it == cells.cend() || h >= it.value().size())
        raise("TPITO.PriACCUM");
    return it.value()[h];
}

} // namespace

// ---- small queries

int TPITElemWeek::堂数() const
{
    const TPatt::TElemAbout *about = PITElem->ElemAbout;
    return about->Nol[0].Seprs[std::size_t(Week->Index)];
}

TWTASInt TPITElem::课数() const
{
    // Copies the per-week counts into a vector of NUM_W entries, because TWTASInt is built from a
    // vector.
    std::vector<int> seprs(std::size_t(PITO->NUM_W()));
    for (int w = 0; w < PITO->NUM_W(); ++w)
        seprs[std::size_t(w)] = 课数Seprs[w];
    return TWTASInt::Create(PITO->NUM_W(), seprs);
}

int TPITBanWeek::Cmx23课数Of(const TCourse *course) const
{
    // Linear search over the few courses counted; a course never counted answers 0.
    for (const TCourseCount &c : Cmx23各科课数)
        if (c.Course == course)
            return c.Count;
    return 0;
}

bool TPITBanHour::CalcEWA() const
{
    // A single-week calendar always counts as equal across weeks. Otherwise only weeks 0 and 1 are
    // compared: both empty, or both holding week-hours of the same element, gives true, and a
    // lesson in only one of them gives false.
    if (PITBan->PITO->NUM_W() == 1)
        return true;
    const TPITBanWHour *a = PITWHoururs.At(0);
    const TPITBanWHour *b = PITWHoururs.At(1);
    if (!a && !b)
        return true;
    return a && b && a->Elean->Elem == b->Elean->Elem;
}

QStringList TPITBanHour::GetPicText() const
{
    QStringList r;
    // One name when both weeks agree, otherwise one per week, with an empty string for a week
    // without a lesson.
    const int entries = CalcEWA() ? 1 : PITBan->PITO->NUM_W();
    for (int w = 0; w < entries; ++w) {
        const TPITBanWHour *c = PITWHoururs.At(w);
        r.append(c ? c->Elean->Elem->FCourse->FName : QString());
    }
    return r;
}

TPITTeacher::TCoursubAbout *TPITTeacher::CoursubAboutOf(const TCoursub *coursub) const
{
    // Linear search; null when the teacher has no week-hour of that subdivision.
    for (TCoursubAbout *a : Coursubs_About)
        if (a->Coursub == coursub)
            return a;
    return nullptr;
}

TPITTeacherTPG *TPITTeacher::PITTPGOf(const TTeacherTPG *tpg) const
{
    // Null when none of the teacher's week-hours belongs to the group.
    for (TPITTeacherTPG *g : PITTPGs)
        if (g->TPG == tpg)
            return g;
    return nullptr;
}

int TPITTmxWHour::现身数Of(const TTeacher *teacher) const
{
    // 0 for a teacher not counted in this cell.
    for (const TTeacherCount &c : Teachers_现身数)
        if (c.Teacher == teacher)
            return c.Count;
    return 0;
}

// A run's head and tail are week-hours, and their offsets come from each week-hour's Hour index.
int TPIT节连::HeadOffset() const { return 头->Hour->Index; }
int TPIT节连::TailOffset() const { return 尾->Hour->Index; }

// ---- the root

TPITO::TPITO(TPatt *patt) : FArena(firstBlockFor(patt), 1024), FPatt(patt), FQ(patt->FQ), FNOH(patt->NOH())
{
    // Both lookups name this constructor in whatever they raise.
    const TCalen &calen = gridCalen("TPITO.Create");
    const TInst &inst = taskFor("TPITO.Create");
    FWeeks = calen.NUM_W();
    FXiaoCount = int(inst.FXiaos.size());
    // The setting of the pattern's FQ decides 折算率 and whether loads are counted, and both apply to
    // every week-hour filed below.
    const TQECSetting &qec = inst.FQECSetting[FQ];
    F折算率 = qec.折算率;
    FCountsForBans = qec.Enabled_班级课量当作;
    // The calendar's objects are copied into arena arrays. A week-hour is found at Slot(w, h) in
    // FWHours, which is sized by SlotCount().
    FWeekObjs = FArena.NewArray<TWeek *>(std::size_t(FWeeks));
    FHourObjs = FArena.NewArray<THour *>(std::size_t(FNOH));
    FWHours = FArena.NewArray<TWHour *>(std::size_t(SlotCount()));
    for (int w = 0; w < FWeeks; ++w)
        FWeekObjs[w] = calen.ArrayWeeks()[w];
    for (int h = 0; h < FNOH; ++h)
        FHourObjs[h] = calen.ArrayHours()[h];
    for (int w = 0; w < FWeeks; ++w)
        for (int h = 0; h < FNOH; ++h)
            FWHours[Slot(w, h)] = calen.ArrayWHours()[w][h];
    // Filed in the pattern's order. Each week-hour either starts a run or grows, or joins, the
    // ones already filed next to it.
    for (TElean *e : patt->FEleans)
        PriACCUM(e);
}

// Everything lives in the arena and is trivially destructible.
TPITO::~TPITO() = default;

// A view into the pattern's own list, valid only while FEleans is unchanged.
std::span<TElean *const> TPITO::Eleans() const { return {FPatt->FEleans.data(), FPatt->FEleans.size()}; }

TWHour *TPITO::WHourAt(int slot) const { return FWHours[slot]; }

TPITCourse *TPITO::AddPITCourse(TCourse *course)
{
    auto *item = FArena.New<TPITCourse>(this, course);
    InitSlots(item->PITWHoururs, SlotCount());
    FPITCourses.Add(FArena, item);
    return item;
}

TPITElem *TPITO::AddPITElem(TElem *elem)
{
    auto *item = FArena.New<TPITElem>(this, elem);
    item->ElemAbout = FPatt->ElemAboutOf(elem);
    // The pattern must have data for every element it holds; otherwise the build raises and the
    // old index stays.
    if (!item->ElemAbout)
        raise("TPITO.AddPITElem");
    // A campus index only for an element at exactly one campus; the −1 of any other makes
    // AccumTeacher skip the per-campus count.
    item->XiaoIndex = elem->FXiaos.size() == 1 ? elem->FXiaos.first()->Index() : -1;
    // One entry per slot, which AccumElem uses to refuse a second week-hour of the element at the
    // same slot.
    item->WHoururs_Elean = FArena.NewArray<TElean *>(std::size_t(SlotCount()));
    InitRuns(item->Runs);
    InitSlots(item->PITWeeks, FWeeks);
    InitSlots(item->PITHoururs, FNOH);
    item->课数Seprs = FArena.NewArray<int>(std::size_t(FWeeks));
    FPITElems.Add(FArena, item);
    return item;
}

TPITBan *TPITO::AddPITBan(TBan *ban)
{
    auto *item = FArena.New<TPITBan>(this, ban);
    item->WHoururs_Elean = FArena.NewArray<TElean *>(std::size_t(SlotCount()));
    InitRuns(item->Runs);
    InitWeekHourSlots(item);
    FPITBans.Add(FArena, item);
    return item;
}

TPITTeacher *TPITO::AddPITTeacher(TTeacher *teacher)
{
    auto *item = FArena.New<TPITTeacher>(this, teacher);
    InitWeekHourSlots(item);
    InitRuns(item->Runs);
    FPITTeachers.Add(FArena, item);
    return item;
}

TPITRes *TPITO::AddPITRes(TRes *res)
{
    auto *item = FArena.New<TPITRes>(this, res);
    InitWeekHourSlots(item);
    FPITReses.Add(FArena, item);
    return item;
}

TPITTmx *TPITO::AddPITTmx(TTmx *tmx)
{
    auto *item = FArena.New<TPITTmx>(this, tmx);
    InitSlots(item->PITWHoururs, SlotCount());
    FPITTmxs.Add(FArena, item);
    return item;
}

// ---- filing one week-hour

void TPITO::PriACCUM(TElean *e)
{
    TElem *elem = e->Elem;
    const int slot = SlotOf(e);
    // A week-hour outside the calendar raises before anything is filed.
    if (e->W < 0 || e->W >= FWeeks || e->H < 0 || e->H >= FNOH)
        raise("TPITO.PriACCUM");

    // The element's weight is added once per week-hour, so an element with 3 week-hours adds it
    // three times.
    FWeight += elem->FWeight;

    TPITCourse *pc = FPITCourses.Find(elem->FCourse);
    if (!pc)
        pc = AddPITCourse(elem->FCourse);
    pc->Eleans.Append(FArena, e);
    TPITCourseWHour *cw = pc->PITWHoururs.At(slot);
    if (!cw) {
        cw = FArena.New<TPITCourseWHour>(pc, WHourAt(slot));
        pc->PITWHoururs.Put(FArena, slot, cw);
    }
    cw->Eleans.Append(FArena, e);
    // Sums the class counts of every element at this slot; elements with 2 and 3 classes at one
    // slot give 5.
    cw->班数 += int(elem->FBans.size());

    // An element without a subdivision is filed under no subdivision item.
    if (elem->FCoursub) {
        TPITCoursub *ps = FPITCoursubs.Find(elem->FCoursub);
        if (!ps) {
            ps = FArena.New<TPITCoursub>(this, elem->FCoursub);
            FPITCoursubs.Add(FArena, ps);
        }
        ps->Eleans.Append(FArena, e);
    }

    // The element item must exist first: AccumTeacher reads its XiaoIndex, and PriACCUM节连 takes it
    // from FPITElems.
    AccumElem(e);
    for (TBan *ban : elem->FBans)
        AccumBan(ban, e);
    // A lesson without teachers is filed under the nullptr teacher item, and one without resource
    // needs under the nullptr resource with need 0.
    if (elem->FTeachers.isEmpty())
        AccumTeacher(nullptr, e);
    for (TTeacher *t : elem->FTeachers)
        AccumTeacher(t, e);
    if (elem->FResNeeds.isEmpty())
        AccumRes(nullptr, 0, e);
    for (TRes *r : elem->FResNeeds.keys())
        AccumRes(r, elem->FResNeeds.value(r), e);
    AccumTmxs(e);
    // Runs are filed last, after the class and teacher items of this week-hour exist, so
    // ForRunOwners finds them all.
    PriACCUM节连(FPITElems.Find(elem), e);
}

void TPITO::AccumElem(TElean *e)
{
    TElem *elem = e->Elem;
    const int w = e->W, h = e->H, slot = SlotOf(e);
    TPITElem *pe = FPITElems.Find(elem);
    if (!pe)
        pe = AddPITElem(elem);
    // A second week-hour of the same element at the same slot raises.
    if (pe->WHoururs_Elean[slot])
        raise("TPITO.PriACCUM");
    pe->WHoururs_Elean[slot] = e;

    TPITElemWeek *week = pe->PITWeeks.At(w);
    if (!week) {
        week = FArena.New<TPITElemWeek>(pe, FWeekObjs[w]);
        pe->PITWeeks.Put(FArena, w, week);
    }
    week->Eleans.Append(FArena, e);
    week->有课Hoururs.Append(FArena, FHourObjs[h]);
    // With 折算率 0.5 and 4 week-hours in the week this sums to 2; it stays 0 while the setting is
    // off.
    if (FCountsForBans)
        week->课值Enabled += F折算率;

    TPITElemHour *hour = pe->PITHoururs.At(h);
    if (!hour) {
        hour = FArena.New<TPITElemHour>(pe, FHourObjs[h]);
        pe->PITHoururs.Put(FArena, h, hour);
    }
    hour->Weeks.Append(FArena, FWeekObjs[w]);

    ++pe->课数Seprs[w];
    ++pe->课数Total;
    if (FCountsForBans)
        pe->课值Enabled += F折算率;
}

void TPITO::AccumBan(TBan *ban, TElean *e)
{
    TElem *elem = e->Elem;
    const int w = e->W, h = e->H, slot = SlotOf(e);
    TPITBan *pb = FPITBans.Find(ban);
    if (!pb)
        pb = AddPITBan(ban);
    // A class is in one lesson at a time.
    if (pb->WHoururs_Elean[slot])
        raise("TPITO.PriACCUM");
    pb->WHoururs_Elean[slot] = e;
    // For example, 折算率 0.5 and importance 2 give 1. The load is 0 when counting is off or the
    // element has no subdivision.
    const float load = FCountsForBans ? F折算率 * coursubImportance(elem) : 0.0f;

    TPITBanWeek *week = pb->PITWeeks.At(w);
    if (!week) {
        week = FArena.New<TPITBanWeek>(pb, FWeekObjs[w]);
        InitSlots(week->PITWHoururs, FNOH);
        pb->PITWeeks.Put(FArena, w, week);
    }
    week->Eleans.Append(FArena, e);
    ++week->课数;
    week->课负Enabled += load;
    // Courses are counted per week only when the class's data for the course lists Cmx23s; a
    // course's first week-hour appends an entry with count 1.
    if (const TBan::TCourseAbout *about = ban->FCourses_About.value(elem->FCourse); about && !about->Cmx23s.isEmpty()) {
        bool found = false;
        for (TPITBanWeek::TCourseCount &c : week->Cmx23各科课数)
            if (c.Course == elem->FCourse) {
                ++c.Count;
                found = true;
            }
        if (!found)
            week->Cmx23各科课数.Append(FArena, {elem->FCourse, 1});
    }

    TPITBanHour *hour = pb->PITHoururs.At(h);
    if (!hour) {
        // The hour item carries the class's bell at this offset.
        hour = FArena.New<TPITBanHour>(pb, FHourObjs[h], ban->HArray_Bell()[h]);
        InitSlots(hour->PITWHoururs, FWeeks);
        pb->PITHoururs.Put(FArena, h, hour);
    }
    ++hour->课数;

    // One cell is shared by the class's slot table, its week (keyed by offset) and its hour (keyed
    // by week).
    auto *cell = FArena.New<TPITBanWHour>(WHourAt(slot), week, hour, e);
    pb->PITWHoururs.Put(FArena, slot, cell);
    week->PITWHoururs.Put(FArena, h, cell);
    hour->PITWHoururs.Put(FArena, w, cell);

    for (TKex k : AllTKexes) {
        const float grade = elem->FCourse->FKexArray_DG[k].Value;
        // A zero grade makes no kex item, so PITKexList holds only kexes that some course of the
        // class grades.
        if (grade == 0)
            continue;
        TPITBanKex *&kex = pb->PITKexs[int(k)];
        if (!kex) {
            kex = FArena.New<TPITBanKex>(pb, k);
            kex->WArray_KexValueEnabled = FArena.NewArray<float>(std::size_t(FWeeks));
            pb->PITKexList.Append(FArena, kex);
        }
        kex->Eleans.Append(FArena, e);
        if (FCountsForBans) {
            const float x = F折算率 * grade;
            // Kex values grow only while counting is on, per week and in total, by 折算率 × grade.
            kex->WArray_KexValueEnabled[w] += x;
            kex->KexValueEnabled += x;
        }
    }

    ++pb->课数;
    pb->课负Enabled += load;
}

// Files a week-hour for a teacher or a resource. It makes the week, the hour and the cell on first
// use and answers all three; unlike a class cell, a cell here may hold several lessons at one
// slot. newWeek runs before the new week is put in its slot.
template <typename Item, typename Cells, typename NewWeek>
auto TPITO::FileWHour(Item *item, const TElean *e, Cells TInst::*periodCells, NewWeek &&newWeek)
{
    using Week = std::remove_pointer_t<decltype(item->PITWeeks.At(0))>;
    using Hour = std::remove_pointer_t<decltype(item->PITHoururs.At(0))>;
    using Cell = std::remove_pointer_t<decltype(item->PITWHoururs.At(0))>;
    const int w = e->W, h = e->H, slot = SlotOf(e);

    Week *week = item->PITWeeks.At(w);
    if (!week) {
        week = FArena.New<Week>(item, FWeekObjs[w]);
        newWeek(week);
        InitSlots(week->PITWHoururs, FNOH);
        item->PITWeeks.Put(FArena, w, week);
    }

    Hour *hour = item->PITHoururs.At(h);
    if (!hour) {
        // The owner's period cell is looked up only when the hour item is first made; Key() may be
        // nullptr for the placeholder owner.
        auto *periodCellAt = periodCell(taskFor("TPITO.PriACCUM").*periodCells, item->Key(), h);
        hour = FArena.New<Hour>(item, FHourObjs[h], periodCellAt);
        InitSlots(hour->PITWHoururs, FWeeks);
        item->PITHoururs.Put(FArena, h, hour);
    }

    Cell *cell = item->PITWHoururs.At(slot);
    if (!cell) {
        // The two kinds list week and offset in different orders.
        cell = FArena.New<Cell>(WHourAt(slot), nullptr, nullptr);
        cell->PITWeek = week;
        cell->PITHourur = hour;
        item->PITWHoururs.Put(FArena, slot, cell);
        week->PITWHoururs.Put(FArena, h, cell);
        hour->PITWHoururs.Put(FArena, w, cell);
    }
    return std::tuple{week, hour, cell};
}

void TPITO::AccumTeacher(TTeacher *teacher, TElean *e)
{
    TElem *elem = e->Elem;
    TPITTeacher *pt = FPITTeachers.Find(teacher);
    if (!pt)
        pt = AddPITTeacher(teacher);
    const auto [week, hour, cell] =
        FileWHour(pt, e, &TInst::FTeachers_HArray_Tell, [&](TPITTeacherWeek *made) {
            // Each new teacher week gets one counter per campus of the task.
            made->Array校区课数s = FArena.NewArray<int>(std::size_t(FXiaoCount));
        });

    ++week->课数;
    week->Eleans.Append(FArena, e);
    const TPITElem *pe = FPITElems.Find(elem);
    // Counted per campus only when the element sits at a single campus.
    if (pe->XiaoIndex >= 0 && pe->XiaoIndex < FXiaoCount)
        ++week->Array校区课数s[pe->XiaoIndex];

    ++hour->课数;
    hour->Eleans.Append(FArena, e);

    cell->Eleans.Append(FArena, e);
    cell->Elems.Append(FArena, elem);
    // Several lessons may share a teacher's slot, so the cell keeps both lists and a count.
    ++cell->课数;

    if (elem->FCoursub) {
        TPITTeacher::TCoursubAbout *about = pt->CoursubAboutOf(elem->FCoursub);
        if (!about) {
            about = FArena.New<TPITTeacher::TCoursubAbout>(elem->FCoursub);
            pt->Coursubs_About.Append(FArena, about);
        }
        about->Eleans.Append(FArena, e);
        ++about->课数;
    }

    // Progress groups are filed only for QType::正 patterns and real teachers; an element without a
    // group for this teacher is skipped.
    if (FQ == QType::正 && teacher) {
        if (TTeacherTPG *tpg = elem->FTPGs.value(teacher, nullptr)) {
            TPITTeacherTPG *g = pt->PITTPGOf(tpg);
            if (!g) {
                g = FArena.New<TPITTeacherTPG>(pt, tpg);
                pt->PITTPGs.Append(FArena, g);
            }
            g->Eleans.Append(FArena, e);
            ++g->课数;
        }
    }

    ++pt->课数;
}

void TPITO::AccumRes(TRes *res, int need, TElean *e)
{
    TPITRes *pr = FPITReses.Find(res);
    if (!pr)
        pr = AddPITRes(res);
    const auto [week, hour, cell] = FileWHour(pr, e, &TInst::FReses_HArray_Rell, [](TPITResWeek *) {});

    week->Eleans.Append(FArena, e);
    // The need is added at the week, offset, cell and resource levels alike.
    week->RP用量 += need;

    hour->Eleans.Append(FArena, e);
    hour->RP用量 += need;

    cell->Eleans.Append(FArena, e);
    cell->Elems.Append(FArena, e->Elem);
    cell->RP用量 += need;

    pr->Eleans.Append(FArena, e);
    pr->RP用量 += need;
}

void TPITO::AccumTmxs(TElean *e)
{
    TElem *elem = e->Elem;
    const int slot = SlotOf(e);
    // Visits each group of each teacher of the element. Its cell at this slot is made on first
    // use, and only the element's teachers who belong to the group are counted there.
    for (TTeacher *t : elem->FTeachers)
        for (TTmx *tmx : t->FTmxs) {
            TPITTmx *px = FPITTmxs.Find(tmx);
            if (!px)
                px = AddPITTmx(tmx);
            TPITTmxWHour *cell = px->PITWHoururs.At(slot);
            if (!cell) {
                cell = FArena.New<TPITTmxWHour>(WHourAt(slot));
                px->PITWHoururs.Put(FArena, slot, cell);
            }
            for (TTeacher *member : elem->FTeachers) {
                if (!tmx->FTeachers.contains(member))
                    continue;
                bool found = false;
                for (TPITTmxWHour::TTeacherCount &c : cell->Teachers_现身数)
                    if (c.Teacher == member) {
                        ++c.Count;
                        found = true;
                    }
                if (!found)
                    cell->Teachers_现身数.Append(FArena, {member, 1});
            }
        }
}

} // namespace pk
