/*
 * Builds a lesson pattern from a set of element week-hours and files each one under its course,
 * class, teacher, room and period records, then registers the pattern with the task and with its
 * element's simple slot or the task's mixed-pattern list. Create checks the input, runs Build
 * (which calls AddElean for each week-hour, then CalcPTK to choose the simple or mixed kind), and
 * finally runs Register; the destructor undoes the registration. Per-element records keep a
 * per-week histogram of consecutive-hour runs. The same file has lookups over a pattern's records
 * and the piece helpers that add, remove or pick pieces, preferring waiting pieces over settled
 * ones.
 */
#include "model/lessons/patt.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/pigure.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/tables/grid.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace pk {

namespace {

// Reads the grid calendar under the "TPatt.Create" label; pattern code uses this to choose between
// the one-week and two-week cycle paths.
int weekCount() { return gridCalen("TPatt.Create").NUM_W(); }

template <typename T>
void appendOnce(QList<T *> &into, T *item)
{
    // Null items and items already present are skipped, so the list behaves as an
    // insertion-ordered set.
    if (item && !into.contains(item))
        into.append(item);
}

// The teacher's period and week-period cells at the week-hour's offset; the
// task's no-teacher cells for none, which its reader makes.
void teacherCells(TTeacher *teacher, const TElean *elean, TTeacherHour *&tell, TTeacherWHour *&tean)
{
    // The cells are indexed by the week-hour's offset h, and for week-period cells also by its
    // week w.
    const int w = elean->W;
    const int h = elean->H;
    if (teacher) {
        tell = teacher->HArray_Tell()[h];
        tean = teacher->WAHArray_Tean()[w][h];
        return;
    }
    const TInst &inst = taskFor("TPatt.AddElean");
    const auto hours = inst.FTeachers_HArray_Tell.constFind(nullptr);
    const auto wHours = inst.FTeachers_WAHArray_Tean.constFind(nullptr);
    // Raises when the task has no no-teacher cells.
    if (hours == inst.FTeachers_HArray_Tell.cend() || wHours == inst.FTeachers_WAHArray_Tean.cend())
        raise("TPatt.AddElean");
    tell = hours.value()[h];
    tean = wHours.value()[w][h];
}

// nullptr when the pattern has no week-hour for week w.
TElem *elemOfWeek(const std::array<TElean *, 2> &byWeek, int w) { return byWeek[std::size_t(w)] ? byWeek[std::size_t(w)]->Elem : nullptr; }

} // namespace

// ---- element week-hours

void TElean::GetBeans(TBanWHour **storage)
{
    // Keeps the caller's storage rather than copying it, so it must outlive this week-hour and
    // hold one slot for each of the element's classes.
    FBeans = storage;
    FBeanCount = std::size_t(Elem->FBans.size());
    for (qsizetype i = 0; i < Elem->FBans.size(); ++i)
        storage[i] = Elem->FBans[i]->WAHArray_Bean()[W][H];
}

TElean *TElean::GetItem(const TElem *elem, int w, int h) { return elem->Elean(w, h); }

// ---- records

TPatt::TElemAbout::TElemAbout(TPatt *, TElem *elem) : Elem(elem)
{
    // The grid has SEGANOHMax offsets by NUM_W weeks, stored flat at offset*FWeeks+w.
    const TCalen &calen = gridCalen("TPatt.TElemAbout.Create");
    FWeeks = calen.NUM_W();
    FRows = calen.SEGANOHMax();
    HoururArray_WArray_Elean.assign(std::size_t(FRows * FWeeks), nullptr);
    // Nol[0] counts runs of consecutive filled offsets per week, and Nol[k] for k>=1 counts runs
    // of length k, so it needs FRows+1 entries.
    Nol.assign(std::size_t(FRows + 1), TWTASInt::Create(FWeeks, {0}));
}

