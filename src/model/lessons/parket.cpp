/*
 * Places one piece of a pattern on the timetable and keeps its links to the cells in step. The
 * constructor builds a link per element week-hour, a class-period link per class period (only for
 * a full pattern), and teacher-period and teacher-week-period links for real teachers, then enters
 * the piece in the waiting and all-piece chains of pattern and task and in the piece chains of its
 * classes, teachers and rooms. PutOn moves the piece to the settled chains and writes its links
 * into the calendar cells, offset by the start period of the chosen position. TakeOff undoes this
 * in reverse order: teachers, classes, then elements. The maintenance methods add or drop teacher
 * links when an element gains or loses a teacher, and also fix the cells while the piece is
 * settled.
 */
#include "model/lessons/parket.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "core/teardown_faults.h"
#include "model/lessons/pigure.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/tables/grid.h"

#include <algorithm>
#include <exception>

namespace pk {

namespace {

// Removes the first match only; does nothing when the item is absent.
template <typename T>
void eraseOne(std::vector<T *> &v, const T *item)
{
    const auto it = std::find(v.begin(), v.end(), item);
    if (it != v.end())
        v.erase(it);
}

// The number of weeks in the cycle, read from the grid calendar.
int weeks() { return gridCalen("TParket").NUM_W(); }

} // namespace

// ---- element week-hour links

void TParketElemWHour::PutOn(TWDHour *v)
{
    // Kept so TakeOff can rebuild the same week, day and period indices.
    FWDHour = v;
    const int w = v->Week->Index, d = v->Day->Index, h = v->Hour->Index;
    // Slot i of FArrayBeanites belongs to class i of FElem->FBans; the constructor sizes the span
    // to match.
    for (qsizetype i = 0; i < FElem->FBans.size(); ++i) {
        TBanWDHour *cell = FElem->FBans[i]->FArrayWDHours(w, d, h);
        FArrayBeanites[std::size_t(i)] = cell;
        // A class cell holds one element link, so this overwrites whatever was there.
        cell->FEleanet = this;
    }
    // Teacher and room cells append, so several lessons can pile up there as a clash.
    for (TTeacher *t : FElem->FTeachers)
        t->FArrayWDHours(w, d, h)->FEleanets.append(this);
    // One link per room, whatever amount of it the element needs.
    for (TRes *r : FElem->FResNeeds.keys())
        r->FArrayWDHours(w, d, h)->FEleanets.append(this);
}

void TParketElemWHour::TakeOff()
{
    // Requires a prior PutOn, since FWDHour supplies the indices.
    const int w = FWDHour->Week->Index, d = FWDHour->Day->Index, h = FWDHour->Hour->Index;
    for (TRes *r : FElem->FResNeeds.keys())
        removeCellLink(r->FArrayWDHours(w, d, h)->FEleanets, this);
    for (TTeacher *t : FElem->FTeachers)
        removeCellLink(t->FArrayWDHours(w, d, h)->FEleanets, this);
    for (TBanWDHour *&cell : FArrayBeanites) {
        // A class cell that now holds another link is left alone; only this slot is cleared.
        if (cell && cell->FEleanet == this)
            cell->FEleanet = nullptr;
        cell = nullptr;
    }
    FWDHour = nullptr;
}

// ---- class-period links

TBan *TParketBanHour::Ban() const { return FBell->Ban; }

void TParketBanHour::PutOn(TDHour *v)
{
    // The class cell at the same day and period as v.
    FBellite = Ban()->FArrayDHours(v->Day->Index, v->Hour->Index);
    FBellite->DoParketOn(this);
}

void TParketBanHour::TakeOff()
{
    TBanDHour *cell = FBellite;
    // Cleared before DoParketOff, so the link points at nothing even if the cell raises and
    // TParket::TakeOff carries on.
    FBellite = nullptr;
    cell->DoParketOff(this);
}

TElem *TParketBanHour::ElemOfWeek(int w) const
{
    // Null where the class has no lesson in that week.
    const TParketElemWHour *l = FWArray_Eleanet[std::size_t(w)];
    return l ? l->FElem : nullptr;
}

// True when every week holds week 0's element; two empty weeks count as equal. Example: two weeks,
// element A then nothing, gives false.
bool TParketBanHour::CalcEWC() const
{
    const int n = weeks();
    for (int w = 1; w < n; ++w)
        if (ElemOfWeek(w) != ElemOfWeek(0))
            return false;
    return true;
}

QList<QList<TCourse *>> TParketBanHour::CalcPicCourses() const { return FPattBellAbout->CalcPicCourses(); }

void TParketBanHour::GetVMTexts(QStringList &aWArray_Text, bool &aEachWeekAgree) const
{
    // One text per week, empty for a week without an element; the agreement flag is the FEWC
    // cached at construction.
    aWArray_Text.clear();
    for (int w = 0; w < weeks(); ++w) {
        const TElem *e = ElemOfWeek(w);
        aWArray_Text.append(e ? e->ToString_CourseTeachers(true) : QString());
    }
    aEachWeekAgree = FEWC;
}

void TParketBanHour::GetVMTexts城关(QStringList &aWArray_Text, bool &aEachWeekAgree) const
{
    aWArray_Text.clear();
    for (int w = 0; w < weeks(); ++w) {
        const TElem *e = ElemOfWeek(w);
        aWArray_Text.append(e ? e->ToString_Course城关(true) : QString());
    }
    aEachWeekAgree = FEWC;
}

TPicText TParketBanHour::GetVMTextsAAMS() const
{
    TPicText r;
    // One entry when the weeks agree, else one per week; two weeks with different elements give
    // two entries.
    const int entries = FEWC ? 1 : weeks();
    for (int w = 0; w < entries; ++w) {
        const TElem *e = ElemOfWeek(w);
        r.append(e ? e->GetMainSub_科师() : TMainSub<QString>());
    }
    return r;
}

// ---- teacher links

TTeacher *TParketTeacherHour::Teacher() const { return FTell->Teacher; }

void TParketTeacherHour::PutOn(TDHour *v)
{
    // Same lookup as for class links, in the teacher's day-period cells.
    FTellite = Teacher()->FArrayDHours(v->Day->Index, v->Hour->Index);
    FTellite->DoParketOn(this);
}

void TParketTeacherHour::TakeOff()
{
    FTellite->DoParketOff(this);
    FTellite = nullptr;
}

QList<QList<TCourse *>> TParketTeacherHour::CalcPicCourses() const { return FPattTellAbout->CalcPicCourses(); }

TParketTeacherWHour::TParketTeacherWHour(TParket *parket, TParketTeacherHour *tellet, TTeacherWHour *tean,
                                         TPatt::TTeanAbout *pattTeanAbout)
    : FParket(parket), FTellet(tellet), FTean(tean), FPattTeanAbout(pattTeanAbout)
{
    // Registers itself in its teacher-period link's slot for this week; the destructor clears that
    // slot only if it still points here.
    FTellet->FWArray_Teanet[std::size_t(tean->W)] = this;
}

TParketTeacherWHour::~TParketTeacherWHour()
{
    if (FTellet->FWArray_Teanet[std::size_t(FTean->W)] == this)
        FTellet->FWArray_Teanet[std::size_t(FTean->W)] = nullptr;
}

TTeacher *TParketTeacherWHour::Teacher() const { return FTean->Teacher; }

// ---- the piece

TParket::TParket(TPatt *patt) : FPatt(patt)
{
    TInst &inst = taskFor("TParket.Create");
    const std::vector<TElean *> &eleans = patt->FEleans;
    // Every element link's class slots share one block. Example: elements with 2 and 1 classes
    // give 3 slots, with spans [0,2) and [2,3).
    std::size_t beanites = 0;
    for (const TElean *e : eleans)
        beanites += std::size_t(e->Elem->FBans.size());
    // Sized once before the spans are taken, and FEleanets is resized only here, because spans and
    // EleanetOf pointers aim into these buffers.
    FBeaniteBlock.assign(beanites, nullptr);
    FEleanets.resize(eleans.size());
    std::size_t offset = 0;
    for (std::size_t i = 0; i < eleans.size(); ++i) {
        TParketElemWHour &link = FEleanets[i];
        link.FParket = this;
        link.FElean = eleans[i];
        link.FElem = eleans[i]->Elem;
        const std::size_t n = std::size_t(link.FElem->FBans.size());
        link.FArrayBeanites = std::span<TBanWDHour *>(FBeaniteBlock.data() + offset, n);
        offset += n;
    }
    for (const auto &f : patt->FTeachers_.Items()) {
        // The null key stands for lessons without a teacher; it gets no entry.
        if (!f->Key)
            continue;
        FTeachers_.push_back(std::make_unique<TTeacherAbout>(f->Key));
        for (TElean *e : f->Eleans)
            FTeachers_.back()->Eleanets.push_back(EleanetOf(e));
    }
    // Without a full pattern FBellets stays empty and placement touches no class cells.
    if (patt->IsFull()) {
        FBellets.resize(patt->FBells_.size());
        for (std::size_t j = 0; j < patt->FBells_.size(); ++j) {
            TParketBanHour &link = FBellets[j];
            TPatt::TBellAbout *rec = patt->FBells_[j].get();
            link.FParket = this;
            link.FBell = rec->Bell;
            link.FPattBellAbout = rec;
            // Two week slots are filled from the pattern; null where it has no week-hour.
            for (std::size_t w = 0; w < 2; ++w)
                link.FWArray_Eleanet[w] = rec->WArray_Elean[w] ? EleanetOf(rec->WArray_Elean[w]) : nullptr;
            link.FEWC = link.CalcEWC();
        }
    }
    // Teacher-period links must exist before the week-period loop, which finds its parent with
    // TelletOf.
    for (const auto &rec : patt->FTells_)
        if (rec->Tell->Teacher)
            ObtainTellet(rec->Tell, true);
    for (const auto &rec : patt->FTeans_)
        if (rec->Tean->Teacher)
            ObtainTeanet(rec->Tean, TelletOf(rec->TellAbout->Tell), true);

    // The state links move between the waiting and settled chains on PutOn and TakeOff; the other
    // links stay put.
    patt->FParkets.append(FPattLink, this);
    patt->FWaitingParkets.append(FPattStateLink, this);
    inst.FParkets.append(FInstLink, this);
    inst.FWaitingParkets.append(FInstStateLink, this);
    const QList<TBan *> bans = patt->FBans_.Keys();
    // One chain link per class of the pattern.
    FBanLinks = std::make_unique<TChainLink<TParket>[]>(std::size_t(bans.size()));
    for (qsizetype i = 0; i < bans.size(); ++i)
        bans[i]->FParkets.append(FBanLinks[std::size_t(i)], this);
    for (const auto &t : FTeachers_)
        t->Teacher->FParkets.append(t->Link, this);
    for (const auto &f : patt->FReses_.Items())
        if (f->Key)
            JoinRes(f->Key);
}

TParket::~TParket() = default;

void TParket::Destroy(TParket *parket)
{
    // A settled piece must be taken off before it is freed.
    if (parket->Settled())
        raise("TParket.Destroy");
    delete parket;
}

TParketElemWHour *TParket::EleanetOf(const TElean *elean)
{
    // The element link's index equals the week-hour's index in the pattern, as the constructor
    // built them in the same order.
    const int i = FPatt->IndexOfElean(elean);
    if (i < 0)
        raise("TParket.EleanetOf");
    return &FEleanets[std::size_t(i)];
}

TParketTeacherHour *TParket::TelletOf(const TTeacherHour *tell) const
{
    // A linear search; a piece has few teacher links.
    for (const auto &t : FTellets)
        if (t->FTell == tell)
            return t.get();
    return nullptr;
}

TParketTeacherWHour *TParket::TeanetOf(const TTeacherWHour *tean) const
{
    for (const auto &t : FTeanets)
        if (t->FTean == tean)
            return t.get();
    return nullptr;
}

TParketTeacherHour *TParket::ObtainTellet(TTeacherHour *tell, bool doEleanets)
{
    // An existing link is returned as it is, whatever doEleanets says.
    if (TParketTeacherHour *t = TelletOf(tell))
        return t;
    auto link = std::make_unique<TParketTeacherHour>();
    link->FParket = this;
    link->FTell = tell;
    link->FPattTellAbout = FPatt->TellAboutOf(tell);
    // doEleanets is false when the caller attaches the element links itself; a null pattern record
    // gives a link with none.
    if (doEleanets && link->FPattTellAbout)
        for (TElean *e : link->FPattTellAbout->Eleans)
            link->FEleanets.append(EleanetOf(e));
    FTellets.push_back(std::move(link));
    return FTellets.back().get();
}

TParketTeacherWHour *TParket::ObtainTeanet(TTeacherWHour *tean, TParketTeacherHour *tellet, bool doEleanets)
{
    if (TParketTeacherWHour *t = TeanetOf(tean))
        return t;
    auto link = std::make_unique<TParketTeacherWHour>(this, tellet, tean, FPatt->TeanAboutOf(tean));
    if (doEleanets && link->FPattTeanAbout)
        for (TElean *e : link->FPattTeanAbout->Eleans)
            link->FEleanets.append(EleanetOf(e));
    FTeanets.push_back(std::move(link));
    return FTeanets.back().get();
}

void TParket::DropTellet(TParketTeacherHour *tellet)
{
    for (auto it = FTellets.begin(); it != FTellets.end(); ++it)
        if (it->get() == tellet) {
            // Erasing frees the link; callers take it off its cells first.
            FTellets.erase(it);
            return;
        }
}

void TParket::DropTeanet(TParketTeacherWHour *teanet)
{
    for (auto it = FTeanets.begin(); it != FTeanets.end(); ++it)
        if (it->get() == teanet) {
            FTeanets.erase(it);
            return;
        }
}

TDHour *TParket::DayPeriodAt(int offset) const
{
    const TCalen &calen = gridCalen("TParket.PutOn");
    // Same day as the start, period moved by offset: start period 2 with offset 1 gives period 3.
    // Needs a settled piece.
    return calen.ArrayDHours()(FPostime->Day->Index, FPostime->Hour->Index + offset);
}

void TParket::PutOn(TDHour *postime)
{
    // Raises when the pattern has no figure or no position at this day-period.
    TPosite *posite = FPatt->FPigure ? FPatt->FPigure->PositeAt(postime) : nullptr;
    if (!posite)
        raise("TParket.PutOn");
    PutOn(posite);
}

void TParket::PutOn(TPosite *posite)
{
    // Placing twice would leave the first placement's links in the cells.
    if (Settled() || !posite || posite->Pigure() != FPatt->FPigure)
        raise("TParket.PutOn");
    TInst &inst = taskFor("TParket.PutOn");
    inst.FWaitingParkets.remove(FInstStateLink);
    inst.FSettledParkets.append(FInstStateLink, this);
    FPatt->FWaitingParkets.remove(FPattStateLink);
    FPatt->FSettledParkets.append(FPattStateLink, this);
    FPosite = posite;
    // The start cell; its period s is added to every link's period offset.
    FPostime = posite->Postime();
    const TCalen &calen = gridCalen("TParket.PutOn");
    const int d = FPostime->Day->Index;
    const int s = FPostime->Hour->Index;
    for (TParketElemWHour &link : FEleanets)
        link.PutOn(calen.ArrayWDHours()(link.FElean->W, d, link.FElean->H + s));
    for (TParketBanHour &link : FBellets)
        link.PutOn(calen.ArrayDHours()(d, link.FBell->H + s));
    for (const auto &link : FTellets)
        link->PutOn(calen.ArrayDHours()(d, link->FTell->H + s));
}

void TParket::TakeOff()
{
    if (!Settled())
        raise("TParket.TakeOff");
    TInst &inst = taskFor("TParket.TakeOff");
    FPosite = nullptr;
    FPostime = nullptr;
    for (const auto &link : FTellets)
        link->TakeOff();
    // A class cell whose positions lost count of the piece still lets it go:
    // the piece leaves every cell and goes to the pool before the fault goes
    // on, so nothing is left pointing at it.
    std::exception_ptr fault;
    for (TParketBanHour &link : FBellets) {
        try {
            link.TakeOff();
        } catch (const Fault &) {
            // Only the first fault is kept; the loop goes on so that every class link leaves its
            // cell.
            if (!fault)
                fault = std::current_exception();
        }
    }
    for (TParketElemWHour &link : FEleanets)
        link.TakeOff();
    FPatt->FSettledParkets.remove(FPattStateLink);
    FPatt->FWaitingParkets.append(FPattStateLink, this);
    inst.FSettledParkets.remove(FInstStateLink);
    inst.FWaitingParkets.append(FInstStateLink, this);
    // Rethrown only after the piece is back in the waiting chains.
    if (fault)
        std::rethrow_exception(fault);
}

void TParket::UnLoads()
{
    // With no current task there is nothing to unload.
    TInst *inst = currentInst();
    if (!inst)
        return;
    // A piece whose take-off fails is still off every cell (TakeOff), so it
    // is freed like the others and the fault only recorded.
    for (TPatt *patt : inst->FPatts)
        while (TParket *p = patt->FParkets.last()) {
            if (p->Settled())
                TeardownStep([p] { p->TakeOff(); });
            delete p;
        }
}

// ---- element maintenance

void TParket::MNTDoAfter_ElemAddTeacher(TElem *elem, TTeacher *teacher)
{
    const TPatt::TElemAbout *about = FPatt->ElemAboutOf(elem);
    // Elements that are not in this pattern are ignored.
    if (!about)
        return;
    TTeacherAbout *entry = nullptr;
    for (const auto &t : FTeachers_)
        if (t->Teacher == teacher)
            entry = t.get();
    // A new teacher entry also joins that teacher's piece chain.
    if (!entry) {
        FTeachers_.push_back(std::make_unique<TTeacherAbout>(teacher));
        entry = FTeachers_.back().get();
        teacher->FParkets.append(entry->Link, this);
    }
    for (TElean *e : about->Eleans) {
        TParketElemWHour *link = EleanetOf(e);
        entry->Eleanets.push_back(link);
        // When settled, the link goes into the teacher's cell at week e->W and the day and period
        // where it was placed.
        if (Settled())
            teacher->FArrayWDHours(e->W, link->FWDHour->Day->Index, link->FWDHour->Hour->Index)->FEleanets.append(link);
        TTeacherHour *tell = teacher->HArray_Tell()[e->H];
        TParketTeacherHour *tellet = TelletOf(tell);
        // A new teacher-period link is placed at once if the piece is settled, so it matches the
        // other links.
        if (!tellet) {
            tellet = ObtainTellet(tell, false);
            if (Settled())
                tellet->PutOn(DayPeriodAt(e->H));
        }
        tellet->FEleanets.append(link);
        // The week-period link is fetched or made without element links, and then this one is
        // added.
        TTeacherWHour *tean = teacher->WAHArray_Tean()[e->W][e->H];
        ObtainTeanet(tean, tellet, false)->FEleanets.append(link);
    }
}

void TParket::MNTDoBefore_ElemRemoveTeacher(TElem *elem, TTeacher *teacher)
{
    const TPatt::TElemAbout *about = FPatt->ElemAboutOf(elem);
    if (!about)
        return;
    // The teacher entry may be missing; the links are cleaned up anyway.
    auto entryIt = std::find_if(FTeachers_.begin(), FTeachers_.end(),
                                [&](const auto &t) { return t->Teacher == teacher; });
    for (TElean *e : about->Eleans) {
        TParketElemWHour *link = EleanetOf(e);
        if (TParketTeacherWHour *teanet = TeanetOf(teacher->WAHArray_Tean()[e->W][e->H])) {
            removeCellLink(teanet->FEleanets, link);
            // A teacher link left with no elements is freed.
            if (teanet->FEleanets.isEmpty())
                DropTeanet(teanet);
        }
        if (TParketTeacherHour *tellet = TelletOf(teacher->HArray_Tell()[e->H])) {
            removeCellLink(tellet->FEleanets, link);
            if (tellet->FEleanets.isEmpty()) {
                // Taken off its cell before it is freed.
                if (Settled())
                    tellet->TakeOff();
                DropTellet(tellet);
            }
        }
        if (Settled())
            removeCellLink(
                teacher->FArrayWDHours(e->W, link->FWDHour->Day->Index, link->FWDHour->Hour->Index)->FEleanets, link);
        if (entryIt != FTeachers_.end())
            eraseOne((*entryIt)->Eleanets, link);
    }
    // The teacher entry goes once no element links remain.
    if (entryIt != FTeachers_.end() && (*entryIt)->Eleanets.empty())
        FTeachers_.erase(entryIt);
}

void TParket::JoinRes(TRes *res)
{
    // A room already joined is not added twice.
    for (const auto &r : FReses_)
        if (r->Res == res)
            return;
    FReses_.push_back(std::make_unique<TResAbout>(res));
    res->FParkets.append(FReses_.back()->Link, this);
}

void TParket::LeaveRes(TRes *res)
{
    // Does nothing when the room was never joined.
    for (auto it = FReses_.begin(); it != FReses_.end(); ++it)
        if ((*it)->Res == res) {
            FReses_.erase(it);
            return;
        }
}

} // namespace pk
