// Combinations: patterns the user draws over lessons of several elements
// (several classes taught together, an odd-week lesson paired with an
// even-week one). Each lesson of a combination is taken from its elements'
// own simple patterns and given back when it goes, so an element's lesson
// total never changes.

#include "core/calendar.h"
#include "core/errors.h"
#include "core/weekly.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/tables/grid.h"

#include <set>
#include <tuple>

namespace pk {

namespace {

// Stored offsets are one digit.
constexpr int kXPattOffsetLimit = 10;

int runsInWeek(const TPatt::TElemAbout &e, int lll, int w)
{
    return lll < int(e.Nol.size()) ? e.Nol[std::size_t(lll)].Seprs[std::size_t(w)] : 0;
}

int runsTotal(const TPatt::TElemAbout &e, int lll)
{
    return lll < int(e.Nol.size()) ? e.Nol[std::size_t(lll)].Total : 0;
}

// The element's runs of length lll in the combination, per week, times n.
TWTASInt runsTimes(const TPatt::TElemAbout &e, int lll, int n, int weeks)
{
    TWTASInt r = TWTASInt::Create(weeks, {0});
    for (int w = 0; w < weeks; ++w)
        r.Change(w, runsInWeek(e, lll, w) * n);
    return r;
}

} // namespace

bool TPatt::CheckElems节连非法(QList<TElem *> &elems) const
{
    elems.clear();
    for (const auto &e : FElems_)
        if (e->Check节连非法())
            elems.append(e->Elem);
    return !elems.isEmpty();
}

bool TPatt::CheckBeforeXPattInc(const TPatt *patt, int number, TError2 &err)
{
    const int weeks = gridCalen("TPatt.CheckBeforeXPattInc").NUM_W();
    for (const auto &e : patt->FElems_) {
        for (int lll = 1; lll <= 3 && lll <= patt->NOH(); ++lll) {
            if (runsTotal(*e, lll) <= 0)
                continue;
            bool failed[2] = {false, false};
            for (int w = 0; w < weeks; ++w) {
                const int c = runsInWeek(*e, lll, w);
                failed[w] = c > 0 && e->Elem->GetMatCountW(patt->FQ, lll, w) < c * number;
            }
            if (!failed[0] && !failed[1])
                continue;
            QString detail = e->Elem->Title() + u' ' + LLLTypeHelper::ToText(lll, true);
            if (weeks == 2) {
                const TX01 x = TotalWCheckeds(failed, 2);
                if (x == TX01::x10)
                    detail += QStringLiteral(" 单周");
                else if (x == TX01::x01)
                    detail += QStringLiteral(" 双周");
            }
            err.AddDetail(detail);
        }
    }
    if (err.DetailCount() > 0)
        err.SetKeynote(QStringLiteral("所涉及教学计划的节连数限制，无法进一步增加组合关联的份数"));
    return err.IsEmpty();
}

bool TPatt::CheckBeforeXPattDec(const TPatt *patt, int number, TError2 &err)
{
    if (patt->FParkets.size() < number)
        err.SetKeynote(QStringLiteral("至多只能缩减") + QString::number(patt->FParkets.size()) + QStringLiteral("份！"));
    return err.IsEmpty();
}

void TPatt::XPattInc(int number)
{
    const int weeks = gridCalen("TPatt.XPattInc").NUM_W();
    for (const auto &e : FElems_)
        for (int lll = 1; lll <= 3 && lll <= NOH(); ++lll)
            e->Elem->ChangeMat(FQ, lll, runsTimes(*e, lll, -number, weeks));
    for (int i = 0; i < number; ++i)
        AddParketAnyOne();
}

bool TPatt::XPattDec(int number)
{
    const int weeks = gridCalen("TPatt.XPattDec").NUM_W();
    // Only the lessons actually removed go back to the elements: a removal
    // that fails must not hand the element lessons it never gave.
    int removed = 0;
    while (removed < number && RemoveParketAnyOne())
        ++removed;
    for (const auto &e : FElems_)
        for (int lll = 1; lll <= 3 && lll <= NOH(); ++lll)
            if (runsTotal(*e, lll) != 0)
                e->Elem->ChangeMat(FQ, lll, runsTimes(*e, lll, removed, weeks));
    return removed == number;
}

bool TPatt::MNT_XPattInc(int number, TError2 &err)
{
    if (!CheckBeforeXPattInc(this, number, err))
        return false;
    XPattInc(number);
    return true;
}

bool TPatt::MNT_XPattDec(int number, TError2 &err)
{
    if (!CheckBeforeXPattDec(this, number, err))
        return false;
    return XPattDec(number);
}

void TPatt::MNT_XPattDel(TPatt *patt)
{
    // A combination whose lessons could not all be given back stays, so
    // that nothing is freed under a lesson.
    if (patt->XPattDec(patt->FParkets.size()))
        patt->Destroy();
}

bool TPatt::MNT_XPattNew(QType q, const QList<TElean *> &eleans, TError2 &err, TPatt *&aPatt, int number)
{
    aPatt = nullptr;
    if (ContainXPatt(q, eleans)) {
        err.SetKeynote(QStringLiteral("与其它组合关联课的定义重复！"));
        return false;
    }
    // What a stored definition cannot carry, or a class cannot hold, is
    // refused before anything is built.
    std::set<std::tuple<const TBan *, int, int>> cells;
    bool twice = eleans.isEmpty();
    for (const TElean *e : eleans) {
        if (e->H >= kXPattOffsetLimit) {
            err.SetKeynote(QStringLiteral("组合关联课至多跨越10个节次！"));
            return false;
        }
        for (const TBan *b : e->Elem->FBans)
            twice = twice || !cells.insert({b, int(e->W), int(e->H)}).second;
    }
    if (twice) {
        err.SetKeynote(QStringLiteral("同一班级在同一周的同一节次只能有一节课！"));
        return false;
    }
    CheckEleans(eleans, "TPatt.MNT_XPattNew");
    // Built without registering, so a refusal leaves the task as it was.
    std::unique_ptr<TPatt> probe(new TPatt(q));
    probe->Build(eleans);
    if (probe->IsSimple()) {
        err.SetKeynote(QStringLiteral("定义过于简单！"));
        return false;
    }
    QList<TElem *> illegal;
    if (probe->CheckElems节连非法(illegal)) {
        err.SetKeynote(QStringLiteral("检测到某些课节连长度非法:"));
        for (TElem *e : illegal)
            err.AddDetail(e->Title());
        return false;
    }
    if (!CheckBeforeXPattInc(probe.get(), number, err))
        return false;
    probe->Register();
    aPatt = probe.release();
    aPatt->XPattInc(number);
    return err.IsEmpty();
}

} // namespace pk