TElean *TPatt::TElemAbout::At(int offset, int w) const
{
    // Offsets outside the grid read as empty, which stops PriACCUM's run scans at the edges. The
    // week is not range-checked.
    if (offset < 0 || offset >= FRows)
        return nullptr;
    return HoururArray_WArray_Elean[std::size_t(offset * FWeeks + w)];
}

void TPatt::TElemAbout::PriACCUM(TElean *elean)
{
    const int w = elean->W;
    const int h = elean->H;
    Eleans.push_back(elean);
    // Per-side lists are only kept in a two-week cycle.
    if (FWeeks == 2)
        W01Sides_Eleans[std::size_t(w)].push_back(elean);
    HoururArray_WArray_Elean[std::size_t(h * FWeeks + w)] = elean;
    int a = 0;
    // a and b are the lengths of the filled runs directly above and below h in the same week.
    while (At(h - a - 1, w))
        ++a;
    int b = 0;
    while (At(h + b + 1, w))
        ++b;
    const auto n = [&](int k, int change) { Nol[std::size_t(k)].Change(w, change); };
    // Example: offsets 0 and 2 filled and 1 added gives a=1 and b=1. Nol[0] drops by one because
    // two runs become one, Nol[1] drops by two, and Nol[3] gains one. An isolated offset adds one
    // run of length 1, and a one-sided neighbour lengthens that run by one.
    if (a == 0 && b == 0) {
        n(1, 1);
        n(0, 1);
    } else if (a > 0 && b == 0) {
        n(a, -1);
        n(a + 1, 1);
    } else if (a == 0) {
        n(b, -1);
        n(b + 1, 1);
    } else {
        n(0, -1);
        n(a, -1);
        n(b, -1);
        n(a + b + 1, 1);
    }
}

bool TPatt::TElemAbout::CheckHourer(int offset, int &weekCode) const
{
    // weekCode is 0 when both weeks (or the only week) are filled, 1 for week 0 only and 2 for
    // week 1 only; the return value says whether any week is filled.
    weekCode = 0;
    if (FWeeks == 1)
        return At(offset, 0) != nullptr;
    const bool w0 = At(offset, 0) != nullptr;
    const bool w1 = At(offset, 1) != nullptr;
    if (w0 && w1)
        weekCode = 0;
    else if (w0)
        weekCode = 1;
    else if (w1)
        weekCode = 2;
    return w0 || w1;
}

QStringList TPatt::TElemAbout::CalcJosnDefArray_XPT(int elemIndex) const
{
    QStringList items;
    for (int h = 0; h < FRows; ++h) {
        int code = 0;
        if (!CheckHourer(h, code))
            continue;
        // Example: elemIndex 2 with offset 3 filled only in week 1 gives "2-31". When both weeks
        // are filled, no suffix is added.
        QString item = QString::number(elemIndex) + u'-' + QString::number(h);
        if (code == 1)
            item += u'0';
        else if (code == 2)
            item += u'1';
        items.append(item);
    }
    return items;
}

bool TPatt::TElemAbout::Check节连非法() const
{
    // True when some run of four or more consecutive offsets has a positive Total in Nol.
    for (std::size_t k = 4; k < Nol.size(); ++k)
        if (Nol[k].Total > 0)
            return true;
    return false;
}

bool TPatt::TBellAbout::CalcEWA() const
{
    // In a two-week cycle, both weeks agree when they hold the same element, and that includes
    // both being empty.
    if (weekCount() == 1)
        return true;
    return elemOfWeek(WArray_Elean, 0) == elemOfWeek(WArray_Elean, 1);
}

QList<TCourse *> TPatt::TBellAbout::CalcPicCourses_W(int w) const
{
    if (TElem *e = elemOfWeek(WArray_Elean, w))
        return {e->FCourse};
    return {};
}

QList<QList<TCourse *>> TPatt::TBellAbout::CalcPicCourses() const
{
    QList<QList<TCourse *>> r;
    // One entry when the weeks agree, otherwise one per week; a week without an element gives an
    // empty list.
    const int entries = CalcEWA() ? 1 : weekCount();
    for (int w = 0; w < entries; ++w)
        r.append(CalcPicCourses_W(w));
    return r;
}

