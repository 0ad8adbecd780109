// The what-if root: accumulating a move's pieces, building, rebuilding,
// debuilding and applying its stations kind by kind, and comparing moves.

#include "engine/whatif/vito.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "engine/index/pito.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/tree/hit_ban.h"
#include "engine/tree/hit_elem.h"
#include "engine/tree/hit_small.h"
#include "model/rules/rules.h"
#include "engine/tree/hit_teacher.h"
#include "engine/tree/verdicts.h"
#include "engine/whatif/vari.h"
#include "engine/whatif/vit_ban.h"
#include "engine/whatif/vit_course.h"
#include "engine/whatif/vit_elem.h"
#include "engine/whatif/vit_res.h"
#include "engine/whatif/vit_teacher.h"
#include "model/entities/course.h"
#include "model/inst.h"

#include <algorithm>
#include <cmath>

namespace pk {

namespace {

// Throws instead of returning null: the what-if root mirrors the current tree root and cannot be
// made without one.
THITO &currentHITO()
{
    THITO *o = THITO::Current();
    if (!o)
        raise("TVITO.Create");
    return *o;
}

// Uses the index once it is active. Otherwise it scans the list, comparing each station's Entity()
// with e. Returns nullptr when no station matches.
template <typename Station, typename Entity>
Station *findStation(const TVITVec<Station *> &list, const TArenaPtrMap<Station> &index, const Entity *e)
{
    if (index.Active())
        return index.Find(e);
    for (Station *s : list)
        if (s->Entity() == e)
            return s;
    return nullptr;
}

// A new station goes at the end of its list, so the kinds are walked in the
// order the move first touched them, whether the list is indexed or not.
template <typename Station, typename Entity>
Station *getStation(TVITO *root, TVITVec<Station *> &list, TArenaPtrMap<Station> &index, Entity *e)
{
    if (Station *s = findStation(list, index, e))
        return s;
    TArena &arena = root->Arena();
    Station *s = arena.New<Station>(root, e);
    list.Append(arena, s);
    // Once indexed, each new station goes into the index as it is made.
    if (index.Active())
        index.Insert(arena, e, s);
    else if (list.size() > TArenaPtrMap<Station>::LongList)
        for (Station *x : list)
            index.Insert(arena, x->Entity(), x);
    return s;
}

// The kinds in the order the root builds and applies them.
template <typename F>
void forEachStation(TVITO &o, F &&f)
{
    // Courses, then elements, bans, teachers, rooms and exclusion groups. Within a kind, stations
    // are visited in list order.
    for (TVITCourse *s : o.ArrayVITCourses)
        f(s);
    for (TVITElem *s : o.ArrayVITElems)
        f(s);
    for (TVITBan *s : o.ArrayVITBans)
        f(s);
    for (TVITTeacher *s : o.ArrayVITTeachers)
        f(s);
    for (TVITRes *s : o.ArrayVITReses)
        f(s);
    for (TVITTmx *s : o.ArrayVITTmxs)
        f(s);
}

} // namespace

// Starting size of an arena's first block. Each construction moves it toward that evaluation's
// need, so later what-if roots start with a better-sized block.
std::size_t TVITO::FBlockHint = 2048;
// Shared by every TVITO. Incremented once per construction and once per ReBuild call.
std::uint64_t TVITO::FBuiltCount = 0;
std::uint64_t TVITO::FRebuiltCount = 0;

TVITO::TVITO(TVari *vari)
    : TVITStation(nullptr, &currentHITO()), FVari(vari), FQ(vari->Q()),
      FArena(FBlockHint, 512, TArenaBlockPool::Current())
{
    // The two arrays are indexed in parallel: ParterInfos()[i] holds the before and after
    // positions of Parters()[i]. A piece with no before position is only put down, and one with no
    // after position is only taken off.
    const auto &parters = vari->Parters();
    const auto &infos = vari->ParterInfos();
    // Every removal before every addition: a piece moving within the area of
    // another, or a swap, is seen as the net change of each cell.
    for (qsizetype i = 0; i < parters.size(); ++i)
        if (TPosite *before = infos[i].PositeBA.Before)
            PriACCUM(parters[i], before->Postime(), -1);
    for (qsizetype i = 0; i < parters.size(); ++i)
        if (TPosite *after = infos[i].PositeBA.After)
            PriACCUM(parters[i], after->Postime(), +1);
    // Accumulation touches only the stations, so the root's own changes are zeroed here.
    // BuildInitially then adds each station's share into them from zero.
    Changes.Clear();
    EVTotalChange = {};
    BuildInitially();
    ++FBuiltCount;
    // A running estimate a little above the typical need: a bigger
    // evaluation takes a second block, a smaller one wastes little.
    const std::size_t want = FArena.BytesUsed() + FArena.BytesUsed() / 4 + 64;
    // A moving average that gives the newest need a weight of 1/16. Example: with the hint at 2048
    // and 4000 bytes used, want is 4000 + 1000 + 64 = 5064. The new hint is (30720 + 5064) / 16 =
    // 2236, kept within 512..16384.
    FBlockHint = std::clamp<std::size_t>((FBlockHint * 15 + want) / 16, 512, 16384);
}

// Runs before any member destructor, so the arena is emptied while the indexes and lists that
// point into it still exist.
TVITO::~TVITO() { FArena.Clear(); }

// Each Get…CINF call makes the station if the move has not touched that entity yet. Stations are
// therefore created in this order of kinds, per piece.
void TVITO::PriACCUM(TParket *parket, TDHour *postime, int dr)
{
    // A side without a position must be filtered out by the caller; a null start time here is an
    // error, not a no-op.
    if (!postime)
        raise("TVITO.PriACCUM");
    const TPITO &pito = *parket->Patt()->PITObj();
    // Course stations are made only for courses whose FRG单时班数上限 rule is enabled. Other courses get
    // no what-if station at all.
    for (const TPITCourse *pc : pito.PITCourses())
        if (pc->Course->FRG单时班数上限.Enabled())
            GetVITCourseCINF(pc->Course)->PriACCUM(parket, postime, *pc, dr);
    for (const TPITBan *pb : pito.PITBans())
        GetVITBanCINF(pb->Ban)->PriACCUM(parket, postime, *pb, dr);
    // Teacher and room entries with a null entity are skipped, so a piece without a teacher or
    // room adds nothing for them.
    for (const TPITTeacher *pt : pito.PITTeachers())
        if (pt->Teacher)
            GetVITTeacherCINF(pt->Teacher)->PriACCUM(parket, postime, *pt, dr);
    for (const TPITRes *pr : pito.PITReses())
        if (pr->Res)
            GetVITResCINF(pr->Res)->PriACCUM(parket, postime, *pr, dr);
    for (const TPITElem *pe : pito.PITElems())
        GetVITElemCINF(pe->Elem)->PriACCUM(parket, postime, *pe, dr);
    for (const TPITTmx *px : pito.PITTmxs())
        GetVITTmxCINF(px->Tmx)->PriACCUM(parket, postime, *px, dr);
}

void TVITO::BuildInitially()
{
    // Elements before classes and teachers: they add into them.
    forEachStation(*this, [](TVITStation *s) { s->BuildInitially(); });
    // After the first build nothing is stale: neither the root itself nor any of its stations.
    CountOfSubDebuildeds = 0;
    SelfDebuilded = false;
}

void TVITO::ReBuild()
{
    ++FRebuiltCount;
    // Only stations marked stale are rebuilt; fresh ones keep their changes. The counter counts
    // calls, even when no station was stale.
    forEachStation(*this, [](TVITStation *s) {
        if (s->Debuilded())
            s->ReBuild();
    });
}

void TVITO::DebuildMates()
{
    // Teachers and classes before elements: a stale element of another move
    // takes its share out of that move's class and teacher stations, which
    // by then are stale and out of their root.
    for (TVITTmx *s : ArrayVITTmxs)
        s->DebuildMates();
    for (TVITRes *s : ArrayVITReses)
        s->DebuildMates();
    for (TVITTeacher *s : ArrayVITTeachers)
        s->DebuildMates();
    for (TVITBan *s : ArrayVITBans)
        s->DebuildMates();
    for (TVITElem *s : ArrayVITElems)
        s->DebuildMates();
    for (TVITCourse *s : ArrayVITCourses)
        s->DebuildMates();
}

void TVITO::Apply()
{
    // Stations write their own changes into their tree nodes first. The root's accumulated changes
    // go into the tree root afterwards.
    forEachStation(*this, [](TVITStation *s) { s->Apply(); });
    ApplySelf();
}

void TVITO::ApplySelf()
{
    THITO &o = *HITO();
    // Some accumulators are applied only when their rule switch or an institution condition holds,
    // and each is applied under the same key it was built under.
    const THITRuleSwitches &R = o.Rules();
    const TInst &inst = o.Inst();
    const THITOAccums &c = Changes;
    o.EV科目单时班数上限.Plus(c.EV科目单时班数上限);
    o.EV科目指定日节不排.Plus(c.EV科目指定日节不排);
    for (int p = 0; p < 3; ++p)
        if (R.OnP[4][p])
            o.EV班科时区分布[TBistKind(p)].Plus(c.EV班科时区分布[TBistKind(p)]);
    o.EV班级指定时间节连分布.Plus(c.EV班级指定时间节连分布);
    o.EV班级指定时间不排节连.Plus(c.EV班级指定时间不排节连);
    o.EV课素不得非法连堂.Plus(c.EV课素不得非法连堂);
    o.EV课素课值周期影响均衡.Plus(c.EV课素课值周期影响均衡);
    o.EV课素一天半天不多堂.Plus(c.EV课素一天半天不多堂);
    o.EV班级指定周日节预排.Plus(c.EV班级指定周日节预排);
    o.EV班级指定日节不排.Plus(c.EV班级指定日节不排);
    for (TKex kex : AllTKexes)
        if (R.OnP[12][int(kex)])
            o.EV班级课性周期影响均衡[kex].Plus(c.EV班级课性周期影响均衡[kex]);
    // Only the slot for this move's lesson kind changes; the other kinds' slots in the tree stay
    // untouched.
    o.EV班级非法空课尽量少[FQ].Plus(c.EV班级非法空课尽量少[FQ]);
    o.EV班级课负周期影响均衡.Plus(c.EV班级课负周期影响均衡);
    // Added only when mutually exclusive subject pairs exist.
    if (!inst.F前后节互斥科目对s.isEmpty())
        o.EV班级前后节互斥科目对.Plus(c.EV班级前后节互斥科目对);
    o.EV班级科目前后节次不相邻.Plus(c.EV班级科目前后节次不相邻);
    o.EV班级科目一天半天不相容.Plus(c.EV班级科目一天半天不相容);
    o.EV教师指定周日节预排.Plus(c.EV教师指定周日节预排);
    o.EV教师指定日节不排.Plus(c.EV教师指定日节不排);
    o.EV教师指定时间课数分布.Plus(c.EV教师指定时间课数分布);
    o.EV教师同嫌课量上限.Plus(c.EV教师同嫌课量上限);
    o.EV教师单时课数禁超一.Plus(c.EV教师单时课数禁超一);
    o.EV教师单趟课数上限.Plus(c.EV教师单趟课数上限);
    o.EV教师区间不多趟.Plus(c.EV教师区间不多趟);
    o.EV教师单口课数上限.Plus(c.EV教师单口课数上限);
    o.EV教师单日课数上限.Plus(c.EV教师单日课数上限);
    o.EV教师正课进度对齐.Plus(c.EV教师正课进度对齐);
    o.EV教师同组正课一天不多头.Plus(c.EV教师同组正课一天不多头);
    o.EV教师有课口数多少.Plus(c.EV教师有课口数多少);
    o.EV教师有课日数多少.Plus(c.EV教师有课日数多少);
    o.EV教师有课日课数尽量均衡.Plus(c.EV教师有课日课数尽量均衡);
    o.EV教师一天不多口.Plus(c.EV教师一天不多口);
    for (TJianKind k : {TJianKind::jk午间, TJianKind::jk晚间})
        o.EV教师饭从容[k].Plus(c.EV教师饭从容[k]);
    o.EV教师一天不多强备课组.Plus(c.EV教师一天不多强备课组);
    // Added only when the institution has more than one 校.
    if (inst.FXiaos.size() > 1)
        o.EV教师一天半天不多校.Plus(c.EV教师一天半天不多校);
    o.EV教师一天之内课时跨度上限.Plus(c.EV教师一天之内课时跨度上限);
    o.EV教师周末周首不都有课.Plus(c.EV教师周末周首不都有课);
    // 教师主科所教各班连上 is not evaluated per move.
    o.EV资源指定日节不排.Plus(c.EV资源指定日节不排);
    o.EV资源单时用量不超限.Plus(c.EV资源单时用量不超限);
    o.EV教师指定日节互斥.Plus(c.EV教师指定日节互斥);
    // The total goes in last, after every per-rule accumulator.
    o.EVTotal.Plus(EVTotalChange);
}

TDR TVITO::CompareTo(const TVITO &other) const
{
    const TEVGeneral &a = EVTotalChange, &b = other.EVTotalChange;
    // All six sums, this move's and the other's, must be finite before CompareToAnother is
    // trusted. Otherwise an error is reported, showing only this move's 好, and the moves count as
    // equal.
    for (double v : {a.好, a.矬, a.错, b.好, b.矬, b.错})
        if (!std::isfinite(v)) {
            notifier().error(QString(), QString::number(a.好));
            return 0;
        }
    return a.CompareToAnother(b);
}

// The Find… lookups return nullptr for an entity the move did not touch. The Get…CINF variants
// below make and register a station instead.
TVITCourse *TVITO::FindVITCourse(const TCourse *e) const { return findStation(ArrayVITCourses, FCourseIndex, e); }
TVITElem *TVITO::FindVITElem(const TElem *e) const { return findStation(ArrayVITElems, FElemIndex, e); }
TVITBan *TVITO::FindVITBan(const TBan *e) const { return findStation(ArrayVITBans, FBanIndex, e); }
TVITTeacher *TVITO::FindVITTeacher(const TTeacher *e) const { return findStation(ArrayVITTeachers, FTeacherIndex, e); }
TVITRes *TVITO::FindVITRes(const TRes *e) const { return findStation(ArrayVITReses, FResIndex, e); }
TVITTmx *TVITO::FindVITTmx(const TTmx *e) const { return findStation(ArrayVITTmxs, FTmxIndex, e); }
TVITCourse *TVITO::GetVITCourseCINF(TCourse *e) { return getStation(this, ArrayVITCourses, FCourseIndex, e); }
TVITElem *TVITO::GetVITElemCINF(TElem *e) { return getStation(this, ArrayVITElems, FElemIndex, e); }
TVITBan *TVITO::GetVITBanCINF(TBan *e) { return getStation(this, ArrayVITBans, FBanIndex, e); }
TVITTeacher *TVITO::GetVITTeacherCINF(TTeacher *e) { return getStation(this, ArrayVITTeachers, FTeacherIndex, e); }
TVITRes *TVITO::GetVITResCINF(TRes *e) { return getStation(this, ArrayVITReses, FResIndex, e); }
TVITTmx *TVITO::GetVITTmxCINF(TTmx *e) { return getStation(this, ArrayVITTmxs, FTmxIndex, e); }

} // namespace pk
