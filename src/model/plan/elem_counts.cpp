// An element's lesson counts and its own lesson pieces kept in step: a change
// of weekly runs becomes pieces added to or removed from the element's simple
// patterns; in a two-week cycle what both weeks share is held as every-week
// pieces and at most one week keeps one-week pieces of a length.

#include "core/calendar.h"
#include "core/errors.h"
#include "core/notifier.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/tables/grid.h"

#include <cstdlib>

namespace pk {

namespace {

// The number of weeks in the cycle as the grid calendar gives it; the code below handles 1 and 2.
int weekCount() { return gridCalen("TElem.ChangeMat").NUM_W(); }

// A missing pattern counts as holding no pieces, so slots never created read as zero.
int piecesOf(const TPatt *p) { return p ? p->FParkets.size() : 0; }

// A change in week w only.
TWTASInt changeInWeek(int weeks, int w, int d)
{
    // For example, weeks 2, w 1, d -3 gives the change (0, -3).
    TWTASInt c = TWTASInt::Create(weeks, {0});
    c.Change(w, d);
    return c;
}

// Reports through the notifier and returns false when there is no pattern to take from. Otherwise
// it returns the pattern's own result, so callers add a compensating piece only when a piece
// really went.
bool removeOne(TPatt *p)
{
    if (!p) {
        notifier().error(QString(), QStringLiteral("RPAO"));
        return false;
    }
    return p->RemoveParketAnyOne();
}

} // namespace

// ---- patterns and pieces

TPatt *TElem::GetPattSimpleWell(QType q, int lll)
{
    // Patterns are made on first use. The slot is read again after CreateSimpleWell and not
    // assigned here, so that creation is what fills FPattSimpleWell[q][lll].
    if (!FPattSimpleWell[q][lll])
        TPatt::CreateSimpleWell(q, lll, this);
    return FPattSimpleWell[q][lll];
}

TPatt *TElem::GetPattSimpleSided(QType q, int lll, int w)
{
    if (!FPattSimpleSided[q][lll][w])
        TPatt::CreateSimpleSided(q, w, lll, this);
    return FPattSimpleSided[q][lll][w];
}

void TElem::IncMatWell(QType q, int lll) { GetPattSimpleWell(q, lll)->AddParketAnyOne(); }

// The every-week pattern is not created just to be emptied; if there is none, removeOne reports it
// and nothing changes.
void TElem::DecMatWell(QType q, int lll) { removeOne(FPattSimpleWell[q][lll]); }

void TElem::IncMatSide(QType q, int lll, int w)
{
    // This keeps the rule that at most one week holds one-week pieces of a length. For example,
    // with one sided piece in week 0, adding in week 1 empties week 0 and adds one every-week
    // piece, so both weeks end with one more run.
    if (GetMatSidedW(q, lll) == 1 - w) {
        // One run in the other week and one in this: an every-week run.
        if (removeOne(FPattSimpleSided[q][lll][1 - w]))
            IncMatWell(q, lll);
        return;
    }
    // Reached when no week holds sided pieces, or when week w already does.
    GetPattSimpleSided(q, lll, w)->AddParketAnyOne();
}

void TElem::decMatSide(QType q, int lll, int w)
{
    // When this week holds the sided pieces, dropping one of them lowers only this week.
    if (GetMatSidedW(q, lll) == w) {
        removeOne(FPattSimpleSided[q][lll][w]);
        return;
    }
    // Otherwise one every-week piece is split. For example, with every-week 2 and none sided,
    // decreasing week 0 leaves every-week 1 and sided week 1 at 1, so the weeks read (1, 2).
    if (removeOne(FPattSimpleWell[q][lll]))
        GetPattSimpleSided(q, lll, 1 - w)->AddParketAnyOne();
}

// The change is split into an every-week part and per-week remainders. All decreases run before
// any increase, so removals only touch pieces that existed before the call.
void TElem::ChangeMat(QType q, int lll, const TWTASInt &changeNum)
{
    const int weeks = weekCount();
    if (changeNum.WeekCount() != weeks)
        raise("TElem.ChangeMat");
    int well = 0;
    int side[2] = {0, 0};
    if (weeks == 1) {
        well = changeNum.Seprs[0];
    } else {
        const int c0 = changeNum.Seprs[0], c1 = changeNum.Seprs[1];
        // The every-week part is non-zero only when both weeks move the same way; it is the
        // smaller move. For example, (3, 1) gives well 1 and side (2, 0); (-1, -3) gives well -1
        // and side (0, -2); (2, -1) gives well 0 and side (2, -1). A zero in either week also
        // gives well 0.
        if ((c0 >= 1 && c1 >= 1) || (c0 < 0 && c1 < 0))
            well = std::abs(c0) < std::abs(c1) ? c0 : c1;
        side[0] = c0 - well;
        side[1] = c1 - well;
    }
    for (int i = 0; i < -well; ++i)
        DecMatWell(q, lll);
    if (weeks == 2)
        for (int w = 0; w < 2; ++w)
            for (int i = 0; i < -side[w]; ++i)
                decMatSide(q, lll, w);
    for (int i = 0; i < well; ++i)
        IncMatWell(q, lll);
    if (weeks == 2)
        for (int w = 0; w < 2; ++w)
            for (int i = 0; i < side[w]; ++i)
                IncMatSide(q, lll, w);
}

// ---- counting

int TElem::GetMatSidedW(QType q, int lll) const
{
    // Returns -1 for a one-week cycle or when neither week holds sided pieces. Sided pieces in
    // both weeks break the rule kept by IncMatSide and raise an error.
    if (weekCount() == 1)
        return -1;
    const int n0 = piecesOf(FPattSimpleSided[q][lll][0]);
    const int n1 = piecesOf(FPattSimpleSided[q][lll][1]);
    if (n0 > 0 && n1 > 0)
        raise("TElem.GetMatSidedW");
    return n0 > 0 ? 0 : (n1 > 0 ? 1 : -1);
}

int TElem::GetMatWellCount(QType q, int lll) const { return piecesOf(FPattSimpleWell[q][lll]); }

int TElem::GetMatSidedCount(QType q, int lll, int &w) const
{
    w = GetMatSidedW(q, lll);
    return w < 0 ? 0 : piecesOf(FPattSimpleSided[q][lll][w]);
}

// Counts only the element's own simple pieces, not combinations. For example, every-week 2 with
// one sided piece in week 1 gives 2 for week 0 and 3 for week 1.
int TElem::GetMatCountW(QType q, int lll, int w) const
{
    int n = GetMatWellCount(q, lll);
    if (weekCount() == 2) {
        int sidedW = -1;
        const int sided = GetMatSidedCount(q, lll, sidedW);
        if (sidedW == w)
            n += sided;
    }
    return n;
}

TWTASInt TElem::GetMatCountWTAS(QType q, int lll) const
{
    const int weeks = weekCount();
    TWTASInt r = TWTASInt::Create(weeks, {0});
    for (int w = 0; w < weeks; ++w)
        r.Change(w, GetMatCountW(q, lll, w));
    return r;
}

// ---- weekly lessons and blocks

bool TElem::MNTCheckBefore_一周课数Change(QType q, const TWTASInt &changeNUM, TError2 &err) const
{
    // Three conditions must hold: the change must span the cycle's weeks, the single runs may not
    // go below zero in any week (lessons held in blocks cannot absorb a decrease), and the element
    // must keep at least one lesson of some kind.
    bool ok = changeNUM.WeekCount() == weekCount();
    if (ok) {
        const TWTASInt singles = GetMatCountWTAS(q, 1) + changeNUM;
        for (int s : singles.Seprs)
            ok = ok && s >= 0;
    }
    if (ok) {
        // If q drops to zero, another kind with lessons is enough to pass.
        bool some = F课节数[q].Total + changeNUM.Total != 0;
        for (QType other : AllQTypes)
            some = some || (other != q && F课节数[other].Total != 0);
        ok = some;
    }
    if (!ok) {
        err.SetKeynote(QStringLiteral("请正确设置一周课数"));
        // Lessons held in blocks cannot be taken away one by one: name the
        // blocks of each week that would have to be undone first.
        if (changeNUM.WeekCount() == weekCount())
            for (int w = 0; w < weekCount(); ++w) {
                // Only weeks whose single runs would go negative are explained.
                if (GetMatCountW(q, 1, w) + changeNUM.Seprs[std::size_t(w)] >= 0)
                    continue;
                QStringList blocks;
                for (int lll = 2; lll <= 3; ++lll)
                    if (const int n = GetMatCountW(q, lll, w); n > 0)
                        blocks.append(QStringLiteral("%1节连课%2次(占%3节)").arg(lll).arg(n).arg(n * lll));
                if (blocks.isEmpty())
                    continue;
                const QString week = weekCount() == 1 ? QString() : w == 0 ? QStringLiteral("单周") : QStringLiteral("双周");
                // The stated minimum is the week's lessons not held as own single pieces. For
                // example, 5 lessons with one 2-period block leaves 3 singles; a change of -4
                // fails, and the message names the block and a minimum of 2.
                err.AddDetail(week + QTypeHelper::ToText(q) + blocks.join(u'、') +
                              QStringLiteral("，一周节数至少%1节，请先减少连课次数").arg(F课节数[q].Seprs[std::size_t(w)] -
                                                                                       GetMatCountW(q, 1, w)));
            }
    }
    return ok;
}

void TElem::MNT_一周课数Change(QType q, const TWTASInt &changeNUM)
{
    const TInst &inst = taskFor("TElem.MNT_一周课数Change");
    // The pieces change first, then the single-run count, so both stay equal to the change.
    ChangeMat(q, 1, changeNUM);
    FNol[q][1].Change(changeNUM);
    const float rate = inst.FQECSetting[q].折算率;
    // The value is adjusted by removing the old total times the kind's rate, then adding the new
    // one. For example, total 4, rate 0.5 and change +2 give -2 then +3, a net +1.
    F课值 -= float(F课节数[q].Total) * rate;
    F课节数[q].Change(changeNUM);
    F课值 += float(F课节数[q].Total) * rate;
    // Classes and teachers get the same per-week change after the element's own counts are
    // updated.
    for (TBan *ban : FBans)
        ban->MNTDoOn_Elem一周课数Change(this, q, changeNUM);
    for (TTeacher *teacher : FTeachers)
        teacher->MNTDoOn_Elem一周课数Change(this, q, changeNUM);
    // Rooms keep no counts of lessons.
}

bool TElem::MNTCheckBefore_非常节连数Change(QType q, int mlll, const TWTASInt &changeNUM, TError2 &err) const
{
    // Only blocks of 2 or 3 periods are allowed. The loop stops at the first week that fails.
    bool ok = changeNUM.WeekCount() == weekCount() && mlll >= 2 && mlll <= 3;
    for (int w = 0; ok && w < changeNUM.WeekCount(); ++w) {
        const int c = changeNUM.Seprs[std::size_t(w)];
        // Each new block consumes mlll single runs of that week, and each removed block needs an
        // existing block.
        if (c > 0)
            ok = GetMatCountW(q, 1, w) >= mlll * c;
        else if (c < 0)
            ok = GetMatCountW(q, mlll, w) >= -c;
    }
    if (!ok)
        err.SetKeynote(QStringLiteral("连课次数调整超出当前可能的范围！请注意教学计划的节数限制及相关组合关联课设置"));
    return ok;
}

void TElem::MNT_非常节连数Change(QType q, int mlll, const TWTASInt &changeNUM)
{
    // For example, a change of (1, 0) in 3-period blocks gives singles (-3, 0) and blocks (+1, 0).
    // Singles are removed before blocks are added, and the weekly lesson count stays unchanged.
    const TWTASInt d = changeNUM * -mlll;
    ChangeMat(q, 1, d);
    ChangeMat(q, mlll, changeNUM);
    FNol[q][mlll].Change(changeNUM);
    FNol[q][1].Change(d);
}

bool TElem::MNT_TryCopyFeatToAnother_一周节数连课次数(TElem *another, bool do一周节数,
                                                     const TMLLLArray<bool> &do多节连课次数, TOutcomes &a一周节数成败,
                                                     TMLLLArray<TOutcomes> &a多节连课次数成败)
{
    const int weeks = weekCount();
    for (QType q : AllQTypes) {
        // Every outcome starts as a success; only steps that fail overwrite their week's entry.
        a一周节数成败[q].assign(std::size_t(weeks), TF2<bool, QString>::Create(true, QString()));
        for (int mlll = 2; mlll <= 3; ++mlll)
            a多节连课次数成败[mlll][q].assign(std::size_t(weeks), TF2<bool, QString>::Create(true, QString()));
    }
    const auto lessons = [&](int sign, QType q, int w) {
        // The difference is read at each call from another's current counts, so it reflects the
        // steps already taken.
        const int d = F课节数[q].Seprs[std::size_t(w)] - another->F课节数[q].Seprs[std::size_t(w)];
        // The sign picks the direction: 1 only raises another's count, -1 only lowers it.
        if (!do一周节数 || d * sign <= 0)
            return;
        TError2 err;
        const TWTASInt change = changeInWeek(weeks, w, d);
        if (another->MNTCheckBefore_一周课数Change(q, change, err))
            another->MNT_一周课数Change(q, change);
        else
            a一周节数成败[q][std::size_t(w)] = TF2<bool, QString>::Create(false, err.Text());
    };
    const auto blocks = [&](int sign, QType q, int w) {
        for (int mlll = 2; mlll <= 3; ++mlll) {
            const int d = FNol[q][mlll].Seprs[std::size_t(w)] - another->FNol[q][mlll].Seprs[std::size_t(w)];
            if (!do多节连课次数[mlll] || d * sign <= 0)
                continue;
            TError2 err;
            const TWTASInt change = changeInWeek(weeks, w, d);
            if (another->MNTCheckBefore_非常节连数Change(q, mlll, change, err))
                another->MNT_非常节连数Change(q, mlll, change);
            else
                a多节连课次数成败[mlll][q][std::size_t(w)] = TF2<bool, QString>::Create(false, err.Text());
        }
    };
    // Lessons added, blocks undone, lessons taken away, blocks made: each
    // step is possible whenever the final state is.
    for (QType q : AllQTypes)
        for (int w = 0; w < weeks; ++w) {
            lessons(1, q, w);
            blocks(-1, q, w);
            lessons(-1, q, w);
            blocks(1, q, w);
        }
    // The result is true only if every week of every kind and block length succeeded. Steps that
    // succeeded stay applied even when others fail.
    bool all = true;
    for (QType q : AllQTypes)
        for (int w = 0; w < weeks; ++w) {
            all = all && a一周节数成败[q][std::size_t(w)].Field1;
            for (int mlll = 2; mlll <= 3; ++mlll)
                all = all && a多节连课次数成败[mlll][q][std::size_t(w)].Field1;
        }
    return all;
}

// ---- lessons of a whole element

void TElem::ApplyCountsAsLessons()
{
    // The counts are applied as a change, so these lessons are added on top of any pieces already
    // present.
    for (QType q : AllQTypes)
        for (int lll = 1; lll <= 3; ++lll)
            if (FNol[q][lll].Total != 0)
                ChangeMat(q, lll, FNol[q][lll]);
}

void TElem::FreeLessonsAndPatterns()
{
    // The counted pieces go first, through the same per-week split as any change.
    for (QType q : AllQTypes) {
        for (int lll = 1; lll <= 3; ++lll)
            if (FNol[q][lll].Total != 0)
                ChangeMat(q, lll, FNol[q][lll] * -1);
        // The loop ends only when last() yields null, so Destroy must take the pattern out of
        // FPatts[q].
        while (TPatt *p = FPatts[q].last()) {
            // Lessons the counts did not account for go as well: a pattern is
            // never freed under a lesson.
            while (!p->FParkets.isEmpty() && p->RemoveParketAnyOne()) {
            }
            p->Destroy();
        }
    }
}

void TElem::ReconcileItems(QStringList &notes)
{
    const TInst &inst = taskFor("TElem.ReconcileItems");
    const int weeks = weekCount();
    for (qsizetype i = 0; i < inst.FElems.size(); ++i) {
        TElem *e = inst.FElems[i];
        const QString where = QStringLiteral("\"Elems\" 第%1项（%2）").arg(i + 1).arg(e->Title());
        for (QType q : AllQTypes)
            for (int lll = 1; lll <= 3; ++lll) {
                const QString what = QTypeHelper::ToCHCHAR(q) + QStringLiteral("课") + LLLTypeHelper::ToText(lll, false);
                // One-week lessons of both weeks are one every-week lesson.
                if (weeks == 2)
                    while (piecesOf(e->FPattSimpleSided[q][lll][0]) > 0 && piecesOf(e->FPattSimpleSided[q][lll][1]) > 0) {
                        // Stored data may hold sided pieces in both weeks; without this folding,
                        // GetMatSidedW would raise during the counting below.
                        e->FPattSimpleSided[q][lll][0]->RemoveParketAnyOne();
                        e->FPattSimpleSided[q][lll][1]->RemoveParketAnyOne();
                        e->IncMatWell(q, lll);
                    }
                TWTASInt change = TWTASInt::Create(weeks, {0});
                bool beyond = false;
                for (int w = 0; w < weeks; ++w) {
                    int have = e->GetMatCountW(q, lll, w);
                    int combined = 0;
                    // Lessons the element gets from combinations are each combination's runs of
                    // this length in week w, times its pieces. Combinations with no entry for this
                    // length add nothing.
                    for (const TPatt *x : e->FXPatts[q])
                        if (const TPatt::TElemAbout *about = x->ElemAboutOf(e); about && lll < int(about->Nol.size()))
                            combined += about->Nol[std::size_t(lll)].Seprs[std::size_t(w)] * x->FParkets.size();
                    const int want = e->FNol[q][lll].Seprs[std::size_t(w)] - combined;
                    int d = want - have;
                    // Only the element's own pieces can be removed, so the decrease is capped at
                    // what it has. For example, a plan of 4 with combinations holding 5 and own 3
                    // gives d = -4, capped to -3 and noted.
                    if (d < -have) {
                        beyond = true;
                        d = -have;
                    }
                    change.Change(w, d);
                }
                if (beyond)
                    notes.append(where + QStringLiteral("的%1：组合关联课所占课数超出教学计划").arg(what));
                bool some = false, fewer = false;
                for (int s : change.Seprs) {
                    some = some || s != 0;
                    fewer = fewer || s < 0;
                }
                if (!some)
                    continue;
                // Decreases and increases go through the same split as a maintenance change.
                e->ChangeMat(q, lll, change);
                // Lessons the stored timetable lacks are simply waiting (a task
                // from the wizard or written by hand has none placed yet);
                // only stored lessons dropped for the plan are worth a word.
                if (fewer)
                    notes.append(where + QStringLiteral("的%1数多于教学计划，多出的课已去掉").arg(what));
            }
    }
}

} // namespace pk