QStringList TPatt::TBellAbout::GetPicText() const
{
    QStringList r;
    const int entries = CalcEWA() ? 1 : weekCount();
    for (int w = 0; w < entries; ++w) {
        TElem *e = elemOfWeek(WArray_Elean, w);
        // A week without an element gives an empty string.
        r.append(e ? e->FCourse->FName : QString());
    }
    return r;
}

TPatt::TTeanAbout::TTeanAbout(TTellAbout *tellAbout, TTeacherWHour *tean) : TellAbout(tellAbout), Tean(tean)
{
    // Registers itself in its period record's slot for its week; the destructor clears that slot
    // only if it still points here.
    TellAbout->WArray_TeanAbout[std::size_t(tean->W)] = this;
}

TPatt::TTeanAbout::~TTeanAbout()
{
    if (TellAbout->WArray_TeanAbout[std::size_t(Tean->W)] == this)
        TellAbout->WArray_TeanAbout[std::size_t(Tean->W)] = nullptr;
}

QList<TElem *> TPatt::TTeanAbout::GetElems() const
{
    QList<TElem *> r;
    for (TElean *e : Eleans)
        appendOnce(r, e->Elem);
    return r;
}

QList<TCourse *> TPatt::TTeanAbout::CalcPicCourses() const
{
    QList<TCourse *> r;
    for (TElean *e : Eleans)
        appendOnce(r, e->Elem->FCourse);
    return r;
}

bool TPatt::TTellAbout::CalcEWA() const
{
    if (weekCount() == 1)
        return true;
    // appendOnce keeps each list free of duplicates, so equal sizes plus containment mean the two
    // weeks hold the same set of elements.
    const QList<TElem *> a = WArray_TeanAbout[0] ? WArray_TeanAbout[0]->GetElems() : QList<TElem *>();
    const QList<TElem *> b = WArray_TeanAbout[1] ? WArray_TeanAbout[1]->GetElems() : QList<TElem *>();
    if (a.size() != b.size())
        return false;
    for (TElem *e : a)
        if (!b.contains(e))
            return false;
    return true;
}

QList<QList<TCourse *>> TPatt::TTellAbout::CalcPicCourses() const
{
    QList<QList<TCourse *>> r;
    const int entries = CalcEWA() ? 1 : weekCount();
    for (int w = 0; w < entries; ++w)
        r.append(WArray_TeanAbout[std::size_t(w)] ? WArray_TeanAbout[std::size_t(w)]->CalcPicCourses()
                                                  : QList<TCourse *>());
    return r;
}

// ---- construction

TPatt::TPatt(QType q) : FQ(q) {}

TPatt::~TPatt()
{
    TInst *inst = currentInst();
    // The F战阵 object is told only when FPITObj is set and the task still exists.
    if (FPITObj && inst && inst->F战阵)
        inst->F战阵->PattFreed(this);
    // A simple pattern leaves its element's slot; the links leave every list
    // with their owners below.
    if (FInstLink.Linked() && FElemNEO && FPTK != TPTK::xpt && FNOH >= 1 && FNOH <= 3) {
        if (FPTK == TPTK::swpt && FElemNEO->FPattSimpleWell[FQ][FNOH] == this)
            FElemNEO->FPattSimpleWell[FQ][FNOH] = nullptr;
        const int side = FPTK == TPTK::sspt ? SidedW() : -1;
        if (side >= 0 && FElemNEO->FPattSimpleSided[FQ][FNOH][side] == this)
            FElemNEO->FPattSimpleSided[FQ][FNOH][side] = nullptr;
    }
    if (inst) {
        if (FInstLink.Linked())
            inst->FPatts.remove(FInstLink);
        if (FInstXLink.Linked())
            inst->FXPatts.remove(FInstXLink);
        inst->FWaitingPatts.removeOne(this);
    }
    if (FPigure) {
        FPigure->FPatts.remove(FPigureLink);
        // A figure shared by full patterns is freed when its last pattern leaves.
        if (FPigure->FPatts.isEmpty())
            delete FPigure;
        FPigure = nullptr;
    }
}

