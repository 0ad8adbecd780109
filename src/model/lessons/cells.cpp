/*
 * Defines the timetable cells of bans, teachers and TRes at several granularities. Hour and
 * week-hour cells sit alongside per-owner week-day-hour cells, which hold the links to placed
 * elements, and day-hour cells, which group one week-day-hour cell per week in WArray. Every
 * constructor looks its slot up in the grid calendar, so the calendar must exist before any cell
 * is made. Day-hour cells build board texts from their week cells, one entry when the weeks agree
 * and one per week otherwise. They also compare themselves week by week with the same cell of
 * another task, reporting lessons removed and added.
 */
#include "model/lessons/cells.h"

#include "core/calendar.h"
#include "core/text_utils.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/plan/elem.h"
#include "model/tables/grid.h"

namespace pk {

namespace {

// Every cell constructor goes through this, so a missing grid calendar faults under the routine
// name TCells.Create.
const TCalen &cellCalen() { return gridCalen("TCells.Create"); }

// Skips null pointers and items already present, keeping first-seen order; each append scans the
// list so far.
template <typename T>
void appendOnce(QList<T *> &into, T *item)
{
    if (item && !into.contains(item))
        into.append(item);
}

// The distinct courses of the links, in first-seen order.
template <typename Links>
QList<TCourse *> coursesOf(const Links &links)
{
    QList<TCourse *> r;
    for (const TParketElemWHour *l : links)
        appendOnce(r, l->FElem->FCourse);
    return r;
}

template <typename Links>
QList<TBan *> bansOf(const Links &links)
{
    QList<TBan *> r;
    for (const TParketElemWHour *l : links)
        for (TBan *b : l->FElem->FBans)
            appendOnce(r, b);
    return r;
}

// True when both hold the same number of links and every element of b appears in a, ignoring
// order.
template <typename Links>
bool sameElems(const Links &a, const Links &b)
{
    if (a.size() != b.size())
        return false;
    for (const TParketElemWHour *l : b) {
        bool found = false;
        for (const TParketElemWHour *m : a)
            found = found || m->FElem == l->FElem;
        if (!found)
            return false;
    }
    return true;
}

template <typename Links>
bool containsElem(const Links &links, const TElem *elem)
{
    for (const TParketElemWHour *l : links)
        if (l->FElem == elem)
            return true;
    return false;
}

QStringList simplestNames(const QList<TCourse *> &courses)
{
    QStringList r;
    for (const TCourse *c : courses)
        r.append(c->FSimplestName);
    return r;
}

QStringList namesOf(const QList<TCourse *> &courses)
{
    QStringList r;
    for (const TCourse *c : courses)
        r.append(c->FName);
    return r;
}

QStringList namesOf(const QList<TBan *> &bans)
{
    QStringList r;
    for (const TBan *b : bans)
        r.append(b->FName);
    return r;
}

// The weeks a board entry stands for: one entry for all weeks when they
// agree, else one per week.
template <typename F>
TPicText perEntry(bool ewa, int weeks, F textOfWeek)
{
    TPicText r;
    // With agreeing weeks only week 0 is asked for text. With two disagreeing weeks the result has
    // two entries, in week order.
    const int entries = ewa ? 1 : weeks;
    for (int w = 0; w < entries; ++w)
        r.append(textOfWeek(w));
    return r;
}

// Texts of a cell's links in both tasks, compared without case or order.
bool compareTexts(const QStringList &mine, const QStringList &perm, QStringList &a课减, QStringList &a课加)
{
    // The other task's texts go first, and the result is CompareStrArrays' answer negated.
    return !CompareStrArrays(perm, mine, a课减, a课加);
}

template <typename Cell, typename Report>
bool compareWeeks(const Cell &cell, const Cell *perm, Report &report)
{
    // The report is cleared first, so it ends with exactly one less list and one more list per
    // week of this cell, even for unchanged weeks.
    report = Report{};
    bool changed = false;
    for (std::size_t w = 0; w < cell.WArray.size(); ++w) {
        QStringList less, more;
        // A missing other cell, or one with fewer weeks, compares the week against nothing.
        const auto *permWeek = perm && w < perm->WArray.size() ? perm->WArray[w] : nullptr;
        // The check comes before the ||, so every week is compared even after a change has been
        // found.
        changed = cell.WArray[w]->LSTZ_CheckAdjusted(permWeek, less, more) || changed;
        report.WArray_课减.append(less);
        report.WArray_课加.append(more);
    }
    return changed;
}

} // namespace

// ---- period and week-period cells

TBanHour::TBanHour(TBan *ban, int h) : Ban(ban), H(h), FHour(cellCalen().ArrayHours()[h]) {}
// Hour cells take their slot from the calendar's flat hour array and week-hour cells from its
// week-by-hour table; w and h must already lie within them.
TBanWHour::TBanWHour(TBan *ban, int w, int h) : Ban(ban), W(w), H(h), FWHour(cellCalen().ArrayWHours()(w, h)) {}
TTeacherHour::TTeacherHour(TTeacher *teacher, int h) : Teacher(teacher), H(h), FHour(cellCalen().ArrayHours()[h]) {}
TTeacherWHour::TTeacherWHour(TTeacher *teacher, int w, int h)
    : Teacher(teacher), W(w), H(h), FWHour(cellCalen().ArrayWHours()(w, h))
{
}
TResHour::TResHour(TRes *res, int h) : Res(res), H(h), FHour(cellCalen().ArrayHours()[h]) {}
TResWHour::TResWHour(TRes *res, int w, int h) : Res(res), W(w), H(h), FWHour(cellCalen().ArrayWHours()(w, h)) {}

template <typename O>
TOwnerWDHour<O>::TOwnerWDHour(O *owner, int w, int d, int h)
    : Owner(owner), W(w), D(d), H(h), FWDHour(cellCalen().ArrayWDHours()(w, d, h))
{
}

template <typename O, typename WD>
TOwnerDHour<O, WD>::TOwnerDHour(O *owner, int d, int h)
    : Owner(owner), D(d), H(h), FDHour(cellCalen().ArrayDHours()(d, h))
{
}

// The templates are defined only in this file, so these owner combinations are the ones other
// files can use.
template class TOwnerWDHour<TBan>;
template class TOwnerWDHour<TTeacher>;
template class TOwnerWDHour<TRes>;
template class TOwnerDHour<TBan, TBanWDHour>;
template class TOwnerDHour<TTeacher, TTeacherWDHour>;
template class TOwnerDHour<TRes, TResWDHour>;

// ---- class cells

TElem *TBanWDHour::Elem() const { return FEleanet ? FEleanet->FElem : nullptr; }

// An element with no teachers gives its course name alone. Otherwise there is one text per
// teacher, so course X taught by A and B gives X(A) and X(B). An empty cell gives an empty list.
QStringList TBanWDHour::Get科师StringArray() const
{
    QStringList r;
    const TElem *e = Elem();
    if (!e)
        return r;
    if (e->FTeachers.isEmpty())
        r.append(e->FCourse->FName);
    for (const TTeacher *t : e->FTeachers)
        r.append(e->FCourse->FName + u'(' + t->FName + u')');
    return r;
}

bool TBanWDHour::LSTZ_CheckAdjusted(const TBanWDHour *perm, QStringList &a课减, QStringList &a课加) const
{
    return compareTexts(Get科师StringArray(), perm ? perm->Get科师StringArray() : QStringList(), a课减, a课加);
}

void TBanDHour::DoParketOn(TParketBanHour *link)
{
    FBellet = link;
    for (TPosite *p : FPosites)
        p->AddLodger(link->FParket);
}

void TBanDHour::DoParketOff(TParketBanHour *link)
{
    // A position that lost count of the piece still leaves the cell free
    // and every other position counted down before the fault goes on.
    bool lost = false;
    for (TPosite *p : FPosites)
        lost = !p->TryRemoveLodger(link->FParket) || lost;
    FBellet = nullptr;
    if (lost)
        raise("TPosite.RemoveLodger");
}

int TBanDHour::AddPosite(TPosite *posite)
{
    // The returned slot is the position's index in FPosites, which RemovePosite relies on.
    FPosites.push_back(posite);
    return int(FPosites.size()) - 1;
}

void TBanDHour::RemovePosite(int slot)
{
    const int last = int(FPosites.size()) - 1;
    // Removal moves the last position into the freed slot and tells it its new slot through
    // MovedInCell. With four positions, removing slot 1 moves the one from slot 3 into slot 1, so
    // order is not kept.
    if (slot != last) {
        FPosites[std::size_t(slot)] = FPosites[std::size_t(last)];
        FPosites[std::size_t(slot)]->MovedInCell(this, slot);
    }
    FPosites.pop_back();
}

bool TBanDHour::CalcEWA() const
{
    // Fewer than two weeks always agree. Only weeks 0 and 1 are compared, by the element each
    // links.
    if (WArray.size() < 2)
        return true;
    return WArray[0]->Elem() == WArray[1]->Elem();
}

QList<QList<TCourse *>> TBanDHour::CalcPicCourses() const
{
    // Without a linked piece the cell shows one entry with no courses.
    if (FBellet)
        return FBellet->CalcPicCourses();
    return {QList<TCourse *>()};
}

TPicText TBanDHour::GetPicText() const
{
    return perEntry(CalcEWA(), int(WArray.size()), [&](int w) {
        TMainSub<QString> t;
        if (const TElem *e = WArray[std::size_t(w)]->Elem()) {
            t.Main = e->FCourse->FName;
            t.Sub = e->CalcStringOfTeacherNames();
        }
        return t;
    });
}

TPicText TBanDHour::GetPicTextSimplest() const
{
    return perEntry(CalcEWA(), int(WArray.size()), [&](int w) {
        TMainSub<QString> t;
        if (const TElem *e = WArray[std::size_t(w)]->Elem())
            t.Main = e->FCourse->FSimplestName;
        return t;
    });
}

void TBanDHour::GetVMTexts(QStringList &aWArray_Text, bool &aEachWeekAgree) const
{
    if (FBellet) {
        FBellet->GetVMTexts(aWArray_Text, aEachWeekAgree);
        return;
    }
    // An empty cell gives one empty text per week and reports the weeks as agreeing.
    aWArray_Text = QStringList(qsizetype(WArray.size()), QString());
    aEachWeekAgree = true;
}

void TBanDHour::GetVMTexts城关(QStringList &aWArray_Text, bool &aEachWeekAgree) const
{
    if (FBellet) {
        FBellet->GetVMTexts城关(aWArray_Text, aEachWeekAgree);
        return;
    }
    aWArray_Text = QStringList(qsizetype(WArray.size()), QString());
    aEachWeekAgree = true;
}

TPicText TBanDHour::GetVMTextsAAMS() const
{
    if (FBellet)
        return FBellet->GetVMTextsAAMS();
    return {TMainSub<QString>()};
}

QList<TTeacher *> TBanDHour::Get相关Teachers() const
{
    QList<TTeacher *> r;
    // Collects the teachers of every week's element, each once, in first-seen order.
    for (const TBanWDHour *c : WArray)
        if (const TElem *e = c->Elem())
            for (TTeacher *t : e->FTeachers)
                appendOnce(r, t);
    return r;
}

bool TBanDHour::LSTZ_CheckAdjusted(const TBanDHour *perm, TLSTZReportBanDH &report) const
{
    return compareWeeks(*this, perm, report);
}

// ---- teacher cells

QList<TBan *> TTeacherWDHour::CalcBans() const { return bansOf(FEleanets); }
bool TTeacherWDHour::ContainsElem(const TElem *elem) const { return containsElem(FEleanets, elem); }
bool TTeacherWDHour::CheckElemsSameToAnother(const TTeacherWDHour *another) const
{
    return sameElems(another->FEleanets, FEleanets);
}
QList<TCourse *> TTeacherWDHour::CalcPicCourses() const { return coursesOf(FEleanets); }

// Gives one text per element and ban, the course name with the ban in brackets; an element taught
// to two bans gives two texts.
QStringList TTeacherWDHour::Get科班StringArray() const
{
    QStringList r;
    for (const TParketElemWHour *l : FEleanets)
        for (const TBan *b : l->FElem->FBans)
            r.append(l->FElem->FCourse->FName + u'(' + b->FName + u')');
    return r;
}

bool TTeacherWDHour::LSTZ_CheckAdjusted(const TTeacherWDHour *perm, QStringList &a课减, QStringList &a课加) const
{
    return compareTexts(Get科班StringArray(), perm ? perm->Get科班StringArray() : QStringList(), a课减, a课加);
}

bool TTeacherDHour::CalcEWA() const
{
    if (WArray.size() < 2)
        return true;
    return WArray[0]->CheckElemsSameToAnother(WArray[1]);
}

QList<QList<TCourse *>> TTeacherDHour::CalcPicCourses() const
{
    QList<QList<TCourse *>> r;
    // Like the texts, agreeing weeks give a single course list, taken from week 0.
    const int entries = CalcEWA() ? 1 : int(WArray.size());
    for (int w = 0; w < entries; ++w)
        r.append(WArray[std::size_t(w)]->CalcPicCourses());
    return r;
}

TPicText TTeacherDHour::GetPicText() const
{
    return perEntry(CalcEWA(), int(WArray.size()), [&](int w) {
        TMainSub<QString> t;
        const TTeacherWDHour *c = WArray[std::size_t(w)];
        // A week with links shows its distinct courses as the main text and their bans as the
        // second, each joined by commas; a week without links stays empty.
        if (!c->FEleanets.isEmpty()) {
            t.Main = namesOf(c->CalcPicCourses()).join(u',');
            t.Sub = namesOf(c->CalcBans()).join(u',');
        }
        return t;
    });
}

TPicText TTeacherDHour::GetPicTextSimplest() const
{
    return perEntry(CalcEWA(), int(WArray.size()), [&](int w) {
        TMainSub<QString> t;
        const TTeacherWDHour *c = WArray[std::size_t(w)];
        if (!c->FEleanets.isEmpty())
            t.Main = simplestNames(c->CalcPicCourses()).join(u',');
        return t;
    });
}

QList<TBan *> TTeacherDHour::Get相关Bans() const
{
    QList<TBan *> r;
    for (const TTeacherWDHour *c : WArray)
        for (TBan *b : c->CalcBans())
            appendOnce(r, b);
    return r;
}

QList<TParketElemWHour *> TTeacherDHour::GetEleanets() const
{
    QList<TParketElemWHour *> r;
    // Links of all weeks are concatenated week by week, with no removal of repeats.
    for (const TTeacherWDHour *c : WArray)
        for (TParketElemWHour *l : c->FEleanets)
            r.append(l);
    return r;
}

bool TTeacherDHour::LSTZ_CheckAdjusted(const TTeacherDHour *perm, TLSTZReportTeacherDH &report) const
{
    return compareWeeks(*this, perm, report);
}

// ---- room cells

QList<TBan *> TResWDHour::CalcBans() const { return bansOf(FEleanets); }
bool TResWDHour::ContainsElem(const TElem *elem) const { return containsElem(FEleanets, elem); }
bool TResWDHour::CheckElemsSameToAnother(const TResWDHour *another) const
{
    return sameElems(another->FEleanets, FEleanets);
}

int TResWDHour::Calc用数() const
{
    int n = 0;
    // Adds each linked element's need for this owner. An element without an entry counts 0, so
    // elements needing 2 and 1 give 3.
    for (const TParketElemWHour *l : FEleanets)
        n += l->FElem->FResNeeds.value(Owner, 0);
    return n;
}

bool TResDHour::CalcEWA() const
{
    if (WArray.size() < 2)
        return true;
    return WArray[0]->CheckElemsSameToAnother(WArray[1]);
}

TPicText TResDHour::GetPicText() const
{
    return perEntry(CalcEWA(), int(WArray.size()), [&](int w) {
        TMainSub<QString> t;
        const TResWDHour *c = WArray[std::size_t(w)];
        if (!c->FEleanets.isEmpty()) {
            // A TRes cell shows its total use as the main text and the bans it serves as the
            // second.
            t.Main = QString::number(c->Calc用数());
            t.Sub = namesOf(c->CalcBans()).join(u',');
        }
        return t;
    });
}

TPicText TResDHour::GetPicTextSimplest() const
{
    return perEntry(CalcEWA(), int(WArray.size()), [&](int w) {
        TMainSub<QString> t;
        const TResWDHour *c = WArray[std::size_t(w)];
        if (!c->FEleanets.isEmpty())
            t.Main = QString::number(c->Calc用数());
        return t;
    });
}

} // namespace pk