void TPatt::CheckEleans(const QList<TElean *> &eleans, const char *where)
{
    // Raises under the caller's label on an empty list, a null or elementless week-hour, a week or
    // hour outside the calendar, or a repeated week-hour.
    const TCalen &calen = gridCalen(where);
    if (eleans.isEmpty())
        raise(where);
    std::set<const TElean *> seen;
    std::set<std::tuple<const TBan *, int, int>> cells;
    for (const TElean *e : eleans) {
        if (!e || !e->Elem || e->H < 0 || e->H >= calen.SEGANOHMax() || e->W < 0 || e->W >= calen.NUM_W())
            raise(where);
        if (!seen.insert(e).second)
            raise(where);
        // Also raises when two week-hours fill the same class at the same week and hour. For
        // example, two elements that share a class, both at week 0 hour 1, are refused.
        for (const TBan *b : e->Elem->FBans)
            if (!cells.insert({b, int(e->W), int(e->H)}).second)
                raise(where);
    }
}

void TPatt::Build(const QList<TElean *> &eleans)
{
    FEleans.reserve(std::size_t(eleans.size()));
    for (TElean *e : eleans)
        AddElean(e);
    // The single-element shortcut is set only when exactly one element is involved; a mixed
    // pattern leaves it null.
    if (FElems_.size() == 1) {
        FElemNEO = FElems_.front()->Elem;
        FElemNEO_ = FElems_.front().get();
    }
    FNOH = 0;
    // FNOH is the highest offset plus one. For example, offsets 0 and 2 give FNOH 3, even though
    // offset 1 is missing.
    for (TElean *e : FEleans)
        FNOH = std::max(FNOH, int(e->H) + 1);
    CalcPTK();
}

void TPatt::CalcPTK()
{
    if (FElems_.size() != 1) {
        FPTK = TPTK::xpt;
        return;
    }
    const TElemAbout *e = FElems_.front().get();
    if (weekCount() == 1) {
        // In a one-week cycle, the pattern is simple only when its element's count of week-hours
        // equals FNOH.
        FPTK = int(e->Eleans.size()) == FNOH ? TPTK::swpt : TPTK::xpt;
        return;
    }
    // Each week side empty, partial or full.
    const auto rate = [&](int w) {
        const int n = int(e->W01Sides_Eleans[std::size_t(w)].size());
        // A side rates 0 when empty, 2 when it holds FNOH week-hours, and 1 otherwise.
        return n == 0 ? 0 : (n == FNOH ? 2 : 1);
    };
    const int a = rate(0), b = rate(1);
    // Example: with FNOH 2, two week-hours in week 0 and none in week 1 give sspt; two and one
    // give xpt.
    if (a == 2 && b == 2)
        FPTK = TPTK::swpt;
    else if ((a == 2 && b == 0) || (a == 0 && b == 2))
        FPTK = TPTK::sspt;
    else
        FPTK = TPTK::xpt;
}

void TPatt::AddElean(TElean *elean)
{
    TElem *elem = elean->Elem;
    const int w = elean->W;
    const int h = elean->H;
    bool created = false;
    FEleans.push_back(elean);
    if (weekCount() == 2)
        FW01Sides_Eleans[std::size_t(w)].push_back(elean);
    // created is ignored; Obtain returns the existing record for the key or makes a new one.
    FCourses_.Obtain(elem->FCourse, created)->Eleans.push_back(elean);
    if (elem->FCoursub)
        FCoursubs_.Obtain(elem->FCoursub, created)->Eleans.push_back(elean);
    TElemAbout *about = ElemAboutOf(elem);
    if (!about) {
        FElems_.push_back(std::make_unique<TElemAbout>(this, elem));
        about = FElems_.back().get();
    }
    about->PriACCUM(elean);
    // For each of the element's classes, this adds one class-period record shared across weeks,
    // sets its per-week slot, and appends one class week-hour cell to FBeans.
    for (TBan *ban : elem->FBans) {
        FBans_.Obtain(ban, created)->Eleans.push_back(elean);
        TBanHour *bell = ban->HArray_Bell()[h];
        TBellAbout *bellAbout = BellAboutOf(bell);
        if (!bellAbout) {
            FBells_.push_back(std::make_unique<TBellAbout>(bell));
            bellAbout = FBells_.back().get();
        }
        bellAbout->Eleans.push_back(elean);
        bellAbout->WArray_Elean[std::size_t(w)] = elean;
        FBeans.push_back(ban->WAHArray_Bean()[w][h]);
    }
    // An element without teachers is filed under the nullptr teacher key and its no-teacher cells;
    // likewise, one without room needs is filed under the nullptr room key.
    if (elem->FTeachers.isEmpty()) {
        FTeachers_.Obtain(nullptr, created)->Eleans.push_back(elean);
        FileTeacherCells(nullptr, elean);
    }
    for (TTeacher *t : elem->FTeachers) {
        FTeachers_.Obtain(t, created)->Eleans.push_back(elean);
        FileTeacherCells(t, elean);
    }
    if (elem->FResNeeds.isEmpty())
        FReses_.Obtain(nullptr, created)->Eleans.push_back(elean);
    for (TRes *r : elem->FResNeeds.keys())
        FReses_.Obtain(r, created)->Eleans.push_back(elean);
}

void TPatt::FileTeacherCells(TTeacher *teacher, TElean *elean)
{
    TTeacherHour *tell = nullptr;
    TTeacherWHour *tean = nullptr;
    teacherCells(teacher, elean, tell, tean);
    TTellAbout *tellAbout = TellAboutOf(tell);
    if (!tellAbout) {
        FTells_.push_back(std::make_unique<TTellAbout>(tell));
        tellAbout = FTells_.back().get();
    }
    tellAbout->Eleans.push_back(elean);
    TTeanAbout *teanAbout = TeanAboutOf(tean);
    if (!teanAbout) {
        // A new week-period record registers itself in its period record's week slot while it is
        // constructed.
        FTeans_.push_back(std::make_unique<TTeanAbout>(tellAbout, tean));
        teanAbout = FTeans_.back().get();
    }
    teanAbout->Eleans.push_back(elean);
}

namespace {

template <typename T>
void eraseOne(std::vector<T *> &v, const T *item)
{
    const auto it = std::find(v.begin(), v.end(), item);
    if (it != v.end())
        v.erase(it);
}

template <typename R, typename Pred>
void eraseRecord(std::vector<std::unique_ptr<R>> &records, Pred pred)
{
    // Frees only the first matching record.
    for (auto it = records.begin(); it != records.end(); ++it)
        if (pred(it->get())) {
            records.erase(it);
            return;
        }
}

} // namespace

void TPatt::UnfileTeacherCells(TTeacher *teacher, TElean *elean)
{
    TTeacherHour *tell = nullptr;
    TTeacherWHour *tean = nullptr;
    teacherCells(teacher, elean, tell, tean);
    // The week-period record is erased before the period record because its destructor reads its
    // period record's week slot.
    if (TTeanAbout *teanAbout = TeanAboutOf(tean)) {
        eraseOne(teanAbout->Eleans, elean);
        if (teanAbout->Eleans.empty())
            eraseRecord(FTeans_, [&](TTeanAbout *r) { return r == teanAbout; });
    }
    if (TTellAbout *tellAbout = TellAboutOf(tell)) {
        eraseOne(tellAbout->Eleans, elean);
        if (tellAbout->Eleans.empty())
            eraseRecord(FTells_, [&](TTellAbout *r) { return r == tellAbout; });
    }
}

void TPatt::Register()
{
    TInst &inst = taskFor("TPatt.Create");
    // A simple pattern takes its element's slot, which must be free.
    if (FPTK != TPTK::xpt) {
        // The simple slots are indexed by FNOH, so only 1 to 3 hours are accepted.
        if (FNOH < 1 || FNOH > 3)
            raise("TPatt.Create");
        if (FPTK == TPTK::swpt && FElemNEO->FPattSimpleWell[FQ][FNOH])
            raise("TPatt.Create");
        if (FPTK == TPTK::sspt && FElemNEO->FPattSimpleSided[FQ][FNOH][SidedW()])
            raise("TPatt.Create");
    }
    // A full pattern joins the figure that has the same quest type and class-periods, or creates
    // one.
    if (IsFull()) {
        QList<TBanHour *> bells;
        for (const auto &b : FBells_)
            bells.append(b->Bell);
        TPigure *figure = nullptr;
        if (!TPigure::FindItem(FQ, bells, figure))
            figure = new TPigure(FQ, bells);
        FPigure = figure;
        figure->FPatts.append(FPigureLink, this);
    }
    for (const auto &f : FCourses_.Items())
        f->Key->FPatts[FQ].append(f->Link, this);
    for (const auto &f : FCoursubs_.Items())
        f->Key->FPatts[FQ].append(f->Link, this);
    for (const auto &f : FBans_.Items())
        f->Key->FPatts[FQ].append(f->Link, this);
    // The nullptr teacher and room keys have no list to join.
    for (const auto &f : FTeachers_.Items())
        if (f->Key)
            f->Key->FPatts[FQ].append(f->Link, this);
    for (const auto &f : FReses_.Items())
        if (f->Key)
            f->Key->FPatts[FQ].append(f->Link, this);
    for (const auto &e : FElems_) {
        e->Elem->FPatts[FQ].append(e->PattsLink, this);
        if (FPTK == TPTK::xpt)
            e->Elem->FXPatts[FQ].append(e->XPattsLink, this);
    }
    // A simple pattern occupies its element's slot; a mixed one joins the task's mixed list
    // instead. Every pattern joins the task's pattern list.
    switch (FPTK) {
    case TPTK::sspt:
        FElemNEO->FPattSimpleSided[FQ][FNOH][SidedW()] = this;
        break;
    case TPTK::swpt:
        FElemNEO->FPattSimpleWell[FQ][FNOH] = this;
        break;
    case TPTK::xpt:
        inst.FXPatts.append(FInstXLink, this);
        break;
    }
    inst.FPatts.append(FInstLink, this);
    if (inst.F战阵)
        inst.F战阵->PattMade(this);
}

TPatt *TPatt::Create(QType q, const QList<TElean *> &eleans)
{
    CheckEleans(eleans, "TPatt.Create");
    // If Build or Register raises, the unique_ptr deletes the half-built pattern, and the
    // destructor skips the slot and task lists, which are not linked.
    std::unique_ptr<TPatt> p(new TPatt(q));
    p->Build(eleans);
    p->Register();
    return p.release();
}

TPatt *TPatt::CreateSimpleWell(QType q, int lll, TElem *elem)
{
    // Takes offsets 0 to lll-1 in every week.
    const int weeks = weekCount();
    QList<TElean *> eleans;
    for (int w = 0; w < weeks; ++w)
        for (int j = 0; j < lll; ++j)
            eleans.append(elem->Elean(w, j));
    return Create(q, eleans);
}

TPatt *TPatt::CreateSimpleSided(QType q, int w, int lll, TElem *elem)
{
    // Raises unless the cycle has two weeks and w is 0 or 1.
    if (weekCount() != 2 || w < 0 || w > 1)
        raise("TPatt.CreateSimpleSided");
    QList<TElean *> eleans;
    for (int j = 0; j < lll; ++j)
        eleans.append(elem->Elean(w, j));
    return Create(q, eleans);
}

TPatt *TPatt::CreateNTK(TBan *ban, const QList<TCourse *> &courses, int lll, QType q)
{
    const int weeks = weekCount();
    if (int(courses.size()) != weeks)
        raise("TPatt.CreateNTK");
    QList<TElem *> elems;
    for (TCourse *c : courses) {
        TElem *e = nullptr;
        if (c) {
            const TBan::TCourseAbout *about = ban->FCourses_About.value(c);
            if (!about)
                raise("TPatt.CreateNTK");
            e = about->Elem;
        }
        elems.append(e);
    }
    if (weeks == 1) {
        if (!elems[0])
            raise("TPatt.CreateNTK");
        return CreateSimpleWell(q, lll, elems[0]);
    }
    // Example in a two-week cycle: {A, A} gives a simple well pattern, {A, nullptr} a sided one
    // for week 0, and {A, B} a mixed pattern alternating A's week-0 and B's week-1 hours.
    // {nullptr, nullptr} raises.
    if (elems[0] && elems[0] == elems[1])
        return CreateSimpleWell(q, lll, elems[0]);
    if (elems[0] && !elems[1])
        return CreateSimpleSided(q, 0, lll, elems[0]);
    if (!elems[0] && elems[1])
        return CreateSimpleSided(q, 1, lll, elems[1]);
    if (!elems[0])
        raise("TPatt.CreateNTK");
    QList<TElean *> eleans;
    for (int j = 0; j < lll; ++j) {
        eleans.append(elems[0]->Elean(0, j));
        eleans.append(elems[1]->Elean(1, j));
    }
    return Create(q, eleans);
}

void TPatt::Destroy()
{
    // Raises while any piece remains.
    if (!FParkets.isEmpty())
        raise("TPatt.Destroy");
    delete this;
}

void TPatt::UnLoads()
{
    TInst *inst = currentInst();
    if (!inst)
        return;
    // Destroys from the end of the task list until last() returns null; a pattern still holding
    // pieces makes Destroy raise and stops the loop.
    while (TPatt *p = inst->FPatts.last())
        p->Destroy();
    // Probes of refused definitions never register; nothing else is left.
}

// ---- lookups

bool TPatt::CheckMatch(QType q, const QList<TElean *> &eleans) const
{
    // Matches on quest type, on the same count, and on every given week-hour being present; order
    // is ignored.
    if (q != FQ || std::size_t(eleans.size()) != FEleans.size())
        return false;
    for (TElean *e : eleans)
        if (IndexOfElean(e) < 0)
            return false;
    return true;
}

bool TPatt::FindXPatt(QType q, const QList<TElean *> &eleans, TPatt *&aPatt)
{
    aPatt = nullptr;
    // Only the task's mixed patterns are searched, linearly, and the first match wins.
    for (TPatt *p : taskFor("TPatt.FindXPatt").FXPatts)
        if (p->CheckMatch(q, eleans)) {
            aPatt = p;
            return true;
        }
    return false;
}

bool TPatt::ContainXPatt(QType q, const QList<TElean *> &eleans)
{
    TPatt *p = nullptr;
    return FindXPatt(q, eleans, p);
}

int TPatt::IndexOfElean(const TElean *elean) const
{
    for (std::size_t i = 0; i < FEleans.size(); ++i)
        if (FEleans[i] == elean)
            return int(i);
    return -1;
}

TPatt::TElemAbout *TPatt::ElemAboutOf(const TElem *elem) const
{
    for (const auto &e : FElems_)
        if (e->Elem == elem)
            return e.get();
    return nullptr;
}

TPatt::TBellAbout *TPatt::BellAboutOf(const TBanHour *bell) const
{
    for (const auto &b : FBells_)
        if (b->Bell == bell)
            return b.get();
    return nullptr;
}

TPatt::TTellAbout *TPatt::TellAboutOf(const TTeacherHour *tell) const
{
    for (const auto &t : FTells_)
        if (t->Tell == tell)
            return t.get();
    return nullptr;
}

TPatt::TTeanAbout *TPatt::TeanAboutOf(const TTeacherWHour *tean) const
{
    for (const auto &t : FTeans_)
        if (t->Tean == tean)
            return t.get();
    return nullptr;
}

bool TPatt::TryGetBellAbout(const TBan *ban, int offset, TBellAbout *&aBellAbout) const
{
    aBellAbout = nullptr;
    for (const auto &b : FBells_)
        if (b->Bell->Ban == ban && b->Bell->H == offset) {
            aBellAbout = b.get();
            return true;
        }
    return false;
}

int TPatt::SidedW() const
{
    // Returns -1 in a one-week cycle or when both weeks are filled, and 0 or 1 for the single
    // filled week. It raises when neither week is filled.
    if (weekCount() == 1)
        return -1;
    const bool w0 = !FW01Sides_Eleans[0].empty();
    const bool w1 = !FW01Sides_Eleans[1].empty();
    if (w0 && w1)
        return -1;
    if (w0)
        return 0;
    if (w1)
        return 1;
    raise("TPatt.GetSidedW");
}

// Full means every class-period has a cell in every week. Example: 2 class-periods in a two-week
// cycle need 4 class week-hour cells.
bool TPatt::IsFull() const { return std::size_t(BellCount() * weekCount()) == FBeans.size(); }

QList<TTeacherDHour *> TPatt::GetTellitesAtPostime(const TDHour *start) const
{
    QList<TTeacherDHour *> r;
    for (const auto &t : FTells_) {
        TTeacher *teacher = t->Tell->Teacher;
        if (!teacher)
            continue;
        // The teacher's period is the start period's hour plus the teacher-period's offset; for
        // example, start hour 5 and offset 2 give hour 7. Periods past the teacher's grid, null
        // cells and the nullptr teacher are skipped.
        const int h = start->Hour->Index + t->Tell->H;
        if (h < teacher->FArrayDHours.dim(1))
            if (TTeacherDHour *cell = teacher->FArrayDHours(start->Day->Index, h))
                r.append(cell);
    }
    return r;
}

int TPatt::Index() const { return taskFor("TPatt.Index").FPatts.indexOf(this); }

// Set only with exactly one teacher key, and that key may itself be the nullptr no-teacher key.
TTeacher *TPatt::TeacherNEO() const { return FTeachers_.size() == 1 ? FTeachers_.Items().front()->Key : nullptr; }

double TPatt::CalcWeight(int banCount, double indexWeight, int noh)
{
    // The scheduler orders waiting patterns by this product; it is formed in
    // this order so that equal patterns compare equal.
    long double r = banCount;
    r *= indexWeight;
    r *= banCount;
    r *= banCount;
    r *= noh;
    r *= noh;
    r *= noh;
    return double(r);
}

// ---- lessons

TParket *TPatt::AddParketAnyOne() { return new TParket(this); }

bool TPatt::RemoveParketAnyOne()
{
    try {
        // A waiting piece is removed first. Otherwise the last settled piece is taken off and then
        // destroyed, and with no pieces at all the call raises.
        TParket *victim = FWaitingParkets.last();
        if (!victim) {
            victim = FSettledParkets.last();
            if (!victim)
                raise("TPatt.RemoveParketAnyOne");
            victim->TakeOff();
        }
        TParket::Destroy(victim);
        return true;
    } catch (const std::exception &) {
        notifier().error(QString(), QStringLiteral("RPAO"));
        return false;
    }
}

TParket *TPatt::GetParketAnyOne(const QList<TParket *> *among, bool skipFixed) const
{
    // Scans each list from its end, keeping only pieces in among (when given) and, if skipFixed,
    // unfixed pieces. Waiting pieces are tried before settled ones.
    const auto pick = [&](const TChain<TParket> &list) -> TParket * {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            TParket *p = *it;
            if ((!among || among->contains(p)) && (!skipFixed || !p->Fixed()))
                return p;
        }
        return nullptr;
    };
    if (TParket *p = pick(FWaitingParkets))
        return p;
    return pick(FSettledParkets);
}

} // namespace pk
